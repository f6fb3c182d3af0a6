#include "ui/qt/selector_list.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QScrollBar>
#include <algorithm>

#include "ui/qt/dialog_units.h"
#include "ui/qt/qt_text.h"
#include "ui/qt/selector_items.h"

namespace abaquin {

SelectorList::SelectorList(const Control& row, const QRect& place, const DialogUnits& units,
                           QWidget* parent)
    : QComboBox(parent), number_(row.number) {
    // Placed, then given its items, then made editable: an editable list not yet placed sizes
    // itself to its longest item, measuring every one, and making the field builds the
    // drop-down view, which then takes the items once rather than twice.
    setGeometry(place);
    setModel(new SelectorItems(selectorItems(number_), this));
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // The user's text is the user's: nothing completes it, and leaving the field or pressing
    // Enter in it does not pick the item it happens to match.
    setCompleter(nullptr);
    QObject::disconnect(lineEdit(), &QLineEdit::editingFinished, this, nullptr);
    QObject::disconnect(lineEdit(), &QLineEdit::returnPressed, this, nullptr);
    setCurrentIndex(-1);
    // The template's height includes the drop-down list; the edit field is one line, in the
    // window's font.
    const int itemHeight = std::max(1, parent->fontMetrics().height());
    setMaxVisibleItems(std::max(
        1, (units.toPixelsY(row.height) - units.toPixelsY(ClosedListHeight)) / itemHeight));
    // A list only chosen from keeps the field's look, but no keystroke, paste or drop changes
    // its text; the window sends characters typed there on to the expression field.
    lineEdit()->setReadOnly(row.readOnly);
}

void SelectorList::showPopup() {
    const std::optional<std::size_t> shown = itemShown(number_, fromQt(currentText()));
    const QModelIndex item =
        shown ? model()->index(static_cast<int>(*shown), modelColumn()) : QModelIndex();
    // Before the list is placed, which some styles do around its current line, and after, for
    // the scrolling; neither picks the item.
    if (item.isValid()) view()->setCurrentIndex(item);
    fitDropDownToItems();
    QComboBox::showPopup();
    if (item.isValid()) {
        view()->setCurrentIndex(item);
        view()->scrollTo(item, QAbstractItemView::PositionAtCenter);
    }
}

void SelectorList::fitDropDownToItems() {
    // Measured as the view draws its items, in its own font, margins included; only now, since
    // the items are made when the list first opens.
    QAbstractItemView* list = view();
    int width = list->sizeHintForColumn(modelColumn()) + 2 * list->frameWidth();
    if (count() > maxVisibleItems() && list->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff) {
        width += list->verticalScrollBar()->sizeHint().width();
    }
    list->setMinimumWidth(width);
}

}  // namespace abaquin
