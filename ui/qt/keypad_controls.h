// The window's 80 controls as Qt widgets, made from the window table (ui/controls.h): each of the
// kind, at the place, with the focus behaviour and the name the table gives it. They are found
// here by number; what they do is the window's to wire.
#pragma once

#include <map>
#include <optional>
#include <unordered_map>

#include "ui/controls.h"

class QWidget;

namespace abaquin {

class DialogUnits;
class ExpressionEdit;
class SelectorList;

class KeypadControls {
  public:
    // Makes every control of the table inside `window`, laid out in `units`, in tab order.
    KeypadControls(QWidget& window, const DialogUnits& units);

    // Gives the picture keys their pictures; false when one is missing.
    bool loadPictures();

    // The widget of a control number; nullptr for a number the window does not have.
    QWidget* widget(int number) const;
    // The control a widget belongs to: the nearest of the widget and its parents that is a
    // control; nullopt when none is.
    std::optional<int> owner(const QWidget* widget) const;

    ExpressionEdit& expressionField() const { return *expressionField_; }
    // The selector numbered `number`; nullptr for another control.
    SelectorList* selector(int number) const;

  private:
    QWidget* make(const Control& row, QWidget& window, const DialogUnits& units);
    QWidget* makeKey(const Control& row, QWidget& window);
    QWidget* makeField(const Control& row, QWidget& window);
    QWidget* makeLabel(const Control& row, QWidget& window);
    void keep(const Control& row, QWidget* widget);

    std::map<int, QWidget*> widgets_;
    std::unordered_map<const QWidget*, int> numbers_;
    ExpressionEdit* expressionField_ = nullptr;
    std::map<int, SelectorList*> selectors_;
};

}  // namespace abaquin
