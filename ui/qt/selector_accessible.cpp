/*
 * Qt asks the installed factory for an object's accessible interface, and the one made for a
 * SelectorList reads its name and value from the list at each request, leaving other texts to
 * QAccessibleWidget.
 */
#include "ui/qt/selector_accessible.h"

#include "ui/qt/selector_list.h"

namespace abaquin {
namespace {

QAccessibleInterface* selectorAccessible(const QString&, QObject* object) {
    auto* list = dynamic_cast<SelectorList*>(object);
    // Null sends Qt on to its other factories, so other widgets keep their usual interface.
    return list != nullptr ? new SelectorAccessible(list) : nullptr;
}

}  // namespace

SelectorAccessible::SelectorAccessible(SelectorList* list)
    : QAccessibleWidget(list, QAccessible::ComboBox), list_(list) {}

QString SelectorAccessible::text(QAccessible::Text kind) const {
    if (kind == QAccessible::Name) return list_->accessibleName();
    if (kind == QAccessible::Value) return list_->currentText();
    return QAccessibleWidget::text(kind);
}

QStringList SelectorAccessible::actionNames() const {
    // Offered on top of the inherited actions; doAction must handle each name added here.
    return QAccessibleWidget::actionNames() << showMenuAction();
}

void SelectorAccessible::doAction(const QString& action) {
    if (action == showMenuAction()) {
        list_->showPopup();
    } else {
        QAccessibleWidget::doAction(action);
    }
}

void describeSelectorsAsAccessible() {
    QAccessible::installFactory(selectorAccessible);
}

}  // namespace abaquin
