#include "controls/PanelDropTarget.h"

#include "controls/DeferredRelayout.h"
#include "controls/FileDropPanel.h"
#include "controls/HidingBar.h"
#include "controls/PanelRules.h"

#include <wx/log.h>
#include <wx/sizer.h>

namespace {

struct PendingDrop {
    wxPanel* panel = nullptr;
    wxWindow* target = nullptr;
    int index = 0;
};
PendingDrop pendingDrop;

const int PLACEHOLDER_SIZE = 20;

int itemIndexOf(wxSizer* sizer, wxWindow* window)
{
    const wxSizerItemList& items = sizer->GetChildren();
    int k = 0;
    for (const wxSizerItem* item : items) {
        if (item->GetWindow() == window)
            return k;
        ++k;
    }
    return -1;
}

}  // namespace

PanelDropTarget::PanelDropTarget(wxWindow* target, int id)
    : wxDropTarget(nullptr), id(id), target(target), insertIndex(-1)
{
    // A panel of ours is what a bar is for; files come second.
    dropObject = new PanelDropObject(dropData{nullptr});
    fileObject = new wxFileDataObject;
    received = new wxDataObjectComposite;
    received->Add(dropObject, true);
    received->Add(fileObject);
    SetDataObject(received);
    placeholder = new wxPanel(target, wxID_ANY, wxPoint(-1, -1),
                              wxSize(PLACEHOLDER_SIZE, PLACEHOLDER_SIZE),
                              wxTAB_TRAVERSAL | wxNO_BORDER);
    placeholder->SetBackgroundColour(wxColour(163, 163, 163));
    placeholder->Hide();
}

bool PanelDropTarget::carriesOurPanel()
{
    // Anything but this process's own panel drag (a file from the desktop,
    // say) is left to the windows below, so it reaches their drop targets.
    // Only one drag runs at a time, so a panel in flight means it is ours.
    return PanelDropObject::panelInFlight() != nullptr;
}

void PanelDropTarget::passFilesTo(wxWindow* handler, int id)
{
    fileHandler = handler;
    fileId = id;
}

wxDragResult PanelDropTarget::fileDragResult() const
{
    return fileHandler ? copyOfFiles(*this) : wxDragNone;
}

wxDragResult PanelDropTarget::OnEnter(wxCoord, wxCoord, wxDragResult def)
{
    if (!carriesOurPanel())
        return fileDragResult();
    wxLogMessage("on Enter");
    placeholder->Show();
    return def;
}

int PanelDropTarget::gapAt(wxCoord x, wxCoord y) const
{
    auto* box = dynamic_cast<wxBoxSizer*>(target->GetSizer());
    if (!box)
        return 0;
    bool vertical = box->GetOrientation() == wxVERTICAL;
    std::vector<int> starts;
    for (const wxSizerItem* item : box->GetChildren())
        starts.push_back(vertical ? item->GetPosition().y : item->GetPosition().x);
    return gapIndex(starts, vertical ? y : x);
}

wxDragResult PanelDropTarget::OnDragOver(wxCoord x, wxCoord y, wxDragResult def)
{
    if (!carriesOurPanel())
        return fileDragResult();
    wxSizer* sizer = target->GetSizer();
    if (!sizer)
        return def;
    int gap = gapAt(x, y);
    if (gap == insertIndex)
        return def;
    insertIndex = gap;
    // The placeholder joins the sizer only for the layout that places it;
    // the panels stay shifted around it until the next layout.
    if (size_t(gap) < sizer->GetItemCount())
        sizer->Insert(gap, placeholder, 0, wxEXPAND, 0);
    else
        sizer->Add(placeholder, 0, wxEXPAND, 0);
    target->Layout();
    target->Refresh(true);
    sizer->Detach(placeholder);
    return def;
}

void PanelDropTarget::OnLeave()
{
    wxLogMessage("on Leave");
    insertIndex = -1;
    placeholder->Hide();
    target->Layout();
    target->Refresh(true);
}

