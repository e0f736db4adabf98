// The control panel's contents and the handlers of its sliders and hot-key
// pickers, which it binds itself.
#include "mainwindow/ControlSettingsPanel.h"

#include "app/Ids.h"
#include "app/Message.h"
#include "app/MessageNames.h"
#include "app/PreferenceManager.h"
#include "app/SettingKeys.h"
#include "app/Util.h"
#include "controls/KeyPicker.h"
#include "controls/Slider.h"

#include <wx/sizer.h>

#include <algorithm>

namespace {

// One place in the grid of key pickers. Only the four hot-key ids are bound to a handler by the
// panel's constructor; pickers with -1 have none in this panel.
struct PickerCell {
    const char* key;
    const char* captionKey;  // null: no caption
    int eventId;
};

// Row by row, two cells each; a null key is an empty cell.
const PickerCell kPickerGrid[][2] = {
    {{keys::BOLD_KEY.key, "BOLD_LABEL", -1}, {keys::ITALIC_KEY.key, "ITALIC_LABEL", -1}},
    {{keys::UNDERLINE_KEY.key, "UNDERLINE_LABEL", -1}, {nullptr, nullptr, -1}},
    {{keys::FONTBIGGER_KEY.key, "FONT_BIGGER_LABEL", -1}, {keys::FONTSMALLER_KEY.key, "FONT_SMALLER_LABEL", -1}},
    {{keys::NEW_KEY.key, "NEW_LABEL", -1}, {keys::LOAD_KEY.key, "LOAD_LABEL", -1}},
    {{keys::SAVE_KEY.key, "SAVE_LABEL", -1}, {keys::SAVEAS_KEY.key, "SAVEAS_LABEL", -1}},
    {{keys::VOLUME_PLUS_KEY.key, "SLIDER_VOLUME_TITLE", -1}, {keys::VOLUME_MINUS_KEY.key, nullptr, -1}},
    {{keys::RATE_PLUS_KEY.key, "SLIDER_RATE_TITLE", -1}, {keys::RATE_MINUS_KEY.key, nullptr, -1}},
    {{keys::PLAY_HOTKEY.key, "PLAY_LABEL", ID_HOTKEY_PLAY}, {keys::PLAYPAUSE_HOTKEY.key, "PLAYBACK_LABEL", ID_HOTKEY_PLAYPAUSE}},
    {{keys::FORWARD_HOTKEY.key, "FORWARD_LABEL", ID_HOTKEY_FORWARD}, {keys::REWIND_HOTKEY.key, "REWIND_LABEL", ID_HOTKEY_REWIND}},
    {{keys::STOP_HOTKEY.key, "STOP_LABEL", -1}, {nullptr, nullptr, -1}},
};

}  // namespace

// The handlers are bound by id before fill() has created any control, so the slider pointers are
// still null here. The look and the host are kept as references and must outlive the panel.
ControlSettingsPanel::ControlSettingsPanel(wxPanel* bar, const PanelLook& look, SettingsHost& host)
    : SettingsPanel(text("CONTROL_PANEL_LABEL"), bar), look(look), host(host)
{
    bindControls(this, &ControlSettingsPanel::onPlaybackPrefChange,
                 {{MIREL_EVT_MESSAGE, ID_SLIDER_SEEK}, {MIREL_EVT_MESSAGE, ID_SLIDER_RATE},
                  {MIREL_EVT_MESSAGE, ID_SLIDER_VOLUME}});
    bindControls(this, &ControlSettingsPanel::onHotkeyPicked,
                 {{wxEVT_TEXT, ID_HOTKEY_PLAYPAUSE}, {wxEVT_TEXT, ID_HOTKEY_PLAY},
                  {wxEVT_TEXT, ID_HOTKEY_REWIND}, {wxEVT_TEXT, ID_HOTKEY_FORWARD}});
}

// Creation and layout run in different orders: the key bindings are created first but placed below
// the playback settings. Each nested panel gets its contents before this panel is fitted around
// both.
void ControlSettingsPanel::fill()
{
    hotkeyPanel = createNestedPanel(this, "HOTKEY_PANEL_TITLE");
    buildHotkeyPanel();
    playbackPanel = createNestedPanel(this, "PLAYBACK_PANEL_TITLE");
    buildPlaybackPanel();

    wxBoxSizer* sizer = panelSizer();
    sizer->Add(7, 7);
    sizer->Add(playbackPanel, 0, kIndentFlags, 22);
    sizer->Add(12, 12);
    sizer->Add(hotkeyPanel, 0, kIndentFlags, 22);
    fitPanel(this, sizer);
    // The stored states are applied last, when both nested panels are filled and laid out.
    applyNestedState(hotkeyPanel, keys::SHOW_PANEL_HOTKEYPANEL);
    applyNestedState(playbackPanel, keys::SHOW_PANEL_PLAYBACKPANEL);
}

// Relies on the sizer that the layout in fill() sets up. CalcMin works the minimum out from the
// contents, not from the panel's present size, and it covers the whole panel, so a wider playback
// panel would count too.
int ControlSettingsPanel::keyBindingsWidth() const
{
    return GetSizer()->CalcMin().x + kBarRightBorder;
}

