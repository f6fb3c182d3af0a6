// The main window as data, without a toolkit: every control with its number, kind, caption,
// place and size in dialog units, tab stop and name, in tab order; the items of the seven
// selectors; the window's caption and default button. The Qt window lays itself out from this table
// and the headless window of abaquin-cli decides from it which events can happen.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/control_ids.h"
#include "core/display.h"

namespace abaquin {

// The seven selectors (numbered in core/control_ids.h), in the order the state output lists them.
inline constexpr int Selectors[] = {ModeSelector, BaseSelector,  RateSelector, DecimalsSelector,
                                    LeftUnitList, RightUnitList, AngleSelector};

enum class ControlKind { Button, PictureKey, Edit, List, Label };

struct Control {
    int number;  // NoControlNumber for the one label without a number
    ControlKind kind;
    std::string caption;  // Windows-1252
    // What the control is called in plain French (Windows-1252): a key by what it does, a field
    // or a list by its label. Screen readers say it, and a key shows it as its tooltip.
    std::string name;
    int x, y;  // top-left corner in dialog units
    int width, height;
    bool tabStop;
    // Fields the user cannot type into, and lists that are only chosen from: their field shows
    // the item in force, never a text typed over it.
    bool readOnly;
    bool hidden;         // never visible, so never clicked or focused by the user
    bool reportsClicks;  // labels that tell the window when they are clicked
};

// The window's caption, Windows-1252.
const std::string& windowCaption();

// All 80 controls, in tab order.
const std::vector<Control>& controls();

// The control numbered `number`; nullptr for a number the window does not have.
const Control* findControl(int number);

bool isSelector(int number);

// The items of a selector in the order the list shows them (Windows-1252); empty for a control
// that is not a selector.
const std::vector<std::string>& selectorItems(int selector);

// The item a selector's list opens at: the one its edit field shows (`shown`, Windows-1252), so
// that the unit lists open at the unit in force rather than at their first heading; nullopt when
// the field shows no item of the list.
std::optional<std::size_t> itemShown(int selector, std::string_view shown);

}  // namespace abaquin
