// The control panel: the playback settings (volume, speed, rewind step) and
// the key bindings, each in a nested panel. A slider moved by the user is
// stored at once; volume and speed reach the player through the host, and
// so does a new binding of a system-wide hot key.
#pragma once

#include "mainwindow/SettingsPanel.h"
#include "mainwindow/SettingsPanelParts.h"

#include <vector>

class KeyPicker;
class Slider;

class ControlSettingsPanel : public SettingsPanel {
public:
    ControlSettingsPanel(wxPanel* bar, const PanelLook& look, SettingsHost& host);

    HidingPanel* getHotkeyPanel() const { return hotkeyPanel; }
    HidingPanel* getPlaybackPanel() const { return playbackPanel; }
    Slider* getVolumeSlider() const { return volumeSlider; }
    Slider* getRateSlider() const { return rateSlider; }
    Slider* getSeekSlider() const { return seekSlider; }
    // The 18 key-binding pickers, row by row.
    const std::vector<KeyPicker*>& getHotkeyPickers() const { return hotkeyPickers; }
    // What the panel needs of the bar's width to show the key bindings.
    int keyBindingsWidth() const;

protected:
    void fill() override;

private:
    void onPlaybackPrefChange(wxCommandEvent& event);
    // A hot key's picker stored a new binding.
    void onHotkeyPicked(wxCommandEvent& event);
    void buildHotkeyPanel();
    void buildPlaybackPanel();

    const PanelLook& look;
    SettingsHost& host;
    HidingPanel* hotkeyPanel = nullptr;
    HidingPanel* playbackPanel = nullptr;
    Slider* volumeSlider = nullptr;
    Slider* rateSlider = nullptr;
    Slider* seekSlider = nullptr;
    std::vector<KeyPicker*> hotkeyPickers;
};
