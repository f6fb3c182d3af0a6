// The style of the window's lists: the platform style with a narrower arrow, so that a list as
// narrow as the base selector still shows its two digits.
#pragma once

#include <QProxyStyle>

namespace abaquin {

class ListStyle : public QProxyStyle {
  public:
    using QProxyStyle::QProxyStyle;

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                         SubControl subControl, const QWidget* widget) const override;
};

// Makes ListStyle the application's style, before the first list is made; it changes nothing
// but lists, and the window's lists are the program's only ones. A style set on a list itself
// would make the list build its drop-down view at once, seven times over at start.
void useListStyle();

}  // namespace abaquin
