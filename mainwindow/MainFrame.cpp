// Building the main window, step by step in the order the parts depend on
// each other: bars, player, panels and their contents, the editor area, the
// timers, the wiring, the sizers, then the stored layout.
#include "mainwindow/MainFrame.h"

#include "app/GlobalHotkey.h"
#include "app/Ids.h"
#include "app/Message.h"
#include "app/PreferenceManager.h"
#include "app/images.h"
#include "app/SettingKeys.h"
#include "controls/BitmapButton.h"
#include "controls/DeferredRelayout.h"
#include "controls/FileDropPanel.h"
#include "controls/HidingBar.h"
#include "controls/OpenFilePopup.h"
#include "controls/PanelDropTarget.h"
#include "editor/EditorDropTarget.h"
#include "editor/EditorBackpanel.h"
#include "editor/TextPanel.h"
#include "mainwindow/AutosaveSettingsPanel.h"
#include "mainwindow/ControlSettingsPanel.h"
#include "mainwindow/EditorSettingsPanel.h"
#include "mainwindow/GeneralSettingsPanel.h"
#include "mainwindow/InputHold.h"
#include "mainwindow/PresetsPanel.h"
#include "mainwindow/SearchPanel.h"
#include "playback/FootCtrl.h"
#include "playback/MediaDlg.h"
#include "playback/MediaSlider.h"
#include "playback/MediaTimeCtrl.h"
#include "playback/Waveform.h"

#include <wx/msgdlg.h>
#include <wx/eventfilter.h>
#include <wx/icon.h>
#include <wx/log.h>
#include <wx/sizer.h>

#include <algorithm>
#ifdef MIREL_BENCH_EXIT_AFTER_FIRST_PAINT
#include <unistd.h>
#endif

namespace {

wxBitmap* bitmapOf(const wxImage* image)
{
    return new wxBitmap(*image);
}

// A window without a font of its own asks GTK's style for the default font
// whenever it paints.
void keepFont(wxWindow* window)
{
    window->SetOwnFont(window->GetFont());
}

}  // namespace

MainFrame::MainFrame(const wxString& title, const wxPoint& pos, const wxSize& size)
    : wxFrame(nullptr, ID_MAIN_FRAME, title, pos, size, wxDEFAULT_FRAME_STYLE)
{
    // Every wake of the event loop (a position broadcast 25 times a second
    // while playing, a key, a caret blink) ends with an idle round over all
    // the hundreds of windows of this one. Idle events go only to the
    // windows that ask for them (wxWS_EX_PROCESS_IDLE), and update-UI
    // events, which the program does not use, to none.
    wxIdleEvent::SetMode(wxIDLE_PROCESS_SPECIFIED);
    wxUpdateUIEvent::SetMode(wxUPDATE_UI_PROCESS_SPECIFIED);
    awaitImageStore();
    if (images) {
        wxIcon icon;
        icon.CopyFromBitmap(wxBitmap(*images->dialog_logo));
        SetIcon(icon);
    }
    SetBackgroundColour(look.background);
    // The frame and the main panel lie under every window that repaints
    // (the waveform, the time display, the caret). Their coloured
    // background is drawn by GTK; the default style would still make a dc
    // at each repaint for an erase event that nothing handles.
    SetBackgroundStyle(wxBG_STYLE_SYSTEM);
    // The frame is drawn under every repaint of its windows, each time with
    // a dc that takes the frame's font and text colour: looked up in the
    // theme unless they are the frame's own.
    SetOwnFont(GetFont());
    SetOwnForegroundColour(GetForegroundColour());

    buildWindows();
    // The windows that repaint while the media plays, and those under them.
    for (wxWindow* window : std::initializer_list<wxWindow*>{mainPanel, bottomBar, waveformPanel, waveform,
                                                            editorArea, timeBar, timeDisplay})
        keepFont(window);
    Centre(wxBOTH);
    // A zoom changes the height the editor's lines need.
    textPanel->setZoomListener([this] { Layout(); });
    textPanel->Bind(wxEVT_PAINT, &MainFrame::onFirstEditorPaint, this);
    layoutStoredOnChange = true;
}

