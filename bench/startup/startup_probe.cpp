// startup_probe: how long a program takes from exec to its first drawn window on an X display.
//
// usage: startup_probe [--settle MS] [--timeout MS] [--frames LIBRARY] [--left FILE]
//                      COMMAND [ARGUMENT...]
//
// It watches the root window for a top-level window being mapped, starts COMMAND, and once the
// window is mapped reads a cross-shaped strip of it back until most of its pixels are no longer
// black: on an Xvfb started with -br a window shows black until its program draws it. It prints
// one line
//   drawn_ms=41.20 map_ms=38.75 cpu_ms=30.12 width=516 height=612 rss_kb=30212 drawn_rss_kb=29870
// with the times from exec to the drawn and to the mapped window, the processor time (user and
// system, all threads) the program had used when it handed the window's first frame to the X
// server, as the first_frame_clock library given with --frames notes it inside the program, or
// without it when the probe saw the window drawn, the window's size, and the program's resident
// memory MS milliseconds (200 unless told) after the window was drawn, when start-up work left
// for later has run, and as it was when the window was drawn. Then it kills the program. It exits
// 1 when the window does not appear in time or the program ends first.
//
// With --left, FILE is a record journal left for the program to restore, which it removes once
// the record is safe in its own: the line also gives left_at_frame=1 when FILE was still there
// when the window was drawn (0 when not), and restored_ms, the time from the drawn window to FILE
// gone, waited for after the settling time until the timeout (-1 when it was not gone by then),
// and restored_cpu_ms, the processor time the program had used by then.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* Usage =
    "usage: startup_probe [--settle MS] [--timeout MS] [--frames LIBRARY] [--left FILE]\n"
    "                     COMMAND [ARGUMENT...]\n";

struct Options {
    int settleMs = 200;
    int timeoutMs = 30000;
    const char* framesLibrary = nullptr;  // first_frame_clock, when given
    const char* left = nullptr;           // the journal left to restore, when given
    std::vector<char*> command;           // ends with nullptr
};

bool readMs(std::string_view text, int& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && value >= 0 &&
           value <= 600000;
}

std::optional<Options> readOptions(int argc, char** argv) {
    Options options;
    int at = 1;
    while (at < argc) {
        const std::string_view word = argv[at];
        int* target = word == "--settle"    ? &options.settleMs
                      : word == "--timeout" ? &options.timeoutMs
                                            : nullptr;
        const char** path = word == "--frames" ? &options.framesLibrary
                            : word == "--left" ? &options.left
                                               : nullptr;
        if (target == nullptr && path == nullptr) break;
        if (at + 1 >= argc) return std::nullopt;
        if (path != nullptr) {
            *path = argv[at + 1];
        } else if (!readMs(argv[at + 1], *target)) {
            return std::nullopt;
        }
        at += 2;  // the option and its value
    }
    if (at >= argc) return std::nullopt;
    options.command.assign(argv + at, argv + argc);
    options.command.push_back(nullptr);
    return options;
}

// A window that goes away between its map and a read of its pixels makes XGetImage fail; that
// is an answer, not a reason to end the probe.
int ignoreErrors(Display*, XErrorEvent*) {
    return 0;
}

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::string number(double value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2);
    return std::string(text, result.ptr);
}

std::string number(long value) {
    char text[24];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

// VmRSS from /proc/PID/status, in kB; -1 when it cannot be read.
long residentKb(pid_t pid) {
    std::ifstream status("/proc/" + number(static_cast<long>(pid)) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) != 0) continue;
        std::string_view rest = std::string_view(line).substr(6);
        while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t'))
            rest.remove_prefix(1);
        long kb = -1;
        std::from_chars(rest.data(), rest.data() + rest.size(), kb);
        return kb;
    }
    return -1;
}

// The processor time, user and system, that the whole process has used so far, in milliseconds,
// threads that have already ended included; -1 when it cannot be read. A busy machine stretches
// the time to the first frame but hardly this.
double processorMs(pid_t pid) {
    clockid_t clock = 0;
    timespec used{};
    if (clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &used) != 0) return -1;
    return static_cast<double>(used.tv_sec) * 1e3 + static_cast<double>(used.tv_nsec) / 1e6;
}

