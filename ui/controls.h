// The main window as data, without a toolkit: every control with its number, kind, caption,
// place and size in dialog units and tab stop, in tab order; the items of the seven selectors;
// the window's caption and default button. The Qt window lays itself out from this table and
// the headless window of abaquin-cli decides from it which events can happen.
#pragma once

#include <string>
#include <vector>

#include "engine/display.h"

namespace abaquin {

inline constexpr int WindowControl = 102;   // the window itself (its background)
inline constexpr int NoControlNumber = -1;  // the "Conversions" title has no number
inline constexpr int ExitButton = 2;
inline constexpr int DefaultButton = 1061;  // hidden; takes the Enter key
inline constexpr int ExpressionField = 1019;
inline constexpr int StatusLine = 1046;
inline constexpr int ResultField = 1071;
inline constexpr int MemoryField = 1066;
inline constexpr int HelpButton = 57670;
inline constexpr int ModeLabel = 1028;

// The seven selectors (numbered in engine/display.h), in the order the state output lists them.
inline constexpr int Selectors[] = {ModeSelector, BaseSelector,  RateSelector, DecimalsSelector,
                                    LeftUnitList, RightUnitList, AngleSelector};

enum class ControlKind { Button, BitmapButton, Edit, List, Label };

struct Control {
    int number;  // NoControlNumber for the one label without a number
    ControlKind kind;
    std::string caption;  // Windows-1252
    int x, y;             // top-left corner in dialog units
    int width, height;
    bool tabStop;
    bool readOnly;       // edits the user cannot type into
    bool hidden;         // never visible, so never clicked or focused by the user
    bool reportsClicks;  // labels that tell the window when they are clicked
    bool uppercase;      // a list whose edit field turns typed letters into capitals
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

}  // namespace abaquin