void MainFrame::onFirstEditorPaint(wxPaintEvent& event)
{
    event.Skip();
    textPanel->Unbind(wxEVT_PAINT, &MainFrame::onFirstEditorPaint, this);
#ifdef MIREL_BENCH_EXIT_AFTER_FIRST_PAINT
    // A bench build that counts the start's instructions ends here.
    CallAfter([] { _exit(0); });
#else
    // GStreamer starts once the window stands painted: the window does not
    // wait for it, and the first recording opened does not either.
    CallAfter([this] { player->prepareControl(); });
#endif
}

void MainFrame::buildWindows()
{
    // Each panel folded, unfolded or docked would lay out the whole window
    // again; it is laid out once the parts stand.
    DeferredRelayout layoutOnce;
    wxLogMessage("CREATE PANELS");
    mainPanel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER);
    mainPanel->SetBackgroundColour(look.background);
    mainPanel->SetBackgroundStyle(wxBG_STYLE_SYSTEM);
    fileDrop = new FileDropPanel(this, ID_FILE_DROP);
    mainPanel->SetDropTarget(fileDrop);
    createBars();
    // The bars have drop targets of their own (for panels), which would
    // swallow a file dropped over them or over any window they hold.
    for (HidingBar* bar : {leftBar, topBar, bottomBar})
        bar->getDropTarget()->passFilesTo(this, ID_FILE_DROP);

    wxLogMessage("CREATE SIZERS");
    mainSizer = new wxBoxSizer(wxVERTICAL);
    middleSizer = new wxBoxSizer(wxHORIZONTAL);
    leftColumn = new wxBoxSizer(wxVERTICAL);
    editorColumn = new wxBoxSizer(wxVERTICAL);
    leftBarSizer = new wxBoxSizer(wxVERTICAL);

    wxLogMessage("MEDIAPLAYER-DLG");
    createPlayer();
    wxLogMessage("WAVEPANEL");
    createPanels();
    fillPanels();
    wxLogMessage("Create Panel: Texteditor");
    createEditorArea();
    startTimers();

    wxLogMessage("Connect Panels");
    connectHandlers();
    registerHotkeys(true);
    assembleSizers();
    applyStoredBarStates();
    wxLogMessage("Positioning Panels");
    dockPanels();
    wxLogMessage("Hide or show panels");
    applyStoredPanelStates();
    buildPanelsOnOpening();
    setToolTips();
    createPopups();
}

MainFrame::~MainFrame()
{
    // Nothing may reach the windows while they go.
    inputHold.reset();
    stopTimers();
    releaseHotkeys();
}

void MainFrame::createBars()
{
    leftBar = new HidingBar(mainPanel, wxDefaultPosition, wxSize(400, -1), HP_LEFT);
    auto* topSizer = new wxBoxSizer(wxVERTICAL);
    topSizer->SetMinSize(-1, 20);
    auto* bottomSizer = new wxBoxSizer(wxVERTICAL);
    bottomSizer->SetMinSize(-1, 20);
    topBar = new HidingBar(mainPanel, wxDefaultPosition, wxDefaultSize, HP_TOP);
    bottomBar = new HidingBar(mainPanel, wxDefaultPosition, wxDefaultSize, HP_BOTTOM);
    // The toggle buttons of the editor area stand in for the bars' handles.
    topBar->disableBar();
    bottomBar->disableBar();
    leftBar->disableBar();
    topBar->SetSizer(topSizer);
    bottomBar->SetSizer(bottomSizer);
    topBar->SetId(ID_BAR_TOP);
    bottomBar->SetId(ID_BAR_BOTTOM);
    leftBar->SetId(ID_BAR_LEFT);
}

void MainFrame::createPlayer()
{
    player = new MediaDlg(mainPanel);
    player->setVolume(volumeOfSetting(setting(keys::PLAYER_VOL)));
    player->setRate(rateOfSetting(setting(keys::PLAYER_RATE)));
}

void MainFrame::createPanels()
{
    waveformPanel = new HidingPanel("", leftBar, false);
    textSettingsPanel = new EditorSettingsPanel(leftBar, look, *this);
    searchPanel = new SearchPanel(leftBar, look, *this);
    autosavePanel = new AutosaveSettingsPanel(leftBar, look, *this);
    controlPanel = new ControlSettingsPanel(leftBar, look, *this);
    generalPanel = new GeneralSettingsPanel(leftBar, look);
    waveformPanel->SetId(150);
    textSettingsPanel->SetId(152);
    searchPanel->SetId(153);
}

