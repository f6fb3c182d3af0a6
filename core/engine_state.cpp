/*
 * Fills an engine's operator table and answers lookups in it. setUpEngine has to run before the
 * first lookup, and once per state, since a second run would append every code to the settings'
 * two code strings again. The display texts pass through cp1252, so a row that Windows-1252 cannot
 * write throws during set-up.
 */
#include "core/engine_state.h"

#include <cassert>

#include "core/codepage.h"

namespace abaquin {

Token TokenList::takeFromFront() {
    assert(!tokens_.empty());
    Token token = std::move(tokens_.front());
    tokens_.pop_front();
    return token;
}

// Searches from the back, so the last row added for a code wins. An unknown code, 0 included, gets
// the first row; a caller that must tell the difference has to compare the row's `code` with its
// own. Only an empty table gives nullptr.
const OperatorEntry* OperatorTable::lookup(OperatorCode code) const {
    if (rows_.empty()) return nullptr;
    for (auto row = rows_.rbegin(); row != rows_.rend(); ++row) {
        if (row->code == code) return &*row;
    }
    return &rows_.front();
}

bool contains(std::string_view charClass, char ch) {
    return charClass.find(ch) != std::string_view::npos;
}

void buildOperatorTable(EngineState& state) {
    struct Row {
        char code;
        const char* display;  // UTF-8 here, Windows-1252 in the table
        bool infix;
        bool function;
        int precedence;
    };
    static const Row rows[] = {
        {'=', " = ", true, false, 0},         {'+', " + ", true, false, 1},
        {'-', " - ", true, false, 1},         {'/', " / ", true, false, 2},
        {'*', " x ", true, false, 2},         {'x', " x ", true, false, 2},
        {'^', "^", true, false, 3},           {'%', " % ", true, false, 2},
        {'&', " -% ", true, false, 2},        {'|', " +% ", true, false, 2},
        {'T', " +%T ", false, false, 0},      {'V', "V²", false, false, 0},
        {'W', "V³", false, false, 0},         {'X', "exp", false, true, 0},
        {'c', "cos", false, true, 0},         {'s', "sin", false, true, 0},
        {'t', "tan", false, true, 0},         {ArcCosCode, "acos", false, true, 0},
        {ArcSinCode, "asin", false, true, 0}, {ArcTanCode, "atan", false, true, 0},
        {'l', "ln", false, true, 0},          {'L', "log", false, true, 0},
        {'I', "1/", false, false, 0},         {'@', "²", false, false, 0},
        {'p', " Pmt ", true, false, 5},       {'a', " Ann. ", true, false, 5},
        {'i', " Inv. ", true, false, 5},      {'d', " div ", true, false, 2},
        {'!', "!", false, false, 0},
    };
    // The code strings follow the order of the rows. 'c' is a function and goes into operatorCodes
    // alone; '!' is neither infix nor a function and goes into both.
    for (const Row& row : rows) {
        state.operatorTable.add(
            {row.code, cp1252(row.display), row.infix, row.function, row.precedence});
        state.operatorCodes += row.code;
        if (!row.function) state.nonFunctionCodes += row.code;
    }
}

const OperatorEntry& lookup(const EngineState& state, OperatorCode code) {
    const OperatorEntry* entry = state.operatorTable.lookup(code);
    assert(entry != nullptr);
    return *entry;
}

void setUpEngine(EngineState& state) {
    buildOperatorTable(state);
}

}  // namespace abaquin
