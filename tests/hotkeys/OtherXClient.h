// Another program on the same display: its own X connection, a window that
// holds the keyboard focus, key presses through XTest and grabs of its own.
#pragma once

#include <vector>

// Kept free of Xlib's header, whose macros clash with the test framework.
using KeySymbol = unsigned long;
enum XModifier : unsigned int { X_SHIFT = 1u << 0, X_CONTROL = 1u << 2, X_ALT = 1u << 3 };
struct _XDisplay;

class OtherXClient {
public:
    OtherXClient();
    ~OtherXClient();
    OtherXClient(const OtherXClient&) = delete;
    OtherXClient& operator=(const OtherXClient&) = delete;

    bool connected() const { return display != nullptr; }
    // Maps a window of this client and gives it the keyboard focus.
    void takeFocus();
    bool hasFocus();
    // Gives the keyboard focus to a top-level window of ours (a GtkWidget),
    // as a window manager does when the user clicks it.
    void giveFocusTo(void* gtkWindow);
    // Presses the keys in order and releases them in reverse order.
    void press(const std::vector<KeySymbol>& keys);
    // Grabs the combination on the root window; false when X refuses it.
    bool grab(KeySymbol key, unsigned int modifiers);
    void ungrab(KeySymbol key, unsigned int modifiers);

private:
    _XDisplay* display = nullptr;
    unsigned long window = 0;
};
