// floor_dialog: the plainest Qt Widgets dialog that holds what the calculator's window holds, as
// many controls of each Qt class as the window table lists, in a grid, at the calculator's size
// in pixels. Its start-up time and memory are the floor Qt itself sets, which the start-up
// benchmark compares abaquin with.
//
// usage: floor_dialog --size WIDTHxHEIGHT
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "core/codepage.h"
#include "ui/controls.h"

namespace {

using namespace abaquin;

struct Size {
    int width = 0;
    int height = 0;
};

bool readInt(std::string_view text, int& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && value > 0 && value < 10000;
}

// "516x612".
bool readSize(std::string_view text, Size& size) {
    const auto cross = text.find('x');
    return cross != std::string_view::npos && readInt(text.substr(0, cross), size.width) &&
           readInt(text.substr(cross + 1), size.height);
}

QString caption(const Control& row) {
    return QString::fromStdString(cp1252ToUtf8(row.caption));
}

// The widget the calculator's window makes for a row of its table, without anything in it: no
// caption beyond the table's, no items, no style, no connection.
QWidget* plainWidget(const Control& row, QWidget* parent) {
    switch (row.kind) {
        case ControlKind::Button:
        case ControlKind::PictureKey:
            return new QPushButton(caption(row), parent);
        case ControlKind::Edit:
            if (row.number == ExpressionField) return new QPlainTextEdit(parent);
            return new QLineEdit(parent);
        case ControlKind::List: {
            auto* list = new QComboBox(parent);
            list->setEditable(true);  // the window's lists are typed into
            return list;
        }
        case ControlKind::Label:
            return new QLabel(caption(row), parent);
    }
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments();
    Size size;
    if (arguments.size() != 3 || arguments[1] != QStringLiteral("--size") ||
        !readSize(arguments[2].toStdString(), size)) {
        std::fputs("usage: floor_dialog --size WIDTHxHEIGHT\n", stderr);
        return 2;
    }

    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("floor"));
    dialog.setFixedSize(size.width, size.height);
    // A square grid of equal cells over the whole dialog, one control per cell.
    const std::vector<Control>& rows = controls();
    const int count = static_cast<int>(rows.size());
    int columns = 1;
    while (columns * columns < count)
        ++columns;
    const int rowsInGrid = (count + columns - 1) / columns;
    const int cellWidth = size.width / columns;
    const int cellHeight = size.height / rowsInGrid;
    for (int at = 0; at < count; ++at) {
        const Control& row = rows[static_cast<std::size_t>(at)];
        QWidget* widget = plainWidget(row, &dialog);
        widget->setGeometry((at % columns) * cellWidth, (at / columns) * cellHeight, cellWidth,
                            cellHeight);
        if (row.hidden) widget->hide();
    }
    dialog.show();
    return QApplication::exec();
}
