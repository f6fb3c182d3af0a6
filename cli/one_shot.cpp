/*
 * Runs one line through a session that prints nothing itself, then turns the recorded outcome into
 * text on one of two streams and an exit status.
 */
#include "cli/one_shot.h"

#include <string_view>

#include "cli/terminal.h"
#include "core/codepage.h"
#include "core/messages.h"
#include "numbers/formatting.h"
#include "ops/keyboard_mode.h"

namespace abaquin {
namespace {

void writeLine(std::FILE* stream, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fputc('\n', stream);
}

void writeComplaints(std::FILE* errors, const LineOutcome& outcome) {
    for (const std::string& complaint : outcome.complaints)
        writeLine(errors, complaint);
}

}  // namespace

int runOneShot(const std::vector<Setting>& settings, const std::string& line, bool plain,
               std::FILE* output, std::FILE* errors) {
    // Nothing of the session is printed: only the result, or why there is none.
    TerminalSession session(nullptr, {.plain = plain});
    // applySettings has by now written the refused setting's complaints to `errors`, so only the
    // status is left to give.
    if (!session.applySettings(settings, errors)) return OneShotBadSetting;
    // Counts the UTF-8 bytes as given, before names become keys; a line of exactly the limit
    // passes.
    if (line.size() > LongestEvaluatedLine) {
        // Refused before anything is typed or even read.
        writeLine(errors, cp1252ToUtf8(message(MessageId::LineTooLong)) +
                              integerText(static_cast<long long>(LongestEvaluatedLine)));
        return OneShotError;
    }
    session.handle(line);
    if (session.outcome().failed) {
        writeComplaints(errors, session.outcome());
        return OneShotError;
    }
    // An empty line does not fail and leaves the result empty, so it prints a bare line feed with
    // status 0.
    writeLine(output, session.outcome().result);
    return OneShotResult;
}

}  // namespace abaquin
