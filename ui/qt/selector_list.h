// One of the window's seven selectors: a drop-down list with a field, whose items come from the
// window table and whose field the program writes without picking an item. The user may type
// freely into the field of a list that takes typed text; the others are only chosen from, and
// their field shows the item in force.
#pragma once

#include <QComboBox>

#include "ui/controls.h"

namespace abaquin {

class DialogUnits;

// The height of a closed list, in dialog units.
inline constexpr int ClosedListHeight = 11;

class SelectorList : public QComboBox {
  public:
    // The list of the window table's `row`, at `place` in pixels; `units` size its drop-down part.
    SelectorList(const Control& row, const QRect& place, const DialogUnits& units, QWidget* parent);

    // Opens at the item the field shows: the program writes the field without picking an item,
    // and the list would otherwise open at its first line.
    void showPopup() override;

  private:
    // The drop-down is at least as wide as its widest item, which a field as narrow as a unit
    // list's would otherwise cut short.
    void fitDropDownToItems();

    int number_;
};

}  // namespace abaquin
