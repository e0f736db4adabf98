// System-wide hot keys on X11: a key combination grabbed on the root window
// reaches one of our windows while any other program has the focus.
//
// A window holds at most one binding per id. When the combination is
// pressed, the window receives a MIREL_EVT_HOTKEY key event whose id is the
// binding's id and whose key code is the binding's virtual-key code, with the
// modifier flags of the binding set.
#pragma once

#include "app/KeyBindings.h"

#include <wx/event.h>
#include <wx/string.h>

#include <vector>

class wxWindow;

wxDECLARE_EVENT(MIREL_EVT_HOTKEY, wxKeyEvent);

// Grabs the key (a toolkit key code) with the modifier flags (HOTKEY_MOD_*,
// app/KeyBindings.h) for the window
// under the id. Any earlier binding of the window under that id is released
// only once the new one is held, so a refusal leaves it in force. Refused
// (false) when there is no X11 display, the key has no key on this keyboard,
// another of our bindings holds the combination, or another program has
// grabbed it.
bool registerGlobalHotkey(wxWindow* window, int id, int modifiers, int keyCode,
                          int virtualKeyCode);

// Releases the window's binding under the id; false when it had none.
bool unregisterGlobalHotkey(wxWindow* window, int id);

// Whether the window holds a binding under the id.
bool hasGlobalHotkey(const wxWindow* window, int id);

// Registers a key binding text ("CTRL+SHIFT+348") as the window's hot key
// under the id; false, and the window keeps the hot key it had under the id,
// when the key cannot be had or is a typing key without Ctrl or Alt
// (isAllowedGlobalHotkey).
bool registerGlobalHotkeyBinding(wxWindow* window, int id, const wxString& binding);
// The text that names refused bindings: those another program holds (or
// this keyboard lacks) after ERROR_CANT_SET_HOTKEY, those that need a
// modifier after ERROR_HOTKEY_NEEDS_MODIFIER, each list in the given order.
wxString refusedHotkeysText(const std::vector<wxString>& bindings);
// One message box that names every refused binding; none for an empty list.
void reportRefusedHotkeys(const std::vector<wxString>& bindings);
void reportRefusedHotkey(const wxString& binding);
// Registers the binding, or reports its refusal.
void changeGlobalHotkey(wxWindow* window, int id, wxString binding);
