/*
 * Builds, places and paints the format bar, and reports its changes to the parent. The constructor
 * makes the six format controls and then lays them out as a plain row or as a speech bubble with
 * clipboard buttons. For the bubble, ShowOn stores where the pointer goes, and both the spacers
 * and the drawing follow that. It also starts a repeating timer, whose ticks hide the bar once the
 * mouse is away. The controls themselves hold the current format: setFont writes it into them,
 * getFont and getColour read it out.
 */
#include "editor/TextCtrlPanel.h"

#include "app/Drawing.h"
#include "app/Ids.h"
#include "app/Message.h"
#include "app/MessageNames.h"
#include "app/PreferenceManager.h"
#include "app/images.h"
#include "controls/BitmapButton.h"
#include "controls/ColourChooserButton.h"
#include "controls/DropDownCtrl.h"
#include "controls/SpinCtrl.h"
#include "editor/FormatBarPlacement.h"

#include <wx/dcbuffer.h>
#include <algorithm>
#include <wx/dcmemory.h>
#include <wx/fontenum.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>

namespace {

// Each call makes a new bitmap on the heap and hands it to the caller; the image must not be null.
wxBitmap* bitmapOf(const wxImage* image)
{
    return new wxBitmap(*image);
}

// The pointer's three corners relative to its tip, pointing up (the bar
// below the line); an outer corner collapses onto the centre line when the
// pointer's centre lies beyond the bar's own edge.
void pointerCorners(int cx, int w, bool atBottom, wxPoint corners[3])
{
    // The outer corners lie 14 pixels from the tip: above it when the pointer is at the bottom,
    // below it otherwise.
    const int dy = atBottom ? -14 : 14;
    corners[0] = wxPoint(0, 0);
    corners[1] = wxPoint(cx < 0 ? 0 : -12, dy);
    corners[2] = wxPoint(cx > w ? 0 : 12, dy);
}

}  // namespace

TextCtrlPanel::TextCtrlPanel(wxWindow* parent, int messageId, wxColour background, bool embedded)
    : TransparentPanel(parent, wxID_ANY),
      embedded(embedded),
      messageId(messageId),
      parent(parent),
      background(background),
      hideTimer(this)
{
    face = new DropDownCtrl(this, ID_FONT_FACE, wxString(),
                            wxFontEnumerator::GetFacenames(wxFONTENCODING_SYSTEM, false),
                            wxDefaultPosition, wxSize(100, -1));
    size = new SpinCtrl(this, ID_FONT_SIZE, wxDefaultPosition, wxSize(25, 18), background,
                        nullptr, 6, 40, 12);
    colour = new ColourChooserButton(this, ID_FONT_COLOUR, wxDefaultPosition, wxSize(24, 24),
                                     bitmapOf(images->button_normal),
                                     bitmapOf(images->button_active), background);
    bold = new BitmapButton(this, ID_FONT_BOLD, wxDefaultPosition, wxSize(24, 24),
                            bitmapOf(images->bold_normal), bitmapOf(images->bold_active), true,
                            false, background);
    italic = new BitmapButton(this, ID_FONT_ITALIC, wxDefaultPosition, wxSize(24, 24),
                              bitmapOf(images->italic_normal), bitmapOf(images->italic_active),
                              true, false, background);
    underline = new BitmapButton(this, ID_FONT_UNDERLINE, wxDefaultPosition, wxSize(24, 24),
                                 bitmapOf(images->underline_normal),
                                 bitmapOf(images->underline_active), true, false, background);
    // Both layouts place the six controls made above, so those have to exist by now.
    if (embedded)
        buildEmbedded();
    else
        buildFloating();

    // Bound after the layout is built, so the resize that fitting the sizer causes does not reach
    // onSize.
    Bind(wxEVT_SIZE, &TextCtrlPanel::onSize, this);
    Bind(wxEVT_TIMER, &TextCtrlPanel::onTimer, this, hideTimer.GetId());
    Bind(wxEVT_TEXT, &TextCtrlPanel::OnFontChange, this, ID_FONT_FACE);
    Bind(wxEVT_SPINCTRL, &TextCtrlPanel::OnFontChange, this, ID_FONT_SIZE);
    for (int id : {ID_FONT_COLOUR, ID_FONT_BOLD, ID_FONT_ITALIC, ID_FONT_UNDERLINE})
        Bind(wxEVT_BUTTON, &TextCtrlPanel::OnFontChange, this, id);
    // The clipboard buttons exist only in the floating form; embedded, their pointers stay null.
    if (!embedded) {
        for (int id : {ID_COPY, ID_CUT, ID_PASTE})
            Bind(wxEVT_BUTTON, &TextCtrlPanel::OnTextCommand, this, id);
        copy->SetToolTip(textOrKey("TOOLTIP_COPY"));
        cut->SetToolTip(textOrKey("TOOLTIP_CUT"));
        paste->SetToolTip(textOrKey("TOOLTIP_PASTE"));
    }
    SetCursor(*wxSTANDARD_CURSOR);
    Layout();
}

