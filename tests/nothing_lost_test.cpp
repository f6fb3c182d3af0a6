// Nothing is lost: an error, a refused key or a refused setting leaves the memory register, the
// settings and the earlier lines of the expression record as they were. Each row brings the
// window into one kind of failure, after a session that has stored a value in the memory, chosen
// its settings and written two lines of calculations.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/codepage.h"
#include "core/engine_state.h"
#include "core/messages.h"
#include "ui/controls.h"
#include "ui/script/headless_calculator.h"

namespace abaquin {
namespace {

// What must survive: the memory, every setting, and the record up to its last line break.
struct Kept {
    // Compared with ==, to the last bit of the value, while memoryField beside it checks the text
    // on the window: a failure that kept the value but blanked the field would still be caught.
    double memory;
    std::string memoryField;
    Mode mode;
    int base;
    std::string baseText;
    int decimals;
    std::string decimalsText;
    std::string angleText;
    // Equality here is of addresses: both snapshots must point at the same entry, and an equal
    // copy elsewhere would count as a change.
    const UnitEntry* angleUnit;
    double taxRate;
    std::string rateText;
    std::string leftUnitText;
    std::string rightUnitText;
    std::string earlierLines;

    // The defaulted comparison takes in each member, so a setting added to Kept is compared at
    // once. keptOf must fill it too, in the order of declaration, as it builds the struct by
    // position.
    bool operator==(const Kept&) const = default;
};

// The snapshot owns copies of its texts, so the one taken before a failure does not move with the
// calculator afterwards.
Kept keptOf(HeadlessCalculator& calculator) {
    const EngineState& state = calculator.state();
    // The record is cut after its last line break, since the line in progress may change. With
    // "2+3 = 5\n4x5" rfind gives 7 and the first 8 characters are kept. Without a line break npos
    // + 1 wraps round to 0 and the kept text is empty.
    const std::string& record = state.calculation.expressionText.text();
    return Kept{state.memory,
                calculator.window().field(MemoryField).text,
                state.settings.mode,
                state.settings.base,
                state.settings.baseText,
                state.settings.decimals,
                state.settings.decimalsText,
                state.settings.angleText,
                state.settings.angleUnit,
                state.settings.taxRate,
                state.settings.rateText,
                state.settings.leftUnitText,
                state.settings.rightUnitText,
                record.substr(0, record.rfind('\n') + 1)};
}

// ASSERT_EQ can only stand in a function returning void, and it leaves just this function: the
// caller goes on with its next step after a failure has been recorded.
void take(const EventError& error) {
    ASSERT_EQ(error, std::nullopt);
}

// One row of the test. What prepare changes is part of the state to be kept, as the snapshot is
// taken after it; what fail changes is measured against that snapshot.
struct FailureCase {
    const char* name;
    const char* mode;
    std::function<void(HeadlessWindow&)> prepare;  // legitimate changes before the failure
    std::function<void(HeadlessWindow&)> fail;
    // The whole status line expected, not a part of it. The test also works out from this text
    // whether a beep is due.
    std::string status;
};

void clicks(HeadlessWindow& window, std::initializer_list<int> controls) {
    for (const int control : controls)
        take(window.click(control));
}

void typed(HeadlessWindow& window, const std::string& text) {
    take(window.focus(ExpressionField));
    take(window.type(text));
}

// The text arrives in one paste, which lets a row hand a selector a value such as "17b" that it
// may not offer as a choice.
void pasted(HeadlessWindow& window, int control, const std::string& text) {
    take(window.focus(control));
    take(window.paste(text));
}

// Rows without a preparation still need something to call: an empty std::function would throw when
// the test invokes it.
void nothing(HeadlessWindow&) {}

std::vector<FailureCase> failureCases() {
    const std::string refusedBase = message(MessageId::InvalidBase);
    return {
        // Errors, which abandon the calculation.
        {"square root of 0", "FINANCE", nothing,
         [](HeadlessWindow& w) {
             clicks(w, {ZeroKey, SquareRootKey, EqualsKey});
         },
         message(MessageId::SqrtOfNegative)},
        {"division by zero", "FINANCE", nothing, [](HeadlessWindow& w) { typed(w, "1/0="); },
         message(MessageId::DivisionByZero)},
        {"no number (cube root of -7)", "FINANCE", nothing,
         [](HeadlessWindow& w) {
             // The sign key comes before the digit, so the cube root key finds -7 as its operand.
             clicks(w, {MinusSignKey, SevenKey, CubeRootKey, EqualsKey});
         },
         message(MessageId::NegativeFirstOperand)},
        {"logarithm of a negative number", "SCIENCE", nothing,
         [](HeadlessWindow& w) {
             // The literal is in two pieces because a hexadecimal escape swallows every hex digit
             // after it: written together, \xAD2 would be one escape too large for a char.
             typed(w,
                   "\xAD"
                   "2l=");
         },
         message(MessageId::LogOfNegative)},
        {"arc cosine out of range", "SCIENCE", nothing,
         [](HeadlessWindow& w) {
             clicks(w, {TwoKey, ArcCosKey, EqualsKey});
         },
         message(MessageId::SinCosRange)},
        {"overflow", "SCIENCE", nothing, [](HeadlessWindow& w) { typed(w, "1e308x10="); },
         message(MessageId::Overflow)},
        {"open parenthesis at '='", "FINANCE", nothing, [](HeadlessWindow& w) { typed(w, "(2="); },
         "'('" + message(MessageId::OpenParenthesis)},
        // Notices and refused keys, which keep it.
        {"precision notice", "FINANCE", nothing,
         [](HeadlessWindow& w) {
             // 24! is about 6.2e23. Even without its 22 factors of two it is about 1.5e17, beyond
             // 2^53, so a double cannot hold it exactly.
             clicks(w, {TwoKey, FourKey, FactorialKey, EqualsKey});
         },
         message(MessageId::PrecisionNotice)},
        {"function outside SCIENCE", "FINANCE", nothing,
         [](HeadlessWindow& w) {
             clicks(w, {TwoKey, CosKey});
         },
         "c = cos{ }" + message(MessageId::ScienceOnly)},
        {"invalid typed character", "FINANCE", nothing, [](HeadlessWindow& w) { typed(w, "2!"); },
         "'!'" + message(MessageId::InvalidCharacter)},
        {"digit outside the base", "FINANCE", nothing,
         [](HeadlessWindow& w) {
             // The digit A is worth ten, one more than the highest digit of base 10, the base
             // named at the end of the expected status.
             clicks(w, {TwoKey, DigitAKey});
         },
         "A" + message(MessageId::DigitNotInBase) + "10"},
        {"operator invalid in the mode", "FINANCE", nothing,
         [](HeadlessWindow& w) { typed(w, "2h"); }, "'h'" + message(MessageId::InvalidInMode)},
        {"')' without '('", "FINANCE", nothing,
         [](HeadlessWindow& w) {
             clicks(w, {TwoKey, CloseParenthesisKey});
         },
         message(MessageId::MissingOpenParenthesis)},
        {"character Windows-1252 cannot write", "FINANCE", nothing,
         [](HeadlessWindow& w) { typed(w, *utf8ToCp1252("2日")); },
         std::string("'").append(*utf8ToCp1252("日")) + "'" + message(MessageId::InvalidCharacter)},
        {"line too long", "FINANCE", nothing,
         [](HeadlessWindow& w) {
             // 2 << 20 is 2097152 digits, twice the 1048576 that closes the expected status. The
             // status is compared only after Enter.
             pasted(w, ExpressionField, std::string(2 << 20, '1'));
             take(w.pressKey(Key::Enter));
         },
         message(MessageId::LineTooLong) + "1048576"},
        // Refused settings and conversions.
        {"base 17", "NORMAL", nothing, [](HeadlessWindow& w) { pasted(w, BaseSelector, "17b"); },
         "'17'" + refusedBase},
        {"base without digits", "NORMAL", nothing,
         [](HeadlessWindow& w) { pasted(w, BaseSelector, "b"); }, "''" + refusedBase},
        {"decimals 99", "FINANCE", nothing,
         [](HeadlessWindow& w) { pasted(w, DecimalsSelector, "99"); },
         "'99'" + message(MessageId::InvalidDecimals)},
        {"rate beyond the largest double", "FINANCE", nothing,
         [](HeadlessWindow& w) { pasted(w, RateSelector, "1e999%"); },
         "'1e999'" + message(MessageId::InvalidRate)},
        {"group heading chosen as a unit", "FINANCE", nothing,
         [](HeadlessWindow& w) { take(w.select(LeftUnitList, "_Temp.")); },
         message(MessageId::InvalidSelection)},
        {"units of different kinds", "FINANCE",
         [](HeadlessWindow& w) { take(w.select(RightUnitList, "kg")); },
         [](HeadlessWindow& w) {
             // The session left metres on the left and the preparation put kilograms on the right,
             // so a length would have to become a mass.
             clicks(w, {TwoKey, ConvertLeftToRightKey});
         },
         message(MessageId::InvalidConversion)},
        {"base text too long to convert", "NORMAL",
         [](HeadlessWindow& w) {
             // These choices replace the session's base and units before the snapshot, so they are
             // the ones that must survive the failure.
             take(w.select(BaseSelector, "16"));
             take(w.select(LeftUnitList, "16"));
             take(w.select(RightUnitList, "2"));
         },
         [](HeadlessWindow& w) {
             // 300 digits F make 16^300 - 1, about 2^1200, while a double ends just below 2^1024.
             for (int digit = 0; digit < 300; ++digit)
                 clicks(w, {DigitFKey});
             clicks(w, {ConvertLeftToRightKey});
         },
         message(MessageId::Overflow) + " Conversion"},
    };
}

class NothingLostTest : public testing::Test {
  protected:
    // Memory 7, the settings of the row's mode, 4 decimals, grads, a 15% rate, metres to
    // kilometres, and two finished lines in the record.
    void startSession(HeadlessCalculator& calculator, const char* mode) {
        HeadlessWindow& window = calculator.window();
        // The memory is filled before the mode and the other settings are chosen; the assertion at
        // the end thus also shows that those choices left the 7 alone.
        clicks(window, {SevenKey, MemoryAddKey, EqualsKey});
        take(window.select(ModeSelector, mode));
        take(window.select(DecimalsSelector, "4"));
        take(window.select(AngleSelector, "GRA"));
        take(window.select(RateSelector, "15"));
        take(window.select(LeftUnitList, "m"));
        take(window.select(RightUnitList, "km"));
        clicks(window, {TwoKey, PlusKey, ThreeKey, EqualsKey, ClearEntryKey, FourKey, TimesKey,
                        FiveKey, EqualsKey, ClearEntryKey});
        ASSERT_EQ(calculator.state().memory, 7);
        // Without a line break in the record earlierLines would be empty in both snapshots, and
        // comparing them would prove nothing.
        ASSERT_NE(calculator.state().calculation.expressionText.text().find('\n'),
                  std::string::npos);
    }
};

TEST_F(NothingLostTest, NoErrorRefusalOrRefusedSettingLosesTheMemorySettingsOrRecord) {
    for (const FailureCase& c : failureCases()) {
        SCOPED_TRACE(c.name);
        // A new calculator for each row keeps one failure from colouring the next.
        HeadlessCalculator calculator;
        startSession(calculator, c.mode);
        HeadlessWindow& window = calculator.window();
        c.prepare(window);
        const Kept before = keptOf(calculator);
        // A copy of the full record, unfinished line included, for the stricter check at the end
        // that text is only added.
        const std::string record = calculator.state().calculation.expressionText.text();
        // Beeps from the session and the preparation are taken away here, or they would be counted
        // as the failure's own.
        calculator.takeBeeps();

        c.fail(window);

        EXPECT_EQ(window.field(StatusLine).text, c.status);
        // Every failure beeps, but for the quiet ones: a ')' too many and the conversions.
        const bool quiet = c.status == message(MessageId::MissingOpenParenthesis) ||
                           c.status == message(MessageId::InvalidSelection) ||
                           c.status == message(MessageId::InvalidConversion) ||
                           c.status.ends_with(" Conversion");
        // At least one beep is asked for, or none at all for a quiet row. The suffix " Conversion"
        // separates the quiet overflow of a conversion from that of 1e308x10, which must beep.
        EXPECT_EQ(calculator.takeBeeps() > 0, !quiet);
        // A failure here tells only that the snapshots differ; the trace gives the row, not the
        // member.
        EXPECT_TRUE(keptOf(calculator) == before);
        // The record only grows: what was written stays written.
        EXPECT_TRUE(calculator.state().calculation.expressionText.text().starts_with(record));
    }
}

}  // namespace
}  // namespace abaquin
