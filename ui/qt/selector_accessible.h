// What screen readers are told of a selector: Qt names an editable list on Linux by the text it
// shows, which says "DEG" or "kg" where the user needs to hear "Angle" or "Unité de gauche". Its
// name is its label's, its value the text it shows, and it can be opened.
#pragma once

#include <QAccessibleWidget>

namespace abaquin {

class SelectorList;

class SelectorAccessible : public QAccessibleWidget {
  public:
    explicit SelectorAccessible(SelectorList* list);

    QString text(QAccessible::Text kind) const override;
    QStringList actionNames() const override;
    void doAction(const QString& action) override;

  private:
    SelectorList* list_;
};

// Has Qt describe every selector so, before the first one is made. Qt keeps one list of such
// factories for the program and adds each only once.
void describeSelectorsAsAccessible();

}  // namespace abaquin
