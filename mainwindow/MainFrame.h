// The program's single top-level window and the mediator between its parts:
// it builds the edge bars with the collapsible panels, the player window, the
// waveform view, the editor area with the editor, the time bar and the tool
// and transport buttons, keeps them in step through their messages and
// dispatches the bound keys and the system-wide hot keys.
//
// One class over several files: MainFrame.cpp builds the window,
// MainFrameLayout.cpp docks the panels and stores the layout at close,
// MainFrameCoordination.cpp keeps player, editor and displays in step,
// MainFrameKeys.cpp dispatches keys, MainFrameSettings.cpp and
// MainFramePresets.cpp fill the settings panels and handle them.
#pragma once

#include "app/KeyBindings.h"
#include "mainwindow/MainFrameRules.h"

#include <wx/frame.h>
#include <wx/panel.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class BitmapButton;
class DropDownCtrl;
class EditorBackpanel;
class FileDropPanel;
class FootCtrl;
class HidingBar;
class HidingPanel;
class InputCtrl;
class KeyPicker;
class MediaDlg;
class MediaSlider;
class MediaTimeCtrl;
class MirelButton;
class OpenFilePopup;
class Slider;
class SpinCtrl;
class TextPanel;
class Waveform;
class formTextCtrl;
class wxBoxSizer;
class wxCheckBox;
class wxComboBox;
class wxEventFilter;
class wxTimer;

class MainFrame : public wxFrame {
public:
    // Builds the whole window, hidden; the caller shows it and calls Layout.
    MainFrame(const wxString& title, const wxPoint& pos, const wxSize& size);
    ~MainFrame() override;

    // Hands the path to the player; its load result. Every way of opening
    // media comes through here.
    bool loadMedia(const wxString& path);

    // Shows the toggle button of each edge bar that holds a panel and hides
    // the others, then lets the main panel fill the frame.
    bool Layout() override;

    // Writes PANEL_POS_* of every collapsible panel docked in the bar.
    void savePanelPositions(wxWindow* bar, const wxString& barName);
    // Stores the expansion of panels and bars, the text zoom and the panel
    // positions.
    void DeInit();
    void setTitleText(long currentMs, long lengthMs, const wxString& mediaName);

    // Key-downs of the bound keys (from the application's key filter) and
    // the system-wide hot keys. Always sets the event's skip flag.
    void onKeyDown(wxKeyEvent& event);
    void onHotKeyChange(wxCommandEvent& event);

    // Playback, file and editor coordination.
    void onTimeChange(wxCommandEvent& event);
    void onMediaStateChange(wxCommandEvent& event);
    void onFootswitch(wxCommandEvent& event);
    void onFileDrop(wxCommandEvent& event);
    void onFileLoad(wxCommandEvent& event);
    void onTopBarButton(wxCommandEvent& event);
    void onTextBarCommand(wxCommandEvent& event);
    // The open dialog.
    void onLoadFile();

    // Settings panels.
    void onPlaybackPrefChange(wxCommandEvent& event);
    void onGeneralSetting(wxCommandEvent& event);
    void onAutosaveChange(wxCommandEvent& event);
    void onTimeStampChange(wxCommandEvent& event);
    void onOffsetChange(wxCommandEvent& event);
    void onAutoSpeakerChange(wxCommandEvent& event);
    void onEditorChange(wxCommandEvent& event);
    void onSearchPanelCommand(wxCommandEvent& event);
    void onPresetChange(wxCommandEvent& event);

    // Auto-text presets (MainFramePresets.cpp): the path of a preset's file
    // ("" when neither folder has it); refilling the preset list; making the
    // list's current preset the current one.
    wxString getPresetFile(wxString name, bool create);
    void reloadPresets();
    void LoadSelectedPreset();
    // The presets folder beside the program, which is only read. Tests point
    // it elsewhere before they build the window.
    static wxString shippedPresetsFolder();
    static void setShippedPresetsFolder(const wxString& folder);
    // Hands the folder's address to the system's file browser; tests record
    // the call instead.
    static std::function<void(const wxString&)> showFolder;

