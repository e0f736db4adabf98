#include "controls/DropDownCtrl.h"

#include <algorithm>

#include <wx/dcbuffer.h>

#include <gtk/gtk.h>

#include "app/Drawing.h"
#include "app/Ids.h"
#include "app/Message.h"
#include "app/Palette.h"
#include "app/images.h"

namespace {

const int FACE_HEIGHT = 18;
const int ARROW_WIDTH = 18;

}  // namespace

DropDownCtrl::DropDownCtrl(wxWindow* parent, int id, wxString value, wxArrayString items,
                           const wxPoint&, const wxSize& size)
    : TransparentPanel(parent, id), value(value), parent(parent), items(items),
      listTimer(this, ID_DROPDOWN_TIMER)
{
    Bind(wxEVT_PAINT, &DropDownCtrl::onPaint, this);
    Bind(wxEVT_ERASE_BACKGROUND, &DropDownCtrl::onErase, this);
    Bind(wxEVT_LEFT_DOWN, &DropDownCtrl::onClick, this);
    // A quick second press arrives as a double click: it counts as a press.
    Bind(wxEVT_LEFT_DCLICK, &DropDownCtrl::onClick, this);
    Bind(wxEVT_SIZE, &DropDownCtrl::onSize, this);
    Bind(wxEVT_KEY_DOWN, &DropDownCtrl::onKey, this);
    Bind(wxEVT_MOUSEWHEEL, &DropDownCtrl::onWheel, this);
    Bind(wxEVT_TIMER, &DropDownCtrl::onListTimer, this, ID_DROPDOWN_TIMER);
    this->items.Sort();
    list = new wxPopupWindow(this, wxBORDER_NONE);
    list->SetId(ID_DROPDOWN_TIMER);
    list->SetBackgroundStyle(wxBG_STYLE_PAINT);
    wxSize listSize(size.x, ROW_HEIGHT * MAX_ROWS);
    list->SetMinSize(listSize);
    list->SetMaxSize(listSize);
    list->SetSize(listSize);

    wxSize face(size.x, FACE_HEIGHT);
    SetMinSize(face);
    SetMaxSize(face);
    SetSize(face);

    list->Bind(wxEVT_LEFT_DOWN, &DropDownCtrl::onListClick, this);
    list->Bind(wxEVT_LEFT_DCLICK, &DropDownCtrl::onListClick, this);
    list->Bind(wxEVT_PAINT, &DropDownCtrl::onListPaint, this);
    list->Bind(wxEVT_ERASE_BACKGROUND, &DropDownCtrl::onListErase, this);
    list->Bind(wxEVT_MOUSEWHEEL, &DropDownCtrl::onWheel, this);
    list->Bind(wxEVT_LEAVE_WINDOW, &DropDownCtrl::onListLeave, this);
    list->Bind(wxEVT_MOTION, &DropDownCtrl::onListMotion, this);
    list->Bind(wxEVT_KEY_DOWN, &DropDownCtrl::onKey, this);
    // The popup list counts as a child: the face must still take the focus
    // itself, as GTK gives the popup none.
    SetCanFocus(true);
}

DropDownCtrl::~DropDownCtrl()
{
    listTimer.Stop();
    delete list;
    list = nullptr;
}

void DropDownCtrl::SetSelection(int index)
{
    if (index >= 0 && index < count())
        value = items[index];
}

void DropDownCtrl::SetSelection(const wxString& text)
{
    int index = items.Index(text, false);
    if (index != wxNOT_FOUND)
        value = items[index];
}

int DropDownCtrl::FindString(wxString text) const
{
    return items.Index(text, true);
}

void DropDownCtrl::Append(wxString text)
{
    items.Add(text);
    items.Sort();
    // An open list grows with its items.
    if (list->IsShown()) {
        fitList();
        list->Refresh(false);
    }
}

void DropDownCtrl::Clear()
{
    items.Clear();
    // An open list must not point past its (now missing) items.
    limitFirstVisible();
    if (list->IsShown())
        list->Refresh(false);
}

