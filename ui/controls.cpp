/*
 * Turns a constant table of the dialog's controls, and short tables of list items, into the
 * records and string lists that the rest of the program reads. The tables hold raw literals; the
 * build step converts their text and works out the flags that follow from a control's number and
 * kind. Each result is built once, at the first call that needs it, and never changed afterwards,
 * so the references and pointers handed out stay valid. Lookups go by control number and scan in
 * order, which makes the order of the rows part of the result.
 */
#include "ui/controls.h"

#include <algorithm>
#include <map>

#include "core/codepage.h"

namespace abaquin {
namespace {

using K = ControlKind;

// Holds only literals, so that the table can be constexpr. The rows fill these fields by position:
// two swapped integers, such as x and width, would compile without a word and misplace the
// control.
struct Row {
    int number;
    ControlKind kind;
    const char* caption;  // UTF-8 here, Windows-1252 in the table
    int x, y, width, height;
    const char* name;  // UTF-8 here, Windows-1252 in the table
};

// The dialog template, in tab order, with the name each control is known by to screen readers
// and tooltips. The picture keys keep their template captions, although they show pictures
// instead; the names say in words what captions such as "V²" or "©" only hint at.
constexpr Row Rows[] = {
    {ExitButton, K::Button, "Exit", 153, 19, 17, 14, "Quitter"},
    {EqualsKey, K::Button, "=", 26, 167, 37, 14, "Égal"},
    {MinusSignKey, K::Button, "–", 6, 99, 14, 14, "Signe moins"},
    {OneKey, K::Button, "1", 6, 139, 14, 14, "1"},
    {TwoKey, K::Button, "2", 21, 139, 14, 14, "2"},
    {ThreeKey, K::Button, "3", 35, 139, 14, 14, "3"},
    {FourKey, K::Button, "4", 6, 126, 14, 14, "4"},
    {SixKey, K::Button, "6", 35, 126, 14, 14, "6"},
    {FiveKey, K::Button, "5", 22, 126, 14, 14, "5"},
    {SevenKey, K::Button, "7", 6, 113, 14, 13, "7"},
    {EightKey, K::Button, "8", 21, 112, 14, 14, "8"},
    {NineKey, K::Button, "9", 35, 112, 14, 14, "9"},
    {PlusKey, K::Button, "+", 66, 167, 16, 14, "Plus"},
    {MinusKey, K::Button, "_", 83, 167, 16, 14, "Moins"},
    {TimesKey, K::Button, "X", 66, 153, 16, 14, "Multiplier"},
    {DivideKey, K::Button, "/", 83, 153, 16, 14, "Diviser"},
    {PercentKey, K::Button, "%", 66, 140, 16, 13, "Pourcentage"},
    {SquareRootKey, K::PictureKey, "V²", 66, 126, 16, 14, "Racine carrée"},
    {ZeroKey, K::Button, "0", 6, 153, 14, 14, "0"},
    {ExpressionField, K::Edit, "", 6, 19, 146, 37, "Expression"},
    {DigitAKey, K::Button, "A", 49, 86, 14, 14, "Chiffre A"},
    {DigitBKey, K::Button, "B", 49, 99, 14, 14, "Chiffre B"},
    {DigitCKey, K::Button, "C", 49, 113, 14, 13, "Chiffre C"},
    {DigitDKey, K::Button, "D", 49, 126, 14, 14, "Chiffre D"},
    {DigitEKey, K::Button, "E", 49, 140, 14, 13, "Chiffre E"},
    {DigitFKey, K::Button, "F", 49, 153, 14, 14, "Chiffre F"},
    {ModeSelector, K::List, "", 70, 67, 40, 70, "Mode"},
    {ModeLabel, K::Label, "Mode", 78, 58, 19, 9, "Mode"},
    {PercentLessKey, K::Button, "-%", 100, 139, 17, 14, "Moins pourcentage"},
    {PointKey, K::Button, ".", 21, 153, 14, 14, "Point décimal"},
    {CubeRootKey, K::PictureKey, "V³", 83, 126, 16, 14, "Racine cubique"},
    {ExponentKey, K::Button, "e", 35, 153, 14, 14, "Exposant de dix"},
    {PiKey, K::PictureKey, "¶", 22, 99, 13, 14, "Pi"},
    {ExpKey, K::PictureKey, "exp", 83, 112, 16, 14, "Exponentielle"},
    {PowerKey, K::PictureKey, "xª", 66, 112, 16, 14, "Puissance"},
    {EConstantKey, K::PictureKey, "ex", 35, 99, 14, 14, "Constante e"},
    {ClearAllKey, K::Button, "©", 6, 86, 14, 14, "Tout effacer"},
    {StatusLine, K::Edit, "", 6, 7, 164, 12, "Ligne d'état"},
    {BackspaceKey, K::PictureKey, "<--", 35, 86, 14, 14, "Retour arrière"},
    {PercentPlusKey, K::Button, "+%", 83, 139, 16, 14, "Plus pourcentage"},
    {ReciprocalKey, K::Button, "1/x", 100, 126, 17, 14, "Inverse"},
    {ChangeSignKey, K::Button, "±", 100, 167, 17, 14, "Changer le signe"},
    {TaxKey, K::Button, "%T", 117, 139, 17, 14, "Taxe"},
    {OpenParenthesisKey, K::Button, "(", 6, 167, 10, 14, "Parenthèse ouvrante"},
    {CloseParenthesisKey, K::Button, ")", 16, 167, 10, 14, "Parenthèse fermante"},
    {BaseSelector, K::List, "", 151, 67, 19, 56, "Base"},
    {BaseLabel, K::Label, "Base", 154, 57, 16, 10, "Base"},
    {ClearEntryKey, K::Button, "ce", 21, 86, 14, 14, "Effacer l'entrée"},
    {RateSelector, K::List, "", 135, 140, 35, 40, "Taux"},
    {ConvertLeftToRightKey, K::PictureKey, "->", 129, 87, 11, 12, "Convertir vers la droite"},
    {ConvertRightToLeftKey, K::PictureKey, "<-", 114, 87, 11, 12, "Convertir vers la gauche"},
    {DecimalsSelector, K::List, "", 110, 67, 16, 56, "Décimales"},
    {DecimalsLabel, K::Label, "Dec.", 109, 58, 13, 8, "Décimales"},
    {DefaultButton, K::Button, "#", 98, 56, 10, 14, "Calculer"},
    {LnKey, K::Button, "ln", 100, 112, 17, 14, "Logarithme népérien"},
    {LeftUnitList, K::List, "", 84, 88, 30, 111, "Unité de gauche"},
    {RightUnitList, K::List, "", 140, 87, 30, 111, "Unité de droite"},
    {CosKey, K::Button, "cos", 66, 99, 17, 13, "Cosinus"},
    {SinKey, K::Button, "sin", 83, 99, 16, 13, "Sinus"},
    {LogKey, K::Button, "log", 117, 112, 17, 14, "Logarithme décimal"},
    {MemoryAddKey, K::Button, "M+", 117, 153, 17, 14, "Ajouter à la mémoire"},
    {MemoryRecallKey, K::Button, "MR", 153, 153, 17, 14, "Rappeler la mémoire"},
    {TanKey, K::Button, "tan", 100, 99, 17, 13, "Tangente"},
    {AngleSelector, K::List, "", 123, 67, 27, 56, "Angle"},
    {MemoryField, K::Edit, "", 118, 167, 52, 14, "Mémoire"},
    {SquareKey, K::Button, "x²", 117, 126, 17, 14, "Carré"},
    {ArcCosKey, K::Button, "acs", 117, 99, 17, 13, "Arc cosinus"},
    {ArcSinKey, K::Button, "asn", 135, 99, 17, 13, "Arc sinus"},
    {ArcTanKey, K::Button, "atn", 153, 99, 17, 13, "Arc tangente"},
    {NoControlNumber, K::Label, "Conversions", 106, 79, 38, 8, "Conversions"},
    {AngleLabel, K::Label, "Angle", 130, 58, 18, 8, "Angle"},
    {MemorySubtractKey, K::Button, "M-", 134, 153, 17, 14, "Soustraire de la mémoire"},
    {ResultField, K::Edit, "", 6, 67, 62, 14, "Résultat"},
    {ResultLabel, K::Label, "Résultat", 27, 58, 27, 8, "Résultat"},
    {PaymentKey, K::Button, "Pmt", 152, 126, 18, 14, "Paiement"},
    {InvestmentKey, K::Button, "Inv", 135, 126, 17, 14, "Investissement"},
    {IntegerDivisionKey, K::Button, "div", 100, 153, 17, 14, "Division entière"},
    {AnnuityKey, K::Button, "Ann", 152, 112, 18, 14, "Annuité"},
    {FactorialKey, K::Button, "x!", 135, 112, 17, 14, "Factorielle"},
    {HelpButton, K::Button, "Aide", 153, 37, 17, 11, "Aide"},
};

// The braced list at each call lives until the call's full expression ends, long enough for the
// search. Nothing may keep a reference to it.
bool isOneOf(int number, std::initializer_list<int> numbers) {
    return std::find(numbers.begin(), numbers.end(), number) != numbers.end();
}

// Derives the flags that the table leaves out. Most are exception lists keyed by number, so a new
// row gets the ordinary behaviour unless its number is added here: EqualsKey is in no list and
// comes out as a visible, writable tab stop, while DefaultButton comes out hidden and without a
// tab stop.
Control makeControl(const Row& row) {
    // Used twice below: it rules out a tab stop for every label, and it limits click reports to
    // labels.
    const bool label = row.kind == K::Label;
    // Besides the labels and the hidden button, the template leaves the expression field, the
    // status line and the keys ")" and "X" out of the tab order.
    const bool tabStop = !label && !isOneOf(row.number, {ExpressionField, StatusLine, DefaultButton,
                                                         CloseParenthesisKey, TimesKey});
    // Designated initializers must keep the order in which Control declares its members, and a
    // member left out would silently become zero, false or empty.
    return Control{
        .number = row.number,
        .kind = row.kind,
        .caption = cp1252(row.caption),
        .name = cp1252(row.name),
        .x = row.x,
        .y = row.y,
        .width = row.width,
        .height = row.height,
        .tabStop = tabStop,
        // The mode, angle and unit lists take no typed text: nothing but a picked item changes
        // what they hold.
        .readOnly = isOneOf(row.number, {StatusLine, ResultField, MemoryField, ModeSelector,
                                         AngleSelector, LeftUnitList, RightUnitList}),
        .hidden = row.number == DefaultButton,
        .reportsClicks = label && isOneOf(row.number, {ResultLabel, ModeLabel, DecimalsLabel,
                                                       BaseLabel, AngleLabel}),
    };
}

// Source form of one selector's list. The items point to string literals, so the row can be
// dropped once the converted copies are made.
struct SelectorRow {
    int number;
    // False keeps the order given below, which the unit lists need: each heading must stay in
    // front of its own units.
    bool sorted;
    std::vector<const char*> items;  // UTF-8, in the order they are added
};

// The two unit lists: each group's heading, then its units in the order of the unit table.
constexpr const char* UnitItems[] = {
    "_Dist.", "m",      "cm",    "mm",     "km",    "mile",   "milen", "yard",  "li",
    "ft",     "in",     "U.A.",  "parsc",  "an.lu", "_Vol.",  "litre", "dl",    "cl",
    "ml",     "m³",     "cm³",   "mm³",    "pint",  "fl.oz",  "quart", "cc",    "gal",
    "UKgal",  "_Temp.", "F°",    "C°",     "K°",    "_Masse", "g",     "cg",    "mg",
    "kg",     "quint.", "ton.m", "ton_l",  "ton_s", "lb",     "oz",    "carat", "_Angle",
    "deg",    "rad",    "grad",  "_Surf.", "m²",    "cm²",    "mm²",   "ha",    "are",
    "km²",    "acre",   "sq.ft", "sq.in",  "sq.ml", "_Diamø", "ømm",   "ø1/16", "ø1/8",
    "ø3/16",  "ø1/4",   "ø5/16", "ø3/8",   "ø7/16", "ø1/2",   "ø9/16", "ø5/8",  "ø11/16",
    "ø3/4",   "ø13/16", "ø7/8",  "ø15/16", "øin",   "_Base",  "2",     "8",     "10",
    "12",     "16",
};

// Builds the lists for all the selectors in one go, keyed by control number. For the rates, the
// given order 8.25, 5, 6.25, 7.5, 9.2, 15 comes out as 15, 5, 6.25, 7.5, 8.25, 9.2; the angles
// come out as DEG, GRA, RAD.
std::map<int, std::vector<std::string>> buildSelectorItems() {
    // Both unit lists are filled from the same array, so a given index means the same unit on the
    // left and on the right.
    const SelectorRow rows[] = {
        {ModeSelector, false, {"NORMAL", "FINANCE", "SCIENCE", "T/° *60"}},
        {BaseSelector, false, {"2", "8", "10", "12", "16"}},
        {RateSelector, true, {"8.25", "5", "6.25", "7.5", "9.2", "15"}},
        {DecimalsSelector, true, {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}},
        {LeftUnitList, false, {std::begin(UnitItems), std::end(UnitItems)}},
        {RightUnitList, false, {std::begin(UnitItems), std::end(UnitItems)}},
        {AngleSelector, true, {"DEG", "RAD", "GRA"}},
    };
    std::map<int, std::vector<std::string>> lists;
    for (const SelectorRow& row : rows) {
        // The subscript creates an empty list the first time a number is met. A second row for the
        // same number would add to that list instead of replacing it.
        std::vector<std::string>& items = lists[row.number];
        // Conversion comes before the sort, so the comparison sees the same bytes that the list
        // will hold.
        for (const char* item : row.items)
            items.push_back(cp1252(item));
        // A sorted list orders its items as text, so "15" comes before "5".
        if (row.sorted) std::sort(items.begin(), items.end());
    }
    return lists;
}

}  // namespace

const std::string& windowCaption() {
    // Plain ASCII reads the same in UTF-8 and Windows-1252, so this text needs no conversion.
    // Being static, it outlives the call that returns a reference to it.
    static const std::string caption = "LE ABAQUIN";
    return caption;
}

const std::vector<Control>& controls() {
    // The lambda runs once, during the static's initialization, which lets the vector be filled in
    // a loop and still be const. The language makes this initialization happen once even if
    // several threads arrive together.
    static const std::vector<Control> table = [] {
        std::vector<Control> built;
        // Keeps the order of the rows, so an element's index is its place in the tab order.
        for (const Row& row : Rows)
            built.push_back(makeControl(row));
        return built;
    }();
    return table;
}

const Control* findControl(int number) {
    // The unnumbered label carries this value in its row, so without the check the scan would
    // return that label as if it had been asked for by number.
    if (number == NoControlNumber) return nullptr;
    for (const Control& control : controls()) {
        // The pointer leads into the static table, so callers do not own it and may keep it.
        if (control.number == number) return &control;
    }
    return nullptr;
}

// Goes by the list of selector numbers and not by ControlKind::List. A new selector therefore
// needs an entry there as well as its rows in this file; with no item row, selectorItems would
// give it an empty list.
bool isSelector(int number) {
    return std::find(std::begin(Selectors), std::end(Selectors), number) != std::end(Selectors);
}

const std::vector<std::string>& selectorItems(int selector) {
    static const std::map<int, std::vector<std::string>> lists = buildSelectorItems();
    // The function returns a reference, so the empty answer needs an object that outlives the
    // call.
    static const std::vector<std::string> none;
    // The map is const, so an unknown number is looked up without adding an entry for it.
    const auto found = lists.find(selector);
    return found == lists.end() ? none : found->second;
}

// The match is exact and on the whole text, with no trimming or numeric comparison. In the base
// list "10" gives 2; in the sorted rate list "5" gives 1, because "15" stands first, and "5.0"
// gives nullopt. Headings count as items, so in a unit list "m" is at 1.
std::optional<std::size_t> itemShown(int selector, std::string_view shown) {
    const std::vector<std::string>& items = selectorItems(selector);
    const auto found = std::find(items.begin(), items.end(), shown);
    if (found == items.end()) return std::nullopt;
    return static_cast<std::size_t>(found - items.begin());
}

}  // namespace abaquin
