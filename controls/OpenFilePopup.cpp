#include "controls/OpenFilePopup.h"

#include "app/Drawing.h"
#include "app/Message.h"
#include "app/Palette.h"
#include "app/PreferenceManager.h"

#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/region.h>
#include <wx/utils.h>

using namespace popupRows;

namespace {

const wxColour BACKGROUND = palette::kPanelGrey;
const wxColour TEXT_COLOUR(32, 32, 32);
const wxColour HIGHLIGHT(231, 231, 231);
const wxColour LINE(210, 210, 210);
const wxColour FRAME = palette::kFrameGrey;
// Time the pointer may spend over neither anchor nor popup before the popup
// closes (it left the anchor toward a popup it did not reach).
const int HIDE_DELAY_MS = 400;

wxFont popupFont(wxFontWeight weight)
{
    return wxFont(9, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, weight, false);
}

// Entry k of the list in mainPrefs; none without a prefix.
wxString entryOf(const wxString& prefix, int k)
{
    return mainPrefs ? recentEntry(*mainPrefs, prefix, k) : wxString();
}

}  // namespace

void OpenFilePopup::sortFileList(wxString path, wxString prefix)
{
    putFirstInRecentList(*mainPrefs, path, prefix);
}

OpenFilePopup::OpenFilePopup(wxWindow* owner, int id, wxString prefix)
    : wxPopupWindow(owner, wxBORDER_NONE | wxFRAME_SHAPED), owner(owner), anchor(nullptr),
      prefix(prefix), rowCount(0), hideTimer(this)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetBackgroundColour(BACKGROUND);
    SetId(id);
    Bind(wxEVT_PAINT, &OpenFilePopup::OnPaint, this);
    Bind(wxEVT_ERASE_BACKGROUND, &OpenFilePopup::OnErase, this);
    Bind(wxEVT_LEFT_UP, &OpenFilePopup::OnClick, this);
    Bind(wxEVT_SIZE, &OpenFilePopup::OnSize, this);
    Bind(wxEVT_LEAVE_WINDOW, &OpenFilePopup::OnLeave, this);
    Bind(wxEVT_ENTER_WINDOW, &OpenFilePopup::OnEnter, this);
    Bind(wxEVT_MOTION, &OpenFilePopup::OnMotion, this);
    Bind(wxEVT_TIMER, &OpenFilePopup::onHideTimer, this, hideTimer.GetId());
    wxPopupWindow::Show(false);
    recalcSize();
}

OpenFilePopup::~OpenFilePopup() = default;

void OpenFilePopup::addCommand(wxString label, long id)
{
    commands.push_back(popupCommand{label, id});
}

void OpenFilePopup::Assign(wxWindow* window)
{
    window->Bind(wxEVT_ENTER_WINDOW, &OpenFilePopup::OnObjectEnter, this);
    window->Bind(wxEVT_LEAVE_WINDOW, &OpenFilePopup::OnObjectLeave, this);
    window->Bind(wxEVT_LEFT_DOWN, &OpenFilePopup::OnObjectClick, this);
    window->Bind(wxEVT_MOTION, &OpenFilePopup::OnObjectMotion, this);
    anchor = window;
    recalcSize();
}

bool OpenFilePopup::Show(bool show)
{
    if (!show) {
        hideTimer.Stop();
        return wxPopupWindow::Show(false);
    }
    if (!anchor)
        return false;
    hideTimer.Stop();
    recalcSize();
    if (IsShown()) {
        // Hiding and showing again would send the pointer a leave and an
        // enter, which show it again: an endless flicker under X11.
        Refresh(false);
        return true;
    }
    applyShape();
    setBackground();
    return wxPopupWindow::Show(true);
}

void OpenFilePopup::recalcSize()
{
    int entries = mainPrefs ? recentEntryCount(*mainPrefs, prefix) : 0;
    int n = int(commands.size());
    rowCount = (showsList() ? entries + 1 : 0);
    if (n > 0)
        rowCount += n + (rowCount > 0 ? 1 : 0);
    int height = popupHeight(n, entries, showsList());
    // Placed again at every showing; an anchor not yet on the screen has no
    // screen position.
    if (anchor && anchor->IsShownOnScreen()) {
        wxPoint origin = anchor->GetScreenPosition();
        wxSize size = anchor->GetSize();
        int x = std::max(35, origin.x + (size.x - WIDTH) / 2);
        int y = origin.y + size.y;
        SetSize(WIDTH, height);
        Position(wxPoint(x, y), wxSize(0, 0));
    }
    SetMinSize(wxSize(WIDTH, height));
    SetMaxSize(wxSize(WIDTH, height));
    SetSize(WIDTH, height);
    // Cutting the shape costs as much as making the popup: a hidden popup
    // gets it when it is shown.
    if (IsShown())
        applyShape();
}

