// The program's framed single-line text field: a white rounded box with a
// light grey border around a borderless native text field that has the
// control's id. When the field loses the keyboard focus the control queues a
// text-entered command event with its id to its parent; the receiver reads
// GetValue.
#pragma once

#include <wx/bitmap.h>
#include <wx/panel.h>
#include <wx/textctrl.h>

#include <memory>

// The frame of the input and spin fields: the colour (when valid) and the
// tiled background (when given) under a white rounded box with a light grey
// border.
void drawFieldFrame(wxDC& dc, const wxSize& size, const wxColour& colour,
                    const wxBitmap* background);

class InputCtrl : public wxPanel {
public:
    // Takes ownership of the background picture (may be null), which is
    // tiled under the frame and shows in its rounded corners. A height of -1
    // gives the height that the native field needs.
    InputCtrl(wxWindow* parent, int id, const wxString& value, const wxPoint& pos,
              const wxSize& size, wxColour colour, wxBitmap* background, long style);
    ~InputCtrl() override;

    wxString GetValue() const { return textCtrl->GetValue(); }
    // Also makes the field emit its text-updated event.
    void SetValue(wxString text) { textCtrl->SetValue(text); }
    wxTextCtrl* field() const { return textCtrl; }

private:
    void onPaint(wxPaintEvent& event);
    void onErase(wxEraseEvent&) {}
    void onSize(wxSizeEvent& event);
    void onKillFocus(wxFocusEvent& event);

    wxWindow* parent;
    wxColour colour;
    std::unique_ptr<wxBitmap> background;
    wxTextCtrl* textCtrl;
};
