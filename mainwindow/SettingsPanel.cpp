#include "mainwindow/SettingsPanel.h"

#include "controls/DeferredRelayout.h"

SettingsPanel::SettingsPanel(const wxString& title, wxPanel* bar) : HidingPanel(title, bar, false) {}

void SettingsPanel::build()
{
    if (built)
        return;
    built = true;
    // Laid out once it is whole: a layout of the window on the way would
    // store the fold states of nested panels not set yet.
    DeferredRelayout layoutOnce;
    fill();
    // The fold state the empty panel took from the stored layout, now with
    // its contents.
    if (isHiding())
        Hide();
    else
        Show(true);
}
