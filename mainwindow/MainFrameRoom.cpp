// Sharing a window too small for all its parts at their full sizes: the side
// bar narrows so that the editor area keeps the width of its tool bar in two
// rows, and the bars above and below the editor give way so that it keeps
// its tool bar, time bar and five lines of text.
#include "mainwindow/MainFrame.h"

#include "controls/HidingBar.h"
#include "editor/EditorBackpanel.h"
#include "editor/TextPanel.h"
#include "playback/Waveform.h"

#include <wx/sizer.h>

#include <algorithm>

namespace {

// The lines the editor keeps while the bars across can give way.
const int kEditorLines = 5;
// A client size below this in either direction is no size the window has
// been given yet.
const int kMakeshiftSize = 8;

}  // namespace

void MainFrame::fitToRoom()
{
    const wxSize client = GetClientSize();
    // Before its first showing the toolkit holds the window at a makeshift
    // size of a pixel or two while it learns the window manager's frame:
    // parts laid out in that would be squeezed to nothing. The window is
    // laid out on the size that arrives.
    if (client.x < kMakeshiftSize || client.y < kMakeshiftSize)
        return;
    textPanel->SetMinSize(wxSize(-1, textPanel->leastHeight()));
    // The width first: the editor area's width decides its tool bar's rows
    // (at its size event), and these the height it needs.
    const bool sideBarMoved = leftBar->setRoom(std::max(0, client.x - editorAreaMinWidth()));
    if (sideBarMoved || mainPanel->GetSize() != mainPanelSize(client))
        placeMainPanel(client);

    const HeightShare share =
        shareHeight(client.y, editorAreaHeightFor(kEditorLines), acrossBarOf(topBar), acrossBarOf(bottomBar));
    const wxWindow* waveformBar = waveformPanel->GetParent();
    const int waveformCut = waveformBar == topBar      ? share.top.waveformCut
                            : waveformBar == bottomBar ? share.bottom.waveformCut
                                                       : 0;
    bool changed = waveform->setViewHeight(Waveform::FULL_HEIGHT - waveformCut);
    changed |= topBar->setRoom(share.top.folds ? 0 : -1);
    changed |= bottomBar->setRoom(share.bottom.folds ? 0 : -1);
    // Most layouts of the frame come after one of the main panel, from a
    // part that changed: only a new share or size needs another.
    if (changed || mainPanel->GetSize() != mainPanelSize(client))
        placeMainPanel(client);
}

bool MainFrame::roomAcrossFor(HidingBar* bar, HidingPanel* panel)
{
    // The room a bar across has beside the editor area at its least; the
    // waveform in it keeps its full height (the window as stored may come
    // back a little smaller from the window manager, and the waveform gives
    // way then). The panels are docked before they take their stored
    // states: each counts with the height of its state.
    const int room = GetClientSize().y - editorAreaHeightFor(1);
    int height = heightAsStored(panel);
    for (wxSizerItem* item : bar->GetSizer()->GetChildren()) {
        auto* docked = dynamic_cast<HidingPanel*>(item->GetWindow());
        height += docked ? heightAsStored(docked) : item->GetMinSizeWithBorder().y;
    }
    return height <= room;
}

int MainFrame::heightAsStored(HidingPanel* panel) const
{
    wxSizer* contents = panel->GetSizer();
    return storedOpen(panel) && contents ? contents->CalcMin().y : HidingPanel::TITLE_HEIGHT;
}

wxSize MainFrame::mainPanelSize(const wxSize& client)
{
    // The main panel fills the frame, but never gets less than the editor
    // area's least size: the window then cuts it at its right and bottom
    // edges rather than squeeze the tool bar and time bar.
    return wxSize(std::max(client.x, editorAreaMinWidth()), std::max(client.y, editorArea->GetSizer()->CalcMin().y));
}

void MainFrame::placeMainPanel(const wxSize& client)
{
    mainPanel->SetSize(wxRect(wxPoint(0, 0), mainPanelSize(client)));
    mainPanel->Layout();
}

int MainFrame::editorAreaMinWidth() const
{
    // The tool bar is the widest part of the editor area; in two rows it is
    // as wide as the wider row.
    const int twoRows = std::max(toolButtons->CalcMin().x, transportRow->CalcMin().x);
    return editorArea->GetSizer()->CalcMin().x - toolBar->CalcMin().x + twoRows;
}

int MainFrame::editorAreaHeightFor(int lines)
{
    const int least = editorArea->GetSizer()->CalcMin().y;
    const wxSizerItem* text = textPanel->GetContainingSizer()->GetItem(textPanel);
    return least - text->GetMinSizeWithBorder().y + textPanel->heightForLines(lines);
}

AcrossBar MainFrame::acrossBarOf(HidingBar* bar) const
{
    AcrossBar across;
    if (bar->isHiding())
        return across;
    const bool holdsWaveform = waveformPanel->GetParent() == bar && !waveformPanel->isHiding();
    // The bar's panels as they stand, with the waveform perhaps shrunk.
    across.height = bar->GetSizer()->CalcMin().y;
    if (holdsWaveform) {
        across.height += Waveform::FULL_HEIGHT - waveform->getViewHeight();
        across.waveformGive = Waveform::FULL_HEIGHT - Waveform::SMALLEST_HEIGHT;
    }
    return across;
}
