// The auto-text presets: the preset panel in the text panel and its handler.
#include "mainwindow/MainFrame.h"

#include "controls/HidingPanel.h"

#include <wx/sizer.h>

void MainFrame::buildAutoTextPanel()
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(25, 25);
    autotextPanel->SetSizer(sizer);
}

// The preset controls are not built yet.
void MainFrame::onPresetChange(wxCommandEvent&) {}
