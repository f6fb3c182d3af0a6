// A read-only field that shows a value, or two joined by "; ": the result and the memory.
#pragma once

#include <QLineEdit>

#include "ui/qt/held_double_click.h"

namespace abaquin {

class ValueField : public QLineEdit {
  public:
    explicit ValueField(QWidget* parent);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    // Selects the whole value under the pointer as it is written, grouping, sign and units of
    // time included, where Qt would select the piece between two separators; the primary
    // selection takes it when the button is let go, as after any selection in the field.
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // While the button of a double click is held on the value it selected, the value stays
    // selected: Qt would select from its start to the pointer.
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    // The value a double click selected, until the next press.
    HeldDoubleClick doubleClicked_;
};

}  // namespace abaquin
