#include "ui/qt/value_field.h"

#include <QMouseEvent>

namespace abaquin {

ValueField::ValueField(QWidget* parent) : QLineEdit(parent) {
    setReadOnly(true);
}

void ValueField::mousePressEvent(QMouseEvent* event) {
    doubleClicked_.release();
    QLineEdit::mousePressEvent(event);
}

void ValueField::mouseDoubleClickEvent(QMouseEvent* event) {
    // Qt's own handling starts the wait for a third click, which selects the whole text.
    QLineEdit::mouseDoubleClickEvent(event);
    if (event->button() != Qt::LeftButton) return;
    const QString shown = text();
    const int at = cursorPositionAt(event->position().toPoint());
    // Two values are separated by ';'; the blanks around a value are no part of it.
    int from = at;
    while (from > 0 && shown.at(from - 1) != QLatin1Char(';'))
        --from;
    int to = at;
    while (to < shown.size() && shown.at(to) != QLatin1Char(';'))
        ++to;
    while (from < to && shown.at(from).isSpace())
        ++from;
    while (to > from && shown.at(to - 1).isSpace())
        --to;
    if (from == to) return;
    setSelection(from, to - from);
    doubleClicked_.hold(from, to);
}

void ValueField::mouseMoveEvent(QMouseEvent* event) {
    const auto at = [&] { return cursorPositionAt(event->position().toPoint()); };
    if (doubleClicked_.keeps(event->buttons(), at)) return;
    QLineEdit::mouseMoveEvent(event);
}

}  // namespace abaquin
