#include "ui/qt/keypad_controls.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "ui/qt/dialog_units.h"
#include "ui/qt/expression_edit.h"
#include "ui/qt/picture_key.h"
#include "ui/qt/qt_text.h"
#include "ui/qt/selector_list.h"
#include "ui/qt/value_field.h"

namespace abaquin {
namespace {

// The picture keys with their pictures: face, pressed face, focused face; in the order they are
// given them.
struct KeyPictures {
    int control;
    const char* normal;
    const char* pressed;
    const char* focused;
};

constexpr KeyPictures PictureKeys[] = {
    {SquareRootKey, "RACINE2D", "RACINE2U", "RACINE2X"},
    {CubeRootKey, "RACINE3D", "RACINE3U", "RACINE3X"},
    {EConstantKey, "EXPD", "EXPU", "EXPX"},
    {ExpKey, "ED", "EU", "EX"},
    {PowerKey, "XYD", "XYU", "XYX"},
    {PiKey, "PID", "PIU", "PIX"},
    {BackspaceKey, "BACKSPD", "BACKSPU", "BACKSPX"},
    {ConvertLeftToRightKey, "CONV1D", "CONV1U", "CONV1X"},
    {ConvertRightToLeftKey, "CONV2D", "CONV2U", "CONV2X"},
};

bool isKey(const Control& row) {
    return row.kind == ControlKind::Button || row.kind == ControlKind::PictureKey;
}

// Where a control sits in dialog units, closed: a list's height in the table includes its
// dropped-down part, and closed it is one line high, which the controls laid out under it leave
// room for.
QRect closedPlaceOf(const Control& row) {
    return QRect(row.x, row.y, row.width,
                 row.kind == ControlKind::List ? ClosedListHeight : row.height);
}

// Where a control sits, in pixels. A list whose right end runs under the next control of its row
// ends where that control begins: the decimals list would otherwise hide its arrow under the
// angle list. Nothing else moves.
QRect placeOf(const Control& row, const DialogUnits& units) {
    const QRect closed = closedPlaceOf(row);
    QRect place = units.toPixels(closed.x(), closed.y(), closed.width(), closed.height());
    if (row.kind != ControlKind::List) return place;
    for (const Control& other : controls()) {
        const QRect beside = closedPlaceOf(other);
        if (&other != &row && !other.hidden && beside.left() > closed.left() &&
            beside.intersects(closed)) {
            place.setRight(std::min(place.right(), units.toPixelsX(beside.left()) - 1));
        }
    }
    return place;
}

}  // namespace

KeypadControls::KeypadControls(QWidget& window, const DialogUnits& units) {
    QWidget* previousTabStop = nullptr;
    for (const Control& row : controls()) {
        QWidget* widget = make(row, window, units);
        widget->setGeometry(placeOf(row, units));
        keep(row, widget);
        if (row.kind == ControlKind::Label || row.hidden) {
            widget->setFocusPolicy(Qt::NoFocus);
        } else if (row.tabStop) {
            widget->setFocusPolicy(Qt::StrongFocus);
            if (previousTabStop != nullptr) QWidget::setTabOrder(previousTabStop, widget);
            previousTabStop = widget;
        } else {
            widget->setFocusPolicy(Qt::ClickFocus);
        }
        if (row.hidden) widget->hide();
        widget->setAccessibleName(toQt(row.name));
        if (isKey(row)) widget->setToolTip(toQt(row.name));
    }
}

bool KeypadControls::loadPictures() {
    for (const KeyPictures& key : PictureKeys) {
        auto* button = static_cast<PictureKey*>(widgets_.at(key.control));
        if (!button->setPictures(QString::fromLatin1(key.normal), QString::fromLatin1(key.pressed),
                                 QString::fromLatin1(key.focused))) {
            return false;
        }
    }
    return true;
}

QWidget* KeypadControls::widget(int number) const {
    const auto found = widgets_.find(number);
    return found == widgets_.end() ? nullptr : found->second;
}

std::optional<int> KeypadControls::owner(const QWidget* widget) const {
    for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        const auto found = numbers_.find(w);
        if (found != numbers_.end()) return found->second;
    }
    return std::nullopt;
}

SelectorList* KeypadControls::selector(int number) const {
    const auto found = selectors_.find(number);
    return found == selectors_.end() ? nullptr : found->second;
}

QWidget* KeypadControls::make(const Control& row, QWidget& window, const DialogUnits& units) {
    switch (row.kind) {
        case ControlKind::Button:
        case ControlKind::PictureKey:
            return makeKey(row, window);
        case ControlKind::Edit:
            return makeField(row, window);
        case ControlKind::List: {
            auto* list = new SelectorList(row, placeOf(row, units), units, &window);
            selectors_[row.number] = list;
            return list;
        }
        case ControlKind::Label:
            return makeLabel(row, window);
    }
    return nullptr;
}

QWidget* KeypadControls::makeKey(const Control& row, QWidget& window) {
    QPushButton* button = row.kind == ControlKind::PictureKey
                              ? new PictureKey(toQt(row.caption), &window)
                              : new QPushButton(toQt(row.caption), &window);
    // Enter calculates wherever the focus is: no button takes it for itself.
    button->setAutoDefault(false);
    if (row.number == DefaultButton) button->setDefault(true);
    return button;
}

QWidget* KeypadControls::makeField(const Control& row, QWidget& window) {
    if (row.number == ExpressionField) {
        expressionField_ = new ExpressionEdit(&window);
        return expressionField_;
    }
    if (row.number == ResultField || row.number == MemoryField) return new ValueField(&window);
    auto* edit = new QLineEdit(&window);
    edit->setReadOnly(row.readOnly);
    return edit;
}

QWidget* KeypadControls::makeLabel(const Control& row, QWidget& window) {
    auto* label = new QLabel(toQt(row.caption), &window);
    if (!row.reportsClicks) {
        // The title takes no clicks: they fall through to the window.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    return label;
}

void KeypadControls::keep(const Control& row, QWidget* widget) {
    if (row.number == NoControlNumber) return;
    widgets_[row.number] = widget;
    numbers_[widget] = row.number;
}

}  // namespace abaquin
