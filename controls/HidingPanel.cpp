/*
 * Draws and runs a foldable panel whose title row is also its control: a click on the left part
 * folds or opens it, and a pull on the rest drags it to another place. The paint step measures the
 * title and stores titleZoneWidth, which the click and motion handlers then use to tell the two
 * parts apart. Folding and opening both set `hiding` first and then go through applySize, which
 * pins the size and lays out the ancestors. A drag runs to its end inside the motion handler, and
 * the panel is moved after the toolkit has let go of it.
 */
#include "controls/HidingPanel.h"

#include "app/Drawing.h"
#include "app/Ids.h"
#include "app/Palette.h"
#include "app/images.h"
#include "controls/HidingBar.h"
#include "controls/PanelDropObject.h"
#include "controls/PanelDropTarget.h"

#include <wx/dcbuffer.h>
#include <wx/dnd.h>
#include <wx/log.h>
#include <wx/sizer.h>


namespace {

const wxColour TITLE_COLOUR = palette::kDarkText;
const wxColour TITLE_HOVER = palette::kOrange;
const int GRIP_STEP = 4;

}  // namespace

// Shared by all panels: true from the start of runDrag until just before the dragged panel's last
// layout.
bool HidingPanel::dragRunning = false;

// The given size is the open size. The title zone starts at 22 pixels, the part that does not
// depend on text or picture, until the first paint measures it.
HidingPanel::HidingPanel(const wxString& title, wxPanel* parent, bool fixed,
                         const wxPoint& pos, const wxSize& size)
    : MouseSavePanel(parent, -1, pos, size), hiding(false), parentPanel(parent),
      expandedHeight(size.y), expandedWidth(size.x), staticPanel(false), fixedPanel(fixed),
      titleZoneWidth(22), mouseOverTitle(false), title(title)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &HidingPanel::onPaintEvent, this);
    Bind(wxEVT_LEFT_UP, &HidingPanel::onLeftUp, this);
    Bind(wxEVT_MOTION, &HidingPanel::onMotionEvent, this);
    Bind(wxEVT_ERASE_BACKGROUND, &HidingPanel::onErase, this);
    Bind(wxEVT_LEAVE_WINDOW, &HidingPanel::OnLeave, this);
}

HidingPanel::~HidingPanel() = default;

void HidingPanel::applySize(const wxSize& size)
{
    // Equal minimum and maximum keep a sizer from stretching or squeezing the panel; a -1 leaves
    // that direction free. They are set before SetSize, which would otherwise be held to the old
    // bounds.
    SetMinSize(size);
    SetMaxSize(size);
    SetSize(-1, -1, size.x, size.y, wxSIZE_USE_EXISTING);
    // The window rearranges around the changed size.
    PanelDropTarget::relayoutUpwards(GetParent());
}

// Hide() also ends up here, so hiding folds the panel to its title instead of removing the window.
bool HidingPanel::Show(bool show)
{
    if (!show)
        return collapse();
    // Cleared before the size changes, because the layouts that applySize sets off read this flag.
    hiding = false;
    applySize(expandedSize());
    return true;
}

bool HidingPanel::Layout()
{
    wxSizer* sizer = GetSizer();
    // An open panel still too short for its contents keeps its children where they are and reports
    // false, rather than squeezing them.
    if (sizer && !hiding && GetClientSize().y < sizer->CalcMin().y)
        return false;
    return MouseSavePanel::Layout();
}

void HidingPanel::setExpandedWidth(int width)
{
    // A folded panel just notes the width and takes it at its next size change.
    expandedWidth = width;
    if (!hiding)
        Show(true);
}

bool HidingPanel::collapse()
{
    hiding = true;
    // expandedHeight is left alone, so opening restores the full height.
    applySize(wxSize(expandedWidth, TITLE_HEIGHT));
    return true;
}

