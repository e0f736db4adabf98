/*
 * Acts as a second X client inside the test process, over a display connection separate from the
 * toolkit's. Requests are followed by XSync, so the server has handled them before a method
 * returns. takeFocus has to run before hasFocus can be true, as it creates the window that is
 * compared.
 */
#include "OtherXClient.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <thread>

namespace {

int lastError = 0;

// Replaces Xlib's default handler, which would end the process on a refused grab.
int recordError(Display*, XErrorEvent* error)
{
    lastError = error->error_code;
    return 0;
}

}  // namespace

OtherXClient::OtherXClient() : display(XOpenDisplay(nullptr)) {}

OtherXClient::~OtherXClient()
{
    if (display)
        XCloseDisplay(display);
}

void OtherXClient::takeFocus()
{
    Window root = DefaultRootWindow(display);
    window = XCreateSimpleWindow(display, root, 300, 300, 120, 80, 0, 0, 0);
    XSelectInput(display, window, StructureNotifyMask | KeyPressMask);
    XMapRaised(display, window);
    // X rejects focus for a window that is not yet viewable, so the map has to be confirmed first.
    for (XEvent event;;) {
        XNextEvent(display, &event);
        if (event.type == MapNotify)
            break;
    }
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XSync(display, False);
}

void OtherXClient::giveFocusTo(void* gtkWindow)
{
    GdkWindow* ours = gtk_widget_get_window(static_cast<GtkWidget*>(gtkWindow));
    XSetInputFocus(display, gdk_x11_window_get_xid(ours), RevertToParent, CurrentTime);
    XSync(display, False);
}

bool OtherXClient::hasFocus()
{
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    // With no focus X reports 0, which would otherwise equal a window not yet created.
    return window != 0 && focus == window;
}

void OtherXClient::press(const std::vector<KeySymbol>& keys)
{
    for (KeySymbol key : keys)
        XTestFakeKeyEvent(display, XKeysymToKeycode(display, key), True, CurrentTime);
    for (auto it = keys.rbegin(); it != keys.rend(); ++it)
        XTestFakeKeyEvent(display, XKeysymToKeycode(display, *it), False, CurrentTime);
    XSync(display, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

bool OtherXClient::grab(KeySymbol key, unsigned int modifiers)
{
    // The error handler is process-wide; it is ours only for this call.
    XSync(display, False);
    lastError = 0;
    auto previous = XSetErrorHandler(recordError);
    XGrabKey(display, XKeysymToKeycode(display, key), modifiers, DefaultRootWindow(display),
             False, GrabModeAsync, GrabModeAsync);
    // XGrabKey has no reply; this round trip brings a refusal in while recordError is still
    // installed.
    XSync(display, False);
    XSetErrorHandler(previous);
    return lastError == 0;
}

void OtherXClient::ungrab(KeySymbol key, unsigned int modifiers)
{
    XUngrabKey(display, XKeysymToKeycode(display, key), modifiers, DefaultRootWindow(display));
    XSync(display, False);
}