TextCtrlPanel::~TextCtrlPanel()
{
    hideTimer.Stop();
}

// The face list alone has a stretch factor, so it takes up all spare width while the other
// controls keep their size.
void TextCtrlPanel::buildEmbedded()
{
    const int fixed = wxFIXED_MINSIZE | wxALIGN_CENTER_VERTICAL;
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(3, 3);
    row->Add(face, 1, wxALIGN_CENTER_VERTICAL);
    row->Add(3, 3);
    row->Add(size, 0, fixed);
    row->Add(3, 3);
    row->Add(colour, 0, fixed);
    row->Add(3, 3);
    row->Add(bold, 0, fixed);
    row->Add(italic, 0, fixed);
    row->Add(underline, 0, fixed);
    row->Add(3, 3);
    SetSizerAndFit(row);
}

void TextCtrlPanel::buildFloating()
{
    copy = new BitmapButton(this, ID_COPY, wxDefaultPosition, wxDefaultSize,
                            bitmapOf(images->copy_normal), bitmapOf(images->copy_active), false,
                            false, wxNullColour);
    cut = new BitmapButton(this, ID_CUT, wxDefaultPosition, wxDefaultSize,
                           bitmapOf(images->cut_normal), bitmapOf(images->cut_active), false,
                           false, wxNullColour);
    paste = new BitmapButton(this, ID_PASTE, wxDefaultPosition, wxDefaultSize,
                             bitmapOf(images->paste_normal), bitmapOf(images->paste_active), false,
                             false, wxNullColour);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(bold, 0, wxFIXED_MINSIZE | wxRIGHT, 1);
    buttons->Add(italic, 0, wxFIXED_MINSIZE | wxRIGHT, 1);
    buttons->Add(underline, 0, wxFIXED_MINSIZE);
    buttons->Add(8, 8);
    buttons->Add(copy, 0, wxFIXED_MINSIZE | wxRIGHT, 1);
    buttons->Add(cut, 0, wxFIXED_MINSIZE | wxRIGHT, 1);
    buttons->Add(paste, 0, wxFIXED_MINSIZE);
    buttons->Add(8, 8);
    buttons->Add(colour, 0, wxFIXED_MINSIZE);

    auto* fontRow = new wxBoxSizer(wxHORIZONTAL);
    fontRow->Add(size, 0, wxFIXED_MINSIZE | wxALIGN_CENTER_VERTICAL);
    fontRow->Add(8, 8);
    fontRow->Add(face, 1, wxALIGN_CENTER_VERTICAL);

    auto* column = new wxBoxSizer(wxVERTICAL);
    // The two outer spacers are remembered because ShowOn swaps their sizes. The larger one makes
    // room for the pointer, which starts at the top, as pointerAtBottom does. The sizer owns both
    // items.
    topSpacer = column->Add(22, 22);
    column->Add(buttons, 0, wxLEFT | wxRIGHT, 8);
    column->Add(8, 8);
    column->Add(fontRow, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
    bottomSpacer = column->Add(8, 8);
    SetSizerAndFit(column);
}

void TextCtrlPanel::ShowOn(wxPoint point, int lineHeight, bool preferAbove)
{
    // Repeats every 500 ms until onTimer stops it; showing the bar again restarts the interval.
    hideTimer.Start(500);
    // Measured before the spacers are swapped, which is sound because they add up to 30 pixels
    // either way (22 + 8 or 8 + 22), so the bar's height does not depend on the pointer's side.
    const wxSize bar = GetSize();
    const wxSize room = parent->GetSize();
    const BarPlacement place = placeFormatBar(point.x, point.y, lineHeight, preferAbove, bar.x,
                                              bar.y, room.x, room.y);
    pointerAtBottom = place.pointerAtBottom;
    pointerShift = place.pointerShift;
    // Both are null in the embedded form, which has no pointer to make room for.
    if (topSpacer && bottomSpacer) {
        topSpacer->AssignSpacer(pointerAtBottom ? wxSize(8, 8) : wxSize(22, 22));
        bottomSpacer->AssignSpacer(pointerAtBottom ? wxSize(22, 22) : wxSize(8, 8));
        Layout();
    }
    Move(place.left, place.top);
    TransparentPanel::Show(true);
    // The buttons take their background from the face just drawn.
    for (wxWindow* control : {static_cast<wxWindow*>(bold), static_cast<wxWindow*>(italic),
                              static_cast<wxWindow*>(underline), static_cast<wxWindow*>(copy),
                              static_cast<wxWindow*>(cut), static_cast<wxWindow*>(paste),
                              static_cast<wxWindow*>(colour), static_cast<wxWindow*>(size),
                              static_cast<wxWindow*>(face)}) {
        // Needed for the face list above all, which onTimer hides separately. The null test skips
        // the clipboard buttons of an embedded bar.
        if (control)
            control->Show(true);
    }
    Refresh(true);
}

// Puts the font together from the controls' present state on every call; nothing is cached, so a
// change shows up at once.
wxFont TextCtrlPanel::getFont() const
{
    return wxFont(size->GetValue(), wxFONTFAMILY_DEFAULT,
                  italic->isSelected() ? wxFONTSTYLE_ITALIC : wxFONTSTYLE_NORMAL,
                  bold->isSelected() ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL,
                  underline->isSelected(), face->value, wxFONTENCODING_DEFAULT);
}

wxColour TextCtrlPanel::getColour() const
{
    return colour->getColour();
}

// An invalid font or colour leaves the controls it would set as they are, so either can be loaded
// without the other.
void TextCtrlPanel::setFont(const wxFont& font, const wxColour& textColour, int textEffects)
{
    wxUnusedVar(textEffects);
    if (font.IsOk()) {
        underline->setSelected(font.GetUnderlined());
        // The button knows only on and off: weight 600 switches it on, and getFont then returns
        // plain bold (700). Medium (500) leaves it off.
        bold->setSelected(font.GetWeight() >= wxFONTWEIGHT_SEMIBOLD);
        italic->setSelected(font.GetStyle() == wxFONTSTYLE_ITALIC);
        const wxString faceName = font.GetFaceName();
        // The second lookup ignores case, so a face listed as "Arial" is not appended again as
        // "arial".
        if (!faceName.empty() && face->FindString(faceName) == wxNOT_FOUND
            && face->getItems().Index(faceName, false) == wxNOT_FOUND)
            face->Append(faceName);
        face->SetSelection(faceName);
        size->SetValue(font.GetPointSize());
    }
    if (textColour.IsOk())
        colour->setColour(textColour);
}

// The result is true even when no control changed its state, so callers cannot learn from it
// whether anything happened.
bool TextCtrlPanel::Enable(bool enable)
{
    for (wxWindow* control : {static_cast<wxWindow*>(face), static_cast<wxWindow*>(bold),
                              static_cast<wxWindow*>(italic), static_cast<wxWindow*>(underline),
                              static_cast<wxWindow*>(colour), static_cast<wxWindow*>(size)})
        control->Enable(enable);
    Refresh(false);
    return true;
}

void TextCtrlPanel::OnClose(wxCommandEvent&)
{
    Hide();
}

void TextCtrlPanel::onSize(wxSizeEvent& event)
{
    TransparentPanel::OnSize(event);
    Layout();
}

// The bar stays while the mouse is near it or over the face list, and goes at the first tick that
// finds neither. A bar hidden by other means only stops the timer here.
void TextCtrlPanel::onTimer(wxTimerEvent&)
{
    if (!IsShown()) {
        hideTimer.Stop();
        return;
    }
    // Mouse and bar are both taken in screen coordinates, so the comparison does not depend on the
    // parent's position.
    const wxPoint mouse = wxGetMousePosition();
    const wxPoint place = GetScreenPosition();
    const wxSize extent = GetSize();
    if (pointerNearBar(mouse.x, mouse.y, place.x, place.y, extent.x, extent.y))
        return;
    if (face->isMouseOver())
        return;
    Hide();
    face->Hide();
    hideTimer.Stop();
}

// The control's id picks the message text; the face list has no case of its own and keeps the
// preset one. The message carries no value, so the parent has to ask the bar for it.
void TextCtrlPanel::OnFontChange(wxCommandEvent& event)
{
    wxString text = msg::kFontChanged;
    switch (event.GetId()) {
    case ID_FONT_BOLD: text = msg::kBoldChanged; break;
    case ID_FONT_ITALIC: text = msg::kItalicChanged; break;
    case ID_FONT_UNDERLINE: text = msg::kUnderlineChanged; break;
    case ID_FONT_SIZE: text = msg::kSizeChanged; break;
    case ID_FONT_COLOUR: text = msg::kColourChanged; break;
    default: break;
    }
    postMessage(parent->GetEventHandler(), messageId, text);
    Refresh(false);
}

void TextCtrlPanel::OnTextCommand(wxCommandEvent& event)
{
    // The event keeps its id, by which the parent tells the commands apart. It is not skipped
    // here, so it does not also travel up to the parent by itself.
    postEvent(parent->GetEventHandler(), event);
    Refresh(false);
}

void TextCtrlPanel::OnPaint(wxPaintEvent&)
{
    BufferedPaintDC dc(this);
    drawFace(dc);
}

// Draws the same face as OnPaint, so a control's background matches the bar around it. The bitmap
// goes to (0, 0), so the origin of dc must stand at the bar's top-left corner.
void TextCtrlPanel::paintBackground(wxDC& dc, const wxRect& area)
{
    wxUnusedVar(area);
    // The face is drawn whole (its blends read the pixels under them), then
    // the child's part of it is copied.
    const wxSize extent = GetClientSize();
    // At least one pixel each way, as a bitmap without extent is invalid. The local name hides the
    // face list member.
    wxBitmap face(std::max(extent.x, 1), std::max(extent.y, 1), 24);
    {
        // The inner block ends the memory context, which releases the bitmap before it is drawn
        // below.
        wxMemoryDC faceDc(face);
        drawFace(faceDc);
    }
    dc.DrawBitmap(face, 0, 0, false);
}

void TextCtrlPanel::drawFace(wxDC& dc)
{
    if (embedded) {
        const wxSize extent = GetSize();
        dc.SetBrush(wxBrush(background));
        dc.SetPen(wxPen(background));
        dc.DrawRectangle(0, 0, extent.x, extent.y);
        return;
    }
    drawBubble(dc);
}

// Paints from back to front: outlines, pointer, body, the seam between the two, then the plates
// behind the buttons. Later steps cover parts of earlier ones, so their order matters.
void TextCtrlPanel::drawBubble(wxDC& dc)
{
    const int w = GetSize().x;
    const int h = GetSize().y;
    // A pointer at the top pushes the bubble down by 12 pixels; one at the bottom leaves it at the
    // upper edge.
    const int t = pointerAtBottom ? 0 : 12;
    drawBackground(dc);

    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetPen(wxPen(wxColour(196, 196, 196)));
    drawTransRoundedRect(dc, wxRect(0, t, w, h - 13), 7, 0.5);
    dc.SetPen(wxPen(wxColour(128, 128, 128)));
    drawTransRoundedRect(dc, wxRect(1, t + 1, w - 2, h - 15), 6, 0.5);

    // The pointer's centre is the bar's middle moved by the shift: width 200 and shift -30 give
    // 70.
    const int cx = w / 2 + pointerShift;
    wxPoint corners[3];
    pointerCorners(cx, w, pointerAtBottom, corners);
    dc.SetPen(wxPen(wxColour(196, 196, 196)));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawPolygon(3, corners, cx, pointerAtBottom ? h : 0, wxWINDING_RULE);
    dc.SetPen(*wxWHITE_PEN);
    dc.SetBrush(wxBrush(wxColour(245, 245, 245)));
    // The filled pointer sits one pixel further in than the outline drawn before it, which
    // therefore stays visible along the slopes.
    dc.DrawPolygon(3, corners, cx, pointerAtBottom ? h - 1 : 1, wxWINDING_RULE);

    const wxRect body(2, t + 2, w - 4, h - 17);
    drawGradiendRoundedRect(dc, body, 5, wxColour(243, 243, 243), wxColour(219, 219, 219),
                            wxDOWN);
    dc.SetPen(*wxWHITE_PEN);
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRoundedRectangle(body, 5.0);

    // The pointer joins the body without the body's outline between them.
    const int jointY = pointerAtBottom ? body.GetBottom() : body.y;
    dc.SetPen(wxPen(wxColour(245, 245, 245)));
    // Covers the body's white outline with the pointer's fill colour. A line leaves out its end
    // point, hence the + 1: with the centre at 100 it runs from 88 up to and including 112.
    dc.DrawLine(cx + corners[1].x, jointY, cx + corners[2].x + 1, jointY);

    if (!bold || !copy || !colour)
        return;  // still being built
    dc.SetPen(wxPen(wxColour(248, 248, 248)));
    dc.SetBrush(wxBrush(wxColour(248, 248, 248)));
    const wxPoint boldAt = bold->GetPosition();
    // Each plate starts one pixel up and left of its group's first button and so follows the
    // layout when the spacers swap. The sizes are fixed, so other button sizes or gaps in
    // buildFloating need new numbers here.
    dc.DrawRoundedRectangle(boldAt.x - 1, boldAt.y - 1, 85, 29, 4.0);
    const wxPoint copyAt = copy->GetPosition();
    dc.DrawRoundedRectangle(copyAt.x - 1, copyAt.y - 1, 85, 29, 4.0);
    const wxPoint colourAt = colour->GetPosition();
    dc.DrawRoundedRectangle(colourAt.x - 1, colourAt.y - 1, 29, 29, 4.0);
}
