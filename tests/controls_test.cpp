// What the window table does for a user: every control can be found, no key hides another, every
// key and clickable label runs something, every list item can be picked, and the unit lists
// offer exactly the units the conversions know.
#include "ui/controls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "core/codepage.h"
#include "core/messages.h"
#include "core/unit_table.h"
#include "ui/event_table.h"
#include "ui/script/headless_calculator.h"

namespace abaquin {
namespace {

TEST(Controls, EveryNumberedControlIsFoundByItsNumber) {
    // The first control in tab order takes the focus when the window opens.
    EXPECT_EQ(controls().front().number, ExitButton);
    for (const Control& control : controls()) {
        if (control.number == NoControlNumber) continue;
        EXPECT_EQ(findControl(control.number), &control) << control.number;
    }
    EXPECT_EQ(findControl(WindowControl), nullptr);
    EXPECT_EQ(findControl(NoControlNumber), nullptr);
}

// How far two controls reach into each other, in dialog units, across and down; negative where
// they stand apart.
int sharedWidth(const Control& a, const Control& b) {
    return std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
}
int sharedHeight(const Control& a, const Control& b) {
    return std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
}

// A list's height includes its drop-down, which opens over what lies below it. Neighbouring keys
// share their one-unit border; beyond that, one control would hide part of another.
TEST(Controls, VisibleControlsDoNotCoverEachOther) {
    std::vector<const Control*> shown;
    for (const Control& control : controls()) {
        if (!control.hidden && control.kind != ControlKind::List) shown.push_back(&control);
    }
    for (std::size_t i = 0; i < shown.size(); ++i) {
        for (std::size_t j = i + 1; j < shown.size(); ++j) {
            const bool covers =
                sharedWidth(*shown[i], *shown[j]) > 1 && sharedHeight(*shown[i], *shown[j]) > 1;
            EXPECT_FALSE(covers) << shown[i]->number << " and " << shown[j]->number;
        }
    }
}

TEST(Controls, EveryKeyAndClickableLabelRunsAnOperation) {
    for (const Control& control : controls()) {
        const bool key =
            control.kind == ControlKind::Button || control.kind == ControlKind::PictureKey;
        if (!key && !control.reportsClicks) continue;
        EXPECT_NE(findEventRow(EventKind::Click, control.number), nullptr)
            << cp1252ToUtf8(control.caption) << " (" << control.number << ")";
    }
}

// A setting picked is confirmed on the status line; a unit picked waits in its list for the
// conversion keys, and a group heading is refused.
TEST(Controls, EveryItemOfEveryListCanBePicked) {
    for (const int selector : Selectors) {
        const bool unitList = selector == LeftUnitList || selector == RightUnitList;
        for (const std::string& item : selectorItems(selector)) {
            SCOPED_TRACE(std::to_string(selector) + " " + cp1252ToUtf8(item));
            HeadlessCalculator calculator;
            const std::string before = calculator.show().texts.at(StatusLine);
            ASSERT_EQ(calculator.select(selector, item), std::nullopt);
            const WindowView after = calculator.show();
            if (unitList && item.front() == '_') {
                EXPECT_EQ(after.texts.at(StatusLine), message(MessageId::InvalidSelection));
            } else if (unitList) {
                EXPECT_EQ(after.texts.at(selector), item);
            } else {
                EXPECT_NE(after.texts.at(StatusLine), before);
            }
        }
    }
}

// The unit lists show each group's heading followed by its units. A unit the table does not hold
// would silently convert as the fallback row, so every unit item must name its own row.
TEST(Controls, UnitListsOfferExactlyTheUnitsOfTheTable) {
    const std::vector<std::string>& left = selectorItems(LeftUnitList);
    EXPECT_EQ(left, selectorItems(RightUnitList));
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
    for (const UnitEntry& row : unitTable()) {
        const std::string& heading = headingOf.at(std::string(row.category));
        if (std::find(expected.begin(), expected.end(), heading) == expected.end()) {
            expected.push_back(heading);
        }
        expected.push_back(std::string(row.name));
    }
    EXPECT_EQ(left, expected);
    for (const std::string& item : left) {
        if (item.front() == '_') continue;
        EXPECT_EQ(findUnit(item).name, item) << cp1252ToUtf8(item);
    }
}

}  // namespace
}  // namespace abaquin
