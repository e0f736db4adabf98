// The parts every settings panel builds with.
#include "mainwindow/SettingsPanelParts.h"

#include "app/KeyBindings.h"
#include "app/PreferenceManager.h"
#include "app/Util.h"
#include "app/images.h"
#include "controls/HidingPanel.h"
#include "controls/KeyPicker.h"

#include <wx/checkbox.h>
#include <wx/sizer.h>

#include <algorithm>
#include <memory>

namespace {

// The widest binding a picker is expected to show in full; a stored binding
// that is wider still widens its own picker.
const char* const kWideBinding = "CTRL+SHIFT+W";

// The width of a picker's field for the binding stored under the key.
int bindingFieldWidth(wxWindow* window, const wxString& key, int minWidth)
{
    // The picker writes its binding in 10 pt bold, 5 px from its left edge.
    const wxFont font(10, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD);
    int width = minWidth;
    for (const wxString& binding : {wxString(kWideBinding), readableBinding(keyBinding(key))}) {
        int textWidth = 0;
        window->GetTextExtent(binding, &textWidth, nullptr, nullptr, nullptr, &font);
        width = std::max(width, textWidth + 12);
    }
    return width;
}

}  // namespace

void storeSwitch(const SwitchSetting& key, bool on)
{
    changeSetting(key, on ? "1" : "0");
}

wxBoxSizer* panelSizer()
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(25, 25);
    return sizer;
}

wxBoxSizer* indented(wxSizer* column)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(22, 22);
    row->Add(column, 1, wxEXPAND);
    row->Add(5, 5);
    return row;
}

void fitPanel(wxWindow* panel, wxSizer* sizer)
{
    sizer->SetSizeHints(panel);
    panel->SetSizerAndFit(sizer);
}

wxBitmap* fieldBackground()
{
    return new wxBitmap(*images->grey_bg);
}

HidingPanel* createNestedPanel(wxPanel* parent, const char* titleKey)
{
    return new HidingPanel(text(titleKey), parent, true);
}

// The parent's sizer takes the size a panel has when it is added as its
// smallest.
void applyNestedState(HidingPanel* panel, const SwitchSetting& stateKey)
{
    panel->Hide();
    if (settingIsOn(stateKey))
        panel->Show(true);
}

void useLabelLook(wxWindow* window, const PanelLook& look)
{
    window->SetFont(look.labelFont);
    window->SetForegroundColour(look.labelColour);
}

wxCheckBox* labelCheckBox(wxWindow* parent, int id, const char* captionKey, bool on, const PanelLook& look)
{
    auto* box = new wxCheckBox(parent, id, text(captionKey));
    useLabelLook(box, look);
    box->SetValue(on);
    return box;
}

KeyPicker* createKeyPicker(wxWindow* parent, const wxString& key, int eventId, int minWidth, SettingsHost& host)
{
    const int width = bindingFieldWidth(parent, key, minWidth);
    auto* picker = new KeyPicker(parent, key, wxDefaultPosition, wxSize(width, 20), eventId);
    picker->SetMinSize(picker->GetSize());
    // A binding picked while the program runs gets its room at once: the
    // picker and the panels around it widen.
    auto field = std::make_shared<int>(width);
    picker->onStored([&host, picker, key, minWidth, field] {
        const int needed = bindingFieldWidth(picker, key, minWidth);
        if (needed <= *field)
            return;
        const wxSize size(picker->GetSize().x + needed - *field, picker->GetSize().y);
        *field = needed;
        picker->SetMinSize(size);
        picker->SetSize(size);
        for (wxWindow* w = picker->GetParent(); w; w = w->GetParent()) {
            auto* panel = dynamic_cast<HidingPanel*>(w);
            if (panel && panel->GetSizer() && panel->GetSizer()->CalcMin().x > panel->getExpandedWidth())
                panel->setExpandedWidth(panel->GetSizer()->CalcMin().x);
        }
        host.keyPickerWidened();
    });
    return picker;
}
