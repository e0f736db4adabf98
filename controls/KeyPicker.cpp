/*
 * Turns key presses into the text of a binding and stores it under prefKey when the key is
 * released. A press fills pressedKeys and pressedCode; the matching release looks the text up in
 * the store, saves and announces it if it is free, and gives the focus back. Both members are
 * cleared after such a release and on loss of focus, so a half-made combination does not survive.
 * Painting shows the pending text or the stored one, depending on the focus.
 */
#include "controls/KeyPicker.h"

#include <wx/dcbuffer.h>
#include <wx/log.h>

#include "app/Drawing.h"
#include "app/Message.h"
#include "app/Palette.h"
#include "app/PreferenceManager.h"
#include "app/SettingKeys.h"
#include "app/Util.h"
#include "app/images.h"

wxIMPLEMENT_DYNAMIC_CLASS(KeyPicker, wxPanel);

// The dynamic-class macro creates objects through this constructor. Such a picker has no handlers
// bound and no parent; its eventId of -1 keeps onKeyUp from using the parent.
KeyPicker::KeyPicker() = default;

KeyPicker::KeyPicker(wxWindow* parent, wxString prefKey, const wxPoint& pos, const wxSize& size,
                     int eventId)
    // Every key reaches the picker, Tab and the arrows included.
    : wxPanel(parent, wxID_ANY, pos, size, wxNO_BORDER | wxWANTS_CHARS),
      parent(parent),
      prefKey(prefKey),
      eventId(eventId)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &KeyPicker::onPaint, this);
    Bind(wxEVT_LEFT_DOWN, &KeyPicker::onClick, this);
    Bind(wxEVT_LEFT_DCLICK, &KeyPicker::onClick, this);
    Bind(wxEVT_SIZE, &KeyPicker::onSize, this);
    Bind(wxEVT_KEY_DOWN, &KeyPicker::onKeyDown, this);
    Bind(wxEVT_KEY_UP, &KeyPicker::onKeyUp, this);
    Bind(wxEVT_KILL_FOCUS, &KeyPicker::onKillFocus, this);
    Bind(wxEVT_ERASE_BACKGROUND, &KeyPicker::onErase, this);
}

void KeyPicker::setLabel(wxString text, wxFont labelFont, wxColour labelColour, int width)
{
    label = text;
    font = labelFont;
    colour = labelColour;
    labelWidth = width;
    wxSize size = GetSize();
    // captionWidth reads the members set above, so they come first. The width is added to the
    // present one, so each call widens the control: 100 pixels with a 60-pixel column become 160.
    size.x += captionWidth();
    SetSize(size);
    SetMinSize(size);
}

int KeyPicker::captionWidth()
{
    if (labelWidth >= 0)
        return labelWidth;
    int tw = 0;
    GetTextExtent(label, &tw, nullptr, nullptr, nullptr, font.IsOk() ? &font : nullptr);
    return tw;
}

void KeyPicker::onKeyDown(wxKeyEvent& event)
{
    // The prefixes are added in a fixed order, so one combination gives one text, as the
    // comparison in onKeyUp needs: Ctrl and Shift with code 65 give "CTRL+SHIFT+65". A key without
    // a name leaves just the prefixes and a pressedCode of 0, which onKeyUp does not store.
    wxString text;
    if (event.ControlDown())
        text += "CTRL+";
    if (event.AltDown())
        text += "ALT+";
    if (event.ShiftDown())
        text += "SHIFT+";
    int code = event.GetKeyCode();
    pressedCode = 0;
    if (!keyCodeToString(code).empty()) {
        text += wxString::Format("%d", code);
        pressedCode = code;
    }
    pressedKeys = text;
    Refresh(false);
}

void KeyPicker::onKeyUp(wxKeyEvent& event)
{
    int code = event.GetKeyCode();
    if (keyCodeToString(code).empty())
        return;
    // A release whose press went elsewhere (the key that moved the focus
    // here, say) must not store or erase anything.
    if (pressedCode == 0 || code != pressedCode)
        return;

    // A combination found in the store is refused with a message and nothing is written. In both
    // cases the pending press is then cleared and the focus goes back.
    if (!hotKeyPrefs->findByVal(pressedKeys).empty()) {
        wxLogMessage("%s", "Failed to set KeyCode: " + pressedKeys);
        showErrorMessage(text("ERROR_HOTKEY_IS_USED"));
    } else {
        hotKeyPrefs->ChangePref(prefKey, pressedKeys);
        Refresh(false);
        if (eventId >= 0)
            postCommand(parent->GetEventHandler(), wxEVT_TEXT, eventId);
        // Deferred, so the action does not run in the middle of this handler, which still has to
        // clear the press and move the focus.
        if (stored)
            CallAfter(stored);
    }
    pressedKeys.clear();
    pressedCode = 0;
    returnFocus();
}

void KeyPicker::returnFocus()
{
    // The weak reference turns null if that window has been destroyed since the click; the focus
    // then stays where it is.
    if (previousFocus)
        previousFocus->SetFocus();
    Refresh(false);
}

void KeyPicker::onClick(wxMouseEvent&)
{
    // A second click on the focused picker keeps the window to go back to.
    wxWindow* focused = FindFocus();
    if (focused != this)
        previousFocus = focused;
    SetFocus();
    Refresh(false);
}

void KeyPicker::onKillFocus(wxFocusEvent&)
{
    wxLogMessage("LOST FOCUS");
    pressedKeys.clear();
    pressedCode = 0;
    Refresh(false);
}

void KeyPicker::onSize(wxSizeEvent&)
{
    Refresh();
    Layout();
}

void KeyPicker::onPaint(wxPaintEvent&)
{
    BufferedPaintDC dc(this);
    wxSize size = GetClientSize();
    tileBitmap(dc, wxRect(size), keptBitmap(images->grey_bg));

    int x0 = 0;
    int fieldWidth = size.x;
    if (!label.empty()) {
        if (font.IsOk())
            dc.SetFont(font);
        if (colour.IsOk())
            dc.SetTextForeground(colour);
        wxSize text = dc.GetTextExtent(label);
        dc.DrawText(label, 1, (size.y - text.y) / 2);
        // With a 60-pixel caption in a control 200 wide, the field starts at 62 and is 138 wide.
        int cw = labelWidth >= 0 ? labelWidth : text.x;
        x0 = cw + 2;
        fieldWidth = size.x - cw - 2;
    }

    dc.SetPen(wxPen(palette::kPanelGrey, 1));
    // In this method stored is the binding's text and hides the callback member of the same name.
    wxString stored = keyBinding(prefKey);
    bool focused = FindFocus() == this;
    dc.SetBrush(wxBrush(focused ? wxColour(250, 156, 80) : wxColour(255, 255, 255)));
    dc.DrawRoundedRectangle(x0, 0, fieldWidth, size.y, 4.0);

    dc.SetFont(wxFont(10, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD));
    dc.SetTextForeground(wxColour(96, 96, 96));
    dc.DrawText(readableBinding(focused ? pressedKeys : stored), x0 + 5,
                (size.y - dc.GetCharHeight()) / 2);
}
