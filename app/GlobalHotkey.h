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
// when the key cannot be had.
bool registerGlobalHotkeyBinding(wxWindow* window, int id, const wxString& binding);
// The message box that names a binding the system refused as a hot key.
void reportRefusedHotkey(const wxString& binding);
// Registers the binding, or reports its refusal.
void changeGlobalHotkey(wxWindow* window, int id, wxString binding);
