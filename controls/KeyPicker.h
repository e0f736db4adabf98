// The owner-drawn field in which the user sets one key binding of the
// key-binding store. Unfocused it shows the stored binding in readable form;
// a click gives it the focus (the field turns orange) and it shows the
// combination being pressed. Releasing a key that has a name stores the
// combination, unless some key already holds exactly that text, and hands
// the focus back to the window that had it. A stored binding is announced to
// the parent by a queued text-updated event when the event id is 0 or more.
#pragma once

#include <wx/font.h>
#include <wx/panel.h>
#include <wx/weakref.h>

#include <functional>

class KeyPicker : public wxPanel {
public:
    KeyPicker();
    KeyPicker(wxWindow* parent, wxString prefKey, const wxPoint& pos, const wxSize& size,
              int eventId);

    // A caption on the left, in the font and colour, in a column of the width
    // (its own text width when negative); widens the control by that width.
    void setLabel(wxString label, wxFont font, wxColour colour, int width);

    // Called by the main window's key dispatcher while the picker has the
    // focus, as well as by the picker's own key handling.
    void onKeyDown(wxKeyEvent& event);
    void onKeyUp(wxKeyEvent& event);

    // What to do once the picker has stored a binding, after the key's
    // events are handled.
    void onStored(std::function<void()> action) { stored = std::move(action); }

    const wxString& getPressedKeys() const { return pressedKeys; }
    const wxString& getPrefKey() const { return prefKey; }

private:
    void onPaint(wxPaintEvent& event);
    void onClick(wxMouseEvent& event);
    void onSize(wxSizeEvent& event);
    void onKillFocus(wxFocusEvent& event);
    void onErase(wxEraseEvent&) {}
    int captionWidth();
    void returnFocus();

    wxWeakRef<wxWindow> previousFocus;
    wxWindow* parent = nullptr;
    wxString pressedKeys;
    int pressedCode = 0;  // the key whose press made pressedKeys
    wxString prefKey;
    int eventId = -1;
    wxString label;
    wxFont font;
    wxColour colour;
    int labelWidth = -1;
    std::function<void()> stored;

    wxDECLARE_DYNAMIC_CLASS(KeyPicker);
};
