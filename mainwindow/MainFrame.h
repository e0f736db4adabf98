// The program's single top-level window and the mediator between its parts:
// it builds the edge bars with the collapsible panels, the player window, the
// waveform view, the editor area with the editor, the time bar and the tool
// and transport buttons, keeps them in step through their messages and
// dispatches the bound keys and the system-wide hot keys.
//
// One class over several files: MainFrame.cpp builds the window,
// MainFrameLayout.cpp lays out the frame, docks the panels and stores the
// layout as it changes,
// MainFrameRoom.cpp shares a small window among the bars and the editor,
// MainFrameCoordination.cpp keeps player, editor and displays in step
// (the table of the children's messages and their handlers),
// MainFrameKeys.cpp dispatches keys and binds the buttons to their
// commands, MainFrameSettings.cpp does what the
// settings panels ask of the window. Each settings panel is a class of its
// own that owns its controls and binds their events.
#pragma once

#include "mainwindow/CommandTable.h"
#include "mainwindow/MainFrameRules.h"
#include "mainwindow/SettingsPanelParts.h"
#include "playback/MediaProbe.h"

#include <wx/frame.h>
#include <wx/panel.h>

#include <map>
#include <memory>
#include <vector>

class AutosaveSettingsPanel;
class BitmapButton;
class ControlSettingsPanel;
class EditorBackpanel;
class EditorSettingsPanel;
class FileDropPanel;
class FootCtrl;
class GeneralSettingsPanel;
class HidingBar;
class InputHold;
class HidingPanel;
class KeyPicker;
class MediaDlg;
class MediaSlider;
class MediaTimeCtrl;
class OpenFilePopup;
class SearchPanel;
class SettingsPanel;
class TextPanel;
class Waveform;
class wxBoxSizer;
class wxEventFilter;
class wxPaintEvent;
class wxTimer;

class MainFrame : public wxFrame, private SettingsHost {
public:
    // Builds the whole window, hidden; the caller shows it and calls Layout.
    MainFrame(const wxString& title, const wxPoint& pos, const wxSize& size);
    ~MainFrame() override;

    // Hands the path to the player; its load result. Every way of opening
    // media comes through here. A file that cannot be played leaves the
    // player, the waveform, the title and the recent list as they were.
    bool loadMedia(const wxString& path);
    // The file named on the command line: loaded, or a message says why it
    // cannot be played.
    bool openCommandLineMedia(const wxString& path);
    // "This recording cannot be played:", the path and the reason.
    wxString refusalMessage(const wxString& path) const;

    // Shows the toggle button of each edge bar that holds a panel and hides
    // the others, then shares the frame among the bars and the editor area.
    bool Layout() override;

    // Writes PANEL_POS_* of every collapsible panel docked in the bar.
    void savePanelPositions(wxWindow* bar, const wxString& barName);
    // Stores the expansion of panels and bars, the text zoom and the panel
    // positions as they stand.
    void storeLayout();
    // Switches synchro mode off and stores the layout, at close.
    void DeInit();
    void setTitleText(long currentMs, long lengthMs, const wxString& mediaName);

    // A key-down that the application's key filter matched to the bound
    // keys (matchBoundKeys): a focused key-binding picker takes it, else the
    // keys' commands run. Always sets the event's skip flag.
    void onKeyDown(wxKeyEvent& event, const std::vector<const BoundKey*>& bound);

    // Playback, file and editor coordination. The children's string
    // messages each reach their own handler below (bindMessages).
    void onFootswitch(wxCommandEvent& event);
    void onFileDrop(wxCommandEvent& event);
    void onFileLoad(wxCommandEvent& event);
    void onTopBarButton(wxCommandEvent& event);
    // The open dialog.
    void onLoadFile();
    // A transcript from the open dialog was read: asks to load the
    // recording it names, unless that one is loaded.
    void offerRecordingOf(const wxString& transcriptPath);

