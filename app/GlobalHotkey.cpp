/*
 * Keeps a list of key combinations grabbed on the X root window and turns their presses into wx
 * events. Registration translates a toolkit key into an X keycode and mask, grabs it, and records
 * it in the list; a GDK filter on the root window then looks each key press up there and queues an
 * event for the owning window. The list, the filter flag and the NumLock bit are shared by the
 * whole process. Entries leave the list when they are unregistered or when their window is
 * destroyed, and the grab is released at the same time.
 */
#include "app/GlobalHotkey.h"

#include "app/PreferenceManager.h"
#include "app/Util.h"

#include <wx/log.h>
#include <wx/window.h>

#include <gdk/gdk.h>
#include <gdk/gdkx.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <algorithm>
#include <vector>

wxDEFINE_EVENT(MIREL_EVT_HOTKEY, wxKeyEvent);

namespace {

// One held grab. The window and id name the entry, while keycode and mask are what a key press is
// matched against; registration keeps both pairs unique in the list.
struct Binding {
    wxWindow* window;
    int id;
    int modifiers;       // HOTKEY_MOD_* flags
    int virtualKeyCode;  // carried by the events
    KeyCode keycode;     // X key and modifier mask that are grabbed
    unsigned int mask;
};

std::vector<Binding> bindings;
// Set once and not cleared: the filter stays after the last binding goes and then finds nothing to
// match.
bool filterInstalled = false;
unsigned int numLock = Mod2Mask;  // refreshed at every grab

// Null when GDK runs on something other than X11, such as Wayland. Registration then fails and
// release does nothing.
Display* xDisplay()
{
    GdkDisplay* display = gdk_display_get_default();
    if (!display || !GDK_IS_X11_DISPLAY(display))
        return nullptr;
    return gdk_x11_display_get_xdisplay(display);
}

// The modifier bit that NumLock sets on this server (Mod2 on nearly all).
unsigned int numLockMask(Display* display)
{
    // The map holds eight rows of max_keypermod keycodes, one row per modifier bit. NumLock found
    // in row 4 gives 1 << 4 = 16, which is Mod2Mask.
    unsigned int mask = 0;
    KeyCode numLockKey = XKeysymToKeycode(display, XK_Num_Lock);
    XModifierKeymap* map = XGetModifierMapping(display);
    if (map && numLockKey) {
        for (int modifier = 0; modifier < 8; ++modifier)
            for (int k = 0; k < map->max_keypermod; ++k)
                if (map->modifiermap[modifier * map->max_keypermod + k] == numLockKey)
                    mask = 1u << modifier;
    }
    // Xlib allocates the map for the caller, so it is freed here.
    if (map)
        XFreeModifiermap(map);
    return mask ? mask : Mod2Mask;
}

// The lock states under which a grab must also hold, since X matches the
// modifier state exactly.
std::vector<unsigned int> lockVariants()
{
    // With NumLock on Mod2 (16) and CapsLock as LockMask (2), a Ctrl binding (4) is grabbed with
    // the masks 4, 6, 20 and 22.
    return {0, LockMask, numLock, LockMask | numLock};
}

// Flags other than these three are dropped. Alt with Shift gives 8 | 1 = 9.
unsigned int xModifierMask(int modifiers)
{
    unsigned int mask = 0;
    if (modifiers & HOTKEY_MOD_ALT)
        mask |= Mod1Mask;
    if (modifiers & HOTKEY_MOD_CONTROL)
        mask |= ControlMask;
    if (modifiers & HOTKEY_MOD_SHIFT)
        mask |= ShiftMask;
    return mask;
}

// The X key symbol of a toolkit key code, NoSymbol when there is none.
KeySym keySymOf(int keyCode)
{
    // Letters map to the lower-case symbol, so 'C' becomes XK_c. Shift is expressed by the mask
    // alone.
    if (keyCode >= 'A' && keyCode <= 'Z')
        return XK_a + (keyCode - 'A');
    // The bounds leave out 32 and 127, which the switch below handles as WXK_SPACE and WXK_DELETE.
    if (keyCode > 32 && keyCode < 127)
        return keyCode;  // Latin-1 symbols share the character's number
    // Both libraries number the function keys consecutively, so the distance from F1 carries over;
    // the numpad digits work the same way.
    if (keyCode >= WXK_F1 && keyCode <= WXK_F24)
        return XK_F1 + (keyCode - WXK_F1);
    if (keyCode >= WXK_NUMPAD0 && keyCode <= WXK_NUMPAD9)
        return XK_KP_0 + (keyCode - WXK_NUMPAD0);
    switch (keyCode) {
    case WXK_BACK: return XK_BackSpace;
    case WXK_TAB: return XK_Tab;
    case WXK_RETURN: return XK_Return;
    case WXK_ESCAPE: return XK_Escape;
    case WXK_SPACE: return XK_space;
    case WXK_DELETE: return XK_Delete;
    case WXK_PAUSE: return XK_Pause;
    case WXK_END: return XK_End;
    case WXK_HOME: return XK_Home;
    case WXK_LEFT: return XK_Left;
    case WXK_UP: return XK_Up;
    case WXK_RIGHT: return XK_Right;
    case WXK_DOWN: return XK_Down;
    case WXK_INSERT: return XK_Insert;
    case WXK_PAGEUP: return XK_Page_Up;
    case WXK_PAGEDOWN: return XK_Page_Down;
    // The general and the numpad operator codes share one symbol, so either code grabs the keypad
    // key.
    case WXK_MULTIPLY:
    case WXK_NUMPAD_MULTIPLY: return XK_KP_Multiply;
    case WXK_ADD:
    case WXK_NUMPAD_ADD: return XK_KP_Add;
    case WXK_SUBTRACT:
    case WXK_NUMPAD_SUBTRACT: return XK_KP_Subtract;
    case WXK_DIVIDE:
    case WXK_NUMPAD_DIVIDE: return XK_KP_Divide;
    case WXK_DECIMAL:
    case WXK_NUMPAD_DECIMAL: return XK_KP_Decimal;
    case WXK_NUMPAD_ENTER: return XK_KP_Enter;
    case WXK_NUMPAD_LEFT: return XK_KP_Left;
    case WXK_NUMPAD_UP: return XK_KP_Up;
    case WXK_NUMPAD_RIGHT: return XK_KP_Right;
    case WXK_NUMPAD_DOWN: return XK_KP_Down;
    default: return NoSymbol;
    }
}

// Grabs or releases the key under every lock variant. X errors are trapped:
// an untrapped one would end the program. A grab is all or nothing.
bool grab(Display* display, KeyCode keycode, unsigned int mask)
{
    // Read again before each grab, since the variants to grab and the filter's comparison both
    // depend on it.
    numLock = numLockMask(display);
    Window root = DefaultRootWindow(display);
    GdkDisplay* gdkDisplay = gdk_display_get_default();
    gdk_x11_display_error_trap_push(gdkDisplay);
    for (unsigned int lock : lockVariants())
        XGrabKey(display, keycode, mask | lock, root, False, GrabModeAsync, GrabModeAsync);
    // Popping the trap waits for the server's answer, so zero means that every variant was
    // granted.
    if (gdk_x11_display_error_trap_pop(gdkDisplay) == 0)
        return true;
    // Some variants may have been granted before another was refused. All are released, and errors
    // from this clean-up are ignored.
    gdk_x11_display_error_trap_push(gdkDisplay);
    for (unsigned int lock : lockVariants())
        XUngrabKey(display, keycode, mask | lock, root);
    gdk_x11_display_error_trap_pop_ignored(gdkDisplay);
    return false;
}

// Gives up the X grab only. The caller must erase or overwrite the list entry itself.
void release(const Binding& binding)
{
    Display* display = xDisplay();
    if (!display)
        return;
    Window root = DefaultRootWindow(display);
    GdkDisplay* gdkDisplay = gdk_display_get_default();
    gdk_x11_display_error_trap_push(gdkDisplay);
    for (unsigned int lock : lockVariants())
        XUngrabKey(display, binding.keycode, binding.mask | lock, root);
    // Makes the server process the requests while the trap is still in place.
    XSync(display, False);
    gdk_x11_display_error_trap_pop_ignored(gdkDisplay);
}

// The modifier flags come from the binding, not from the keyboard state at the time of the press.
void sendHotkeyEvent(const Binding& binding)
{
    wxKeyEvent event(MIREL_EVT_HOTKEY);
    event.SetId(binding.id);
    event.SetEventObject(binding.window);
    event.m_keyCode = binding.virtualKeyCode;
    event.SetAltDown(binding.modifiers & HOTKEY_MOD_ALT);
    event.SetControlDown(binding.modifiers & HOTKEY_MOD_CONTROL);
    event.SetShiftDown(binding.modifiers & HOTKEY_MOD_SHIFT);
    // The event is queued rather than handled at once, so a handler that changes the bindings does
    // not disturb the filter's loop over the list.
    binding.window->GetEventHandler()->AddPendingEvent(event);
}

// Key presses of grabbed keys arrive on the root window.
GdkFilterReturn filterRootEvent(GdkXEvent* native, GdkEvent*, gpointer)
{
    const XEvent* event = static_cast<const XEvent*>(native);
    if (event->type != KeyPress)
        return GDK_FILTER_CONTINUE;
    // Keeps the eight modifier bits, without mouse buttons, and removes the locks. Ctrl with
    // NumLock on Mod2 arrives as 0x14 and becomes 4, equal to ControlMask.
    const unsigned int mask = event->xkey.state & 0xFF & ~(LockMask | numLock);
    for (const Binding& binding : bindings) {
        if (binding.keycode == event->xkey.keycode && binding.mask == mask) {
            sendHotkeyEvent(binding);
            return GDK_FILTER_REMOVE;
        }
    }
    return GDK_FILTER_CONTINUE;
}

void installFilter()
{
    if (filterInstalled)
        return;
    gdk_window_add_filter(gdk_get_default_root_window(), filterRootEvent, nullptr);
    filterInstalled = true;
}

std::vector<Binding>::iterator findBinding(const wxWindow* window, int id)
{
    return std::find_if(bindings.begin(), bindings.end(), [&](const Binding& b) {
        return b.window == window && b.id == id;
    });
}

// Decides when the destroy handler is bound: before a window's first entry is added and after its
// last one is erased.
bool windowHasBindings(const wxWindow* window)
{
    return std::any_of(bindings.begin(), bindings.end(),
                       [&](const Binding& b) { return b.window == window; });
}

// Declared early because forget needs its address to unbind it.
void onWindowDestroy(wxWindowDestroyEvent& event);

void forget(std::vector<Binding>::iterator it)
{
    // Copied first, because erasing the entry invalidates the iterator.
    wxWindow* window = it->window;
    release(*it);
    bindings.erase(it);
    if (!windowHasBindings(window))
        window->Unbind(wxEVT_DESTROY, &onWindowDestroy);
}

// A destroyed window's keys go back to the system.
void onWindowDestroy(wxWindowDestroyEvent& event)
{
    // Lets other handlers of the destruction run too.
    event.Skip();
    const wxObject* gone = event.GetEventObject();
    for (auto it = bindings.begin(); it != bindings.end();) {
        // Destroy events of child windows can propagate up to this handler, so only entries of the
        // window that is really going are dropped.
        if (it->window == gone) {
            release(*it);
            it = bindings.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace

// The order keeps the old hot key until the new one is certain: translate the key, check our own
// list, grab, and only then replace the entry.
bool registerGlobalHotkey(wxWindow* window, int id, int modifiers, int keyCode,
                          int virtualKeyCode)
{
    Display* display = xDisplay();
    if (!window || !display)
        return false;
    const KeySym symbol = keySymOf(keyCode);
    // XKeysymToKeycode also returns 0 for a symbol the keyboard does not have, so one test covers
    // both failures.
    const KeyCode keycode = symbol == NoSymbol ? 0 : XKeysymToKeycode(display, symbol);
    if (keycode == 0)
        return false;
    const unsigned int mask = xModifierMask(modifiers);

    auto old = findBinding(window, id);
    // The same combination under the same id needs no new grab. Without this early return the
    // check below would find the entry itself and refuse.
    if (old != bindings.end() && old->keycode == keycode && old->mask == mask) {
        old->modifiers = modifiers;
        old->virtualKeyCode = virtualKeyCode;
        return true;
    }
    // X does not refuse a second grab of our own, so our bindings are checked
    // against each other here.
    for (const Binding& other : bindings)
        if (other.keycode == keycode && other.mask == mask)
            return false;
    if (!grab(display, keycode, mask))
        return false;

    installFilter();
    Binding binding{window, id, modifiers, virtualKeyCode, keycode, mask};
    old = findBinding(window, id);
    if (old != bindings.end()) {
        // The old combination differs from the new one here, as equal ones returned above, so this
        // cannot release the grab just made.
        release(*old);
        *old = binding;
    } else {
        // Asked before the entry is added; afterwards the answer would be true every time and the
        // handler would never be bound.
        if (!windowHasBindings(window))
            window->Bind(wxEVT_DESTROY, &onWindowDestroy);
        bindings.push_back(binding);
    }
    return true;
}

bool unregisterGlobalHotkey(wxWindow* window, int id)
{
    auto it = findBinding(window, id);
    if (it == bindings.end())
        return false;
    forget(it);
    return true;
}

bool hasGlobalHotkey(const wxWindow* window, int id)
{
    return findBinding(window, id) != bindings.end();
}

namespace {

// Printable keys keep their number; the others get the virtual-key number.
int virtualKeyOf(int keyCode)
{
    // 'A' stays 65, while a function key, numbered above 127, is converted.
    return keyCode >= 32 && keyCode <= 127 ? keyCode : wxKeyToVKey(keyCode);
}

}  // namespace

bool registerGlobalHotkeyBinding(wxWindow* window, int id, const wxString& binding)
{
    // A key that types text, grabbed for the whole display, would reach no
    // program any more, this one's editor included.
    if (!isAllowedGlobalHotkey(binding))
        return false;
    // This number selects the X key to grab; its virtual-key form only travels in the event.
    const int keyCode = keyNumberOfBinding(binding);
    return registerGlobalHotkey(window, id, modifiersOfBinding(binding), keyCode, virtualKeyOf(keyCode));
}

wxString refusedHotkeysText(const std::vector<wxString>& bindings)
{
    // The reason for a refusal is not passed in, so it is worked out again with the same test that
    // registration uses. Refusals A and B for lack of a grab and C for lack of a modifier give two
    // lines, "A, B" and "C", each after its own text.
    wxString unavailable, typing;
    for (const wxString& binding : bindings) {
        wxString& list = isAllowedGlobalHotkey(binding) ? unavailable : typing;
        list += (list.empty() ? "" : ", ") + readableBinding(binding);
    }
    wxString message;
    if (!unavailable.empty())
        message = text("ERROR_CANT_SET_HOTKEY") + unavailable;
    if (!typing.empty())
        message += (message.empty() ? "" : "\n") + text("ERROR_HOTKEY_NEEDS_MODIFIER") + typing;
    return message;
}

void reportRefusedHotkeys(const std::vector<wxString>& bindings)
{
    if (!bindings.empty())
        showErrorMessage(refusedHotkeysText(bindings));
}

void reportRefusedHotkey(const wxString& binding)
{
    reportRefusedHotkeys({binding});
}

// After a refusal the hot key held earlier under the id still works.
void changeGlobalHotkey(wxWindow* window, int id, wxString binding)
{
    if (!registerGlobalHotkeyBinding(window, id, binding))
        reportRefusedHotkey(binding);
}
