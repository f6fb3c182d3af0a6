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

}  // namespace abaquin
