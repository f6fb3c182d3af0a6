#include "core/settings.h"

#include <cassert>

#include "core/engine_state.h"

namespace abaquin {
namespace {

struct ModeRow {
    Mode mode;
    std::string_view text;
    Notation notation;
    std::string_view numberChars;
    bool sine;  // 's' is the sine; in the sexagesimal mode it is the seconds letter
};

// In the mode selector's item order.
constexpr ModeRow ModeRows[] = {
    {Mode::Normal, "NORMAL", Notation::Fixed, DefaultNumberChars, true},
    {Mode::Finance, "FINANCE", Notation::Fixed, DefaultNumberChars, false},
    {Mode::Science, "SCIENCE", Notation::Significant, ScienceNumberChars, true},
    {Mode::Sexagesimal, "T/\xB0 *60", Notation::Sexagesimal, SexagesimalChars, false},
};

const ModeRow& rowOf(Mode mode) {
    for (const ModeRow& row : ModeRows) {
        if (row.mode == mode) return row;
    }
    assert(false && "every mode has its row");
    return ModeRows[0];
}

// What a change of settings recomputes: a base chosen within the mode changes only the digits,
// a mode chosen (or forced by a base) every class.
enum class Changed { Base, Mode };

// The one place where the character classes follow the mode and the base. The operator codes of
// a mode are the operator table's codes without the sine, then the sine where the mode has it;
// until a mode is first chosen they stay in the table's order (set up from the operator rows),
// the sine among them. Only the sine ever leaves the codes, so the rest keep the table's order.
void recomputeCharacterClasses(EngineState& state, Changed changed) {
    state.settings.validDigits =
        std::string(HexDigits.substr(0, static_cast<std::size_t>(state.settings.base)));
    if (changed == Changed::Base) return;
    const ModeRow& row = rowOf(state.settings.mode);
    state.settings.numberChars = std::string(row.numberChars);
    std::string codes = state.settings.operatorCodes;
    std::erase(codes, 's');
    if (row.sine) codes += 's';
    state.settings.operatorCodes = std::move(codes);
}

}  // namespace

std::string_view modeText(Mode mode) {
    return rowOf(mode).text;
}

std::optional<Mode> modeNamed(std::string_view text) {
    for (const ModeRow& row : ModeRows) {
        if (row.text == text) return row.mode;
    }
    return std::nullopt;
}

Notation notationOf(Mode mode) {
    return rowOf(mode).notation;
}

void chooseMode(EngineState& state, Mode mode) {
    state.settings.mode = mode;
    if (mode != Mode::Normal) {
        state.settings.base = 10;
        state.settings.baseText = "10";
    }
    recomputeCharacterClasses(state, Changed::Mode);
}

void chooseBase(EngineState& state, int base, const std::string& text) {
    state.settings.base = base;
    state.settings.baseText = text;
    if (base == 10) {
        recomputeCharacterClasses(state, Changed::Base);
        return;
    }
    state.settings.mode = Mode::Normal;
    state.settings.decimals = 0;
    // Written as a character: GCC 12 at -O3 takes the assignment of a one-letter literal for an
    // overlapping copy.
    state.settings.decimalsText.assign(1, '0');
    recomputeCharacterClasses(state, Changed::Mode);
}

void chooseDecimals(EngineState& state, int decimals, const std::string& text) {
    state.settings.decimals = decimals;
    state.settings.decimalsText = text;
}

void chooseRate(EngineState& state, double rate, const std::string& text) {
    state.settings.taxRate = rate;
    state.settings.rateText = text;
}

void chooseAngle(EngineState& state, const std::string& text) {
    state.settings.angleText = text;
    const char* row = text == "DEG"   ? "deg"
                      : text == "RAD" ? "rad"
                      : text == "GRA" ? "grad"
                                      : nullptr;
    if (row != nullptr) state.settings.angleUnit = &findUnit(row);
}

}  // namespace abaquin
