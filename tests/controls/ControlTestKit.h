// Fixtures of the control tests: a frame whose host panel paints a known
// background and records every command event that reaches it, real input
// through the X server, and reading back what the screen shows.
#pragma once

#include <vector>

#include <wx/frame.h>
#include <wx/image.h>
#include <wx/panel.h>

#include "controls/TransparentPanel.h"
#include "support/RealInput.h"

namespace controltest {

struct Recorded {
    wxEventType type;
    int id;
    wxString text;
    long extra;
};

// Paints stripes (10 px wide, two colours) aligned to its own origin, so
// a control that shows its parent's background can be checked pixel by pixel.
class HostPanel : public wxPanel, public BackgroundPainter {
public:
    explicit HostPanel(wxWindow* parent);
    void paintBackground(wxDC& dc, const wxRect& area) override;
    static wxColour stripeAt(int x, int y);

    std::vector<Recorded> events;
    // Events of one type (and id, unless wxID_ANY).
    int count(wxEventType type, int id = wxID_ANY) const;
    void clear() { events.clear(); }

private:
    void onPaint(wxPaintEvent& event);
    void record(wxCommandEvent& event);
};

class HostFrame : public wxFrame {
public:
    // The size is that of the inside, whatever border a window manager adds.
    HostFrame(const wxSize& size = wxSize(400, 300));
    ~HostFrame() override;
    HostPanel* host;
    const wxSize inside;
};

// Real input through the X server (tests/support/RealInput.h).
using mireltest::clickAt;
using mireltest::moveTo;
using mireltest::pressAt;
using mireltest::release;
using mireltest::showAndSettle;
// Shown, and its inside at the size it was made with once the window
// manager has answered (its borders become known only after the show).
void showAndSettle(HostFrame* frame);
using mireltest::typeKey;
using mireltest::typeText;

// The window's client area as the screen shows it now.
wxImage grab(wxWindow* window);
wxColour pixel(const wxImage& image, int x, int y);

// The moving mouse leaves the test's window without crossing others.
void parkPointer();

}  // namespace controltest

#include <ostream>
inline std::ostream& operator<<(std::ostream& out, const wxColour& colour)
{
    return out << colour.GetAsString(wxC2S_CSS_SYNTAX).utf8_str().data();
}

namespace controltest {
// A picture of the size in one colour; the mask colour (255,0,204) in its
// top-left 3x3 corner is transparent.
wxBitmap* makePicture(const wxSize& size, const wxColour& colour);
}  // namespace controltest

namespace controltest {
// Builds the global image store once for the test program.
void ensureImages();
}  // namespace controltest

namespace controltest {
// Runs xdotool with the arguments as a separate client of the X server while
// the event loop goes on; false when it could not run or failed.
bool xdotool(const wxString& arguments);
}  // namespace controltest
