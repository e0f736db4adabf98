// Times a program's start to its painted window, as the user sees it: it
// starts the command, then watches the X server for a top-level window of
// that process (by _NET_WM_PID) that is mapped, and samples rows of its
// pixels every 2 ms. The window counts as painted from the last sample that
// changed until its pixels have stood still for half a second (a blinking
// caret, a few pixels, is no change). Then it ends the program.
//
// Usage: idle_paint_probe TIMEOUT_MS -- COMMAND [ARGS...]
// Prints "paint_ms=<ms from the start to the last change> window=<name>" and
// exits 0, or exits 1 at the time-out.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <string>

namespace {

double nowMs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

long windowPid(Display* display, Window window)
{
    static const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    long pid = -1;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count,
                           &after, &data) == Success &&
        data && count == 1 && format == 32)
        pid = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
    if (data)
        XFree(data);
    return pid;
}

constexpr int sampledRows = 16;
// Fewer changed pixels than this between two samples are a caret's blink.
constexpr int changedPixels = 40;
constexpr double stillFor = 500;  // ms

// Rows spread over the window, as one line of pixels.
std::vector<unsigned long> sample(Display* display, Window window, const XWindowAttributes& attributes)
{
    std::vector<unsigned long> pixels;
    if (attributes.width < 1 || attributes.height < 1)
        return pixels;
    for (int i = 0; i < sampledRows; ++i) {
        const int y = attributes.height * (2 * i + 1) / (2 * sampledRows);
        XImage* row = XGetImage(display, window, 0, y, attributes.width, 1, AllPlanes, ZPixmap);
        if (!row)
            return {};
        for (int x = 0; x < attributes.width; ++x)
            pixels.push_back(XGetPixel(row, x, 0) & 0xffffff);
        XDestroyImage(row);
    }
    return pixels;
}

bool changed(const std::vector<unsigned long>& a, const std::vector<unsigned long>& b)
{
    if (a.size() != b.size())
        return true;
    int differ = 0;
    for (size_t i = 0; i < a.size(); ++i)
        differ += a[i] != b[i];
    return differ >= changedPixels;
}

// The first mapped top-level window of the process, or 0.
Window findMapped(Display* display, pid_t pid, XWindowAttributes& attributes)
{
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && !found; ++i) {
        if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable &&
            windowPid(display, children[i]) == pid)
            found = children[i];
    }
    if (children)
        XFree(children);
    return found;
}

std::string nameOf(Display* display, Window window)
{
    std::string name;
    char* title = nullptr;
    if (XFetchName(display, window, &title) && title) {
        name = title;
        XFree(title);
    }
    return name;
}

int ignoreErrors(Display*, XErrorEvent*)
{
    return 0;  // a window that went between the query and the look
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4 || std::strcmp(argv[2], "--") != 0) {
        std::fprintf(stderr, "usage: idle_paint_probe TIMEOUT_MS -- COMMAND [ARGS...]\n");
        return 2;
    }
    const double timeout = std::atof(argv[1]);
    char** command = argv + 3;

    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "idle_paint_probe: no display\n");
        return 2;
    }
    XSetErrorHandler(ignoreErrors);

    const double start = nowMs();
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(command[0], command);
        _exit(127);
    }
    const bool verbose = std::getenv("IDLE_PROBE_VERBOSE") != nullptr;
    Window window = 0;
    std::vector<unsigned long> last;
    double lastChange = -1;
    bool still = false;
    while (nowMs() - start < timeout) {
        XWindowAttributes attributes{};
        const Window now = findMapped(display, pid, attributes);
        if (now) {
            std::vector<unsigned long> pixels = sample(display, now, attributes);
            if (now != window || changed(pixels, last)) {
                if (verbose)
                    std::fprintf(stderr, "change at %.1f ms\n", nowMs() - start);
                window = now;
                last = std::move(pixels);
                lastChange = nowMs();
            } else if (nowMs() - lastChange >= stillFor) {
                still = true;
                break;
            }
        }
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            std::fprintf(stderr, "idle_paint_probe: the program ended before it painted\n");
            return 1;
        }
        usleep(2000);
    }
    const std::string name = window ? nameOf(display, window) : std::string();
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    XCloseDisplay(display);
    if (!still) {
        std::fprintf(stderr, "idle_paint_probe: no window stood still within %.0f ms\n", timeout);
        return 1;
    }
    std::printf("paint_ms=%.1f window=%s\n", lastChange - start, name.c_str());
    return 0;
}
