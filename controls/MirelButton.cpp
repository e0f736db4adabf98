/*
 * Paints a push button from two cached faces and posts a button event to the parent on a click or,
 * after acceptKeyboard, on a key. onPaint composes a face when it is first needed and picks one by
 * mouseOver and focused; a size change drops both, so the next paint composes them at the new
 * width. Mouse and keyboard both end in click. The pictures in images must be loaded before a
 * button is constructed, because the constructor reads the grey one's height.
 */
#include "controls/MirelButton.h"

#include "app/Message.h"
#include "app/Palette.h"
#include "app/images.h"

#include "app/Drawing.h"
#include <wx/dcmemory.h>

namespace {
const wxColour darkText = palette::kDarkText;
const wxColour lightTextColour(255, 255, 255);
}  // namespace

wxFont MirelButton::buttonFont()
{
    return wxFont(8, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL);
}

MirelButton::MirelButton(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size,
                         wxString label, bool lightText, wxColour colour)
    : wxPanel(parent, id, pos, size, wxTAB_TRAVERSAL | wxNO_BORDER),
      parent(parent), colour(colour), label(label), lightText(lightText)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    const wxFont font = buttonFont();
    int textWidth = 0, textHeight = 0;
    GetTextExtent(label, &textWidth, &textHeight, nullptr, nullptr, &font);
    // A label 40 pixels wide with a width of -1 gives a minimum of 46; a width of 0 or more is
    // taken as it is.
    const int minWidth = size.GetWidth() >= 0 ? size.GetWidth() : textWidth + 6;
    SetMinSize(wxSize(minWidth, images->but_grey->GetHeight()));

    Bind(wxEVT_PAINT, &MirelButton::onPaint, this);
    Bind(wxEVT_ENTER_WINDOW, &MirelButton::onEnter, this);
    Bind(wxEVT_LEAVE_WINDOW, &MirelButton::onLeave, this);
    Bind(wxEVT_ERASE_BACKGROUND, &MirelButton::onErase, this);
    Bind(wxEVT_SIZE, &MirelButton::onSize, this);
    // The handler is bound to the id the window has now, so changing the id later would stop the
    // clicks from arriving.
    Bind(wxEVT_LEFT_UP, &MirelButton::onClick, this, GetId());
}

MirelButton::~MirelButton()
{
    dropFaces();
}

void MirelButton::dropFaces()
{
    normalBitmap.reset();
    hoverBitmap.reset();
    // The toolkit caches the best size, which DoGetBestSize takes from the normal face, so the
    // cached value has to go with the face.
    InvalidateBestSize();
}

wxSize MirelButton::DoGetBestSize() const
{
    // Without a face, as before the first paint, the best size is empty and the minimum size set
    // in the constructor has to hold the room.
    if (!normalBitmap)
        return wxSize(0, 0);
    return normalBitmap->GetSize();
}

wxBitmap MirelButton::composeFace(const wxImage& source, int width, const wxColour& under)
{
    const int height = source.GetHeight();
    // A bitmap cannot be 0 pixels wide, hence the lower limit of 1. The face has no alpha channel,
    // so the colour under it is painted in first and shows through the picture's transparent
    // parts.
    wxBitmap face(std::max(width, 1), height, 24);
    wxMemoryDC dc(face);
    dc.SetBrush(wxBrush(under));
    dc.SetPen(wxPen(under));
    dc.DrawRectangle(0, 0, face.GetWidth(), height);
    const wxBitmap left(source.GetSubImage(wxRect(0, 0, 3, height)));
    const wxBitmap right(source.GetSubImage(wxRect(4, 0, 3, height)));
    dc.DrawBitmap(left, 0, 0, true);
    // The middle column repeated, drawn at once: a draw per column made the
    // buttons the slowest part of the first paint.
    if (width > 5) {
        // For a width of 20 the left slice takes columns 0 to 2, the middle 15 columns from 3 to
        // 17, and the right slice 17 to 19. They share column 17, where the right slice is drawn
        // last.
        const wxImage middle = source.GetSubImage(wxRect(3, 0, 1, height)).Scale(width - 5, height);
        dc.DrawBitmap(wxBitmap(middle), 3, 0, true);
    }
    dc.DrawBitmap(right, width - 3, 0, true);
    // The bitmap must be released from the DC before it is returned and drawn elsewhere.
    dc.SelectObject(wxNullBitmap);
    return face;
}

void MirelButton::onPaint(wxPaintEvent&)
{
    BufferedPaintDC dc(this);
    const wxSize size = GetSize();
    dc.SetFont(buttonFont());
    dc.SetTextForeground(lightText ? lightTextColour : darkText);
    wxCoord textWidth = 0, textHeight = 0;
    dc.GetTextExtent(label, &textWidth, &textHeight);

    // The hover face is made when the pointer first comes.
    const bool lit = mouseOver || focused;
    if (!normalBitmap || (lit && !hoverBitmap)) {
        const int width = size.GetWidth() > 0 ? size.GetWidth() : textWidth + 6;
        // A button with light text uses the orange picture for both faces, so the pointer does not
        // change its look.
        if (!normalBitmap)
            normalBitmap = std::make_unique<wxBitmap>(
                composeFace(lightText ? *images->but_orange : *images->but_grey, width, colour));
        if (lit && !hoverBitmap)
            hoverBitmap = std::make_unique<wxBitmap>(composeFace(*images->but_orange, width, colour));
        InvalidateBestSize();
    }

    dc.SetBrush(wxBrush(colour));
    dc.SetPen(wxPen(colour, 1));
    dc.DrawRectangle(0, 0, size.GetWidth(), size.GetHeight());
    if (lit) {
        dc.SetTextForeground(lightTextColour);
        dc.DrawBitmap(*hoverBitmap, 0, 0, true);
    } else {
        dc.DrawBitmap(*normalBitmap, 0, 0, true);
    }
    dc.DrawText(label, (size.GetWidth() - textWidth) / 2, (size.GetHeight() - textHeight) / 2);
}

void MirelButton::onEnter(wxMouseEvent&)
{
    mouseOver = true;
    Refresh();
}

void MirelButton::onLeave(wxMouseEvent&)
{
    mouseOver = false;
    Refresh();
}

void MirelButton::onErase(wxEraseEvent&)
{
}

void MirelButton::onSize(wxSizeEvent&)
{
    dropFaces();
    Layout();
    Refresh();
}

void MirelButton::onClick(wxMouseEvent& event)
{
    // GTK hands the release to the window where the press began, wherever the
    // pointer is now: a release off the button is no click.
    if (GetClientRect().Contains(event.GetPosition()))
        click();
    Refresh();
}

void MirelButton::click()
{
    postCommand(parent->GetEventHandler(), wxEVT_BUTTON, GetId());
}

void MirelButton::acceptKeyboard()
{
    keyboard = true;
    // Both focus handlers skip the event so that the toolkit's own focus handling still runs.
    Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& event) {
        focused = true;
        Refresh();
        event.Skip();
    });
    Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
        focused = false;
        Refresh();
        event.Skip();
    });
    Bind(wxEVT_KEY_DOWN, &MirelButton::onKey, this);
}

void MirelButton::onKey(wxKeyEvent& event)
{
    switch (event.GetKeyCode()) {
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
    case WXK_SPACE:
        click();
        break;
    default:
        // Other keys are passed on, so Tab can still move the focus to the next control.
        event.Skip();
    }
}