void HidingPanel::OnClick(wxMouseEvent& event)
{
    if (!pressedInside)
        return;
    int x = event.GetX();
    int y = event.GetY();
    // The toolkit sends the release to the window that got the press: a
    // release beside a narrow panel does not count.
    bool inside = x < GetClientSize().x;
    // The zone's edge belongs to neither part: with a zone of 94, x from 1 to 93 folds or opens
    // and x from 95 drags.
    if (inside && x > 0 && x < titleZoneWidth && inTitleRows(y) && !staticPanel) {
        if (hiding)
            Show(true);
        else
            Hide();
    }
    Refresh(true);
}

void HidingPanel::OnMotion(wxMouseEvent& event)
{
    int x = event.GetX();
    int y = event.GetY();
    bool buttonDown = event.ButtonIsDown(wxMOUSE_BTN_ANY);
    // This tests where the pointer is now, not where the press began, so a press in the title zone
    // becomes a drag once it moves right of it.
    if (pressedInside && buttonDown && !fixedPanel && x > titleZoneWidth && inTitleRows(y)) {
        runDrag();
        return;
    }
    if (!buttonDown && x > 0 && x < titleZoneWidth && inTitleRows(y)) {
        mouseOverTitle = true;
        Refresh(true);
    } else if (mouseOverTitle) {
        mouseOverTitle = false;
        Refresh(true);
    }
}

wxString HidingPanel::dragResultText(wxDragResult result)
{
    switch (result) {
    case wxDragError: return "drag Error";
    case wxDragNone: return "drag None";
    case wxDragCopy: return "drag Copy";
    case wxDragMove: return "drag Move";
    case wxDragLink: return "drag Link";
    case wxDragCancel: return "drag Canceled";
    }
    return "drag Error";
}

void HidingPanel::runDrag()
{
    wxLogMessage("Drag HidingPanel");
    dragRunning = true;
    // The top and bottom bars open as drop places while the panel travels.
    HidingBar* bars[] = {dynamic_cast<HidingBar*>(wxWindow::FindWindowById(ID_BAR_TOP)),
                         dynamic_cast<HidingBar*>(wxWindow::FindWindowById(ID_BAR_BOTTOM))};
    bool wasHiding[2] = {false, false};
    for (int i = 0; i < 2; ++i) {
        if (!bars[i])
            continue;
        // Noted before Show(true), which clears the bar's own flag.
        wasHiding[i] = bars[i]->isHiding();
        bars[i]->Show(true);
    }

    wxDragResult result;
    PanelDropTarget::finishDrop(nullptr);  // forget any drop noted before
    {
        // The block destroys the drag source and its data before finishDrop moves the panel.
        PanelDropObject data(dropData{this});
        wxDropSource source(data, this);
        result = source.DoDragDrop(wxDrag_AllowMove);
    }
    wxLogMessage("%s", dragResultText(result));
    // The drop only noted the place: the panel moves now that the toolkit
    // is done with it as the drag's source.
    PanelDropTarget::finishDrop(this);

    for (int i = 0; i < 2; ++i) {
        if (!bars[i])
            continue;
        // Counted after the move, so the bar's present contents decide together with its earlier
        // state.
        if (collapsedAfterDrag(PanelDropTarget::getChildCount(bars[i]), wasHiding[i]))
            bars[i]->Hide();
        else
            bars[i]->Show(true);
    }
    // The press is spent: a cancelled drag with the button still held must
    // not start another at the next motion.
    pressedInside = false;
    // The panel's last layout below shows where the drag has left it.
    dragRunning = false;
    // Applies the panel's own state again; applySize starts from GetParent(), so the layout runs
    // in whatever parent the panel now has.
    if (hiding)
        Hide();
    else
        Show(true);
}

void HidingPanel::OnLeave(wxMouseEvent& event)
{
    mouseOverTitle = false;
    OnMSLeave(event);
    Refresh(true);
}