    wxPanel* getMainPanel() const { return mainPanel; }
    MediaDlg* getPlayer() const { return player; }
    TextPanel* getEditor() const { return textPanel; }
    Waveform* getWaveform() const { return waveform; }
    MediaSlider* getTimeBar() const { return timeBar; }
    MediaTimeCtrl* getTimeDisplay() const { return timeDisplay; }
    HidingBar* getBar(EdgeBar bar) const;
    HidingPanel* getWaveformPanel() const { return waveformPanel; }
    HidingPanel* getTextSettingsPanel() const { return textSettingsPanel; }
    HidingPanel* getSearchPanel() const { return searchPanel; }
    HidingPanel* getAutosavePanel() const { return autosavePanel; }
    HidingPanel* getControlPanel() const { return controlPanel; }
    HidingPanel* getGeneralPanel() const { return generalPanel; }
    HidingPanel* getPlaybackPanel() const { return playbackPanel; }
    HidingPanel* getHotkeyPanel() const { return hotkeyPanel; }
    wxTimer* getAutosaveTimer() const { return autosaveTimer.get(); }
    FootCtrl* getFootSwitch() const { return footSwitch.get(); }
    Slider* getVolumeSlider() const { return volumeSlider; }
    Slider* getRateSlider() const { return rateSlider; }
    Slider* getSeekSlider() const { return seekSlider; }
    HidingPanel* getTimestampPanel() const { return timestampPanel; }
    HidingPanel* getAutotextPanel() const { return autotextPanel; }
    HidingPanel* getSpeakerChangePanel() const { return speakerChangePanel; }
    // The 18 key-binding pickers of the control panel, row by row.
    const std::vector<KeyPicker*>& getHotkeyPickers() const { return hotkeyPickers; }
    wxComboBox* getLanguageChoice() const { return languageChoice; }
    wxCheckBox* getAutoTextCtrlCheck() const { return autoTextCtrlCheck; }
    wxCheckBox* getVideoOnTopCheck() const { return videoOnTopCheck; }
    wxCheckBox* getAutosaveCheck() const { return autosaveCheck; }
    SpinCtrl* getAutosaveTimeSpin() const { return autosaveTimeSpin; }
    InputCtrl* getAutosaveDirField() const { return autosaveDirField; }
    MirelButton* getChooseDirButton() const { return chooseDirButton; }
    MirelButton* getOpenDirButton() const { return openDirButton; }
    InputCtrl* getSearchField() const { return searchField; }
    InputCtrl* getReplaceField() const { return replaceField; }
    wxCheckBox* getCaseCheck() const { return caseCheck; }
    wxCheckBox* getMarkAllCheck() const { return markAllCheck; }
    MirelButton* getReplaceButton() const { return replaceButton; }
    MirelButton* getReplaceAllButton() const { return replaceAllButton; }
    BitmapButton* getFindPrevButton() const { return findPrevButton; }
    BitmapButton* getFindNextButton() const { return findNextButton; }
    wxCheckBox* getNewlineCheck() const { return newlineCheck; }
    KeyPicker* getTimestampPicker() const { return timestampPicker; }
    KeyPicker* getTimestampAreaPicker() const { return timestampAreaPicker; }
    formTextCtrl* getTimestampFormat() const { return timestampFormat; }
    wxCheckBox* getParaStartCheck() const { return paraStartCheck; }
    wxCheckBox* getParaEndCheck() const { return paraEndCheck; }
    wxCheckBox* getOffsetCheck() const { return offsetCheck; }
    // Hours, minutes, seconds, milliseconds.
    SpinCtrl* getOffsetSpin(int field) const { return offsetSpins[field]; }
    wxCheckBox* getSpeakerCheck() const { return speakerCheck; }
    formTextCtrl* getSpeakerPreview(int n) const { return speakerPreviews[n]; }
    DropDownCtrl* getPresetList() const { return presetList; }
    MirelButton* getPresetAddButton() const { return presetAddButton; }
    MirelButton* getPresetDeleteButton() const { return presetDeleteButton; }
    formTextCtrl* getAutoTextPreview(int n) const { return autoTextPreviews[n]; }
    KeyPicker* getAutoTextPicker(int n) const { return autoTextPickers[n]; }
    const keyCodeTable& getKeyCodeTable() const { return keyCodes; }

private:
    // Construction, in its order.
    void createBars();
    void createPlayer();
    void createPanels();
    void fillPanels();
    void createEditorArea();
    wxBoxSizer* createToolBar();
    void fitToolBarRows();
    void startTimers();
    void connectHandlers();
    void assembleSizers();
    void applyStoredBarStates();
    void dockPanels();
    void applyStoredPanelStates();
    void setToolTips();
    void createPopups();

