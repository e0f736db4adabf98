// The program's own push button with a text label: a grey face stretched to
// the button's width from a three-slice picture, orange while the mouse is
// over it. A left-button release over the button posts a button-clicked
// command event with the button's id to its parent.
#pragma once

#include <wx/bitmap.h>
#include <wx/panel.h>

#include <memory>

class MirelButton : public wxPanel {
public:
    // A negative width in size makes the minimum width the label's width plus
    // 6; the minimum height is the face's height (21).
    MirelButton(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size,
                wxString label, bool lightText, wxColour colour);
    ~MirelButton() override;

    bool isMouseOver() const { return mouseOver; }

    // Lets the button take the keyboard focus (Tab reaches it), shows the
    // focus with the face the pointer brings, and clicks on Return or Space.
    // Off by default: the main window's buttons leave the keys to the editor.
    void acceptKeyboard();
    bool AcceptsFocus() const override { return keyboard; }
    bool AcceptsFocusFromKeyboard() const override { return keyboard; }

    // The face for the given width composed from a 7-pixel-wide picture:
    // columns 0-2 at the left, column 3 repeated, columns 4-6 at the right.
    static wxBitmap composeFace(const wxImage& source, int width, const wxColour& under);
    static wxFont buttonFont();

protected:
    wxSize DoGetBestSize() const override;

private:
    void onPaint(wxPaintEvent& event);
    void onEnter(wxMouseEvent& event);
    void onLeave(wxMouseEvent& event);
    void onErase(wxEraseEvent& event);
    void onSize(wxSizeEvent& event);
    void onClick(wxMouseEvent& event);
    void onKey(wxKeyEvent& event);
    void click();
    void dropFaces();

    wxWindow* parent;
    wxColour colour;
    bool mouseOver = false;
    bool keyboard = false;
    bool focused = false;
    std::unique_ptr<wxBitmap> normalBitmap;
    std::unique_ptr<wxBitmap> hoverBitmap;
    wxString label;
    bool lightText;
};
