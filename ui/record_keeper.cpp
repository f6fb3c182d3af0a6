#include "ui/record_keeper.h"

#include <utility>

#include "ops/editing.h"

namespace abaquin {
namespace {

// Joins the sentences of one status line.
void addSentence(std::string& line, const std::string& sentence) {
    if (sentence.empty()) return;
    if (!line.empty()) line += ' ';
    line += sentence;
}

}  // namespace

RecordKeeper::RecordKeeper(JournalOptions options) : journal_(options) {}

std::string RecordKeeper::news(JournalNews news) {
    // A journal that could not even be made says so at the first chance, as a stop does.
    if (news == JournalNews::Stopped || (!journal_.kept() && !failureSaid_)) {
        if (failureSaid_) return {};
        failureSaid_ = true;
        return "La bande n'est pas enregistrée : " + journal_.failure();
    }
    if (news == JournalNews::KeptAgain && failureSaid_) {
        failureSaid_ = false;
        return "La bande est de nouveau enregistrée.";
    }
    return {};
}

std::string RecordKeeper::recordChanged(std::string_view record, std::size_t unchanged) {
    return news(journal_.update(record, unchanged));
}

std::string RecordKeeper::sync() {
    return news(journal_.sync());
}

void RecordKeeper::finish() {
    journal_.finish();
}

void RecordKeeper::dropLeft() {
    // The record must be durable in this window's journal before the other copy goes.
    journal_.sync();
    if (journal_.kept()) left_.discard();
    left_ = LeftRecord();
}

std::string RecordKeeper::restoreLeftRecord(EngineState& state) {
    left_ = findLeftRecord();
    std::string line;
    if (!left_.setAside().empty()) {
        addSentence(line, "La bande précédente était endommagée ; elle a été mise de côté dans " +
                              left_.setAside().front() + ".");
    }
    if (!left_.failure().empty()) {
        addSentence(line, "La bande précédente n'a pas pu être lue : " + left_.failure());
    }
    if (left_.found() && !left_.endedByChoice()) {
        restoreRecord(state, left_.text());
        addSentence(line, "La bande précédente a été restaurée.");
        dropLeft();
    }
    addSentence(line, news(JournalNews::None));
    return line;
}

std::string RecordKeeper::takeOffered(EngineState& state) {
    if (!left_.found()) return {};
    // The tape taken back goes first, its last line ended as at a restore; this window's own
    // record follows, ended the same way.
    std::string own = state.calculation.expressionText.text();
    restoreRecord(state, left_.text());
    if (!own.empty()) restoreRecord(state, state.calculation.expressionText.text() + own);
    dropLeft();
    std::string line = "La bande précédente a été reprise.";
    addSentence(line, news(JournalNews::None));
    return line;
}

}  // namespace abaquin
