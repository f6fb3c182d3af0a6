// The settings of a calculator: the operating mode, the base and the number of decimals, and what
// follows from them, the character classes that decide which keys are accepted and the form in
// which numbers are written and read. The rules that tie the settings together (a mode other
// than NORMAL forces base 10, a base other than 10 forces NORMAL) live here too, so the selectors
// only show and confirm what changed.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace abaquin {

struct EngineState;

enum class Mode { Normal, Finance, Science, Sexagesimal };

// The mode selector's item text of a mode (Windows-1252): "NORMAL", "FINANCE", "SCIENCE" and
// "T/° *60". The status line and the state's JSON show the mode as this text.
std::string_view modeText(Mode mode);

// The mode whose item text is exactly `text`; none for any other text.
std::optional<Mode> modeNamed(std::string_view text);

// How a number in base 10 is written: grouped fixed decimals (NORMAL, FINANCE), 15 significant
// digits (SCIENCE), or hours or degrees, minutes and seconds (sexagesimal).
enum class Notation { Fixed, Significant, Sexagesimal };

Notation notationOf(Mode mode);

// The digit-group separator of written numbers, skipped when they are read, and the decimal
// point. Neither is a setting the user can change.
inline constexpr char GroupSeparator = ',';
inline constexpr std::string_view DecimalPoint = ".";

// Everything formatting and reading need to know about the settings.
struct NumberFormat {
    int base = 10;  // 2 to 16; in any base but 10 the integer part is written in that base
    int decimals = 2;
    Notation notation = Notation::Fixed;
    // Sexagesimal fields typed with the letters h, m and s (keyboard mode), rather than keyed on
    // the keypad with the point between them.
    bool typedFields = false;
};

// Character classes that follow from the settings.
inline constexpr std::string_view HexDigits = "0123456789ABCDEF";
inline constexpr std::string_view DefaultNumberChars =
    "\xAD"
    "0123456789ABCDEF.,";
inline constexpr std::string_view ScienceNumberChars =
    "\xAD"
    "0123456789ABCDEF.e";
inline constexpr std::string_view SexagesimalChars =
    "\xAD"
    "0123456789.hms\xB0";

// A mode is chosen in the mode selector. Every mode but NORMAL writes numbers in base 10, so it
// sets the base back to 10.
void chooseMode(EngineState& state, Mode mode);

// A base is chosen in the base selector, `text` being what the selector shows. A base other than
// 10 is written only in NORMAL, as whole numbers: it switches to NORMAL with no decimals.
void chooseBase(EngineState& state, int base, const std::string& text);

// The number of decimals, the tax rate and the angle unit, each with the text its selector shows
// for it; the caller has checked the value.
void chooseDecimals(EngineState& state, int decimals, const std::string& text);
void chooseRate(EngineState& state, double rate, const std::string& text);
// `text` is the angle selector's item: "DEG", "RAD" or "GRA" choose their unit; any other text
// is shown and leaves the unit in force.
void chooseAngle(EngineState& state, const std::string& text);

}  // namespace abaquin
