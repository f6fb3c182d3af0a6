// A selector's items, taken from the window table as the list asks for them. No item is made
// before the list is opened, walked or searched: the two unit lists hold 83 items each, which
// the first frame does not show.
#pragma once

#include <QAbstractListModel>
#include <string>
#include <vector>

namespace abaquin {

class SelectorItems : public QAbstractListModel {
  public:
    // `items` live as long as the program, as the window table's lists do.
    SelectorItems(const std::vector<std::string>& items, QObject* parent)
        : QAbstractListModel(parent), items_(items) {}

    int rowCount(const QModelIndex& parent) const override;
    QVariant data(const QModelIndex& index, int role) const override;

  private:
    const std::vector<std::string>& items_;
};

}  // namespace abaquin