    wxPanel* getMainPanel() const { return mainPanel; }
    MediaDlg* getPlayer() const { return player; }
    TextPanel* getEditor() const { return textPanel; }
    // Before the windows see an event: true when it waits, kept, for the
    // editor to be free (a long edit or a load runs).
    bool holdsInput(wxEvent& event);
    Waveform* getWaveform() const { return waveform; }
    MediaSlider* getTimeBar() const { return timeBar; }
    MediaTimeCtrl* getTimeDisplay() const { return timeDisplay; }
    HidingBar* getBar(EdgeBar bar) const;
    HidingPanel* getWaveformPanel() const { return waveformPanel; }
    // A settings panel, built (SettingsPanel::build) if its bar has not
    // opened yet.
    EditorSettingsPanel* getTextSettingsPanel() const;
    SearchPanel* getSearchPanel() const;
    AutosaveSettingsPanel* getAutosavePanel() const;
    ControlSettingsPanel* getControlPanel() const;
    GeneralSettingsPanel* getGeneralPanel() const;
    wxTimer* getAutosaveTimer() const { return autosaveTimer.get(); }
    FootCtrl* getFootSwitch() const { return footSwitch.get(); }

private:
    // Construction, in its order.
    void buildWindows();
    void createBars();
    void createPlayer();
    void createPanels();
    void fillPanels();
    void buildWaveformPanel();
    void createEditorArea();
    wxBoxSizer* createToolBar();
    void fitToolBarRows();
    void startTimers();
    void connectHandlers();
    // One binding per (sender, message text) with its handler
    // (MainFrameCoordination.cpp).
    void bindMessages();
    // Each tool and transport button straight to its command
    // (MainFrameKeys.cpp).
    void bindCommandButtons();
    void assembleSizers();
    void applyStoredBarStates();
    void dockPanels();
    void applyStoredPanelStates();
    // Whether the panel is stored open.
    bool storedOpen(HidingPanel* panel) const;
    void setToolTips();
    void createPopups();
    void onFirstEditorPaint(wxPaintEvent& event);
    // The settings panels in the order they are built.
    std::vector<SettingsPanel*> settingsPanels() const;
    // Builds the settings panels in an open bar now, and those in a bar
    // that opens later as it opens.
    void buildPanelsOnOpening();
    void buildPanelsIn(HidingBar* bar);
    // Whether the stored layout puts the panel into a bar stored open.
    bool storedInOpenBar(HidingPanel* panel) const;

    // Widens the left bar while the key bindings are open in it, and gives
    // it its own width again when they are not.
    void fitLeftBarToPanels();

    // Sharing the window (MainFrameRoom.cpp): the side bar leaves the editor
    // area the width of its tool bar in two rows; the bars above and below
    // leave it the height of its tool bar, time bar and five lines, the
    // bottom bar first (its waveform shrinks, then it folds). Below the
    // editor area's least size the window cuts it at its edges.
    void fitToRoom();
    wxSize mainPanelSize(const wxSize& client);
    void placeMainPanel(const wxSize& client);
    int editorAreaMinWidth() const;
    // The editor area's height with that many lines of the editor's text.
    int editorAreaHeightFor(int lines);
    AcrossBar acrossBarOf(HidingBar* bar) const;
    // Whether the window has room for the panel in the bar above or below
    // the editor, with what the bar holds already. A stored layout without
    // it would fold the bar with the panels in it, which the toolkit then
    // draws over the side bar.
    bool roomAcrossFor(HidingBar* bar, HidingPanel* panel);
    // The panel's height in its stored state.
    int heightAsStored(HidingPanel* panel) const;

    // What the settings panels ask of the window.
    TextPanel* editor() const override { return textPanel; }
    void applyVolume(int volume) override;
    void applyRate(int rate) override;
    void restartAutosaveTimer() override;
    void stopAutosaveTimer() override;
    void keyPickerWidened() override;
    // Registers the hot key again with its new binding (MainFrameKeys.cpp).
    void hotkeyBindingChanged(int hotkeyId) override;