bool DropDownCtrl::isMouseOver()
{
    // The face's corner with the list's size, whether the list is open or
    // not: the format bar that asks keeps itself up while the pointer is in
    // that area.
    return wxRect(GetScreenPosition(), list->GetSize()).Contains(wxGetMousePosition());
}

bool DropDownCtrl::Enable(bool enable)
{
    bool changed = wxWindow::Enable(enable);
    Refresh(false);
    return changed;
}

bool DropDownCtrl::Show(bool show)
{
    if (show)
        return TransparentPanel::Show(true);
    list->Hide();
    return wxWindow::Show(false);
}

void DropDownCtrl::limitFirstVisible()
{
    firstVisible = std::clamp(firstVisible, 0, std::max(0, count() - MAX_ROWS));
}

void DropDownCtrl::calcListRect(wxRect& listRect, wxRect& track, wxRect& thumb)
{
    wxSize size = list->GetClientSize();
    listRect = wxRect(size);
    track = wxRect(size.x - 8, 2, 6, size.y - 4);
    double step = count() > 0 ? static_cast<double>(size.y - 4) / count() : 0;
    thumb = wxRect(size.x - 8, static_cast<int>(step * firstVisible + 2), 6,
                   static_cast<int>(step * MAX_ROWS));
}

void DropDownCtrl::scrollToSelection()
{
    int index = indexOfValue();
    if (index != wxNOT_FOUND && index >= firstVisible && index <= firstVisible + MAX_ROWS - 1)
        return;
    // A value that is no item counts as lying after the last one.
    firstVisible = index == wxNOT_FOUND ? count() : index;
    limitFirstVisible();
    list->Refresh(false);
}

bool DropDownCtrl::inTrack(const wxPoint& point)
{
    wxRect listRect, track, thumb;
    calcListRect(listRect, track, thumb);
    return point.x >= track.x && point.x <= track.x + 5 && point.y >= 2
           && point.y <= listRect.height - 3;
}

void DropDownCtrl::scrollToTrackPosition(int y)
{
    if (count() == 0)
        return;
    double step = static_cast<double>(list->GetClientSize().y - 4) / count();
    if (step <= 0)
        return;
    firstVisible = static_cast<int>((y - 2) / step);
    limitFirstVisible();
}

void DropDownCtrl::fitList()
{
    const wxSize listSize(GetSize().x, std::min(count(), MAX_ROWS) * ROW_HEIGHT);
    // The old bounds go first: a size is kept within them.
    list->SetMinSize(wxDefaultSize);
    list->SetMaxSize(wxDefaultSize);
    list->SetSize(listSize);
    list->SetMinSize(listSize);
    list->SetMaxSize(listSize);
    // The toolkit only asks for the new size; GTK would show a popup that
    // was shown before at its old size, so a list made for fewer items
    // would stay that small.
    if (listSize.y > 0)
        gtk_window_resize(GTK_WINDOW(list->GetHandle()), listSize.x, listSize.y);
}

void DropDownCtrl::placeList()
{
    listAnchor = GetScreenPosition();
    list->Position(wxPoint(listAnchor.x + 1, listAnchor.y + FACE_HEIGHT), wxSize(0, 0));
}

void DropDownCtrl::onClick(wxMouseEvent&)
{
    if (list->IsShown()) {
        list->Hide();
    } else if (count() > 0) {
        fitList();
        placeList();
        list->Show();
        listTimer.Start(500, wxTIMER_CONTINUOUS);
    }
    scrollToSelection();
    SetFocus();
    Refresh(false);
}

void DropDownCtrl::onListTimer(wxTimerEvent&)
{
    if (!list)
        return;
    if (!list->IsShown()) {
        listTimer.Stop();
        return;
    }
    // Follow the face when its window has moved. The list is moved, not
    // hidden and shown again: under the pointer that would close it.
    if (GetScreenPosition() != listAnchor)
        placeList();
}

void DropDownCtrl::onListClick(wxMouseEvent& event)
{
    wxPoint point = event.GetPosition();
    if (inTrack(point)) {
        scrollToTrackPosition(point.y);
        list->Refresh(false);
        return;
    }
    int row = point.y / ROW_HEIGHT + firstVisible;
    if (point.y < 0 || row >= count())
        return;
    value = items[row];
    postCommand(parent->GetEventHandler(), wxEVT_TEXT, GetId());
    Refresh(false);
    list->Refresh(false);
}