    // The panel contents (MainFrameSettings.cpp, MainFramePresets.cpp).
    void buildControlPanel();
    void buildPlaybackPanel();
    void buildHotkeyPanel();
    void buildGeneralPanel();
    void buildSearchPanel();
    void buildWaveformPanel();
    void buildAutosavePanel();
    void buildTextPanel();
    void buildAutoTextPanel();
    // Widens the left bar while the key bindings are open in it, and gives
    // it its own width again when they are not.
    void fitLeftBarToPanels();
    void buildTimestampPanel();
    void buildSpeakerChangePanel();
    // A native check box or text of the settings panels, in the label font
    // and colour.
    wxCheckBox* labelCheckBox(wxWindow* parent, int id, const char* captionKey, bool on);
    void useLabelLook(wxWindow* window);
    // A key-binding picker at least the width, wider when its longest
    // binding needs it.
    KeyPicker* createKeyPicker(wxWindow* parent, const wxString& key, int eventId, int minWidth);
    void enableAutosaveControls(bool on);
    void enableOffsetFields(bool on);
    void restartAutosaveTimer();
    wxString defaultAutosaveFolder() const;
    // Stores a new autosave folder; says so when it takes no files.
    void storeAutosaveFolder(const wxString& folder);
    void askToConvertStamps(const wxString& previousPattern);
    // Presets: the list's folders; making a new one; writing an edit.
    void createPreset();
    void storeEditedPreset();
    void deletePreset();
    void refreshAfterPresetChange();
    // A nested panel of a settings panel, fixed in its place, and its stored
    // expansion.
    HidingPanel* createNestedPanel(wxPanel* parent, const char* titleKey);
    void applyNestedState(HidingPanel* panel, const char* stateKey);

    // Closing (MainFrameLayout.cpp).
    void OnQuit(wxCloseEvent& event);
    void stopTimers();

    // System-wide hot keys (MainFrameKeys.cpp).
    void registerHotkeys(bool reportRefusals);
    void releaseHotkeys();
    void suspendHotkeys(bool suspend);
    // Tries the refused hot keys again whenever the window gets the focus.
    void onActivate(wxActivateEvent& event);
    KeyPicker* focusedKeyPicker() const;
    void runHotkeyAction(int hotkeyId);
    // A new binding the system refused: the binding held before comes back
    // into the store, its picker and its grab.
    void restoreHeldHotkey(int hotkeyId, const char* key);
    bool runFirstMatchingAction(const wxKeyEvent& event);
    void insertMatchingAutoTexts(const wxKeyEvent& event);
    void runKeyAction(const BoundKey& key);
    void volumeStep(int delta);
    void rateStep(int delta);
    void insertTimeArea();
    void insertAutoText(int number);

    // Coordination helpers (MainFrameCoordination.cpp).
    void showPosition(long ms);
    void writeTitle();
    void toggleBar(HidingBar* bar);
    void syncPreferencesButton();
    void takeLoadedMedia(bool video);

    wxColour background;
    wxFont labelFont;
    wxColour labelColour;

    keyCodeTable keyCodes;
    wxBoxSizer* mainSizer = nullptr;
    wxBoxSizer* middleSizer = nullptr;
    wxBoxSizer* leftColumn = nullptr;
    wxBoxSizer* editorColumn = nullptr;
    wxBoxSizer* leftBarSizer = nullptr;
    wxPanel* mainPanel = nullptr;
    HidingBar* leftBar = nullptr;
    HidingBar* topBar = nullptr;
    HidingBar* bottomBar = nullptr;
    BitmapButton* topBarButton = nullptr;
    BitmapButton* bottomBarButton = nullptr;
    BitmapButton* leftBarButton = nullptr;
    FileDropPanel* fileDrop = nullptr;
    MediaDlg* player = nullptr;
    EditorBackpanel* editorArea = nullptr;
    // The tool bar: the tool buttons, then the transport buttons and the time
    // display; in one row, or in two when the editor is too narrow for one.
    wxBoxSizer* toolBar = nullptr;
    wxBoxSizer* toolButtons = nullptr;
    wxBoxSizer* transportRow = nullptr;