void HidingPanel::tileBackground(wxDC& dc, const wxRect& area)
{
    if (!images)
        return;
    const wxBitmap& tile = keptBitmap(images->grey_bg);
    // Whole tiles from the panel's origin, so children see the same pixels.
    int tw = tile.GetWidth(), th = tile.GetHeight();
    // Integer division rounds down to a tile edge: with tiles 64 wide, an area from x 150 starts
    // at 128. The clipper cuts off what this adds, and the + 1 is needed because GetRight() is the
    // last pixel inside.
    int x0 = area.x / tw * tw;
    int y0 = area.y / th * th;
    wxDCClipper clip(dc, area);
    tileBitmap(dc, wxRect(x0, y0, area.GetRight() + 1 - x0, area.GetBottom() + 1 - y0), tile);
}

void HidingPanel::paintBackground(wxDC& dc, const wxRect& area)
{
    tileBackground(dc, area);
}

void HidingPanel::OnPaint(wxPaintEvent&)
{
    // A child that repaints itself makes its parents repaint the same area.
    if (updateCoveredByChildren(this))
        return;
    BufferedPaintDC dc(this);
    wxSize size = GetSize();
    const int w = size.x, h = size.y;
    tileBackground(dc, wxRect(0, 0, w, h));
    if (!images)
        return;

    if (fixedPanel) {
        // The corner outside the rounded frame, pixel by pixel: a flood fill
        // would leak through the smoothed outline.
        dc.SetPen(wxPen(palette::kSurroundGrey));
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 5; ++x)
                if (!insideRoundedRect(x, y, w, h, 5))
                    dc.DrawPoint(x, y);
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.SetPen(wxPen(wxColour(169, 169, 169), 1, wxPENSTYLE_SOLID));
        // The second outline covers this one except along the top, where this one shows a pixel
        // lower as a soft inner edge.
        dc.DrawRoundedRectangle(0, 1, w, h - 1, 5);
        dc.SetPen(wxPen(palette::kFrameGrey, 1, wxPENSTYLE_SOLID));
        dc.DrawRoundedRectangle(0, 0, w, h, 5);
    }

    // Stays 0 without a fold picture, so the title of a static panel moves left into its place.
    int pw = 0;
    if (!staticPanel) {
        const wxImage* picture = hiding
            ? (mouseOverTitle ? images->hidePanelUp_active : images->hidePanelUp)
            : (mouseOverTitle ? images->hidePanelDown_active : images->hidePanelDown);
        const wxBitmap& bitmap = keptBitmap(picture);
        dc.DrawBitmap(bitmap, 8, (25 - bitmap.GetHeight()) / 2, true);
        pw = bitmap.GetWidth();
    }

    dc.SetFont(wxFont(9, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false));
    dc.SetTextForeground(mouseOverTitle ? TITLE_HOVER : TITLE_COLOUR);
    wxSize text = dc.GetTextExtent(title);
    // With a text of 60 and a picture of 12 the zone is 94 wide; the title runs from 28 to 88,
    // which leaves 6 pixels before the grip.
    titleZoneWidth = text.x + pw + 22;
    dc.DrawText(title, pw + 16, (25 - text.y) / 2);

    if (!fixedPanel && titleZoneWidth < w)
        dc.DrawBitmap(gripOfWidth(w - titleZoneWidth), titleZoneWidth, 10, true);
}

const wxBitmap& HidingPanel::gripOfWidth(int width)
{
    // Rebuilt when the width changes, not at every paint. The reference is to the member, so a
    // later call with another width replaces what it shows.
    if (grip.IsOk() && grip.GetWidth() == width)
        return grip;
    const wxImage& mark = *images->hidingPanelBar;
    wxImage marks(width, mark.GetHeight());
    // Filling with the mark's own mask colour makes the gaps between marks transparent, so the
    // tiled background shows through.
    const unsigned char r = mark.GetMaskRed(), g = mark.GetMaskGreen(), b = mark.GetMaskBlue();
    marks.SetRGB(wxRect(0, 0, width, mark.GetHeight()), r, g, b);
    marks.SetMaskColour(r, g, b);
    // A width of 10 puts marks at 0, 4 and 8; Paste cuts the last one at the image's edge.
    for (int x = 0; x < width; x += GRIP_STEP)
        marks.Paste(mark, x, 0);
    grip = wxBitmap(marks);
    return grip;
}
