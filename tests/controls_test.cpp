#include "ui/controls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "core/codepage.h"
#include "core/unit_table.h"
#include "ui/script/headless_calculator.h"

namespace abaquin {
namespace {

TEST(Controls, EightyControlsInTabOrderWithUniqueNumbers) {
    const std::vector<Control>& all = controls();
    ASSERT_EQ(all.size(), 80u);
    EXPECT_EQ(all.front().number, ExitButton);  // the first in tab order takes the focus
    EXPECT_EQ(all.back().number, HelpButton);
    std::set<int> numbers;
    for (const Control& control : all) {
        if (control.number == NoControlNumber) continue;
        EXPECT_TRUE(numbers.insert(control.number).second) << control.number;
        EXPECT_EQ(findControl(control.number), &control);
    }
    EXPECT_EQ(numbers.size(), 79u);  // all but the "Conversions" title
    EXPECT_EQ(findControl(WindowControl), nullptr);
    EXPECT_EQ(findControl(NoControlNumber), nullptr);
    EXPECT_EQ(windowCaption(), "LE ABAQUIN");
}

TEST(Controls, CaptionsAreWindows1252Bytes) {
    struct Case {
        int number;
        const char* caption;
    };
    const Case cases[] = {
        {1003, "\x96"},  {1032, "\xB6"}, {1034, "x\xAA"}, {1018, "V\xB2"},
        {1030, "V\xB3"}, {1002, "\xA9"}, {1048, "\xB1"},  {1078, "R\xE9sultat"},
        {1014, "_"},     {1015, "X"},    {1061, "#"},     {57670, "Aide"},
    };
    for (const Case& c : cases) {
        const Control* control = findControl(c.number);
        ASSERT_NE(control, nullptr) << c.number;
        EXPECT_EQ(control->caption, c.caption) << c.number;
    }
}

TEST(Controls, KindsAndPlaces) {
    struct Case {
        int number;
        ControlKind kind;
        int x, y, width, height;
    };
    const Case cases[] = {
        {ExitButton, ControlKind::Button, 153, 19, 17, 14},
        {1000, ControlKind::Button, 26, 167, 37, 14},
        {1010, ControlKind::Button, 6, 113, 14, 13},
        {1036, ControlKind::BitmapButton, 35, 86, 14, 14},
        {ExpressionField, ControlKind::Edit, 6, 19, 146, 37},
        {StatusLine, ControlKind::Edit, 6, 7, 164, 12},
        {LeftUnitList, ControlKind::List, 84, 88, 30, 111},
        {RightUnitList, ControlKind::List, 140, 87, 30, 111},
        {1053, ControlKind::Label, 154, 57, 16, 10},
    };
    for (const Case& c : cases) {
        const Control* control = findControl(c.number);
        ASSERT_NE(control, nullptr) << c.number;
        EXPECT_EQ(control->kind, c.kind) << c.number;
        EXPECT_EQ(control->x, c.x) << c.number;
        EXPECT_EQ(control->y, c.y) << c.number;
        EXPECT_EQ(control->width, c.width) << c.number;
        EXPECT_EQ(control->height, c.height) << c.number;
    }
    int bitmapButtons = 0;
    for (const Control& control : controls()) {
        if (control.kind == ControlKind::BitmapButton) ++bitmapButtons;
    }
    EXPECT_EQ(bitmapButtons, 9);
}

TEST(Controls, TabStopsAndFlags) {
    std::set<int> notTabStops, readOnly, hidden, reportsClicks, uppercase;
    for (const Control& control : controls()) {
        if (!control.tabStop) notTabStops.insert(control.number);
        if (control.readOnly) readOnly.insert(control.number);
        if (control.hidden) hidden.insert(control.number);
        if (control.reportsClicks) reportsClicks.insert(control.number);
        if (control.uppercase) uppercase.insert(control.number);
    }
    const std::set<int> labels = {1028, 1053, 1060, 1077, 1078, NoControlNumber};
    std::set<int> expected = {ExpressionField, StatusLine, DefaultButton, 1051, 1015};
    expected.insert(labels.begin(), labels.end());
    EXPECT_EQ(notTabStops, expected);
    EXPECT_EQ(readOnly, (std::set<int>{StatusLine, ResultField, MemoryField}));
    EXPECT_EQ(hidden, (std::set<int>{DefaultButton}));
    EXPECT_EQ(reportsClicks, (std::set<int>{1028, 1053, 1060, 1077, 1078}));
    EXPECT_EQ(uppercase, (std::set<int>{ModeSelector}));
}

std::vector<std::string> utf8Items(int selector) {
    std::vector<std::string> items;
    for (const std::string& item : selectorItems(selector))
        items.push_back(cp1252ToUtf8(item));
    return items;
}

TEST(Controls, SelectorItemsInShownOrder) {
    using Items = std::vector<std::string>;
    EXPECT_EQ(utf8Items(ModeSelector), (Items{"NORMAL", "FINANCE", "SCIENCE", "T/° *60"}));
    EXPECT_EQ(utf8Items(BaseSelector), (Items{"2", "8", "10", "12", "16"}));
    EXPECT_EQ(utf8Items(RateSelector), (Items{"15", "5", "6.25", "7.5", "8.25", "9.2"}));
    EXPECT_EQ(utf8Items(DecimalsSelector),
              (Items{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}));
    EXPECT_EQ(utf8Items(AngleSelector), (Items{"DEG", "GRA", "RAD"}));
    EXPECT_TRUE(selectorItems(ExitButton).empty());
}

// The unit lists show each group's heading followed by exactly the units of that group, in the
// order of the unit table the conversions look them up in.
TEST(Controls, UnitListsFollowTheUnitTable) {
    const std::vector<std::string>& left = selectorItems(LeftUnitList);
    EXPECT_EQ(left, selectorItems(RightUnitList));
    ASSERT_EQ(left.size(), 83u);

    const std::span<const UnitEntry> table = unitTable();
    ASSERT_EQ(table.size(), 75u);
    const std::map<std::string, std::string> headingOf = {
        {"d", "_Dist."},
        {"v", "_Vol."},
        {"t", "_Temp."},
        {"m", "_Masse"},
        {"a", "_Angle"},
        {"s", "_Surf."},
        {cp1252("ø"), cp1252("_Diamø")},
        {"Base", "_Base"},
    };
    std::vector<std::string> expected;
    for (const UnitEntry& row : table) {
        const std::string& heading = headingOf.at(std::string(row.category));
        if (std::find(expected.begin(), expected.end(), heading) == expected.end()) {
            expected.push_back(heading);
        }
        expected.emplace_back(row.name);
    }
    EXPECT_EQ(left, expected);
}

}  // namespace
}  // namespace abaquin
