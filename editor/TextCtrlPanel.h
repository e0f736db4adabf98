// The format bar: font face, point size, bold, italic, underline and text
// colour, and in its floating form copy, cut and paste.
//
// Floating, it is a child of the editor, shown next to a selection as a
// speech bubble pointing at the text line; it hides itself once the mouse
// pointer has moved away. Embedded (in the text-preset dialog) it is a plain
// row of the six format controls.
//
// Each change in a control is queued to the parent as one MIREL_EVT_MESSAGE
// under the message id: "Font Changed", "Bold Changed", "Italic Changed",
// "Underline Changed", "Size Changed" or "Colour Changed"; the parent reads
// the values back with getFont and getColour. The clipboard buttons' own
// button events (ID_COPY, ID_CUT, ID_PASTE) are passed on to the parent.
#pragma once

#include "controls/TransparentPanel.h"

#include <wx/font.h>
#include <wx/timer.h>

class BitmapButton;
class ColourChooserButton;
class DropDownCtrl;
class SpinCtrl;
class wxSizerItem;

class TextCtrlPanel : public TransparentPanel {
public:
    // The bar's own window id is always wxID_ANY; messageId goes on its
    // messages. background fills the embedded bar and is handed to its
    // controls; the floating bar takes wxNullColour.
    TextCtrlPanel(wxWindow* parent, int messageId, wxColour background, bool embedded);
    ~TextCtrlPanel() override;

    // Places the bar at the line whose bottom-left corner is the point (the
    // parent's client coordinates), above the line when preferAbove and
    // there is room, and shows it.
    void ShowOn(wxPoint point, int lineHeight, bool preferAbove);

    wxFont getFont() const;
    wxColour getColour() const;
    int getTextEffects() const { return 0; }
    // Loads a format into the controls without posting a message. A face
    // that the list lacks is added to it, so the bar keeps it.
    void setFont(const wxFont& font, const wxColour& colour, int textEffects = 0);

    // Enables or disables the six format controls; the clipboard buttons and
    // the bar itself keep their state.
    bool Enable(bool enable = true) override;
    void OnClose(wxCommandEvent& event);

    bool isPointerAtBottom() const { return pointerAtBottom; }

    // The buttons of the floating bar stand on its painted face.
    void paintBackground(wxDC& dc, const wxRect& area) override;

protected:
    void OnPaint(wxPaintEvent& event) override;

private:
    void buildEmbedded();
    void buildFloating();
    void drawFace(wxDC& dc);
    void drawBubble(wxDC& dc);
    void onSize(wxSizeEvent& event);
    void onTimer(wxTimerEvent& event);
    void OnFontChange(wxCommandEvent& event);
    void OnTextCommand(wxCommandEvent& event);

    bool embedded;
    int messageId;
    DropDownCtrl* face = nullptr;
    BitmapButton* bold = nullptr;
    BitmapButton* italic = nullptr;
    BitmapButton* underline = nullptr;
    ColourChooserButton* colour = nullptr;
    BitmapButton* copy = nullptr;
    BitmapButton* cut = nullptr;
    BitmapButton* paste = nullptr;
    SpinCtrl* size = nullptr;
    wxWindow* parent;
    wxColour background;
    bool pointerAtBottom = false;
    int pointerShift = 0;
    wxSizerItem* topSpacer = nullptr;
    wxSizerItem* bottomSpacer = nullptr;
    wxTimer hideTimer;
};
