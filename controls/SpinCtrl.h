// The program's owner-drawn integer field with up and down buttons: a white
// rounded box around a borderless native text field (id ID_SPIN_TEXT) with
// the spin-button picture at its right end. The value is the number in the
// field, kept between two bounds. After a press on the buttons, a loss of
// focus or Enter the control queues a spin-updated command event with its id
// to its parent; the receiver reads GetValue.
#pragma once

#include <wx/textctrl.h>

#include <memory>

#include "controls/TransparentPanel.h"

class SpinCtrl : public TransparentPanel {
public:
    // Takes ownership of the background picture (may be null). The colour
    // fills the control under the frame; wxNullColour means none. The width
    // is the field's; the control adds the room of the buttons.
    SpinCtrl(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size, wxColour colour,
             wxBitmap* background, int min, int max, int initial);
    ~SpinCtrl() override;

    // The field's text read as a number (readNumber), not yet brought into
    // the bounds.
    int GetValue() const;
    // Write the number (read from the text) brought into the bounds; no event.
    void SetValue(int value);
    void SetValue(const wxString& text);

    wxTextCtrl* field() const { return textCtrl; }

private:
    int clamp(int value) const;
    void write(int value);
    void evalValue();
    void increase();
    void decrease();

    void onPaint(wxPaintEvent& event);
    void onErase(wxEraseEvent&) {}
    void onClick(wxMouseEvent& event);
    void onSize(wxSizeEvent& event);
    void onValueChange(wxCommandEvent& event);
    void onKillFocus(wxFocusEvent& event);
    void onKey(wxKeyEvent& event);
    void notify();

    wxWindow* parent;
    wxColour colour;
    std::unique_ptr<wxBitmap> picture;  // the caller's background tile
    wxTextCtrl* textCtrl;
    int minValue;
    int maxValue;
};