    // The window's size into the settings (MainFrameLayout.cpp); with
    // storeLayout, at every layout of the frame (Layout).
    void storeWindowSize();

    // Closing (MainFrameLayout.cpp).
    void OnQuit(wxCloseEvent& event);
    void stopTimers();

    // System-wide hot keys (MainFrameKeys.cpp).
    void registerHotkeys(bool reportRefusals);
    void releaseHotkeys();
    void suspendHotkeys(bool suspend);
    // Tries the refused hot keys again whenever the window gets the focus.
    void onActivate(wxActivateEvent& event);
    // A hot-key event: a focused key-binding picker takes it, else the hot
    // key's command runs. Always sets the event's skip flag.
    void onHotKey(wxKeyEvent& event);
    // Hands the key or hot key to the focused key-binding picker; false
    // when none has the focus.
    bool passToFocusedPicker(wxKeyEvent& event);
    // A new binding the system refused: the binding held before comes back
    // into the store, its picker and its grab.
    void restoreHeldHotkey(const Hotkey& hotkey);

    // The action of each command (MainFrameKeys.cpp); number: the step of
    // Volume and Rate, the auto-text's number.
    void runCommand(Command command, int number = 0);
    void volumeStep(int delta);
    void rateStep(int delta);
    void insertAutoText(int number);

    // The handlers of the children's messages (bindMessages), each bound
    // for its own text and passing any other on. The position
    // and seek messages carry a time in ms: "Time changed", the player's
    // position; "Value changed by User", a seek on the waveform or the time
    // bar; "Timestamp clicked", a stamp clicked in the editor; "Pause", the
    // end of a selection played on the waveform. The player's state: "New
    // Audio Loaded" and "New Video Loaded", "New Media is Loading => " and
    // the path, "playing" and "paused", "show" and "hide".
    void onTimeChanged(wxCommandEvent& message);
    void onValueChangedByUser(wxCommandEvent& message);
    void onTimestampClicked(wxCommandEvent& message);
    void onSelectionPause(wxCommandEvent& message);
    void onMediaLoaded(wxCommandEvent& message);
    void onMediaLoading(wxCommandEvent& message);
    void onPlayingOrPaused(wxCommandEvent& message);
    void onPlayerShownOrHidden(wxCommandEvent& message);
    // Tried first for every state message: writes it to the log and passes
    // it on to its handler.
    void onMediaStateChange(wxCommandEvent& message);

    // Coordination helpers (MainFrameCoordination.cpp).
    // Where playback has come, or (seek) where the user sent it.
    void showPosition(long ms, bool seek = false);
    // Rewind and forward steps of every kind (keys, buttons, pedal).
    void stepBack();
    void stepForward();
    void writeTitle();
    void syncPreferencesButton();

    const PanelLook look;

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
    EditorSettingsPanel* textSettingsPanel = nullptr;
    SearchPanel* searchPanel = nullptr;
    AutosaveSettingsPanel* autosavePanel = nullptr;
    ControlSettingsPanel* controlPanel = nullptr;
    GeneralSettingsPanel* generalPanel = nullptr;
    int leftBarWidth = 0;  // the left bar's own width, before any widening
    int keyBindingsWidth = 0;  // what the bar needs to show the key bindings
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
    // From the end of the construction, which restores the stored layout,
    // to the close, which stores it a last time.
    bool layoutStoredOnChange = false;
    // While the window is shared: the main panel's layouts in between lay out
    // the frame again, which then waits for the end.
    bool fittingToRoom = false;
    std::unique_ptr<InputHold> inputHold;
    // The media file the player refused last, until it takes one, and why.
    wxString refusedMedia;
    MediaProbe refusedProbe;
    // The binding last reported as refused, per hot-key id: one message per
    // refused binding.
    std::map<int, wxString> refusedHotkeys;
    // The binding each hot key holds now, per hot-key id.
    std::map<int, wxString> heldHotkeys;
};
