// The main window's construction, its stored layout and its close.
#include "MainWindowFixture.h"

#include "app/Ids.h"
#include "app/PreferenceManager.h"
#include "controls/BitmapButton.h"
#include "controls/HidingBar.h"
#include "controls/PanelDropTarget.h"
#include "controls/SpinCtrl.h"
#include "editor/TextPanel.h"
#include "playback/FootCtrl.h"
#include "playback/MediaDlg.h"

#include <wx/checkbox.h>
#include <wx/filename.h>
#include <wx/sizer.h>
#include <wx/timer.h>

#include <functional>
#include <vector>

namespace {

// The buffer from utf8_str() is a temporary that lives to the end of the return statement, long
// enough for std::string to copy its bytes. With plain std::string values, gtest compares and
// prints readable text.
std::string utf8(const wxString& s)
{
    return s.utf8_str().data();
}

// The panels in a bar's sizer, from the first item.
std::vector<HidingPanel*> panelsIn(HidingBar* bar)
{
    // GetWindow() is null for a sizer item that holds a spacer or a nested sizer, and dynamic_cast
    // turns null into null. Such items, and windows that are not HidingPanels, are passed over, so
    // the result lists panels alone and can be compared with an expected order.
    std::vector<HidingPanel*> panels;
    for (wxSizerItem* item : bar->GetSizer()->GetChildren())
        if (auto* panel = dynamic_cast<HidingPanel*>(item->GetWindow()))
            panels.push_back(panel);
    return panels;
}

// Reads the settings in memory. Writing them to the file is a separate step, mainPrefs->Save(), so
// a match here says nothing yet about the file.
std::string stored(const char* key)
{
    return utf8(mainPrefs->GetPref(key));
}

// Nothing is seeded before build(), so what is checked here is the window's own defaults.
TEST_F(MainWindowTest, FirstStartShowsTheDefaultLayout)
{
    build();
    HidingBar* top = frame->getBar(EdgeBar::Top);
    HidingBar* bottom = frame->getBar(EdgeBar::Bottom);
    HidingBar* left = frame->getBar(EdgeBar::Left);
    EXPECT_EQ(top->GetId(), ID_BAR_TOP);
    EXPECT_EQ(bottom->GetId(), ID_BAR_BOTTOM);
    EXPECT_EQ(left->GetId(), ID_BAR_LEFT);

    EXPECT_FALSE(bottom->isHiding());
    EXPECT_EQ(panelsIn(bottom), std::vector<HidingPanel*>{frame->getWaveformPanel()});
    EXPECT_FALSE(frame->getWaveformPanel()->isHiding());
    EXPECT_GE(frame->getWaveformPanel()->GetSize().y, 160) << "the waveform view does not show";

    EXPECT_TRUE(left->isHiding());
    // Hiding and size are checked apart: a bar could report itself folded and still take up width
    // beside the editor.
    EXPECT_EQ(left->GetSize().x, 0) << "a disabled bar folds to nothing";
    // The default places left:0 to left:4, in order. The stored-layout test below has the same
    // order in its table of defaults, so a change of the default order has to be made in both.
    const std::vector<HidingPanel*> leftOrder = {frame->getControlPanel(), frame->getTextSettingsPanel(),
                                                 frame->getAutosavePanel(), frame->getSearchPanel(),
                                                 frame->getGeneralPanel()};
    EXPECT_EQ(panelsIn(left), leftOrder);
    EXPECT_FALSE(frame->getControlPanel()->isHiding());
    // The element type is spelled out because the getters return different panel classes, from
    // which the compiler could not deduce one common type.
    for (HidingPanel* panel :
         std::initializer_list<HidingPanel*>{frame->getTextSettingsPanel(), frame->getAutosavePanel(),
                                             frame->getSearchPanel(), frame->getGeneralPanel()})
        EXPECT_TRUE(panel->isHiding()) << utf8(panel->getTitle());
    EXPECT_FALSE(frame->getControlPanel()->getPlaybackPanel()->isHiding());
    // isHiding() only tells the fold state. The height of more than 90 pixels shows that the
    // nested panel was really laid out with its content.
    EXPECT_GT(frame->getControlPanel()->getPlaybackPanel()->GetSize().y, 3 * 30)
        << "the open playback panel shows no sliders";
    EXPECT_TRUE(frame->getControlPanel()->getHotkeyPanel()->isHiding());

    EXPECT_TRUE(top->isHiding());
    EXPECT_TRUE(panelsIn(top).empty());
    // A toggle is shown when its bar holds panels, not when the bar is open: the left bar is
    // folded here and keeps its toggle, while the empty top bar has none.
    EXPECT_FALSE(find<BitmapButton>(ID_TOGGLE_TOP_BAR)->IsShown());
    EXPECT_TRUE(find<BitmapButton>(ID_TOGGLE_BOTTOM_BAR)->IsShown());
    EXPECT_TRUE(find<BitmapButton>(ID_TOGGLE_LEFT_BAR)->IsShown());
    // This button's selected state goes with the left bar: unselected here with the bar folded,
    // selected in StoredStatesShowOnScreen where it is open.
    EXPECT_FALSE(find<BitmapButton>(ID_PREFERENCES)->isSelected());

    // The main panel fills the frame and the editor gets the room left.
    EXPECT_EQ(frame->getMainPanel()->GetSize(), frame->GetClientSize());
    EXPECT_GT(static_cast<wxWindow*>(frame->getEditor())->GetSize().y, 100);
}

// Each case seeds some settings, opens the window and closes it, then compares all the layout
// settings. A round trip therefore also shows how odd input is brought into order, since the close
// writes what the window really had.
TEST_F(MainWindowTest, StoredLayoutIsRestoredAndStoredAgainAtClose)
{
    struct Case {
        std::map<wxString, wxString> seeded;
        std::map<std::string, std::string> expected;  // after the close
    };
    // What a close stores when nothing was seeded. A case names only its differences, and the loop
    // lays them over a copy of this map, so side effects on settings a case does not name are
    // caught too.
    const std::map<std::string, std::string> defaults = {
        {"PANEL_POS_WAVEFORM", "bottom:0"}, {"PANEL_POS_CONTROLPANEL", "left:0"},
        {"PANEL_POS_TEXTPANEL", "left:1"},  {"PANEL_POS_AUTOSAVEPANEL", "left:2"},
        {"PANEL_POS_SEARCHPANEL", "left:3"}, {"PANEL_POS_GENERALPANEL", "left:4"},
        {"SHOW_BAR_TOP", "0"}, {"SHOW_BAR_LEFT", "0"}, {"SHOW_BAR_BOTTOM", "1"},
        {"SHOW_PANEL_WAVEFORM", "1"}, {"SHOW_PANEL_CONTROL", "1"}, {"SHOW_PANEL_TEXTPANEL", "0"},
        {"SHOW_PANEL_SEARCHPANEL", "0"}, {"SHOW_PANEL_AUTOSAVEPANEL", "0"},
        {"SHOW_PANEL_PLAYBACKPANEL", "1"}, {"SHOW_PANEL_HOTKEYPANEL", "0"},
        {"TEXTZOOM", "150"},
    };
    // An index past the end is cut to the last place: "bottom:99" becomes bottom:1, behind the
    // waveform at bottom:0. The text panel's leaving also moves autosave from left:2 to left:1.
    // "garbage:x" and "left:-1" both read as left:0, and with the control panel then put in front
    // the result is the default left:1. The flags "2" and "yes" count as folded and are stored
    // back as "0". Zoom is held between 100 and 250, so "0" gives 100 and "9999" gives 250.
    const Case cases[] = {
        {{}, {}},
        // The panels left behind keep their order and close the gap.
        {{{"PANEL_POS_TEXTPANEL", "top:0"}, {"SHOW_BAR_TOP", "1"}},
         {{"PANEL_POS_TEXTPANEL", "top:0"}, {"SHOW_BAR_TOP", "1"}, {"PANEL_POS_CONTROLPANEL", "left:0"},
          {"PANEL_POS_AUTOSAVEPANEL", "left:1"}, {"PANEL_POS_SEARCHPANEL", "left:2"},
          {"PANEL_POS_GENERALPANEL", "left:3"}}},
        {{{"PANEL_POS_TEXTPANEL", "bottom:99"}},
         {{"PANEL_POS_TEXTPANEL", "bottom:1"}, {"PANEL_POS_AUTOSAVEPANEL", "left:1"},
          {"PANEL_POS_SEARCHPANEL", "left:2"}, {"PANEL_POS_GENERALPANEL", "left:3"}}},
        // The control panel docks after it, in front of it.
        {{{"PANEL_POS_TEXTPANEL", "left"}}, {{"PANEL_POS_TEXTPANEL", "left:1"}}},
        {{{"PANEL_POS_TEXTPANEL", "garbage:x"}}, {}},
        {{{"PANEL_POS_TEXTPANEL", "left:-1"}}, {}},
        {{{"PANEL_POS_SEARCHPANEL", "top:0"}, {"PANEL_POS_TEXTPANEL", "top:0"}},
         {{"PANEL_POS_TEXTPANEL", "top:0"}, {"PANEL_POS_SEARCHPANEL", "top:1"},
          {"PANEL_POS_AUTOSAVEPANEL", "left:1"}, {"PANEL_POS_GENERALPANEL", "left:2"}}},
        // Two at one place: the rest follow in their order.
        {{{"PANEL_POS_WAVEFORM", "left:0"}}, {{"PANEL_POS_WAVEFORM", "left:1"}, {"PANEL_POS_TEXTPANEL", "left:2"},
                                              {"PANEL_POS_AUTOSAVEPANEL", "left:3"},
                                              {"PANEL_POS_SEARCHPANEL", "left:4"},
                                              {"PANEL_POS_GENERALPANEL", "left:5"}}},
        {{{"SHOW_BAR_LEFT", "1"}, {"SHOW_PANEL_SEARCHPANEL", "1"}, {"SHOW_PANEL_CONTROL", "0"}},
         {{"SHOW_BAR_LEFT", "1"}, {"SHOW_PANEL_SEARCHPANEL", "1"}, {"SHOW_PANEL_CONTROL", "0"}}},
        {{{"SHOW_BAR_BOTTOM", "2"}, {"SHOW_PANEL_WAVEFORM", "yes"}},
         {{"SHOW_BAR_BOTTOM", "0"}, {"SHOW_PANEL_WAVEFORM", "0"}}},
        {{{"SHOW_PANEL_HOTKEYPANEL", "1"}, {"SHOW_PANEL_PLAYBACKPANEL", "0"}},
         {{"SHOW_PANEL_HOTKEYPANEL", "1"}, {"SHOW_PANEL_PLAYBACKPANEL", "0"}}},
        {{{"TEXTZOOM", "200"}}, {{"TEXTZOOM", "200"}}},
        {{{"TEXTZOOM", "0"}}, {{"TEXTZOOM", "100"}}},
        {{{"TEXTZOOM", "9999"}}, {{"TEXTZOOM", "250"}}},
    };
    for (const Case& c : cases) {
        // The loop variable is a reference, so its address equals the array's start only for the
        // first case, which uses the fixture's fresh state. Later cases need the restart because
        // they expect defaults again, such as SHOW_BAR_TOP back at "0" after a case that stored
        // "1".
        if (&c != cases)
            restart();
        // Seeding has to come before build(), since the window takes its layout from the settings
        // while it is being made.
        seed(c.seeded);
        build();
        ASSERT_TRUE(closeWindow());
        std::map<std::string, std::string> expected = defaults;
        for (const auto& entry : c.expected)
            expected[entry.first] = entry.second;
        // The failure message names the first seeded value. The test for an empty map comes first
        // because begin() of an empty map must not be dereferenced.
        for (const auto& entry : expected)
            EXPECT_EQ(stored(entry.first.c_str()), entry.second)
                << entry.first << " after seeding " << (c.seeded.empty() ? "nothing" : utf8(c.seeded.begin()->second));
    }
}

// The left bar's order as a session leaves it, by drops within the bar and
// panels moved out of it and back, is the order of the next start.
TEST_F(MainWindowTest, LeftBarOrderOfASessionComesBackAtTheNextStart)
{
    // Moves a panel by the drop target's own function, so the bars change as after a drop, without
    // simulated mouse events. The bar is looked up at each call, which keeps the lambda valid for
    // whichever window is open.
    const auto moveTo = [this](HidingPanel* panel, EdgeBar bar, int index) {
        PanelDropTarget::switchSizer(panel, frame->getBar(bar), index);
    };
    struct Case {
        const char* what;
        std::function<void()> moves;
    };
    // The moves run only when the loop calls them, after build(). They reach the window through
    // the captured this, so each acts on its own case's window and not on an earlier one.
    const Case cases[] = {
        {"a panel moved out", [&] { moveTo(frame->getSearchPanel(), EdgeBar::Top, 0); }},
        {"the editor panel moved out", [&] { moveTo(frame->getTextSettingsPanel(), EdgeBar::Top, 0); }},
        {"a panel moved up within the bar", [&] { moveTo(frame->getSearchPanel(), EdgeBar::Left, 0); }},
        {"a panel moved out and back to the end",
         [&] {
             // The waveform is at bottom:0, so index 1 puts the panel behind it. The left bar is
             // left with controls, autosave, search, general.
             moveTo(frame->getTextSettingsPanel(), EdgeBar::Bottom, 1);
             // Moving autosave to the front as well gives autosave, controls, search, general, so
             // the order to be restored differs from the default in more than one place.
             moveTo(frame->getAutosavePanel(), EdgeBar::Left, 0);
             // Only four panels are in the left bar by now, so index 5 lies past the last of them
             // and the panel goes to the end: autosave, controls, search, general, editor.
             moveTo(frame->getTextSettingsPanel(), EdgeBar::Left, 5);
         }},
    };
    // The panels of the window as it stands, named.
    const auto leftBarOrder = [this] {
        // The table is made anew at each call because the next window has other panel objects.
        // Pointers could not be compared across two windows, but these names can.
        const std::pair<HidingPanel*, const char*> names[] = {
            {frame->getWaveformPanel(), "waveform"},   {frame->getControlPanel(), "controls"},
            {frame->getTextSettingsPanel(), "editor"}, {frame->getAutosavePanel(), "autosave"},
            {frame->getSearchPanel(), "search"},       {frame->getGeneralPanel(), "general"},
        };
        std::vector<std::string> order;
        for (HidingPanel* panel : panelsIn(frame->getBar(EdgeBar::Left)))
            for (const auto& name : names)
                if (name.first == panel)
                    order.push_back(name.second);
        return order;
    };
    for (const Case& c : cases) {
        if (&c != cases)
            restart();
        build();
        c.moves();
        // Taken before the close, since the panels go with their window.
        const std::vector<std::string> before = leftBarOrder();
        ASSERT_TRUE(closeWindow());
        // The order has to pass through the file: closing stores it in the settings, Save() writes
        // them out, and reloadSettings() reads them back for the second window.
        ASSERT_TRUE(mainPrefs->Save());
        reloadSettings();
        build();
        EXPECT_EQ(leftBarOrder(), before) << c.what;
    }
}

TEST_F(MainWindowTest, StoredStatesShowOnScreen)
{
    seed({{"PANEL_POS_TEXTPANEL", "top:0"}, {"SHOW_BAR_TOP", "1"}, {"SHOW_BAR_LEFT", "1"},
          {"PANEL_POS_WAVEFORM", "left:0"}});
    build();
    HidingBar* top = frame->getBar(EdgeBar::Top);
    EXPECT_FALSE(top->isHiding());
    EXPECT_EQ(panelsIn(top), std::vector<HidingPanel*>{frame->getTextSettingsPanel()});
    // The text panel's own fold state is not seeded, so it stays folded as by default. The open
    // bar then has to be at least as high as that panel's title.
    EXPECT_GE(top->GetSize().y, int(HidingPanel::TITLE_HEIGHT));
    EXPECT_TRUE(find<BitmapButton>(ID_TOGGLE_TOP_BAR)->IsShown());
    // The bottom bar lost its only panel: its toggle goes, its place stays.
    EXPECT_FALSE(find<BitmapButton>(ID_TOGGLE_BOTTOM_BAR)->IsShown());
    EXPECT_FALSE(frame->getBar(EdgeBar::Left)->isHiding());
    EXPECT_GT(frame->getBar(EdgeBar::Left)->GetSize().x, 300);
    EXPECT_TRUE(find<BitmapButton>(ID_PREFERENCES)->isSelected());
}

TEST_F(MainWindowTest, ToggleButtonFollowsTheBarsContentsAndKeepsItsPlace)
{
    build();
    auto* bottomToggle = find<BitmapButton>(ID_TOGGLE_BOTTOM_BAR);
    // The position is noted before any move. The left bar stays folded throughout, so the
    // waveform's move into it must not shift the editor sideways, and neither must the hidden
    // toggle.
    const wxPoint editorAt = static_cast<wxWindow*>(frame->getEditor())->GetScreenPosition();
    PanelDropTarget::switchSizer(frame->getWaveformPanel(), frame->getBar(EdgeBar::Left), 0);
    EXPECT_FALSE(bottomToggle->IsShown());
    EXPECT_EQ(static_cast<wxWindow*>(frame->getEditor())->GetScreenPosition().x, editorAt.x);
    PanelDropTarget::switchSizer(frame->getSearchPanel(), frame->getBar(EdgeBar::Top), 0);
    EXPECT_TRUE(find<BitmapButton>(ID_TOGGLE_TOP_BAR)->IsShown());
    // The same button pointer is used after the move back: the toggle is hidden and shown again,
    // not destroyed and remade.
    PanelDropTarget::switchSizer(frame->getWaveformPanel(), frame->getBar(EdgeBar::Bottom), 0);
    EXPECT_TRUE(bottomToggle->IsShown());
    ASSERT_TRUE(closeWindow());
    EXPECT_EQ(stored("PANEL_POS_SEARCHPANEL"), "top:0");
    EXPECT_EQ(stored("PANEL_POS_WAVEFORM"), "bottom:0");
}

TEST_F(MainWindowTest, GeneralPanelAlwaysStartsCollapsed)
{
    build();
    frame->getGeneralPanel()->Show(true);
    ASSERT_TRUE(closeWindow());
    restart();
    build();
    EXPECT_TRUE(frame->getGeneralPanel()->isHiding());
}

TEST_F(MainWindowTest, ZoomButtonsAndWindowSizeAreStoredAtClose)
{
    // A size unlike the 1000 by 500 used elsewhere, so the stored width and height can't match by
    // being left at the usual ones.
    build(wxSize(1100, 600));
    click(ID_ZOOM_IN);
    // The default zoom setting is 150, a factor of 1.5. One click raises it to 2.0, which is
    // stored as the percentage 200.
    EXPECT_DOUBLE_EQ(frame->getEditor()->getZoom(), 2.0);
    ASSERT_TRUE(closeWindow());
    EXPECT_EQ(stored("TEXTZOOM"), "200");
    EXPECT_EQ(stored("WINDOW_WIDTH"), "1100");
    EXPECT_EQ(stored("WINDOW_HEIGHT"), "600");
}

// Each change of the layout is in the settings at once, with the window
// still open, so the preference file written soon after has it too.
TEST_F(MainWindowTest, LayoutChangesAreStoredAsTheyHappen)
{
    // Unlike the tests above, nothing here calls closeWindow() before the settings are read. A
    // value that is stored only at the close therefore fails its case.
    struct Case {
        const char* what;
        std::function<void()> change;
        std::map<std::string, std::string> expected;
    };
    // The move of the search panel expects two settings: its own new place, and general's change
    // from left:4 to left:3 as the gap closes. Storing only the moved panel would leave a stale
    // place for the one behind it.
    const Case cases[] = {
        {"panel folded", [this] { frame->getWaveformPanel()->Hide(); },
         {{"SHOW_PANEL_WAVEFORM", "0"}}},
        {"nested panel opened", [this] { frame->getControlPanel()->getHotkeyPanel()->Show(true); },
         {{"SHOW_PANEL_HOTKEYPANEL", "1"}}},
        {"bar opened by its button", [this] { click(ID_TOGGLE_LEFT_BAR); }, {{"SHOW_BAR_LEFT", "1"}}},
        {"bar folded by its button", [this] { click(ID_TOGGLE_BOTTOM_BAR); },
         {{"SHOW_BAR_BOTTOM", "0"}}},
        {"panel moved to another bar",
         [this] {
             PanelDropTarget::switchSizer(frame->getSearchPanel(), frame->getBar(EdgeBar::Top), 0);
         },
         {{"PANEL_POS_SEARCHPANEL", "top:0"}, {"PANEL_POS_GENERALPANEL", "left:3"}}},
        {"zoomed in", [this] { click(ID_ZOOM_IN); }, {{"TEXTZOOM", "200"}}},
        {"resized",
         [this] {
             frame->SetSize(1100, 600);
             // The new size may reach the window only through later events, so the event loop has
             // to run until the width is stored. The other changes take effect within their calls
             // and are checked without a wait.
             mireltest::pumpUntil([&] { return stored("WINDOW_WIDTH") == "1100"; });
         },
         {{"WINDOW_WIDTH", "1100"}, {"WINDOW_HEIGHT", "600"}}},
    };
    for (const Case& c : cases) {
        if (&c != cases)
            restart();
        build();
        c.change();
        for (const auto& entry : c.expected)
            EXPECT_EQ(stored(entry.first.c_str()), entry.second) << c.what << ": " << entry.first;
    }
}

// The settings panels of a folded bar are made when the bar opens, from the
// stored settings and fold states; those in an open bar are made at once.
TEST_F(MainWindowTest, SettingsPanelsAreBuiltWhenTheirBarOpens)
{
    // SHOW_BAR_LEFT is not seeded, so the left bar with the autosave panel starts folded, while
    // the search panel sits in the open top bar. One window thus shows both ways of building.
    seed({{"AUTOSAVE", "1"}, {"AUTOSAVE_TIME", "17"}, {"SHOW_PANEL_AUTOSAVEPANEL", "1"},
          {"SHOW_PANEL_HOTKEYPANEL", "1"}, {"PANEL_POS_SEARCHPANEL", "top:0"}, {"SHOW_BAR_TOP", "1"}});
    build();
    EXPECT_EQ(find<wxWindow>(ID_AUTOSAVE_TIME), nullptr) << "built in the folded bar";
    EXPECT_NE(find<wxWindow>(ID_SEARCH_TEXT), nullptr) << "not built in the open bar";
    // The timer depends on the settings alone: 17 minutes make 17 * 60000 = 1020000 ms, although
    // the control that shows the minutes does not exist yet.
    EXPECT_TRUE(frame->getAutosaveTimer()->IsRunning()) << "autosave waits for its panel";
    EXPECT_EQ(frame->getAutosaveTimer()->GetInterval(), 17 * 60000);

    click(ID_TOGGLE_LEFT_BAR);
    // Gives the event loop time to finish opening the bar and making its panels before their
    // controls are looked up.
    mireltest::pumpFor(200);
    auto* minutes = find<SpinCtrl>(ID_AUTOSAVE_TIME);
    // An assertion and not an expectation, because the next line uses the pointer.
    ASSERT_NE(minutes, nullptr);
    EXPECT_EQ(minutes->GetValue(), 17);
    ASSERT_NE(find<wxCheckBox>(ID_AUTOSAVE_ON), nullptr);
    EXPECT_TRUE(find<wxCheckBox>(ID_AUTOSAVE_ON)->GetValue());
    HidingPanel* autosave = frame->getAutosavePanel();
    EXPECT_FALSE(autosave->isHiding());
    EXPECT_GT(autosave->GetSize().y, 3 * HidingPanel::TITLE_HEIGHT) << "open, with its controls";
    EXPECT_TRUE(frame->getTextSettingsPanel()->isHiding());
    ControlSettingsPanel* control = frame->getControlPanel();
    EXPECT_FALSE(control->getHotkeyPanel()->isHiding());
    // The suffix keeps the comparison with the unsigned size() free of a signed and unsigned mix.
    EXPECT_EQ(control->getHotkeyPickers().size(), 18u);
    EXPECT_GE(frame->getBar(EdgeBar::Left)->GetSize().x, control->keyBindingsWidth())
        << "the bar widens for the open key bindings";
    // Building them stored no fold state of a nested panel on the way.
    for (const char* key : {"SHOW_PANEL_HOTKEYPANEL", "SHOW_PANEL_PLAYBACKPANEL", "SHOW_PANEL_AUTOSAVEPANEL"})
        EXPECT_EQ(stored(key), "1") << key;
}

// GStreamer and the player's media control wait until the window has
// painted itself.
TEST_F(MainWindowTest, ThePlayersMediaControlIsMadeAfterTheFirstPaint)
{
    // The window is constructed by hand because this test needs the time between construction and
    // Show(). Running events for 100 ms while it is hidden gives a media control made too early
    // the chance to appear.
    frame = new MainFrame("Mirel", wxPoint(50, 50), wxSize(1000, 500));
    mireltest::pumpFor(100);
    EXPECT_FALSE(frame->getPlayer()->hasMediaCtrl());
    frame->Show(true);
    frame->Layout();
    // The control comes some time after Show(), so the test waits for it, and pumpUntil's result
    // tells whether it came.
    EXPECT_TRUE(mireltest::pumpUntil([&] { return frame->getPlayer()->hasMediaCtrl(); }));
}

TEST_F(MainWindowTest, AutosaveTimerRunsInRangeOnlyWhenAutosaveIsOn)
{
    struct Case {
        const char* autosave;
        const char* minutes;
        bool running;
        int interval;
    };
    // Minutes are held between 1 and 60: "0" and "abc" both give 60000 ms, and "100000" gives
    // 3600000 ms. With autosave off the timer exists but does not run.
    const Case cases[] = {
        {"1", "5", true, 300000},
        {"1", "0", true, 60000},
        {"1", "abc", true, 60000},
        {"1", "100000", true, 3600000},
        {"0", "5", false, 0},
    };
    for (const Case& c : cases) {
        if (&c != cases)
            restart();
        seed({{"AUTOSAVE", c.autosave}, {"AUTOSAVE_TIME", c.minutes}});
        build();
        wxTimer* timer = frame->getAutosaveTimer();
        ASSERT_NE(timer, nullptr);
        EXPECT_EQ(timer->GetId(), ID_AUTOSAVE_TIMER);
        // A wxTimer sends its events to its owner, so the editor is the one that receives the
        // autosave ticks.
        EXPECT_EQ(timer->GetOwner(), static_cast<wxEvtHandler*>(frame->getEditor()));
        EXPECT_EQ(timer->IsRunning(), c.running) << c.autosave << " " << c.minutes;
        // A stopped timer's interval has no meaning here, so the 0 in the last case is not
        // compared.
        if (c.running) {
            EXPECT_EQ(timer->GetInterval(), c.interval) << c.minutes;
        }
    }
}

TEST_F(MainWindowTest, ClosingWithUnsavedTextKeepsTheWindowUnlessTheTextIsSavedOrDiscarded)
{
    struct Case {
        const char* what;
        std::vector<int> answers;  // to the save question
        bool named;                // the transcript has a file
        bool folderGone;           // its folder went, so its save fails
        bool closes;
    };
    // The failing save needs two answers: wxID_YES to the save question, then wxID_OK to the
    // message that follows. Without a name, wxID_YES leads on to the file dialog, whose empty path
    // below counts as a cancel. The window closes only when the text has been saved or given up.
    const Case cases[] = {
        {"cancelled", {wxID_CANCEL}, true, false, false},
        {"saved under its name", {wxID_YES}, true, false, true},
        {"saved, but the save fails", {wxID_YES, wxID_OK}, true, true, false},
        {"no name, the save dialog cancelled", {wxID_YES}, false, false, false},
        {"discarded", {wxID_NO}, false, false, true},
    };
    for (const Case& c : cases) {
        if (&c != cases)
            restart();
        SCOPED_TRACE(c.what);
        build();
        const wxString folder = dir->file("work");
        const wxString transcript = folder + "/talk.txt";
        wxFileName::Mkdir(folder);
        ASSERT_TRUE(mireltest::writeBytes(transcript, "old"));
        TextPanel* editor = frame->getEditor();
        if (c.named) {
            ASSERT_TRUE(editor->load(transcript));
        }
        // Writing at the end makes "old" into "old and new" in a loaded transcript, and also marks
        // the text as modified, without which there would be no question.
        editor->SetInsertionPointEnd();
        editor->WriteText(" and new");
        ASSERT_TRUE(editor->IsModified());
        // The folder goes only after the transcript was loaded from it, so the editor keeps a file
        // name that can no longer be written.
        if (c.folderGone)
            wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
        mainwindowtest::DialogAnswers dialogs;
        dialogs.answers = c.answers;
        dialogs.paths = {""};
        // A marker that no real window width equals. A close that goes through replaces it with
        // 1000, and a refused one must leave it at "1". It is set after build() so that the window
        // does not open with it.
        mainPrefs->ChangePref("WINDOW_WIDTH", "1");
        EXPECT_EQ(closeWindow(), c.closes);
        // The first message is the one compared, as the failing save brings up a second.
        EXPECT_EQ(dialogs.messages.front(), "Would you like to save the changes in your transcript?");
        if (c.closes) {
            EXPECT_EQ(stored("WINDOW_WIDTH"), "1000") << "the layout was not stored";
        } else {
            EXPECT_TRUE(frame->IsShown());
            EXPECT_TRUE(mainwindowtest::textOf(frame->getEditor()).EndsWith("and new")) << "the text went";
            EXPECT_EQ(stored("WINDOW_WIDTH"), "1") << "a close that did not happen stored the layout";
        }
        // Of the cases, only "saved under its name" passes all three conditions. A discarded text
        // closes the window too, but has no file to look at.
        if (c.named && !c.folderGone && c.closes) {
            // rfind with position 0 tests the start of the file only, so whatever the save writes
            // after the text, such as a line end, does not matter.
            EXPECT_EQ(mireltest::readBytes(transcript).rfind("old and new", 0), 0u);
        }
    }
}

TEST_F(MainWindowTest, ClosingStopsTheTimers)
{
    build();
    // Both timers are fetched while the window is open, since the frame is not asked for anything
    // after Close().
    wxTimer* autosave = frame->getAutosaveTimer();
    wxTimer* foot = frame->getFootSwitch();
    EXPECT_TRUE(autosave->IsRunning());
    // Without a foot-switch driver there is nothing to poll: no timer wakes
    // the idle program.
    EXPECT_FALSE(foot->IsRunning());
    // The close is handled at once; the window goes at the next idle time.
    frame->Close();
    // These checks have to come before events are pumped: the window is destroyed at idle time,
    // and the timer pointers must not be used after that.
    EXPECT_FALSE(autosave->IsRunning());
    EXPECT_FALSE(foot->IsRunning());
    mireltest::pumpFor(50);
    // The frame has been destroyed by now, so the fixture's pointer is cleared to keep later code
    // from using it.
    frame = nullptr;
}

}  // namespace
