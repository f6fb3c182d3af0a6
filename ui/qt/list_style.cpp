/*
 * Keeps a combo box's arrow narrow and leaves the text the rest of the width; other controls and
 * sub-controls keep the base style's rectangles.
 */
#include "ui/qt/list_style.h"

#include <QApplication>
#include <QStyleOptionComplex>
#include <algorithm>

namespace abaquin {

QRect ListStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                SubControl subControl, const QWidget* widget) const {
    const QRect rect = QProxyStyle::subControlRect(control, option, subControl, widget);
    if (control != CC_ComboBox) return rect;
    const QRect frame = option->rect;
    // About half the list's height, as the platform's own dialogs draw it.
    const int arrowWidth = std::max(9, frame.height() / 2);
    switch (subControl) {
        case SC_ComboBoxArrow:
            // QRect::right() is the last pixel inside, hence the + 1: a frame at 0, 50 wide and 24
            // high, gives an arrow from 37 to 49, and the edit field ends at 36.
            return QRect(frame.right() - arrowWidth, frame.top(), arrowWidth + 1, frame.height());
        case SC_ComboBoxEditField: {
            QRect field = rect;
            field.setLeft(frame.left() + 2);
            field.setRight(frame.right() - arrowWidth - 1);
            return field;
        }
        default:
            return rect;
    }
}

void useListStyle() {
    // A repeated call finds the style in place; QApplication owns the one it is given.
    if (dynamic_cast<const ListStyle*>(QApplication::style()) == nullptr) {
        QApplication::setStyle(new ListStyle);
    }
}

}  // namespace abaquin