void MainFrame::fillPanels()
{
    wxLogMessage("Create Panel: Wellenform");
    buildWaveformPanel();
    // A settings panel gets its controls once its bar opens (buildPanelsIn);
    // those of a bar stored open are built here, in the left bar, before
    // they go to their places. The auto-text keys need the chosen preset at
    // once.
    PresetsPanel::loadChosenPreset();
    for (SettingsPanel* panel : settingsPanels())
        if (storedInOpenBar(panel))
            panel->build();
    fitLeftBarToPanels();
}

bool MainFrame::storedInOpenBar(HidingPanel* panel) const
{
    const std::pair<HidingPanel*, const TextSetting&> places[] = {
        {searchPanel, keys::PANEL_POS_SEARCHPANEL},   {textSettingsPanel, keys::PANEL_POS_TEXTPANEL},
        {autosavePanel, keys::PANEL_POS_AUTOSAVEPANEL}, {controlPanel, keys::PANEL_POS_CONTROLPANEL},
        {generalPanel, keys::PANEL_POS_GENERALPANEL},
    };
    for (const auto& place : places) {
        if (place.first != panel)
            continue;
        switch (panelPlaceOf(setting(place.second)).bar) {
        case EdgeBar::Top: return settingIsOn(keys::SHOW_BAR_TOP);
        case EdgeBar::Bottom: return settingIsOn(keys::SHOW_BAR_BOTTOM);
        case EdgeBar::Left: return settingIsOn(keys::SHOW_BAR_LEFT);
        }
    }
    return false;
}

std::vector<SettingsPanel*> MainFrame::settingsPanels() const
{
    return {controlPanel, generalPanel, searchPanel, autosavePanel, textSettingsPanel};
}

void MainFrame::buildPanelsIn(HidingBar* bar)
{
    DeferredRelayout layoutOnce;
    for (SettingsPanel* panel : settingsPanels())
        if (panel->GetParent() == bar)
            panel->build();
}

void MainFrame::buildPanelsOnOpening()
{
    for (HidingBar* bar : {leftBar, topBar, bottomBar}) {
        if (!bar->isHiding())
            buildPanelsIn(bar);
        bar->whenOpening([this, bar] { buildPanelsIn(bar); });
    }
}

void MainFrame::buildWaveformPanel()
{
    waveform = new Waveform(waveformPanel, ID_WAVEFORM, wxDefaultPosition, wxDefaultSize);
    waveformPanel->setStatic(true);
    wxBoxSizer* sizer = panelSizer();
    sizer->Add(waveform, 0, kIndentFlags, 22);
    sizer->Add(20, 20);
    waveformPanel->SetSizer(sizer);
}

void MainFrame::fitLeftBarToPanels()
{
    if (leftBarWidth == 0) {
        leftBarWidth = leftBar->getExpandedWidth();
        // Panels open, close and move by clicks, drags and stored states:
        // the bar follows once the events are handled.
        SetExtraStyle(GetExtraStyle() | wxWS_EX_PROCESS_IDLE);
        Bind(wxEVT_IDLE, [this](wxIdleEvent& event) {
            event.Skip();
            fitLeftBarToPanels();
        });
    }
    // Of all panel contents only the key bindings are wider than the bar, and
    // the bar widens for them only while they are in sight in it.
    if (keyBindingsWidth == 0 && controlPanel->isBuilt())
        keyBindingsWidth = controlPanel->keyBindingsWidth();
    int width = leftBarWidth;
    if (controlPanel->isBuilt() && controlPanel->GetParent() == leftBar && !controlPanel->isHiding() &&
        !controlPanel->getHotkeyPanel()->isHiding())
        width = std::max(width, keyBindingsWidth);
    if (width == leftBar->getExpandedWidth())
        return;
    leftBar->setExpandedWidth(width);
    // The editor area beside the bar makes room.
    if (mainPanel->GetSizer())
        mainPanel->Layout();
}

namespace {

struct ButtonSpec {
    int id;
    wxImage* ImageDB::*normal;
    wxImage* ImageDB::*alternate;
    bool toggle;
    bool repeat;
};

}  // namespace

