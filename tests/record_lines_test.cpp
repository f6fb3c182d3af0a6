// The expression field's record: its bytes, where its last line and its tail start, and how much
// of it is still the engine's text, kept right through the changes the field makes to it.
#include <cstddef>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "ui/record_lines.h"

namespace abaquin {
namespace {

// The last line is searched for only in bytes not searched before; every change that reaches
// back before the line found, or moves the tail over a line break, must be seen.
TEST(RecordLinesTest, TheLastLineFollowsEveryChange) {
    RecordLines record;
    struct Step {
        const char* name;
        std::function<void()> change;
        const char* text;
        const char* lastLine;
    };
    const Step steps[] = {
        {"a record of three lines, the last one the tail",
         [&] { record.reset("1+2\r\n3*4\r\n5", 1); }, "1+2\r\n3*4\r\n5", "5"},
        {"typing at the end", [&] { record.replaceTail("5-6"); }, "1+2\r\n3*4\r\n5-6", "5-6"},
        {"finished lines split off the tail", [&] { record.moveTailStart(12); },
         "1+2\r\n3*4\r\n5-6", "5-6"},
        {"typing at the end again", [&] { record.replaceTail("67"); }, "1+2\r\n3*4\r\n5-67",
         "5-67"},
        // The line found before the update starts inside what it rewrites.
        {"an update that takes back the line breaks",
         [&] { record.replaceFrom(3, "1+2 = 3*4 = 12", 12); }, "1+2 = 3*4 = 12", "1+2 = 3*4 = 12"},
        {"an update that adds two lines",
         [&] { record.replaceFrom(14, "1+2 = 3*4 = 12\r\n4\r\n56", 0); },
         "1+2 = 3*4 = 12\r\n4\r\n56", "56"},
        {"the whole tail split off", [&] { record.moveTailStart(21); }, "1+2 = 3*4 = 12\r\n4\r\n56",
         "56"},
        {"the piece before taken back into the tail", [&] { record.moveTailStart(19); },
         "1+2 = 3*4 = 12\r\n4\r\n56", "56"},
        {"the whole record written again", [&] { record.reset("7\r\n8", 1); }, "7\r\n8", "8"},
        // A line start found in the text before is no line start in this one.
        {"the whole record without a line break", [&] { record.reset("12345", 1); }, "12345",
         "12345"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        EXPECT_EQ(record.text(), step.text);
        EXPECT_EQ(record.lastLine(), step.lastLine);
    }
}

TEST(RecordLinesTest, AnUpdateMovesTheTailAfterTheLastLineBreakItWrites) {
    struct Case {
        const char* name;
        const char* before;
        std::size_t from;
        const char* text;
        std::size_t tail;
        std::size_t tailStart;
    };
    const Case cases[] = {
        {"no line break: the tail given", "12+34", 4, "12+34 = 46", 2, 2},
        {"a line break written", "12+34", 4, "12+34\r\n5", 0, 7},
        {"a line break kept, before the change", "12+3\r\n4", 6, "12+3\r\n45", 0, 0},
        {"the tail given is after the break", "12+34", 4, "12+3\r\n45678", 8, 8},
    };
    for (const Case& update : cases) {
        SCOPED_TRACE(update.name);
        RecordLines record;
        record.reset(update.before, 0);
        record.replaceFrom(update.from, update.text, update.tail);
        EXPECT_EQ(record.text(), update.text);
        EXPECT_EQ(record.tailStart(), update.tailStart);
    }
}

// The engine counts the bytes of its text unchanged since it showed it; what the user or another
// writer changed in the field since then must be compared again.
TEST(RecordLinesTest, TheEnginesUnchangedBytesAreTrustedOnlyWhereTheRecordStillHoldsThem) {
    RecordLines record;
    record.reset("1+2\r\n3", 1);
    record.shownByEngine();
    EXPECT_EQ(record.samePrefix("1+2\r\n3 = 3", 6), 6u);
    // The engine vouches for its own bytes: they are not compared.
    EXPECT_EQ(record.samePrefix("1+2\r\n4", 6), 6u);

    record.replaceTail("9");  // typed over the last line
    EXPECT_EQ(record.samePrefix("1+2\r\n3 = 3", 6), 5u);
    record.replaceFrom(5, "1+2\r\n3 = 3", 5);
    record.shownByEngine();
    EXPECT_EQ(record.samePrefix("1+2\r\n3 = 3>", 10), 10u);

    // Another writer's text shares its first three bytes with the engine's.
    record.replaceFrom(3, "1+2 x", 0);
    record.writtenByOther(3);
    EXPECT_EQ(record.samePrefix("1+2 x", 5), 5u);
    EXPECT_EQ(record.samePrefix("1+2 y", 5), 4u);
    EXPECT_EQ(record.samePrefix("1+3"), 2u);
}

TEST(RecordLinesTest, ConversionRestartsOnlyAtAPlainByteOrAWholeLineBreak) {
    RecordLines record;
    record.reset("ab\r\ncaf\xE9\xE6\x97\xA5s", 0);
    struct Case {
        std::size_t at;
        std::size_t fresh;
    };
    // Between "\r" and "\n", and among the bytes above 127, it goes back.
    const Case cases[] = {{0, 0}, {2, 2},  {3, 2},   {4, 4},  {7, 7},
                          {8, 7}, {11, 7}, {12, 12}, {99, 12}};
    for (const Case& fresh : cases)
        EXPECT_EQ(record.freshStart(fresh.at), fresh.fresh) << "at " << fresh.at;

    EXPECT_EQ(record.lineBreakBefore(4), 2u);
    record.reset("a\nb", 0);
    EXPECT_EQ(record.lineBreakBefore(2), 1u);
    EXPECT_TRUE(record.holds(2, "b"));
    EXPECT_TRUE(record.holds(3, ""));
    EXPECT_FALSE(record.holds(2, "bc"));
    EXPECT_FALSE(record.holds(4, ""));
}

}  // namespace
}  // namespace abaquin
