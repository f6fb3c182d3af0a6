// abaquin: the calculator's window. Without arguments it opens the window; `--script FILE` plays
// an event script of abaquin-cli's format against the real widgets and prints the same JSON
// lines, read back from them.
#include <QApplication>
#include <QElapsedTimer>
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

// The application: it makes the window, runs it, and ends the process when the window closes.
class CKeypadApp {
  public:
    int InitInstance(const QString& script) {
        CKeypadDlg window;
        if (!window.OnInitDialog()) {
            std::fputs("abaquin: the program's pictures cannot be loaded\n", stderr);
            return 1;
        }
        if (script.isEmpty()) {
            QObject::connect(&window, &QDialog::finished, qApp, &QCoreApplication::quit);
            window.show();
            return QApplication::exec();
        }
        return playScript(window, script);
    }

  private:
    static int playScript(CKeypadDlg& window, const QString& path) {
        window.show();
        window.activateWindow();
        // The focus reaches the window's widgets only once the window is active.
        QElapsedTimer waited;
        waited.start();
        while (!window.isActiveWindow() && waited.elapsed() < 5000) {
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        WidgetScript target(window);
        if (path == QStringLiteral("-"))
            return abaquin::playScript(std::cin, target, stdout, stderr);
        std::ifstream file(path.toStdString(), std::ios::binary);
        if (!file) {
            std::fprintf(stderr, "abaquin: cannot open %s\n", path.toLocal8Bit().constData());
            return ScriptError;
        }
        return abaquin::playScript(file, target, stdout, stderr);
    }
};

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
    CKeypadApp keypad;
    return keypad.InitInstance(script);
}