void MainFrame::createEditorArea()
{
    editorArea = new EditorBackpanel(mainPanel);
    auto make = [&](const ButtonSpec& spec) {
        return new BitmapButton(editorArea, spec.id, wxDefaultPosition, wxDefaultSize,
                                bitmapOf(images->*spec.normal), bitmapOf(images->*spec.alternate), spec.toggle,
                                spec.repeat, look.background);
    };
    topBarButton = make({ID_TOGGLE_TOP_BAR, &ImageDB::hideBar_down2, &ImageDB::hideBar_down2, false, false});
    bottomBarButton = make({ID_TOGGLE_BOTTOM_BAR, &ImageDB::hideBar_up2, &ImageDB::hideBar_up2, false, false});
    leftBarButton = make({ID_TOGGLE_LEFT_BAR, &ImageDB::hideBar_right2, &ImageDB::hideBar_right2, false, false});

    timeBar = new MediaSlider(editorArea, ID_MEDIA_SLIDER);
    textPanel = new TextPanel(editorArea);
    // The control's own drop target takes only its own text: files dropped
    // on the text are opened like those dropped anywhere else.
    textPanel->SetDropTarget(new EditorDropTarget(textPanel, this, ID_FILE_DROP));
    // Zoomed before the sizers give it its width: its text is laid out in
    // the zoomed font alone, the unzoomed one never looked up.
    textPanel->doZoom(zoomOfSetting(setting(keys::TEXTZOOM)));
    inputHold = std::make_unique<InputHold>(*this, [this] { return textPanel->getJobCode() != TextPanel::JOB_NONE; });

    transcriptButton = make({ID_LOAD, &ImageDB::doc_load, &ImageDB::doc_load_active, false, false});
    mediaButton = make({ID_LOAD, &ImageDB::media_load, &ImageDB::media_load_active, false, false});
    saveButton = make({ID_SAVE, &ImageDB::doc_save, &ImageDB::doc_save_active, false, false});
    synchroButton = make({ID_SYNCHRO, &ImageDB::sync, &ImageDB::sync_active, true, false});
    undoButton = make({ID_UNDO, &ImageDB::undo, &ImageDB::undo_active, false, false});
    redoButton = make({ID_REDO, &ImageDB::redo, &ImageDB::redo_active, false, false});
    preferencesButton = make({ID_PREFERENCES, &ImageDB::setting, &ImageDB::setting_active, true, false});
    preferencesButton->setSelected(settingIsOn(keys::SHOW_BAR_LEFT));
    fullscreenButton = make({ID_FULLSCREEN, &ImageDB::fullscreen, &ImageDB::fullscreen_active, false, false});
    showPlayerButton = make({ID_SHOW_PLAYER, &ImageDB::video_show, &ImageDB::show_video_active, true, false});
    zoomInButton = make({ID_ZOOM_IN, &ImageDB::zoom_in, &ImageDB::zoom_in_active, false, false});
    zoomOutButton = make({ID_ZOOM_OUT, &ImageDB::zoom_out, &ImageDB::zoom_out_active, false, false});

    timeDisplay = new MediaTimeCtrl(editorArea, ID_TIME_DISPLAY, look.background, bitmapOf(images->dark_bg));

    rewindButton = make({ID_REWIND, &ImageDB::rew, &ImageDB::rew, false, true});
    playPauseButton = make({ID_PLAYPAUSE, &ImageDB::play, &ImageDB::pause, true, false});
    forwardButton = make({ID_FORWARD, &ImageDB::forw, &ImageDB::forw, false, true});

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(topBarButton, 0, wxALIGN_CENTER_HORIZONTAL | wxRESERVE_SPACE_EVEN_IF_HIDDEN);
    column->Add(4, 4);
    column->Add(createToolBar(), 0, wxEXPAND | wxLEFT | wxRIGHT, 37);
    column->Add(10, 10);
    column->Add(timeBar, 0, wxEXPAND | wxLEFT | wxRIGHT, 37);
    column->Add(9, 9);
    column->Add(textPanel, 1, wxFIXED_MINSIZE | wxEXPAND | wxLEFT | wxRIGHT, 37);
    column->Add(37, 37);
    column->Add(bottomBarButton, 0, wxALIGN_CENTER_HORIZONTAL | wxRESERVE_SPACE_EVEN_IF_HIDDEN);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(leftBarButton, 0, wxALIGN_CENTER_VERTICAL | wxRESERVE_SPACE_EVEN_IF_HIDDEN);
    row->Add(column, 1, wxFIXED_MINSIZE | wxEXPAND);
    row->Add(12, 12);
    row->SetSizeHints(editorArea);
    editorArea->SetSizerAndFit(row);
}

