#include "ui/qt/selector_items.h"

#include "ui/qt/qt_text.h"

namespace abaquin {

int SelectorItems::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(items_.size());
}

QVariant SelectorItems::data(const QModelIndex& index, int role) const {
    // The list asks with an invalid index while no item is picked.
    if (!index.isValid() || index.row() >= rowCount({}) ||
        (role != Qt::DisplayRole && role != Qt::EditRole)) {
        return {};
    }
    return toQt(items_[static_cast<std::size_t>(index.row())]);
}

}  // namespace abaquin