int OpenFilePopup::pointerX() const
{
    // Until the anchor is on the screen it has no screen position; the shape
    // is cut again when the popup is shown.
    if (!anchor || !anchor->IsShownOnScreen())
        return WIDTH / 2;
    return anchor->GetScreenPosition().x + anchor->GetSize().x / 2 - GetPosition().x;
}

void OpenFilePopup::applyShape()
{
    // The parts outside the rounded body and its pointer are cut away, so
    // what lies behind the popup shows there.
    wxSize size = GetSize();
    if (size.x <= 0 || size.y <= 0)
        return;
    wxBitmap shape(size.x, size.y, 24);
    {
        wxMemoryDC dc(shape);
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
        dc.SetPen(*wxWHITE_PEN);
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.DrawRoundedRectangle(0, 13, size.x, size.y - 13, 8);
        int ax = pointerX();
        wxPoint tip[] = {wxPoint(ax, 5), wxPoint(ax - 9, 14), wxPoint(ax + 9, 14)};
        dc.DrawPolygon(3, tip);
    }
    SetShape(wxRegion(shape, *wxBLACK));
}

void OpenFilePopup::setBackground()
{
    // What lies behind the popup is the owner's own surface, so the
    // translucent rims blend into its colour; the screen is not copied.
    wxSize size = GetSize();
    background = wxBitmap(std::max(1, size.x), std::max(1, size.y), 24);
    wxMemoryDC dc(background);
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
}

void OpenFilePopup::drawBackground(wxDC& dc)
{
    if (!background.IsOk())
        setBackground();
    dc.DrawBitmap(background, 0, 0, false);
}

void OpenFilePopup::OnPaint(wxPaintEvent&)
{
    BufferedPaintDC dc(this);
    const int W = WIDTH;
    const int H = GetClientSize().y;
    const int n = int(commands.size());
    drawBackground(dc);

    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetPen(wxPen(wxColour(121, 121, 121), 1, wxPENSTYLE_SOLID));
    drawTransRoundedRect(dc, wxRect(0, H - 16, W, 16), 8, 0.5);
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetPen(wxPen(FRAME, 1, wxPENSTYLE_SOLID));
    drawTransRoundedRect(dc, wxRect(0, 13, W, H - 14), 8, 0.5);

    int ax = pointerX();
    wxPoint tip[] = {wxPoint(0, 0), wxPoint(-8, 8), wxPoint(8, 8)};
    dc.SetPen(wxPen(wxColour(134, 134, 134)));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawPolygon(3, tip, ax, 5, wxODDEVEN_RULE);
    dc.SetPen(wxPen(FRAME));
    dc.DrawPolygon(3, tip, ax, 6, wxODDEVEN_RULE);
    dc.SetPen(*wxWHITE_PEN);
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawPolygon(3, tip, ax, 7, wxODDEVEN_RULE);

    dc.SetPen(wxPen(FRAME, 1, wxPENSTYLE_SOLID));
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRoundedRectangle(0, 14, W, H - 15, 8);
    dc.SetPen(*wxWHITE_PEN);
    dc.DrawLine(ax - 8, 14, ax + 8, 14);

    wxPoint mouse = wxGetMousePosition() - GetPosition();
    bool inColumn = mouse.x > 12 && mouse.x < W - 36;

    dc.SetFont(popupFont(wxFONTWEIGHT_NORMAL));
    dc.SetTextForeground(TEXT_COLOUR);
    for (int k = 0; k < n; ++k) {
        int r = commandTop(k);
        wxSize text = dc.GetTextExtent(commands[k].label);
        if (inColumn && r < mouse.y && mouse.y <= r + 21) {
            dc.SetBrush(wxBrush(HIGHLIGHT));
            dc.SetPen(*wxWHITE_PEN);
            dc.DrawRectangle(12, r, W - 24, 22);
        }
        dc.DrawText(commands[k].label, 12, r + (22 - text.y) / 2);
    }
    if (!showsList())
        return;

    dc.SetPen(wxPen(LINE, 1, wxPENSTYLE_SOLID));
    if (n > 0)
        dc.DrawLine(12, separatorY(n), W - 24, separatorY(n));

    wxString title = text("LAST_OPENED");
    int th = dc.GetTextExtent(title).y;
    dc.SetFont(popupFont(wxFONTWEIGHT_BOLD));
    dc.DrawText(title, 12, titleTop(n) + (18 - th) / 2);

    // The entries are written like the commands: a light grey face would
    // make them look disabled.
    dc.SetFont(popupFont(wxFONTWEIGHT_NORMAL));
    dc.SetTextForeground(TEXT_COLOUR);
    auto width = [&](const wxString& s) { return dc.GetTextExtent(s).x; };
    // Each entry in its own slot: an empty one leaves its slot empty.
    for (int k = 1; k <= RECENT_FILE_COUNT; ++k) {
        wxString entry = entryOf(prefix, k);
        if (entry.empty())
            continue;
        int r = entryTop(n, k);
        wxString shown = fitEntry(entry, ENTRY_LIMIT, width);
        int eh = dc.GetTextExtent(shown).y;
        if (inColumn && r <= mouse.y && mouse.y <= r + 17) {
            dc.SetBrush(wxBrush(HIGHLIGHT));
            dc.SetPen(wxPen(LINE, 1, wxPENSTYLE_SOLID));
            dc.DrawRectangle(12, r, W - 24, 18);
        }
        dc.DrawText(wxString::Format("%02d", k), 12, r + (18 - eh) / 2);
        // A name that cannot be shortened enough stays inside its row.
        wxDCClipper clip(dc, wxRect(30, r, W - 42, 18));
        dc.DrawText(shown, 30, r + (18 - eh) / 2);
    }
}

