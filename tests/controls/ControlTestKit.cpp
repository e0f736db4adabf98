/*
 * Gives the control tests a striped, event-recording parent, pointer input and a view of the real
 * screen. A control's command events climb to the host panel, which stores them for count(), while
 * grab() makes a window repaint and copies its area from the X server for pixel() to read. The
 * striped background follows from the column alone, so a test can compute the colour to expect.
 * Most waiting is done by running the event loop, so the helpers need a live application and
 * display.
 */
#include "ControlTestKit.h"

#include "app/Drawing.h"

#include <gdk/gdkx.h>
#include <X11/Xlib.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <gdk/gdkx.h>
#include <X11/Xutil.h>

#include "app/Message.h"
#include "support/TestSupport.h"

namespace controltest {

HostPanel::HostPanel(wxWindow* parent) : wxPanel(parent, wxID_ANY)
{
    // Leaves the background to the paint handler, so the toolkit does not erase it first.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &HostPanel::onPaint, this);
    // Command events travel up from a child to its parents, so these handlers see what the
    // controls on the panel send.
    Bind(wxEVT_BUTTON, &HostPanel::record, this);
    Bind(wxEVT_TEXT, &HostPanel::record, this);
    Bind(wxEVT_TEXT_ENTER, &HostPanel::record, this);
    Bind(wxEVT_SPINCTRL, &HostPanel::record, this);
    Bind(MIREL_EVT_MESSAGE, &HostPanel::record, this);
}

wxColour HostPanel::stripeAt(int x, int y)
{
    wxUnusedVar(y);
    // Stripes change every 10 columns: 37 / 10 is 3, odd and blue, while 40 / 10 is 4, even and
    // yellow-green. The height does not matter.
    return (x / 10) % 2 ? wxColour(40, 120, 200) : wxColour(200, 220, 90);
}

void HostPanel::paintBackground(wxDC& dc, const wxRect& area)
{
    // Without this, each rectangle would get an outline in the pen's colour and the stripes would
    // not be plain.
    dc.SetPen(*wxTRANSPARENT_PEN);
    // Starts at the stripe edge at or left of the area, such as 30 for 37, so each rectangle has a
    // single colour. GetRight is the last column inside, hence the + 1.
    for (int x = area.x - area.x % 10; x < area.GetRight() + 1; x += 10) {
        dc.SetBrush(wxBrush(stripeAt(x, 0)));
        dc.DrawRectangle(x, area.y, 10, area.height);
    }
}

void HostPanel::onPaint(wxPaintEvent&)
{
    BufferedPaintDC dc(this);
    paintBackground(dc, wxRect(GetClientSize()));
}

void HostPanel::record(wxCommandEvent& event)
{
    // The event lives only as long as its handling, so its values are copied. It is not skipped,
    // so it goes no further up.
    events.push_back({event.GetEventType(), event.GetId(), event.GetString(), event.GetExtraLong()});
}

int HostPanel::count(wxEventType type, int id) const
{
    int n = 0;
    for (const Recorded& r : events)
        if (r.type == type && (id == wxID_ANY || r.id == id))
            ++n;
    return n;
}

HostFrame::HostFrame(const wxSize& size)
    : wxFrame(nullptr, wxID_ANY, "controls", wxPoint(40, 40), wxDefaultSize), inside(size)
{
    host = new HostPanel(this);
    SetClientSize(inside);
}

void showAndSettle(HostFrame* frame)
{
    mireltest::showAndSettle(frame);
    // Nothing more to do when the window manager kept the inside size.
    if (frame->GetClientSize() == frame->inside)
        return;
    frame->SetClientSize(frame->inside);
    mireltest::pumpUntil([&] { return frame->GetClientSize() == frame->inside; }, 10000);
    frame->Layout();
    frame->Update();
    mireltest::pumpFor(100);
}

HostFrame::~HostFrame() = default;

wxImage grab(wxWindow* window)
{
    window->Refresh(false);
    window->Update();
    mireltest::pumpFor(80);
    // Read straight from the X server: what the screen shows now.
    wxSize size = window->GetClientSize();
    wxPoint origin = window->ClientToScreen(wxPoint(0, 0));
    Display* display = gdk_x11_get_default_xdisplay();
    // Waits until the server has carried out the drawing requests sent so far; otherwise the
    // picture could show the state before the repaint.
    XSync(display, False);
    // Reads the root window at the client area's place, so whatever covers the window is in the
    // picture too. The area must lie on the screen.
    XImage* shot = XGetImage(display, DefaultRootWindow(display), origin.x, origin.y,
                             size.x, size.y, AllPlanes, ZPixmap);
    wxImage image(size.x, size.y);
    if (!shot)
        return image;
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x) {
            unsigned long value = XGetPixel(shot, x, y);
            // Takes the pixel value as 8 bits each of red, green and blue from the top: 0xFA7A20
            // gives 250, 122, 32.
            image.SetRGB(x, y, (value >> 16) & 0xff, (value >> 8) & 0xff, value & 0xff);
        }
    XDestroyImage(shot);
    return image;
}

wxColour pixel(const wxImage& image, int x, int y)
{
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

void parkPointer()
{
    // Moved by the X server itself: the toolkit's simulator asks the top
    // window for its scale, and between tests there may be none.
    Display* display = gdk_x11_display_get_xdisplay(gdk_display_get_default());
    XWarpPointer(display, None, DefaultRootWindow(display), 0, 0, 0, 0, 1200, 1000);
    // The warp is just buffered until it is flushed to the server.
    XFlush(display);
    mireltest::pumpFor(60);
}

}  // namespace controltest

namespace controltest {

wxBitmap* makePicture(const wxSize& size, const wxColour& colour)
{
    wxImage image(size);
    image.SetRGB(wxRect(size), colour.Red(), colour.Green(), colour.Blue());
    image.SetRGB(wxRect(0, 0, 3, 3), 255, 0, 204);
    image.SetMaskColour(255, 0, 204);
    return new wxBitmap(image);
}

}  // namespace controltest

#include "app/images.h"

namespace controltest {

void ensureImages()
{
    if (!images)
        images = new ImageDB();
}

}  // namespace controltest

#include <wx/process.h>
#include <wx/utils.h>

namespace controltest {

bool xdotool(const wxString& arguments)
{
    auto* process = new wxProcess();
    process->Redirect();
    long pid = wxExecute("xdotool " + arguments, wxEXEC_ASYNC, process);
    if (pid <= 0) {
        delete process;
        return false;
    }
    int status = -1;
    bool ended = false;
    // The end is announced through the event loop, which first runs below, so binding after the
    // start misses nothing. Handling the event keeps the process object from deleting itself,
    // which leaves the delete to this function.
    process->Bind(wxEVT_END_PROCESS, [&](wxProcessEvent& event) {
        status = event.GetExitCode();
        ended = true;
    });
    bool inTime = mireltest::pumpUntil([&] { return ended; }, 10000);
    if (inTime)
        delete process;
    else
        process->Detach();
    mireltest::pumpFor(60);
    return inTime && status == 0;
}

}  // namespace controltest
