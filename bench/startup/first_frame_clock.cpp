// first_frame_clock: loaded into the program under test by startup_probe (LD_PRELOAD), it notes
// the processor time the whole process has used each time the program hands a piece of picture
// to the X server, as one line "DRAWABLE NANOSECONDS" on the file descriptor named by
// STARTUP_PROBE_FRAMES_FD, and each time it flushes its connection, as "0 NANOSECONDS". The probe
// takes the last piece of the window's first frame, the pieces before the first flush: read from
// outside once the window is seen drawn, the time would also hold whatever the program did in
// the meantime, which on a busy machine is milliseconds of the work it starts after its frame.
//
// Qt's X11 platform hands its frames over with xcb_shm_put_image, or xcb_put_image without shared
// memory; they and xcb_flush are wrapped here, and each passes its call on unchanged.
#include <dlfcn.h>
#include <time.h>
#include <unistd.h>

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" {
struct xcb_connection_t;
struct xcb_void_cookie_t {
    unsigned int sequence;
};
}

namespace {

// The descriptor the probe reads, or -1 when there is none.
int framesFd() {
    const char* text = std::getenv("STARTUP_PROBE_FRAMES_FD");
    int fd = -1;
    if (text == nullptr || std::from_chars(text, text + std::strlen(text), fd).ec != std::errc()) {
        return -1;
    }
    return fd;
}

void note(std::uint32_t drawable) {
    static const int fd = framesFd();
    timespec used{};
    if (fd < 0 || clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used) != 0) return;
    const long long nanoseconds = static_cast<long long>(used.tv_sec) * 1000000000LL + used.tv_nsec;
    char line[48];
    char* end = std::to_chars(line, line + 20, drawable).ptr;
    *end++ = ' ';
    end = std::to_chars(end, line + sizeof line - 1, nanoseconds).ptr;
    *end++ = '\n';
    // One short write to a pipe is never split; a line that cannot be written is lost.
    [[maybe_unused]] const ssize_t written = write(fd, line, static_cast<std::size_t>(end - line));
}

// The library's own function. Qt loads its X11 platform as a plugin, whose libraries stay out
// of the program's global scope, where RTLD_NEXT looks: the library is asked by name instead.
template <class Function>
Function real(const char* library, const char* name) {
    void* handle = dlopen(library, RTLD_LAZY | RTLD_NOLOAD);
    void* found = handle != nullptr ? dlsym(handle, name) : dlsym(RTLD_NEXT, name);
    if (found == nullptr) std::abort();  // the call cannot be passed on
    return reinterpret_cast<Function>(found);
}

}  // namespace

extern "C" {

xcb_void_cookie_t xcb_shm_put_image(xcb_connection_t* c, std::uint32_t drawable, std::uint32_t gc,
                                    std::uint16_t total_width, std::uint16_t total_height,
                                    std::uint16_t src_x, std::uint16_t src_y,
                                    std::uint16_t src_width, std::uint16_t src_height,
                                    std::int16_t dst_x, std::int16_t dst_y, std::uint8_t depth,
                                    std::uint8_t format, std::uint8_t send_event,
                                    std::uint32_t shmseg, std::uint32_t offset) {
    using Function = decltype(&xcb_shm_put_image);
    static const Function call = real<Function>("libxcb-shm.so.0", "xcb_shm_put_image");
    const xcb_void_cookie_t cookie =
        call(c, drawable, gc, total_width, total_height, src_x, src_y, src_width, src_height, dst_x,
             dst_y, depth, format, send_event, shmseg, offset);
    note(drawable);
    return cookie;
}

xcb_void_cookie_t xcb_put_image(xcb_connection_t* c, std::uint8_t format, std::uint32_t drawable,
                                std::uint32_t gc, std::uint16_t width, std::uint16_t height,
                                std::int16_t dst_x, std::int16_t dst_y, std::uint8_t left_pad,
                                std::uint8_t depth, std::uint32_t data_len,
                                const std::uint8_t* data) {
    using Function = decltype(&xcb_put_image);
    static const Function call = real<Function>("libxcb.so.1", "xcb_put_image");
    const xcb_void_cookie_t cookie =
        call(c, format, drawable, gc, width, height, dst_x, dst_y, left_pad, depth, data_len, data);
    note(drawable);
    return cookie;
}

int xcb_flush(xcb_connection_t* c) {
    using Function = decltype(&xcb_flush);
    static const Function call = real<Function>("libxcb.so.1", "xcb_flush");
    const int flushed = call(c);
    note(0);
    return flushed;
}
}