wxBoxSizer* MainFrame::createToolBar()
{
    toolButtons = new wxBoxSizer(wxHORIZONTAL);
    auto button = [&](wxWindow* window) { toolButtons->Add(window, 0, wxALIGN_CENTER_VERTICAL); };
    auto space = [&](int n) { toolButtons->Add(n, n); };
    auto separator = [&] {
        // Drawn by the area itself in a spacer's place.
        const wxBitmap picture(*images->seperator);
        editorArea->addPicture(toolButtons->Add(picture.GetWidth(), picture.GetHeight(), 0, wxALIGN_CENTER_VERTICAL),
                               picture);
    };
    space(3);
    button(transcriptButton);
    space(8);
    button(mediaButton);
    space(8);
    button(saveButton);
    space(10);
    separator();
    space(10);
    button(undoButton);
    space(8);
    button(redoButton);
    space(10);
    separator();
    space(10);
    button(zoomInButton);
    space(8);
    button(zoomOutButton);
    space(10);
    separator();
    space(10);
    button(preferencesButton);
    space(8);
    button(synchroButton);
    space(10);
    button(fullscreenButton);
    space(10);
    button(showPlayerButton);

    // The stretching spacers push the transport buttons to the middle and the
    // time display to the right edge.
    transportRow = new wxBoxSizer(wxHORIZONTAL);
    transportRow->Add(0, 0, 1);
    transportRow->Add(rewindButton, 0, wxALIGN_CENTER_VERTICAL);
    transportRow->Add(10, 10);
    transportRow->Add(playPauseButton, 0, wxALIGN_CENTER_VERTICAL);
    transportRow->Add(10, 10);
    transportRow->Add(forwardButton, 0, wxALIGN_CENTER_VERTICAL);
    transportRow->Add(0, 0, 1);
    transportRow->Add(timeDisplay, 0, wxALIGN_CENTER_VERTICAL);

    toolBar = new wxBoxSizer(wxHORIZONTAL);
    toolBar->Add(toolButtons, 0, wxALIGN_CENTER_VERTICAL);
    toolBar->Add(transportRow, 1, wxEXPAND);
    // The rows are fitted with a layout of the area, which is all its own
    // handling of the size would do again.
    editorArea->Bind(wxEVT_SIZE, [this](wxSizeEvent&) { fitToolBarRows(); });
    return toolBar;
}

void MainFrame::fitToolBarRows()
{
    // The width the tool bar gets is that of the editor's column, whichever
    // way it stands: lay out first, then read it.
    editorArea->Layout();
    const int oneRow = toolButtons->CalcMin().x + transportRow->CalcMin().x;
    const int orientation = toolBar->GetSize().x >= oneRow ? wxHORIZONTAL : wxVERTICAL;
    if (toolBar->GetOrientation() == orientation)
        return;
    toolBar->SetOrientation(orientation);
    // Stacked, the tool buttons keep to the left and a gap parts the rows.
    toolBar->GetItem(toolButtons)->SetFlag(orientation == wxHORIZONTAL ? int{wxALIGN_CENTER_VERTICAL} : int{wxBOTTOM});
    toolBar->GetItem(toolButtons)->SetBorder(orientation == wxHORIZONTAL ? 0 : 6);
    toolBar->GetItem(transportRow)->SetProportion(orientation == wxHORIZONTAL ? 1 : 0);
    editorArea->Layout();
    // A row more or less is the editor's height: the window is shared anew.
    Layout();
}

void MainFrame::startTimers()
{
    footSwitch = std::make_unique<FootCtrl>(mainPanel);
    footSwitch->startPolling();
    autosaveTimer = std::make_unique<wxTimer>(textPanel, ID_AUTOSAVE_TIMER);
    if (settingNotOff(keys::AUTOSAVE))
        autosaveTimer->Start(autosaveIntervalMs(setting(keys::AUTOSAVE_TIME)), wxTIMER_CONTINUOUS);
}

