// The bracketing of a typed line: the engine evaluates strictly from left to right, so these
// inserted parentheses are the only place where operator precedence is applied.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/engine_state.h"
#include "core/messages.h"
#include "numbers/operators.h"
#include "ops/keyboard_mode.h"
#include "ops/mode_selector.h"
#include "ops/operator_entry.h"
#include "tests/null_display.h"

namespace abaquin {
namespace {

class StatusDisplay : public NullDisplay {
  public:
    void setStatusLine(const std::string& text) override { status = text; }
    std::string status;
};

struct GroupCase {
    const char* name;
    const char* mode;
    const char* typed;
    const char* bracketed;
    bool missingOpenParenthesis;  // message 142 on the status line
};

TEST(GroupByPrecedenceTest, BracketsTheTypedLine) {
    const GroupCase cases[] = {
        {"product before sum", "NORMAL", "2+3x4=", "2+(3x4)=", false},
        {"power inside product inside sum", "NORMAL", "1+2x3^4=", "1+(2x(3^4))=", false},
        {"lower operator closes the power", "NORMAL", "2x3^4+5=", "2x(3^4)+5=", false},
        {"function joins its operand", "SCIENCE", "2+30c=", "2+(30c)=", false},
        {"postfix after a group moves inside", "NORMAL", "(1+2)@=", "(1+2@)=", false},
        {"postfix joins its operand", "NORMAL", "2+3@=", "2+(3@)=", false},
        {"left to right at equal precedence", "NORMAL", "8-3+2=", "8-3+2=", false},
        {"star multiplies like x", "NORMAL", "1-6*2=", "1-(6*2)=", false},
        {"blanks stay where they are", "NORMAL", "2 + 3 x 4=", "2 + (3 x 4)=", false},
        {"financial operator binds tightest", "FINANCE", "100+5p12=", "100+(5p12)=", false},
        {"each parenthesis level groups alone", "NORMAL", "(1+2x3)x4=", "(1+(2x3))x4=", false},
        {"a group is the operand after it", "NORMAL", "2+(1+2)x3=", "2+((1+2)x3)=", false},
        {"a group operand under a power", "NORMAL", "2x(1+2)^2=", "2x((1+2)^2)=", false},
        {"a drop past two levels closes both", "NORMAL", "1-2x3^4-5=", "1-(2x(3^4))-5=", false},
        {"a drop still above the sum keeps its group", "NORMAL", "1+2^3x4=", "1+(2^3x4)=", false},
        {"a later group is left alone", "NORMAL", "(1+2)@+(3x4)=", "(1+2@)+(3x4)=", false},
        {"unclosed parenthesis keeps its own groups", "NORMAL", "(1+2x3=", "(1+(2x3)=", false},
        {"pi is an operand", "NORMAL", "1+\xB6x2=", "1+(\xB6x2)=", false},
        {"the constant e is an operand", "SCIENCE", "1+\xA7^2=", "1+(\xA7^2)=", false},
        {"close without open", "NORMAL", "2+3)=", "2+3)=", true},
        {"equals alone", "NORMAL", "=", "=", false},
        {"empty line", "NORMAL", "", "", false},
    };
    for (const GroupCase& c : cases) {
        StatusDisplay display;
        EngineState state(display);
        setUpEngine(state);
        selectMode(state, c.mode);
        display.status.clear();

        EXPECT_EQ(groupByPrecedence(state, c.typed), c.bracketed) << c.name;
        EXPECT_EQ(display.status == message(MessageId::MissingOpenParenthesis),
                  c.missingOpenParenthesis)
            << c.name;
    }
}

// The window passes only the end of a record line of megabytes; the typed line read from it must be
// the one read from the whole line, and the end must be short whatever came before the mark.
TEST(TypedLineEndTest, ReadsAsTheWholeLine) {
    std::string record;
    for (int calculation = 0; calculation < 1000; ++calculation)
        record += "] 12 + 34 = 46";
    std::vector<std::string> lines = {"", ">", "]", "1>", ">2", "2+3", "1>2+3", "] 1 + 2 = 3>"};
    for (const char* end : {">4x5=", ">", "]", "> 7 + \xE6\x97\xA5"})
        lines.push_back(record + end);
    for (const std::string& line : lines) {
        const std::string_view end = typedLineEnd(line);
        EXPECT_TRUE(line.ends_with(end)) << line;
        EXPECT_EQ(readTypedLine(std::string(end)).text, readTypedLine(line).text) << line;
        EXPECT_LT(end.size(), 20U) << line.substr(0, 20);
    }
}

}  // namespace
}  // namespace abaquin