void DropDownCtrl::onListMotion(wxMouseEvent& event)
{
    if (event.ButtonIsDown(wxMOUSE_BTN_ANY) && inTrack(event.GetPosition()))
        scrollToTrackPosition(event.GetY());
    event.Skip();
    list->Refresh(false);
}

void DropDownCtrl::onListLeave(wxMouseEvent&)
{
    list->Hide();
}

void DropDownCtrl::onWheel(wxMouseEvent& event)
{
    // GTK also sends smooth and sideways scrolling, as steps of zero or on
    // the other axis: they move nothing.
    int rotation = event.GetWheelRotation();
    if (event.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL || rotation == 0)
        return;
    firstVisible += rotation > 0 ? -1 : 1;
    limitFirstVisible();
    list->Refresh(false);
}

void DropDownCtrl::onKey(wxKeyEvent& event)
{
    int code = event.GetKeyCode();
    int index = indexOfValue();
    if (code == WXK_UP) {
        if (index != wxNOT_FOUND)
            SetSelection(index - 1);
    } else if (code == WXK_DOWN) {
        SetSelection(index == wxNOT_FOUND ? 0 : index + 1);
    } else if (code >= 33 && code <= 126) {
        wxString mask = wxString(event.GetUnicodeKey()) + "*";
        for (const wxString& item : items)
            if (item.Matches(mask)) {
                value = item;
                scrollToSelection();
                break;
            }
    }
    list->Refresh(false);
    Refresh(false);
}

void DropDownCtrl::onSize(wxSizeEvent&)
{
    Layout();
}

void DropDownCtrl::onPaint(wxPaintEvent&)
{
    BufferedPaintDC dc(this);
    wxSize size = GetClientSize();
    drawBackground(dc);
    dc.SetPen(wxPen(wxColour(255, 255, 255), 1));
    // Disabled, the face keeps its value, greyed, so the user still sees
    // what stands there.
    const bool enabled = IsEnabled();
    dc.SetBrush(wxBrush(enabled ? wxColour(255, 255, 255) : wxColour(222, 222, 222)));
    dc.DrawRoundedRectangle(0, 0, size.x, size.y, 4);
    dc.SetFont(wxFont(12, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL));
    dc.SetTextForeground(enabled ? palette::kDarkText : wxColour(150, 150, 150));
    wxSize text = dc.GetTextExtent(value);
    dc.DrawText(value, 4, (FACE_HEIGHT - text.y) / 2);
    dc.DrawBitmap(wxBitmap(*images->comboBut_normal), size.x - ARROW_WIDTH, 0, true);
}

void DropDownCtrl::onListPaint(wxPaintEvent&)
{
    BufferedPaintDC dc(list);
    wxRect listRect, track, thumb;
    calcListRect(listRect, track, thumb);
    const wxColour grey(128, 128, 128);
    const wxColour orange = palette::kOrange;
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.SetPen(wxPen(grey, 1));
    dc.DrawRectangle(listRect);

    dc.SetFont(list->GetFont());
    dc.SetTextForeground(*wxBLACK);
    int last = std::min(firstVisible + MAX_ROWS, count());
    for (int i = firstVisible; i < last; ++i) {
        int top = ROW_HEIGHT * (i - firstVisible);
        if (items[i] == value) {
            dc.SetBrush(wxBrush(orange));
            dc.SetPen(wxPen(orange, 1));
            dc.DrawRectangle(0, top, listRect.width, ROW_HEIGHT);
        }
        wxSize text = dc.GetTextExtent(items[i]);
        dc.DrawText(items[i], 4, top + (ROW_HEIGHT - text.y) / 2);
    }

    if (count() > MAX_ROWS) {
        dc.SetPen(wxPen(grey, 1));
        dc.SetBrush(wxBrush(grey));
        drawTransRoundedRect(dc, track, 3, 0.5);
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.SetPen(wxPen(grey, 1));
        dc.DrawRoundedRectangle(thumb, 3);
    }
}
