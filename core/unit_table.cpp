#include "core/unit_table.h"

#include <cassert>

#include "core/codepage.h"
#include "core/engine_state.h"

namespace abaquin {
namespace {

constexpr std::string_view FallbackUnit = "2";

struct Row {
    const char* name;  // UTF-8 here, Windows-1252 in the table
    const char* symbol;
    const char* category;
    double factor;
    double offset;
};

// Several factors are deliberately short (1609.3 for the mile, 0.01745329 for the degree): the
// calculator's results have always been computed with these, so they must not be "improved".
constexpr Row Rows[] = {
    {"m", "m", "d", 1.0, 0.0},
    {"cm", "cm", "d", 0.01, 0.0},
    {"mm", "mm", "d", 0.001, 0.0},
    {"km", "km", "d", 1000.0, 0.0},
    {"mile", "mile", "d", 1609.3, 0.0},
    {"milen", "milen", "d", 1852.0, 0.0},
    {"yard", "yd", "d", 0.9144, 0.0},
    {"li", "li", "d", 500.0, 0.0},
    {"ft", "ft", "d", 0.3048, 0.0},
    {"in", "in.", "d", 0.0254, 0.0},
    {"U.A.", "U.Astr.", "d", 149590000000.0, 0.0},
    {"parsc", "parsec", "d", 30856000000000000.0, 0.0},
    {"an.lu", "an.lum", "d", 9460500000000000.0, 0.0},
    {"litre", "l", "v", 1.0, 0.0},
    {"dl", "dl", "v", 0.1, 0.0},
    {"cl", "cl", "v", 0.01, 0.0},
    {"ml", "ml", "v", 0.001, 0.0},
    {"m³", "m³", "v", 1000.0, 0.0},
    {"cm³", "cm³", "v", 0.001, 0.0},
    {"mm³", "mm³", "v", 0.000001, 0.0},
    {"pint", "pt", "v", 0.4732, 0.0},
    {"fl.oz", "fl.oz", "v", 0.029574, 0.0},
    {"quart", "qt", "v", 0.94635, 0.0},
    {"cc", "cc", "v", 0.001, 0.0},
    {"gal", "gal", "v", 3.7854, 0.0},
    {"UKgal", "UKgal", "v", 4.546, 0.0},
    {"F°", "°F", "t", 0.555, -17.777},
    {"C°", "°C", "t", 1.0, 0.0},
    {"K°", "°K", "t", 1.0, -273.16},
    {"g", "g", "m", 1.0, 0.0},
    {"cg", "cg", "m", 0.01, 0.0},
    {"mg", "mg", "m", 0.001, 0.0},
    {"kg", "kg", "m", 1000.0, 0.0},
    {"quint.", "quintal", "m", 100000.0, 0.0},
    {"ton.m", "ton.m", "m", 1000000.0, 0.0},
    {"ton_l", "ton.l", "m", 1016046.9088, 0.0},
    {"ton_s", "ton.s", "m", 907184.5844, 0.0},
    {"lb", "lbs", "m", 453.5924, 0.0},
    {"oz", "oz", "m", 28.34952, 0.0},
    {"carat", "ct", "m", 0.2, 0.0},
    {"deg", "deg", "a", 0.01745329, 0.0},
    {"rad", "rd", "a", 1.0, 0.0},
    {"grad", "gr", "a", 0.01570796, 0.0},
    {"m²", "m²", "s", 1.0, 0.0},
    {"cm²", "cm²", "s", 0.0001, 0.0},
    {"mm²", "mm²", "s", 0.000001, 0.0},
    {"ha", "ha", "s", 10000.0, 0.0},
    {"are", "are", "s", 100.0, 0.0},
    {"km²", "km²", "s", 1000000.0, 0.0},
    {"acre", "acre", "s", 4047.0, 0.0},
    {"sq.ft", "sq.ft", "s", 0.0929, 0.0},
    {"sq.in", "sq.in", "s", 0.00064516, 0.0},
    {"sq.ml", "sq.ml", "s", 2589800.0, 0.0},
    {"ømm", "ømm", "ø", 1.0, 0.0},
    {"ø1/16", "ø1/16", "ø", 1.5875, 0.0},
    {"ø1/8", "ø1/8", "ø", 3.175, 0.0},
    {"ø3/16", "ø3/16", "ø", 4.7625, 0.0},
    {"ø1/4", "ø1/4", "ø", 6.35, 0.0},
    {"ø5/16", "ø5/16", "ø", 7.9375, 0.0},
    {"ø3/8", "ø3/8", "ø", 9.525, 0.0},
    {"ø7/16", "ø7/16", "ø", 11.1125, 0.0},
    {"ø1/2", "ø1/2", "ø", 12.7, 0.0},
    {"ø9/16", "ø9/16", "ø", 14.2875, 0.0},
    {"ø5/8", "ø5/8", "ø", 15.875, 0.0},
    {"ø11/16", "ø11/16", "ø", 17.4625, 0.0},
    {"ø3/4", "ø3/4", "ø", 19.05, 0.0},
    {"ø13/16", "ø13/16", "ø", 20.6375, 0.0},
    {"ø7/8", "ø7/8", "ø", 22.225, 0.0},
    {"ø15/16", "ø15/16", "ø", 23.8125, 0.0},
    {"øin", "øinch", "ø", 25.4, 0.0},
    {"2", " base2", "Base", 0.0, 2.0},
    {"8", " base8", "Base", 0.0, 8.0},
    {"10", " base10", "Base", 0.0, 10.0},
    {"12", " base12", "Base", 0.0, 12.0},
    {"16", " base16", "Base", 0.0, 16.0},
};

}  // namespace

void buildUnitTable(EngineState& state) {
    state.unitTable.clear();
    state.unitTable.reserve(std::size(Rows));
    for (const Row& row : Rows) {
        state.unitTable.push_back(
            {cp1252(row.name), cp1252(row.symbol), cp1252(row.category), row.factor, row.offset});
    }
}

const UnitEntry& findUnit(const EngineState& state, std::string_view name) {
    const UnitEntry* fallback = nullptr;
    for (const UnitEntry& row : state.unitTable) {
        if (row.name == name) return row;
        if (row.name == FallbackUnit) fallback = &row;
    }
    assert(fallback != nullptr);
    return *fallback;
}

}  // namespace abaquin