    HidingPanel* waveformPanel = nullptr;
    HidingPanel* textSettingsPanel = nullptr;
    HidingPanel* searchPanel = nullptr;
    HidingPanel* autosavePanel = nullptr;
    HidingPanel* controlPanel = nullptr;
    HidingPanel* generalPanel = nullptr;
    // Nested panels: key bindings and playback in the control panel; time
    // stamps, auto-texts and speaker change in the text panel.
    HidingPanel* hotkeyPanel = nullptr;
    HidingPanel* playbackPanel = nullptr;
    HidingPanel* timestampPanel = nullptr;
    HidingPanel* autotextPanel = nullptr;
    HidingPanel* speakerChangePanel = nullptr;
    Slider* volumeSlider = nullptr;
    Slider* rateSlider = nullptr;
    Slider* seekSlider = nullptr;
    std::vector<KeyPicker*> hotkeyPickers;
    int leftBarWidth = 0;  // the left bar's own width, before any widening
    int keyBindingsWidth = 0;  // what the bar needs to show the key bindings
    wxComboBox* languageChoice = nullptr;
    wxCheckBox* autoTextCtrlCheck = nullptr;
    wxCheckBox* videoOnTopCheck = nullptr;
    wxCheckBox* autosaveCheck = nullptr;
    SpinCtrl* autosaveTimeSpin = nullptr;
    InputCtrl* autosaveDirField = nullptr;
    MirelButton* chooseDirButton = nullptr;
    MirelButton* openDirButton = nullptr;
    InputCtrl* searchField = nullptr;
    InputCtrl* replaceField = nullptr;
    wxCheckBox* caseCheck = nullptr;
    wxCheckBox* markAllCheck = nullptr;
    MirelButton* replaceButton = nullptr;
    MirelButton* replaceAllButton = nullptr;
    BitmapButton* findPrevButton = nullptr;
    BitmapButton* findNextButton = nullptr;
    wxCheckBox* newlineCheck = nullptr;
    KeyPicker* timestampPicker = nullptr;
    KeyPicker* timestampAreaPicker = nullptr;
    formTextCtrl* timestampFormat = nullptr;
    wxCheckBox* paraStartCheck = nullptr;
    wxCheckBox* paraEndCheck = nullptr;
    wxCheckBox* offsetCheck = nullptr;
    SpinCtrl* offsetSpins[4] = {};
    wxCheckBox* speakerCheck = nullptr;
    formTextCtrl* speakerPreviews[2] = {};
    DropDownCtrl* presetList = nullptr;
    MirelButton* presetAddButton = nullptr;
    MirelButton* presetDeleteButton = nullptr;
    formTextCtrl* autoTextPreviews[10] = {};
    KeyPicker* autoTextPickers[10] = {};
    Waveform* waveform = nullptr;

    MediaSlider* timeBar = nullptr;
    TextPanel* textPanel = nullptr;
    BitmapButton* saveButton = nullptr;
    BitmapButton* mediaButton = nullptr;
    BitmapButton* transcriptButton = nullptr;
    BitmapButton* undoButton = nullptr;
    BitmapButton* redoButton = nullptr;
    BitmapButton* preferencesButton = nullptr;
    BitmapButton* synchroButton = nullptr;
    BitmapButton* fullscreenButton = nullptr;
    BitmapButton* showPlayerButton = nullptr;
    BitmapButton* zoomInButton = nullptr;
    BitmapButton* zoomOutButton = nullptr;
    MediaTimeCtrl* timeDisplay = nullptr;
    BitmapButton* rewindButton = nullptr;
    BitmapButton* playPauseButton = nullptr;
    BitmapButton* forwardButton = nullptr;
    OpenFilePopup* savePopup = nullptr;
    OpenFilePopup* transcriptPopup = nullptr;
    OpenFilePopup* mediaPopup = nullptr;

    // Timers live outside the window tree: the frame owns them, the close
    // stops them, the destructor deletes them.
    std::unique_ptr<wxTimer> autosaveTimer;
    std::unique_ptr<FootCtrl> footSwitch;
    // Releases the system-wide hot keys while a key-binding picker has the
    // focus, so that the picker sees those keys too.
    std::unique_ptr<wxEventFilter> pickerFocusWatch;
    bool hotkeysSuspended = false;
    // The media file the player refused last, until it takes one.
    wxString refusedMedia;
    // The binding last reported as refused, per hot-key id: one message per
    // refused binding.
    std::map<int, wxString> refusedHotkeys;
    // The binding each hot key holds now, per hot-key id.
    std::map<int, wxString> heldHotkeys;

    wxDECLARE_EVENT_TABLE();
};