// The processor time, in milliseconds, at which the program handed over the last piece of the
// window's first frame, from first_frame_clock's lines "DRAWABLE NANOSECONDS" on `fd` (drawable
// 0 for a flush of the connection): the pieces for the window before the flush that follows the
// first of them. nullopt when no piece for the window was noted.
std::optional<double> firstFrameMs(int fd, Window window) {
    std::string text;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = read(fd, buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<std::size_t>(got));
    std::optional<long long> last;
    std::string_view rest = text;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        if (end == std::string_view::npos) break;  // a line cut short
        const std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end + 1);
        unsigned long drawable = 0;
        long long nanoseconds = 0;
        const auto [space, first] =
            std::from_chars(line.data(), line.data() + line.size(), drawable);
        if (first != std::errc() || space == line.data() + line.size() || *space != ' ' ||
            std::from_chars(space + 1, line.data() + line.size(), nanoseconds).ec != std::errc()) {
            continue;
        }
        if (drawable == window) {
            last = nanoseconds;
        } else if (drawable == 0 && last) {
            break;
        }
    }
    if (!last) return std::nullopt;
    return static_cast<double>(*last) / 1e6;
}

// The process that owns a window, from the _NET_WM_PID it set; nullopt when it set none.
std::optional<long> windowPid(Display* display, Window window) {
    const Atom property = XInternAtom(display, "_NET_WM_PID", True);
    if (property == None) return std::nullopt;
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    std::optional<long> pid;
    if (XGetWindowProperty(display, window, property, 0, 1, False, XA_CARDINAL, &type, &format,
                           &items, &left, &data) == Success &&
        type == XA_CARDINAL && format == 32 && items == 1) {
        long value = 0;
        std::memcpy(&value, data, sizeof value);
        pid = value;
    }
    if (data != nullptr) XFree(data);
    return pid;
}

// How many of the pixels of a horizontal or vertical line of the window are not black, out of
// how many were read; {0, 0} when the window cannot be read.
std::pair<int, int> litPixels(Display* display, Window window, int x, int y, unsigned width,
                              unsigned height) {
    XImage* image = XGetImage(display, window, x, y, width, height, AllPlanes, ZPixmap);
    if (image == nullptr) return {0, 0};
    int lit = 0;
    int all = 0;
    for (int row = 0; row < image->height; ++row) {
        for (int column = 0; column < image->width; ++column) {
            ++all;
            if ((XGetPixel(image, column, row) & 0xffffff) != 0) ++lit;
        }
    }
    XDestroyImage(image);
    return {lit, all};
}

bool drawn(Display* display, Window window, int width, int height) {
    const auto across = litPixels(display, window, 0, height / 2, static_cast<unsigned>(width), 1);
    const auto down = litPixels(display, window, width / 2, 0, 1, static_cast<unsigned>(height));
    const int all = across.second + down.second;
    return all > 0 && 2 * (across.first + down.first) > all;
}

// True once the child has ended (and is reaped).
bool ended(pid_t child) {
    int status = 0;
    return waitpid(child, &status, WNOHANG) == child;
}

void stop(pid_t child) {
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
}