void OpenFilePopup::OnErase(wxEraseEvent&)
{
}

void OpenFilePopup::post(long id, const wxString& text)
{
    postCommand(owner->GetEventHandler(), wxEVT_COMMAND_BUTTON_CLICKED, int(id), text);
}

void OpenFilePopup::OnClick(wxMouseEvent& event)
{
    // The toolkit sends the release to the window that got the press; only
    // a release inside the popup picks a row.
    wxPoint pos = event.GetPosition();
    if (GetClientRect().Contains(pos)) {
        int n = int(commands.size());
        int row = rowAt(pos.y, n, showsList());
        if (row >= 0 && row < n) {
            post(commands[row].id, wxString());
        } else if (row > ENTRY_BASE) {
            wxString entry = entryOf(prefix, row - ENTRY_BASE);
            if (!entry.empty())
                post(GetId(), entry);
        }
    }
    Hide();
}

void OpenFilePopup::OnSize(wxSizeEvent&)
{
    Refresh(true);
}

void OpenFilePopup::OnLeave(wxMouseEvent&)
{
    if (anchor && pointerOver(anchor))
        return;
    Hide();
}

void OpenFilePopup::OnEnter(wxMouseEvent& event)
{
    hideTimer.Stop();
    Show(true);
    event.Skip();
}

void OpenFilePopup::OnMotion(wxMouseEvent&)
{
    Refresh(true);
}

void OpenFilePopup::OnObjectEnter(wxMouseEvent& event)
{
    event.Skip();
    if (heldBack && wxGetMousePosition() == heldBackAt)
        return;
    heldBack = false;
    Show(true);
}

void OpenFilePopup::OnObjectClick(wxMouseEvent& event)
{
    // The button's own command is chosen (an open dialog, say): the popup
    // goes now. Under the dialog the pointer would never leave the button,
    // and the popup would stay over the window after the dialog closed.
    event.Skip();
    Hide();
    // When the dialog goes, the pointer is found over the button again
    // without having moved: that is no new visit.
    heldBackAt = wxGetMousePosition();
    heldBack = true;
}

void OpenFilePopup::OnObjectMotion(wxMouseEvent& event)
{
    event.Skip();
    if (heldBack && wxGetMousePosition() != heldBackAt) {
        heldBack = false;
        Show(true);
    }
}

void OpenFilePopup::OnObjectLeave(wxMouseEvent& event)
{
    event.Skip();
    if (!anchor || !IsShown())
        return;
    int h = anchor->GetSize().y;
    int y = event.GetPosition().y;
    // The popup stays while the pointer leaves toward it: through the
    // anchor's bottom rows, or its top rows when the popup had to go above.
    bool above = GetPosition().y < anchor->GetScreenPosition().y;
    bool towardPopup = above ? y < 4 : y >= h - 4;
    if (!towardPopup) {
        Hide();
        return;
    }
    hideTimer.StartOnce(HIDE_DELAY_MS);
}

bool OpenFilePopup::pointerOver(wxWindow* window) const
{
    return window->GetScreenRect().Contains(wxGetMousePosition());
}

void OpenFilePopup::onHideTimer(wxTimerEvent&)
{
    if (!IsShown())
        return;
    if (pointerOver(this) || (anchor && pointerOver(anchor)))
        return;
    Hide();
}
