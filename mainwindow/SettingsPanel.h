// A settings panel of the edge bars, whose controls are made when they are
// first needed: when its bar opens, or when the window is asked for it. A
// window whose settings bar is folded shows without waiting for the many
// controls it holds.
#pragma once

#include "controls/HidingPanel.h"

class SettingsPanel : public HidingPanel {
public:
    SettingsPanel(const wxString& title, wxPanel* bar);

    // Fills the panel from the preferences, once, and lays it out folded or
    // open as it stands.
    void build();
    bool isBuilt() const { return built; }

protected:
    // Makes the controls and the sizer.
    virtual void fill() = 0;

private:
    bool built = false;
};