int fail(pid_t child, const std::string& why) {
    if (child > 0) stop(child);
    std::fputs(("startup_probe: " + why + "\n").c_str(), stderr);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<Options> options = readOptions(argc, argv);
    if (!options) {
        std::fputs(Usage, stderr);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return fail(0, "cannot open the display");
    XSetErrorHandler(ignoreErrors);
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    int frames[2] = {-1, -1};  // the pipe first_frame_clock writes its lines to
    if (options->framesLibrary != nullptr && pipe2(frames, O_CLOEXEC | O_NONBLOCK) != 0) {
        return fail(0, "cannot make a pipe");
    }
    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child < 0) return fail(0, "cannot fork");
    if (child == 0) {
        close(ConnectionNumber(display));
        if (options->framesLibrary != nullptr) {
            const int fd = dup(frames[1]);  // kept across exec
            if (fd < 0 ||
                setenv("STARTUP_PROBE_FRAMES_FD", number(static_cast<long>(fd)).c_str(), 1) != 0 ||
                setenv("LD_PRELOAD", options->framesLibrary, 1) != 0) {
                _exit(127);
            }
        }
        execvp(options->command[0], options->command.data());
        _exit(127);
    }

    if (frames[1] >= 0) close(frames[1]);

    // The child's top-level window being mapped.
    Window window = None;
    double mapMs = 0;
    const pollfd connection{ConnectionNumber(display), POLLIN, 0};
    while (window == None) {
        if (millisecondsSince(start) > options->timeoutMs) {
            return fail(child, "no window was mapped in time");
        }
        if (ended(child)) return fail(-1, "the program ended before its window was mapped");
        if (XPending(display) == 0) {
            pollfd wait = connection;
            poll(&wait, 1, 10);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type != MapNotify || event.xmap.event != root || event.xmap.override_redirect) {
            continue;
        }
        const std::optional<long> owner = windowPid(display, event.xmap.window);
        if (owner && *owner != child) continue;
        window = event.xmap.window;
        mapMs = millisecondsSince(start);
    }

    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, window, &attributes) == 0) {
        return fail(child, "the window went away");
    }
    while (!drawn(display, window, attributes.width, attributes.height)) {
        if (millisecondsSince(start) > options->timeoutMs) {
            return fail(child, "the window was not drawn in time");
        }
        if (ended(child)) return fail(-1, "the program ended before its window was drawn");
        std::this_thread::sleep_for(std::chrono::microseconds(250));
    }
    const double drawnMs = millisecondsSince(start);
    // The processor time is read with the program stopped: the kernel adds a running thread's
    // time up only when the thread leaves the processor or at its next tick, so a program read
    // while it runs seems to have used up to a tick less than it has.
    int status = 0;
    if (kill(child, SIGSTOP) != 0 || waitpid(child, &status, WUNTRACED) != child ||
        !WIFSTOPPED(status)) {
        return fail(child, "the program could not be stopped to read its processor time");
    }
    double cpuMs = processorMs(child);
    if (options->framesLibrary != nullptr) {
        const std::optional<double> frameMs = firstFrameMs(frames[0], window);
        if (!frameMs) return fail(child, "the program's first frame was not noted");
        cpuMs = *frameMs;
    }
    const long drawnRss = residentKb(child);
    const bool leftAtFrame = options->left != nullptr && access(options->left, F_OK) == 0;
    kill(child, SIGCONT);

    std::this_thread::sleep_for(std::chrono::milliseconds(options->settleMs));
    const long rss = residentKb(child);
    double restoredMs = -1;
    double restoredCpuMs = -1;
    if (options->left != nullptr) {
        while (access(options->left, F_OK) == 0 && millisecondsSince(start) < options->timeoutMs) {
            if (ended(child)) return fail(-1, "the program ended before it restored the record");
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (access(options->left, F_OK) != 0) {
            restoredMs = millisecondsSince(start) - drawnMs;
            restoredCpuMs = processorMs(child);
        }
    }
    stop(child);
    XCloseDisplay(display);

    const std::string line =
        "drawn_ms=" + number(drawnMs) + " map_ms=" + number(mapMs) + " cpu_ms=" + number(cpuMs) +
        " width=" + number(static_cast<long>(attributes.width)) +
        " height=" + number(static_cast<long>(attributes.height)) + " rss_kb=" + number(rss) +
        " drawn_rss_kb=" + number(drawnRss) +
        (options->left == nullptr ? std::string()
                                  : " left_at_frame=" + number(static_cast<long>(leftAtFrame)) +
                                        " restored_ms=" + number(restoredMs) +
                                        " restored_cpu_ms=" + number(restoredCpuMs)) +
        "\n";
    std::fputs(line.c_str(), stdout);
    return 0;
}