bool PanelDropTarget::OnDrop(wxCoord x, wxCoord y)
{
    if (!carriesOurPanel() && fileDragResult() != wxDragCopy)
        return false;
    return wxDropTarget::OnDrop(x, y);
}

wxDragResult PanelDropTarget::OnData(wxCoord x, wxCoord y, wxDragResult def)
{
    wxLogMessage("on Drag Data");
    if (!carriesOurPanel()) {
        if (fileDragResult() != wxDragCopy || !GetData() || received->GetReceivedFormat() != wxDF_FILENAME)
            return wxDragNone;
        postDroppedFiles(fileHandler, fileId, fileObject->GetFilenames());
        return wxDragCopy;
    }
    if (!GetData()) {
        wxLogMessage("no Data");
        return wxDragNone;
    }
    if (!dropObject) {
        wxLogMessage("DataObject is NULL");
        return def;
    }
    wxPanel* panel = dropObject->getPanel();
    if (!panel) {
        wxLogMessage("Panel is NULL");
        return def;
    }
    if (panel != PanelDropObject::panelInFlight())
        return wxDragNone;
    // The toolkit has already sent the leave (which drops the gap) by now, so
    // the place comes from the drop's own coordinates.
    pendingDrop = PendingDrop{panel, target, gapAt(x, y)};
    placeholder->Hide();
    insertIndex = -1;
    return def;
}

bool PanelDropTarget::finishDrop(wxPanel* panel)
{
    PendingDrop drop = pendingDrop;
    pendingDrop = PendingDrop{};
    if (!panel || drop.panel != panel)
        return false;
    switchSizer(drop.panel, drop.target, drop.index);
    return true;
}

void PanelDropTarget::switchSizer(wxPanel* panel, wxWindow* target, int index)
{
    wxSizer* src = panel ? panel->GetContainingSizer() : nullptr;
    wxSizer* dst = target ? target->GetSizer() : nullptr;
    if (!src || !dst)
        return;
    wxSizerItem* old = src->GetItem(panel);
    if (!old)
        return;
    if (src == dst) {
        int own = itemIndexOf(src, panel);
        if (own >= 0 && own < index)
            --index;
    }
    int proportion = old->GetProportion();
    int flag = old->GetFlag();
    int border = old->GetBorder();
    wxWindow* srcWindow = src->GetContainingWindow();

    src->Detach(panel);
    // The toolkit wants a sizer's windows to be children of its window
    // before they join it.
    if (panel->GetParent() != target) {
        panel->Reparent(target);
        // Moved into a window that is shown, the toolkit keeps the panel
        // hidden until the next idle round, which at start comes after the
        // window's first paint: shown at once, it is painted with the rest.
        panel->GTKShowFromOnIdle();
    }
    if (index < 0)
        index = 0;
    if (size_t(index) < dst->GetItemCount())
        dst->Insert(index, panel, proportion, flag, border);
    else
        dst->Add(panel, proportion, flag, border);
    if (auto* bar = dynamic_cast<HidingBar*>(target))
        bar->showDocked(panel);

    relayoutUpwards(target);
    if (srcWindow && srcWindow != target)
        relayoutUpwards(srcWindow);
}

void PanelDropTarget::relayoutUpwards(wxWindow* window)
{
    // A layout that a walk sets off sizes windows, which lay themselves out
    // and would walk up again: the running walk does their ancestors anyway.
    static bool walking = false;
    if (walking || !window || DeferredRelayout::holdBack(window))
        return;
    walking = true;
    for (; window; window = window->GetParent()) {
        window->Layout();
        window->Refresh(true);
        if (window->IsTopLevel())
            break;
    }
    walking = false;
}

int PanelDropTarget::getChildCount(wxWindow* window)
{
    wxSizer* sizer = window ? window->GetSizer() : nullptr;
    return sizer ? int(sizer->GetItemCount()) : 0;
}
