/*
 * Keeps the conversion units in one constant array and gives access to it as a whole or by row
 * name. A row carries a value to the base unit of its category by multiplying by the factor and
 * then adding the offset: 212 in the row "F°" becomes 212 * 0.555 - 17.777 = 99.883 in "C°". The
 * "Base" rows have factor 0 and keep their radix in the offset, so that arithmetic doesn't apply
 * to them. Both functions hand out the array itself rather than copies, and nothing here changes
 * after compilation.
 */
#include "core/unit_table.h"

#include <algorithm>
#include <cassert>

namespace abaquin {
namespace {

// Must stay the name of an existing row, since findUnit has nothing further to fall back on.
constexpr std::string_view FallbackUnit = "2";

// Several factors are deliberately short (1609.3 for the mile, 0.01745329 for the degree): the
// calculator's results have always been computed with these, so they must not be "improved".
constexpr UnitEntry Rows[] = {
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
    {"m\xB3", "m\xB3", "v", 1000.0, 0.0},
    {"cm\xB3", "cm\xB3", "v", 0.001, 0.0},
    {"mm\xB3", "mm\xB3", "v", 0.000001, 0.0},
    {"pint", "pt", "v", 0.4732, 0.0},
    {"fl.oz", "fl.oz", "v", 0.029574, 0.0},
    {"quart", "qt", "v", 0.94635, 0.0},
    {"cc", "cc", "v", 0.001, 0.0},
    {"gal", "gal", "v", 3.7854, 0.0},
    {"UKgal", "UKgal", "v", 4.546, 0.0},
    {"F\xB0",
     "\xB0"
     "F",
     "t", 0.555, -17.777},
    {"C\xB0",
     "\xB0"
     "C",
     "t", 1.0, 0.0},
    {"K\xB0", "\xB0K", "t", 1.0, -273.16},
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
    {"m\xB2", "m\xB2", "s", 1.0, 0.0},
    {"cm\xB2", "cm\xB2", "s", 0.0001, 0.0},
    {"mm\xB2", "mm\xB2", "s", 0.000001, 0.0},
    {"ha", "ha", "s", 10000.0, 0.0},
    {"are", "are", "s", 100.0, 0.0},
    {"km\xB2", "km\xB2", "s", 1000000.0, 0.0},
    {"acre", "acre", "s", 4047.0, 0.0},
    {"sq.ft", "sq.ft", "s", 0.0929, 0.0},
    {"sq.in", "sq.in", "s", 0.00064516, 0.0},
    {"sq.ml", "sq.ml", "s", 2589800.0, 0.0},
    {"\xF8mm", "\xF8mm", "\xF8", 1.0, 0.0},
    {"\xF8"
     "1/16",
     "\xF8"
     "1/16",
     "\xF8", 1.5875, 0.0},
    {"\xF8"
     "1/8",
     "\xF8"
     "1/8",
     "\xF8", 3.175, 0.0},
    {"\xF8"
     "3/16",
     "\xF8"
     "3/16",
     "\xF8", 4.7625, 0.0},
    {"\xF8"
     "1/4",
     "\xF8"
     "1/4",
     "\xF8", 6.35, 0.0},
    {"\xF8"
     "5/16",
     "\xF8"
     "5/16",
     "\xF8", 7.9375, 0.0},
    {"\xF8"
     "3/8",
     "\xF8"
     "3/8",
     "\xF8", 9.525, 0.0},
    {"\xF8"
     "7/16",
     "\xF8"
     "7/16",
     "\xF8", 11.1125, 0.0},
    {"\xF8"
     "1/2",
     "\xF8"
     "1/2",
     "\xF8", 12.7, 0.0},
    {"\xF8"
     "9/16",
     "\xF8"
     "9/16",
     "\xF8", 14.2875, 0.0},
    {"\xF8"
     "5/8",
     "\xF8"
     "5/8",
     "\xF8", 15.875, 0.0},
    {"\xF8"
     "11/16",
     "\xF8"
     "11/16",
     "\xF8", 17.4625, 0.0},
    {"\xF8"
     "3/4",
     "\xF8"
     "3/4",
     "\xF8", 19.05, 0.0},
    {"\xF8"
     "13/16",
     "\xF8"
     "13/16",
     "\xF8", 20.6375, 0.0},
    {"\xF8"
     "7/8",
     "\xF8"
     "7/8",
     "\xF8", 22.225, 0.0},
    {"\xF8"
     "15/16",
     "\xF8"
     "15/16",
     "\xF8", 23.8125, 0.0},
    {"\xF8in", "\xF8inch", "\xF8", 25.4, 0.0},
    {"2", " base2", "Base", 0.0, 2.0},
    {"8", " base8", "Base", 0.0, 8.0},
    {"10", " base10", "Base", 0.0, 10.0},
    {"12", " base12", "Base", 0.0, 12.0},
    {"16", " base16", "Base", 0.0, 16.0},
};

}  // namespace

// The span takes its length from the array, so a row added to or removed from the table needs no
// count changed here.
std::span<const UnitEntry> unitTable() {
    return Rows;
}

// The match is on exact Windows-1252 bytes, case included, and on the name, not the symbol: "yard"
// finds its row, while "yd" ends at the row "2". An unknown name is therefore not reported; the
// caller gets a "Base" row with factor 0. chooseAngle looks up "deg", "rad" and "grad", so those
// three names must remain in the table.
const UnitEntry& findUnit(std::string_view name) {
    // Yields a pointer to the first matching row, or the end of the array; a second row with the
    // same name could never be reached.
    const auto named = [](std::string_view wanted) {
        return std::find_if(std::begin(Rows), std::end(Rows),
                            [wanted](const UnitEntry& row) { return row.name == wanted; });
    };
    const UnitEntry* row = named(name);
    if (row == std::end(Rows)) row = named(FallbackUnit);
    // Guards the table itself rather than the caller's input: it can fail only if the fallback row
    // is gone.
    assert(row != std::end(Rows));
    return *row;
}

}  // namespace abaquin