void MainFrame::connectHandlers()
{
    struct Wiring {
        int id;
        wxEventType type;
        void (MainFrame::*handler)(wxCommandEvent&);
    };
    // One row per window id and event type. The children's string messages
    // (bindMessages) and the tool and transport buttons
    // (bindCommandButtons) are bound each to their own handler. The
    // settings panels bind their own controls and tell the window what
    // concerns it (SettingsHost).
    const Wiring wiring[] = {
        {ID_FOOTSWITCH, MIREL_EVT_MESSAGE, &MainFrame::onFootswitch},
        {ID_FILE_DROP, wxEVT_COMMAND_ENTER, &MainFrame::onFileDrop},
        {ID_TOGGLE_TOP_BAR, wxEVT_BUTTON, &MainFrame::onTopBarButton},
        {ID_TOGGLE_BOTTOM_BAR, wxEVT_BUTTON, &MainFrame::onTopBarButton},
        {ID_TOGGLE_LEFT_BAR, wxEVT_BUTTON, &MainFrame::onTopBarButton},
        {ID_POPUP_TRANSCRIPT, wxEVT_BUTTON, &MainFrame::onFileLoad},
        {ID_POPUP_MEDIA, wxEVT_BUTTON, &MainFrame::onFileLoad},
    };
    for (const Wiring& row : wiring)
        Bind(wxEventTypeTag<wxCommandEvent>(row.type), row.handler, this, row.id);
    bindMessages();
    bindCommandButtons();
    Bind(MIREL_EVT_HOTKEY, &MainFrame::onHotKey, this);
    Bind(wxEVT_ACTIVATE, &MainFrame::onActivate, this);
    Bind(wxEVT_CLOSE_WINDOW, &MainFrame::OnQuit, this);
}

void MainFrame::assembleSizers()
{
    mainSizer->Add(topBar, 0, wxFIXED_MINSIZE | wxEXPAND);
    mainSizer->Add(middleSizer, 1, wxEXPAND);
    mainSizer->Add(bottomBar, 0, wxFIXED_MINSIZE | wxEXPAND);
    middleSizer->Add(leftColumn, 0, wxEXPAND);
    middleSizer->Add(editorColumn, 1, wxEXPAND);
    editorColumn->Add(editorArea, 1, wxFIXED_MINSIZE | wxEXPAND);
    player->Show(false);
    for (HidingPanel* panel : std::initializer_list<HidingPanel*>{waveformPanel, textSettingsPanel, searchPanel,
                                                                  autosavePanel, controlPanel, generalPanel})
        leftBarSizer->Add(panel, 0, wxFIXED_MINSIZE | wxEXPAND | wxRIGHT, 12);
    leftBar->SetSizer(leftBarSizer);
    leftColumn->Add(leftBar, 1, wxFIXED_MINSIZE | wxEXPAND);
    // No size hints on the main panel: they would keep the width of the
    // still expanded left bar after the bars take their stored states.
    mainPanel->SetSizer(mainSizer);
}

void MainFrame::applyStoredBarStates()
{
    topBar->Hide();
    leftBar->Hide();
    bottomBar->Hide();
    if (settingIsOn(keys::SHOW_BAR_TOP))
        topBar->Show(true);
    if (settingIsOn(keys::SHOW_BAR_LEFT))
        leftBar->Show(true);
    if (settingIsOn(keys::SHOW_BAR_BOTTOM))
        bottomBar->Show(true);
}

void MainFrame::applyStoredPanelStates()
{
    for (HidingPanel* panel : std::initializer_list<HidingPanel*>{generalPanel, controlPanel, textSettingsPanel,
                                                                  searchPanel, waveformPanel, autosavePanel})
        panel->Hide();
    for (HidingPanel* panel : std::initializer_list<HidingPanel*>{controlPanel, textSettingsPanel, searchPanel,
                                                                  waveformPanel, autosavePanel})
        if (storedOpen(panel))
            panel->Show(true);
}

bool MainFrame::storedOpen(HidingPanel* panel) const
{
    // The general panel has no stored state: it always starts collapsed.
    const std::pair<HidingPanel*, const SwitchSetting&> stored[] = {
        {controlPanel, keys::SHOW_PANEL_CONTROL},
        {textSettingsPanel, keys::SHOW_PANEL_TEXTPANEL},
        {searchPanel, keys::SHOW_PANEL_SEARCHPANEL},
        {waveformPanel, keys::SHOW_PANEL_WAVEFORM},
        {autosavePanel, keys::SHOW_PANEL_AUTOSAVEPANEL},
    };
    for (const auto& entry : stored)
        if (entry.first == panel)
            return settingIsOn(entry.second);
    return false;
}