void ControlSettingsPanel::buildHotkeyPanel()
{
    // The captions' column fits the longest caption of the language.
    int captionColumn = 90;
    // A first pass finds one width for all captions, so the key fields line up. A caption 120
    // pixels wide makes the column 126; one of 80 needs 86 and leaves it at 90. A cell without a
    // caption counts as 6 and never widens it.
    for (const auto& row : kPickerGrid) {
        for (const PickerCell& cell : row) {
            int captionWidth = 0;
            if (cell.captionKey)
                hotkeyPanel->GetTextExtent(text(cell.captionKey), &captionWidth, nullptr, nullptr, nullptr,
                                           &look.labelFont);
            captionColumn = std::max(captionColumn, captionWidth + 6);
        }
    }
    // Two columns, with gaps of 5 pixels between the rows and 3 between the columns.
    auto* grid = new wxGridSizer(2, 5, 3);
    for (const auto& row : kPickerGrid) {
        for (const PickerCell& cell : row) {
            if (!cell.key) {
                // The grid sizer fills its places in the order of adding. Without this spacer the
                // picker of the next row would move up into the empty place.
                grid->Add(1, 1);
                continue;
            }
            KeyPicker* picker = createKeyPicker(hotkeyPanel, cell.key, cell.eventId, 75, host);
            // The minus pickers of volume and rate go without a caption; the one of the plus
            // picker to their left serves for both.
            if (cell.captionKey)
                picker->setLabel(text(cell.captionKey), look.labelFont, look.labelColour, captionColumn);
            // Empty cells add nothing here, so an index in this list is not a place in the grid:
            // after the gap beside Underline, the bigger-font picker is number 3, not 4.
            hotkeyPickers.push_back(picker);
            grid->Add(picker, 1);
        }
    }
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(25, 25);
    column->Add(grid, 1, wxEXPAND);
    column->Add(5, 5);
    fitPanel(hotkeyPanel, indented(column));
}

void ControlSettingsPanel::buildPlaybackPanel()
{
    // Creates a slider as a child of playbackPanel, which therefore has to exist already. The
    // range is set before the caller adds ticks and the stored value, both of which are positions
    // within it.
    auto slider = [&](int id, const char* caption, long low, long high, bool snaps) {
        auto* s = new Slider(text(caption), look.background, id, playbackPanel, wxDefaultPosition, wxSize(200, 30),
                             90, snaps);
        s->setRange(low, high);
        return s;
    };
    volumeSlider = slider(ID_SLIDER_VOLUME, "SLIDER_VOLUME_TITLE", keys::PLAYER_VOL.low, keys::PLAYER_VOL.high, false);
    volumeSlider->AddTick(0, "0");
    volumeSlider->AddTick(50, "50");
    volumeSlider->AddTick(100, "100");
    volumeSlider->setValue(settingNumber(keys::PLAYER_VOL));
    rateSlider = slider(ID_SLIDER_RATE, "SLIDER_RATE_TITLE", keys::PLAYER_RATE.low, keys::PLAYER_RATE.high, false);
    // The rate is kept in percent of normal speed and labelled as a factor: 50 reads 0.5 and 200
    // reads 2.
    rateSlider->AddTick(50, "0.5");
    rateSlider->AddTick(100, "1");
    rateSlider->AddTick(200, "2");
    rateSlider->setValue(settingNumber(keys::PLAYER_RATE));
    seekSlider = slider(ID_SLIDER_SEEK, "SLIDER_SEEK_TITLE", keys::PLAYER_SEEK.low, keys::PLAYER_SEEK.high, true);
    // A tick at every 500 gives 21 ticks, of which every fourth has a number, in thousands: 4000
    // is labelled 4, while 4500 gets an empty label.
    for (long tick = 0; tick <= 10000; tick += 500)
        seekSlider->AddTick(tick, tick % 2000 == 0 ? wxString::Format("%ld", tick / 1000) : wxString());
    seekSlider->setValue(settingNumber(keys::PLAYER_SEEK));

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(25, 25);
    for (Slider* s : {volumeSlider, rateSlider, seekSlider})
        column->Add(s, 0, wxEXPAND | wxFIXED_MINSIZE);
    column->Add(3, 3);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(22, 22);
    row->Add(column, 1, wxEXPAND | wxFIXED_MINSIZE);
    row->Add(5, 5);
    fitPanel(playbackPanel, row);
}

// Stores the moved slider's value. Volume and rate are then passed on to the host as well; the
// seek step is only stored.
void ControlSettingsPanel::onPlaybackPrefChange(wxCommandEvent& event)
{
    // Slider messages with any other text are dropped, so only the user's own moves are written
    // back. Nothing is stored or applied while there are no preferences.
    if (event.GetString() != msg::kValueChangedByUser || !mainPrefs)
        return;
    // The value is read from the slider itself, not from the message.
    switch (event.GetId()) {
    case ID_SLIDER_VOLUME:
        changeSetting(keys::PLAYER_VOL, wxString::Format("%ld", volumeSlider->getValue()));
        host.applyVolume(int(volumeSlider->getValue()));
        break;
    case ID_SLIDER_RATE:
        changeSetting(keys::PLAYER_RATE, wxString::Format("%ld", rateSlider->getValue()));
        host.applyRate(int(rateSlider->getValue()));
        break;
    case ID_SLIDER_SEEK:
        changeSetting(keys::PLAYER_SEEK, wxString::Format("%ld", seekSlider->getValue()));
        break;
    default: break;
    }
}

// Only the id is passed on, as the picker has already stored the binding. It is one of the four
// ids in hotkeys(), from which hotkeyOf gives the binding's key.
void ControlSettingsPanel::onHotkeyPicked(wxCommandEvent& event)
{
    host.hotkeyBindingChanged(event.GetId());
}
