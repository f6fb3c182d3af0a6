// abaquin: the calculator's window. Without arguments it opens the window, which keeps its record
// on disk unless `--no-record` is given; `--script FILE` plays an event script of abaquin-cli's
// format against the real widgets and prints the same JSON lines, read back from them.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QApplication>
#include <QIcon>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "ui/qt/keypad_dialog.h"
#include "ui/qt/qt_translations.h"
#include "ui/qt/widget_script.h"
#include "ui/qt/window_menu.h"
#include "ui/qt/window_settings.h"

namespace {

using namespace abaquin;

constexpr const char* Usage =
    "usage: abaquin [--no-record]\n"
    "       abaquin --script FILE\n"
    "Without arguments, opens the calculator's window, which keeps its record on disk; with\n"
    "--no-record, the window neither keeps it nor reads the record a previous window left.\n"
    "With --script, plays the event script FILE (- for standard input) against the window and\n"
    "prints its state at each `show` line.\n";

// What the command line asked for.
struct Request {
    QString script;
    bool keepRecord = true;
};

// Reads the arguments after the program's name, Qt's own options already taken out.
std::optional<Request> readArguments(const QStringList& arguments) {
    Request request;
    if (arguments.size() == 2 && arguments[0] == QStringLiteral("--script")) {
        request.script = arguments[1];
    } else if (arguments.size() == 1 && arguments[0] == QStringLiteral("--no-record")) {
        request.keepRecord = false;
    } else if (!arguments.isEmpty()) {
        return std::nullopt;
    }
    return request;
}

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

// Whether a local X server answers on the display `name` (":0", ":1.0"): its socket takes a
// connection. A remote display is left for Qt to try.
bool localXServerAnswers(std::string_view name) {
    if (!name.starts_with(':')) return true;
    const std::string number(name.substr(1, name.find('.') - 1));
    const std::string path = "/tmp/.X11-unix/X" + number;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) return true;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int socketFd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (socketFd < 0) return true;
    const bool answers =
        connect(socketFd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(socketFd);
    return answers;
}

// Whether the window has somewhere to appear. Without a display Qt would abort on its platform
// plugin; a platform named by the user (-platform, QT_QPA_PLATFORM) is Qt's to judge.
bool displayFound(int argc, char** argv) {
    for (int at = 1; at < argc; ++at) {
        if (std::string_view(argv[at]) == "-platform") return true;
    }
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* x11 = std::getenv("DISPLAY");
    if ((platform != nullptr && *platform != '\0') || (wayland != nullptr && *wayland != '\0')) {
        return true;
    }
    return x11 != nullptr && *x11 != '\0' && localXServerAnswers(x11);
}

// Makes the window and runs it, or plays the request's script against it; the process ends when
// the window closes.
int run(const Request& request) {
    KeypadDialog window;
    if (!window.setUp()) {
        std::fputs("abaquin: the program's pictures cannot be loaded\n", stderr);
        return 1;
    }
    if (request.script.isEmpty()) {
        // Only a user's own window reads the setting: a script plays with the window as made.
        setKeptOnTop(window, keptOnTop());
        // Qt's dialogs and menus in the desktop's language; a script opens none of them.
        translateQtAfterFirstFrame(window);
        // A file-size limit reached by the journal is a failure the window reports, not the
        // end of the program.
        std::signal(SIGXFSZ, SIG_IGN);
        // Only a user's own window keeps its record on disk, unless told not to; a script reads
        // and writes none.
        if (request.keepRecord) window.keepRecord();
        QObject::connect(&window, &QDialog::finished, qApp, &QCoreApplication::quit);
        window.show();
        return QApplication::exec();
    }
    return playScriptFile(window, request.script);
}

}  // namespace

int main(int argc, char** argv) {
    if (!displayFound(argc, argv)) {
        std::fputs(
            "abaquin : aucun écran n'a été trouvé ; pour calculer dans le terminal, lancez "
            "abaquin-cli.\n",
            stderr);
        return 1;
    }
    QApplication app(argc, argv);  // takes Qt's own options, such as -platform
    QApplication::setApplicationName(QStringLiteral("Abaquin"));
    QApplication::setDesktopFileName(QStringLiteral("io.github.abaquin.Abaquin"));
    // The window sets the program's icon once its first frame is drawn.

    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    const std::optional<Request> request = readArguments(arguments);
    if (!request) {
        std::fputs(Usage, stderr);
        return ScriptError;
    }
    return run(*request);
}