void MainFrame::setToolTips()
{
    const std::pair<wxWindow*, const char*> tips[] = {
        {undoButton, "TOOLTIP_UNDO"},
        {redoButton, "TOOLTIP_REDO"},
        {preferencesButton, "TOOLTIP_PREFERENCES"},
        {synchroButton, "TOOLTIP_SYNCHRO"},
        {fullscreenButton, "TOOLTIP_FULLSCREEN"},
        {showPlayerButton, "TOOLTIP_SHOW_PLAYER"},
        {zoomInButton, "TOOLTIP_TEXTZOOM_PLUS"},
        {zoomOutButton, "TOOLTIP_TEXTZOOM_MINUS"},
    };
    for (const auto& tip : tips)
        tip.first->SetToolTip(text(tip.second));
}

void MainFrame::createPopups()
{
    transcriptPopup = new OpenFilePopup(editorArea, ID_POPUP_TRANSCRIPT, kRecentTranscriptPrefix);
    transcriptPopup->addCommand(text("TOOLTIP_NEW"), ID_NEW);
    transcriptPopup->addCommand(text("TOOLTIP_TRANS_LOAD"), ID_LOAD);
    transcriptPopup->Assign(transcriptButton);
    mediaPopup = new OpenFilePopup(editorArea, ID_POPUP_MEDIA, kRecentMediaPrefix);
    mediaPopup->addCommand(text("TOOLTIP_MEDIA_LOAD"), ID_LOAD);
    mediaPopup->Assign(mediaButton);
    savePopup = new OpenFilePopup(editorArea, -1, "");
    savePopup->addCommand(text("TOOLTIP_SAVE"), ID_SAVE);
    savePopup->addCommand(text("TOOLTIP_SAVEAS"), ID_SAVEAS);
    savePopup->Assign(saveButton);
}

bool MainFrame::loadMedia(const wxString& path)
{
    // Refused before the player lets its file go.
    const MediaProbe probe = probeMedia(path);
    if (!probe.playable) {
        wxLogMessage("Cannot play %s: %s", path, probe.error);
        refusedMedia = path;
        refusedProbe = probe;
        return false;
    }
    const bool loaded = player->loadMedia(path, probe);
    refusedMedia = loaded ? wxString() : path;
    refusedProbe = loaded ? MediaProbe() : player->getProbe();
    return loaded;
}

bool MainFrame::holdsInput(wxEvent& event)
{
    return inputHold && inputHold->take(event);
}

bool MainFrame::openCommandLineMedia(const wxString& path)
{
    if (loadMedia(path))
        return true;
    // The player window stays hidden for a recording that did not load:
    // without this message nothing on the screen would tell of it.
    wxMessageBox(refusalMessage(path), "", wxOK | wxICON_ERROR | wxCENTRE | wxSTAY_ON_TOP, this);
    return false;
}

wxString MainFrame::refusalMessage(const wxString& path) const
{
    const char* reason = "MEDIA_PROBLEM_NOT_MEDIA";
    switch (refusedProbe.problem) {
    case MediaProblem::noFile: reason = "MEDIA_PROBLEM_NO_FILE"; break;
    case MediaProblem::folder: reason = "MEDIA_PROBLEM_FOLDER"; break;
    case MediaProblem::unreadable: reason = "MEDIA_PROBLEM_UNREADABLE"; break;
    case MediaProblem::empty: reason = "MEDIA_PROBLEM_EMPTY"; break;
    case MediaProblem::noDecoder: reason = "MEDIA_PROBLEM_NO_DECODER"; break;
    case MediaProblem::tooSlow: reason = "MEDIA_PROBLEM_TOO_SLOW"; break;
    case MediaProblem::notMedia:
    case MediaProblem::none: break;
    }
    return text("ERROR_MEDIA_NOT_PLAYABLE") + "\n\n" + path + "\n\n" + text(reason);
}

HidingBar* MainFrame::getBar(EdgeBar bar) const
{
    switch (bar) {
    case EdgeBar::Top: return topBar;
    case EdgeBar::Bottom: return bottomBar;
    case EdgeBar::Left: return leftBar;
    }
    return leftBar;
}

void MainFrame::setTitleText(long currentMs, long lengthMs, const wxString& mediaName)
{
    // The title changes with the tenths of a second; every other position
    // would only send the same text to the window manager again.
    const wxString title = titleText(currentMs, lengthMs, mediaName);
    if (title != GetTitle())
        SetTitle(title);
}
