// abaquin: the calculator's window. Without arguments it opens the window; `--script FILE` plays
// an event script of abaquin-cli's format against the real widgets and prints the same JSON
// lines, read back from them.
#include <QApplication>
#include <QIcon>
#include <cstdio>
#include <fstream>
#include <iostream>

#include "ui/qt/keypad_dialog.h"
#include "ui/qt/widget_script.h"

namespace {

using namespace abaquin;

constexpr const char* Usage =
    "usage: abaquin\n"
    "       abaquin --script FILE\n"
    "Without arguments, opens the calculator's window. With --script, plays the event script FILE\n"
    "(- for standard input) against the window and prints its state at each `show` line.\n";

// Plays the script at `path` against the window, shown and active.
int playScriptFile(KeypadDialog& window, const QString& path) {
    window.showActive();
    WidgetScript target(window);
    if (path == QStringLiteral("-")) return playScript(std::cin, target, stdout, stderr);
    std::ifstream file(path.toStdString(), std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "abaquin: cannot open %s\n", path.toLocal8Bit().constData());
        return ScriptError;
    }
    return playScript(file, target, stdout, stderr);
}

// Makes the window and runs it, or plays `script` against it; the process ends when the window
// closes.
int run(const QString& script) {
    KeypadDialog window;
    if (!window.setUp()) {
        std::fputs("abaquin: the program's pictures cannot be loaded\n", stderr);
        return 1;
    }
    if (script.isEmpty()) {
        QObject::connect(&window, &QDialog::finished, qApp, &QCoreApplication::quit);
        window.show();
        return QApplication::exec();
    }
    return playScriptFile(window, script);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);  // takes Qt's own options, such as -platform
    QApplication::setApplicationName(QStringLiteral("Abaquin"));
    QApplication::setDesktopFileName(QStringLiteral("io.github.abaquin.Abaquin"));
    // The window sets the program's icon once its first frame is drawn.

    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    QString script;
    if (arguments.size() == 2 && arguments[0] == QStringLiteral("--script")) {
        script = arguments[1];
    } else if (!arguments.isEmpty()) {
        std::fputs(Usage, stderr);
        return ScriptError;
    }
    return run(script);
}
