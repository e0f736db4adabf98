// The settings panels driven as a user drives them, by real clicks and keys
// in the open settings bar: each setting shows its stored value, a change
// is stored at once and acts where it should, and the changed values show
// again after a restart.
#include "MainWindowFixture.h"
#include "OtherXClient.h"
#include "TextPanelTestKit.h"

#include "app/Defaults.h"
#include "app/GlobalHotkey.h"
#include "app/Ids.h"
#include "app/KeyBindings.h"
#include "app/LanguageTexts.h"
#include "app/PreferenceManager.h"
#include "controls/BitmapButton.h"
#include "controls/HidingBar.h"
#include "controls/HidingPanel.h"
#include "controls/InputCtrl.h"
#include "controls/KeyPicker.h"
#include "controls/MirelButton.h"
#include "controls/Slider.h"
#include "controls/SpinCtrl.h"
#include "editor/TextPanel.h"
#include "editor/formatedTextCtrl.h"
#include "editor/formatedTextDlg.h"
#include "support/ScreenGrab.h"

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/filename.h>
#include <wx/timer.h>

#include <X11/keysym.h>

#include <algorithm>

namespace {

using editortest::clickAt;
using editortest::typeKey;
using editortest::typeText;
using mainwindowtest::DialogAnswers;
using mainwindowtest::pref;
using mainwindowtest::textOf;
using mireltest::pumpFor;
using mireltest::pumpUntil;

using mireltest::utf8;

// Shared ground for the settings tests. The helpers build on state kept by the base fixture, above
// all frame, mainPrefs, hotKeyPrefs and dir. A test normally starts with buildWith, drives the
// controls with clickOn and enter, checks the stored values through pref, and may end with
// restartOverTheFiles to see the same values read back.
class SettingsPanelsTest : public MainWindowTest {
protected:
    // The window with the settings bar open and the panel expanded.
    template <typename Panel>
    void buildWith(Panel* (MainFrame::*panel)() const, std::map<wxString, wxString> settings = {})
    {
        // The map is taken by value, so adding the bar's key leaves the caller's map alone. It
        // overrules a value the caller may have given, because clicks need the bar open. The
        // settings are seeded ahead of build so that the window starts from them.
        settings["SHOW_BAR_LEFT"] = "1";
        seed(settings);
        build(wxSize(1200, 1000));
        // All five panels are folded first and the wanted one is opened last, so its controls have
        // the bar's height to themselves whatever panels the stored settings opened.
        for (HidingPanel* each : std::initializer_list<HidingPanel*>{
                 frame->getControlPanel(), frame->getTextSettingsPanel(), frame->getSearchPanel(),
                 frame->getAutosavePanel(), frame->getGeneralPanel()})
            each->Hide();
        (frame->*panel)()->Show(true);
        // The controls get their final places while events are handled. Clicks are aimed by a
        // control's size and position, so they must not come before this.
        pumpFor(200);
    }
    // Eight pixels from the left edge is on the square of a check box, not on its caption, and is
    // still inside a small button. A control 30 high is hit at (8, 15).
    void clickOn(wxWindow* window)
    {
        clickAt(window, wxPoint(8, window->GetSize().y / 2));
        pumpFor(150);
    }
    // Types the value into the field in place of its text and confirms it.
    void enter(wxTextCtrl* field, const wxString& value)
    {
        // The click moves the focus as a user would, and the typing waits for it, since keys go to
        // whichever window has the focus. A failed ASSERT leaves this helper only: the calling
        // test runs on with the field unchanged.
        clickAt(field, wxPoint(5, field->GetSize().y / 2));
        ASSERT_TRUE(pumpUntil([&] { return wxWindow::FindFocus() == field; }));
        field->SelectAll();
        typeText(value);
        typeKey(WXK_RETURN);
        pumpFor(150);
    }
    // Closes the window, writes the preference files as the program's exit
    // does and builds the window again over them.
    void restartOverTheFiles()
    {
        // The window has to be closed before the files are written, because closing itself stores
        // settings such as which panels are open. Pointers to controls or timers taken from the
        // old frame are dead after this call and have to be fetched again from the new one.
        ASSERT_TRUE(closeWindow());
        ASSERT_TRUE(mainPrefs->Save());
        ASSERT_TRUE(hotKeyPrefs->Save());
        reloadSettings();
        // The old hot key settings are deleted once the window that used them is gone. The new
        // object gets its defaults first and then loads the file just saved, so what the next
        // window shows has been through the disk.
        delete hotKeyPrefs;
        hotKeyPrefs = new PreferenceManager(dir->file("hotkeys.pref"));
        addKeyBindingDefaults(*hotKeyPrefs);
        ASSERT_TRUE(hotKeyPrefs->Load());
        build(wxSize(1200, 1000));
    }
};

// Started with the Controls panel folded and the Editor panel open at its
// time stamps: every check box gets at least its own height (squeezed, GTK
// warns of negative sizes, which fails the test too).
TEST_F(SettingsPanelsTest, AStartWithControlsFoldedLaysEveryCheckBoxOutInFull)
{
    // Seeded and built directly, not through buildWith: that helper folds and opens panels after
    // the start and so would cause a fresh layout, while this test is about the layout the stored
    // panel states give at the start.
    seed({{"SHOW_BAR_LEFT", "1"}, {"SHOW_PANEL_CONTROL", "0"}, {"SHOW_PANEL_TEXTPANEL", "1"},
          {"SHOW_PANEL_TEXT_TIMESTAMPPANEL", "1"}, {"SHOW_PANEL_TEXT_AUTOTEXTPANEL", "0"}});
    build();
    HidingPanel* stamps = frame->getTextSettingsPanel()->getTimestampPanel();
    std::vector<wxCheckBox*> boxes;
    for (wxWindow* child : stamps->GetChildren())
        if (auto* box = dynamic_cast<wxCheckBox*>(child))
            boxes.push_back(box);
    // The count also guards the check below, since all_of is true for an empty list and would pass
    // with no box found.
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_TRUE(pumpUntil([&] {
        return std::all_of(boxes.begin(), boxes.end(),
                           [](wxCheckBox* box) { return box->GetSize().y >= box->GetBestSize().y; });
    })) << "a check box is not laid out at its height";
}

TEST_F(SettingsPanelsTest, ControlPanelShowsTheStoredValuesAndBindingsInFull)
{
    // 1234 lies between two ticks of the seek slider, which are 500 apart: it is 234 from 1000 and
    // 266 from 1500, so the slider shows 1000. Showing the rounded value must not write it back to
    // the settings.
    buildWith(&MainFrame::getControlPanel, {{"PLAYER_SEEK", "1234"}, {"SHOW_PANEL_HOTKEYPANEL", "1"}});
    EXPECT_FALSE(frame->getControlPanel()->getPlaybackPanel()->isHiding());
    EXPECT_EQ(frame->getControlPanel()->getVolumeSlider()->getValue(), 100);
    EXPECT_EQ(frame->getControlPanel()->getRateSlider()->getValue(), 100);
    EXPECT_EQ(frame->getControlPanel()->getSeekSlider()->getValue(), 1000) << "the nearest tick";
    EXPECT_EQ(pref("PLAYER_SEEK"), "1234") << "kept until the slider moves";

    // The size is asserted, not just expected, because the fixed indices used further down would
    // otherwise reach past the end of the vector.
    const std::vector<KeyPicker*>& pickers = frame->getControlPanel()->getHotkeyPickers();
    ASSERT_EQ(pickers.size(), 18u);
    // This order gives the indices their meaning here and in the other tests: 0 is bold, 3 the
    // bigger font, 8 save as, 9 and 10 volume up and down, 13 play and 14 play or pause. A picker
    // put in between shifts them all.
    const char* order[] = {"BOLD_KEY", "ITALIC_KEY", "UNDERLINE_KEY", "FONTBIGGER_KEY", "FONTSMALLER_KEY",
                           "NEW_KEY", "LOAD_KEY", "SAVE_KEY", "SAVEAS_KEY", "VOLUME_PLUS_KEY",
                           "VOLUME_MINUS_KEY", "RATE_PLUS_KEY", "RATE_MINUS_KEY", "PLAY_HOTKEY",
                           "PLAYPAUSE_HOTKEY", "FORWARD_HOTKEY", "REWIND_HOTKEY", "STOP_HOTKEY"};
    for (size_t i = 0; i < pickers.size(); ++i)
        EXPECT_EQ(utf8(pickers[i]->getPrefKey()), order[i]);
    // "CTRL+SHIFT+S" fits in its field, which starts after the caption, and
    // every picker lies inside the panel.
    const wxFont bindingFont(10, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD);
    int textWidth = 0;
    frame->GetTextExtent("CTRL+SHIFT+S", &textWidth, nullptr, nullptr, nullptr, &bindingFont);
    KeyPicker* saveAs = pickers[8];
    // 92 pixels are taken off for the part left of the field, and 5 are left as room around the
    // text. A binding text 100 wide thus asks for a picker of at least 197.
    EXPECT_GE(saveAs->GetSize().x - 92, textWidth + 5);
    // The rectangle built from a size starts at (0, 0), which suits the pickers' own rectangles,
    // as those are measured from their parent's client area.
    const wxRect panel(frame->getControlPanel()->getHotkeyPanel()->GetClientSize());
    for (KeyPicker* picker : pickers)
        EXPECT_TRUE(panel.Contains(picker->GetRect())) << utf8(picker->getPrefKey());
    // The minus pickers have no caption: they are the narrow ones.
    EXPECT_LT(pickers[10]->GetSize().x, pickers[9]->GetSize().x - 80);

    // The bar is wider only while the key bindings are open in it.
    HidingBar* bar = frame->getBar(EdgeBar::Left);
    // The wide width is measured and not written down, since it depends on how wide the texts come
    // out. Only the width without the key bindings is a fixed 400.
    const int wide = bar->GetSize().x;
    EXPECT_GT(wide, 400);
    // Bar and picker are compared in screen coordinates because they do not share a parent.
    EXPECT_TRUE(bar->GetScreenRect().Contains(pickers[8]->GetScreenRect()));
    frame->getControlPanel()->getHotkeyPanel()->Hide();
    // The bar changes its width in the course of event handling, so the checks wait for up to two
    // seconds instead of reading the width at once.
    EXPECT_TRUE(pumpUntil([&] { return bar->GetSize().x == 400; }, 2000)) << bar->GetSize().x;
    frame->getControlPanel()->getHotkeyPanel()->Show(true);
    EXPECT_TRUE(pumpUntil([&] { return bar->GetSize().x == wide; }, 2000)) << bar->GetSize().x;
    // Here the key bindings stay open inside a folded Controls panel. They are out of sight then,
    // so the bar must go narrow although their own panel is not folded.
    frame->getControlPanel()->Hide();
    EXPECT_TRUE(pumpUntil([&] { return bar->GetSize().x == 400; }, 2000)) << bar->GetSize().x;
    frame->getControlPanel()->Show(true);
    pumpFor(200);

    // A click on the seek slider stores a multiple of 500.
    Slider* seek = frame->getControlPanel()->getSeekSlider();
    // Four pixels from the right edge is close enough to the end for the slider to settle on its
    // last tick, so the stored value is exactly 10000 and takes the place of the odd 1234.
    clickAt(seek, wxPoint(seek->GetSize().x - 4, seek->GetSize().y / 2));
    pumpFor(200);
    EXPECT_EQ(pref("PLAYER_SEEK"), "10000");
}

// The first column of a key picker's field, seen on the screen: the first
// column whose inside rows are all white.
int fieldStart(KeyPicker* picker)
{
    // Works on what is really painted, so the picker must be visible and without the focus, as a
    // focused field is not white. Four rows at the top and bottom are skipped to keep the field's
    // border out. With no white column the result is -1, which is below any caption width and
    // fails the caption check.
    const wxImage image = mireltest::grabWindow(picker);
    for (int x = 0; x < image.GetWidth(); ++x) {
        bool white = true;
        for (int y = 4; y < image.GetHeight() - 4 && white; ++y)
            white = image.GetRed(x, y) == 255 && image.GetGreen(x, y) == 255 && image.GetBlue(x, y) == 255;
        if (white)
            return x;
    }
    return -1;
}

TEST_F(SettingsPanelsTest, GermanCaptionsAndABindingMadeNowShowInFull)
{
    // The German texts have to be in place before the window is built, since the pickers are made
    // with the captions found at that time.
    applyInterfaceTexts(*languagePrefs, "de");
    buildWith(&MainFrame::getControlPanel, {{"SHOW_PANEL_HOTKEYPANEL", "1"}});
    const wxFont captionFont(8, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL);
    const wxFont bindingFont(10, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD);
    // Measures with the font passed in, not with the frame's own. The two fonts above have to
    // match those the pickers draw with, or the widths say nothing about the fit.
    auto width = [&](const wxString& text, const wxFont& font) {
        int w = 0;
        frame->GetTextExtent(text, &w, nullptr, nullptr, nullptr, &font);
        return w;
    };
    const std::vector<KeyPicker*>& pickers = frame->getControlPanel()->getHotkeyPickers();
    ASSERT_EQ(pickers.size(), 18u);
    // The captions stand left of the fields, from x 1.
    const std::pair<size_t, const char*> captioned[] = {{3, "FONT_BIGGER_LABEL"}, {14, "PLAYBACK_LABEL"}};
    // The index picks the picker and the key its caption text. A caption 60 wide that starts at x
    // 1 needs a field that starts at 61 or later, otherwise the field would cover its end.
    for (const auto& [index, captionKey] : captioned) {
        const wxString caption = languagePrefs->GetPref(captionKey);
        EXPECT_GE(fieldStart(pickers[index]), 1 + width(caption, captionFont)) << utf8(caption);
    }

    // A wider binding than any at the start: its field widens to show it.
    KeyPicker* bold = pickers[0];
    // The picker hands the focus back to the editor, so it shows white again.
    clickAt(frame->getEditor(), wxPoint(40, 40));
    ASSERT_TRUE(pumpUntil([&] { return wxWindow::FindFocus() == frame->getEditor(); }));
    // The click goes near the right end so that it lands in the field and not on the caption. The
    // picker takes a key only while it has the focus, hence the wait before typing.
    clickAt(bold, wxPoint(bold->GetSize().x - 20, 10));
    ASSERT_TRUE(pumpUntil([&] { return wxWindow::FindFocus() == bold; }));
    typeKey(WXK_F12, wxMOD_CONTROL | wxMOD_ALT | wxMOD_SHIFT);
    // The binding is stored as modifier names and the key's wxWidgets number, here 351 for F12. On
    // failure the picker's pressed keys are printed too, which tells a key that never arrived from
    // one that was not stored.
    ASSERT_TRUE(pumpUntil([&] { return hotKeyPrefs->GetPref("BOLD_KEY") == "CTRL+ALT+SHIFT+351"; }))
        << utf8(hotKeyPrefs->GetPref("BOLD_KEY")) << " " << utf8(bold->getPressedKeys());
    // The text drawn in the field is the readable form, not the stored one with the number, so
    // that form is measured.
    const int needed = width(readableBinding("CTRL+ALT+SHIFT+351"), bindingFont);
    // Both the size and the start of the field are read anew at each try, because the picker grows
    // and turns white again only after the key has been handled.
    EXPECT_TRUE(pumpUntil([&] { return bold->GetSize().x - fieldStart(bold) >= needed + 6; }, 5000))
        << bold->GetSize().x << " " << fieldStart(bold) << " " << needed;
    const wxRect panel(frame->getControlPanel()->getHotkeyPanel()->GetClientSize());
    // Growing must not push the picker out of its panel or past the edge of the bar, where its end
    // would be cut off.
    EXPECT_TRUE(panel.Contains(bold->GetRect()));
    EXPECT_TRUE(frame->getBar(EdgeBar::Left)->GetScreenRect().Contains(bold->GetScreenRect()));
}

TEST_F(SettingsPanelsTest, RefusedHotKeyGoesBackToTheKeyHeldBefore)
{
    // Another program holds Ctrl+F6 with Caps Lock on: the key still comes
    // here while the picker has the focus, but cannot be had as a hot key.
    OtherXClient holder;
    ASSERT_TRUE(holder.grab(XK_F6, X_CONTROL | 2u /* LockMask */));
    buildWith(&MainFrame::getControlPanel, {{"SHOW_PANEL_HOTKEYPANEL", "1"}});
    KeyPicker* play = frame->getControlPanel()->getHotkeyPickers()[13];
    ASSERT_EQ(utf8(play->getPrefKey()), "PLAY_HOTKEY");
    // The picker hands the focus back to the editor once it has a binding.
    clickAt(frame->getEditor(), wxPoint(40, 40));
    ASSERT_TRUE(pumpUntil([&] { return wxWindow::FindFocus() == frame->getEditor(); }));
    // Collects the messages the program would show. The list grows over the whole test, so the
    // counts 1 and 2 below are totals and not the messages of one step.
    DialogAnswers dialogs;
    clickAt(play, wxPoint(play->GetSize().x - 20, 10));
    ASSERT_TRUE(pumpUntil([&] { return wxWindow::FindFocus() == play; }));
    typeKey(WXK_F6, wxMOD_CONTROL);
    // A fixed wait, because the binding is expected to end where it began: waiting for the old
    // value would succeed before the key was even handled.
    pumpFor(300);
    EXPECT_EQ(dialogs.messages, std::vector<wxString>{"An Hotkey is not available for global use: CTRL+F6"});
    // 348 is the number of F9, the key held before. The check below tries to grab that same key
    // from outside.
    EXPECT_EQ(utf8(hotKeyPrefs->GetPref("PLAY_HOTKEY")), "348") << "the stored binding goes back";
    EXPECT_TRUE(hasGlobalHotkey(frame, ID_HOTKEY_PLAY));
    OtherXClient other;
    // The X server lets one client hold a given key combination at a time, so a failed grab from a
    // second connection proves that F9 is really held, beyond what the program's own bookkeeping
    // says.
    EXPECT_FALSE(other.grab(XK_F9, 0)) << "the old key is held again";

    // A free key is taken.
    clickAt(play, wxPoint(play->GetSize().x - 20, 10));
    ASSERT_TRUE(pumpUntil([&] { return wxWindow::FindFocus() == play; }));
    typeKey(WXK_F7, wxMOD_CONTROL);
    pumpFor(300);
    // 346 is F7. The message count stays at one, so the new key was taken without a word.
    EXPECT_EQ(utf8(hotKeyPrefs->GetPref("PLAY_HOTKEY")), "CTRL+346");
    EXPECT_EQ(dialogs.messages.size(), 1u);

    // A bare letter would be taken from every program: refused.
    clickAt(play, wxPoint(play->GetSize().x - 20, 10));
    ASSERT_TRUE(pumpUntil([&] { return wxWindow::FindFocus() == play; }));
    typeKey('S');
    ASSERT_TRUE(pumpUntil([&] { return dialogs.messages.size() == 2u; }));
    EXPECT_EQ(dialogs.messages[1],
              "A system-wide hot key needs Ctrl or Alt, unless it is a function, keypad or media key: S");
    EXPECT_EQ(utf8(hotKeyPrefs->GetPref("PLAY_HOTKEY")), "CTRL+346");
    // The reverse of the F9 check: the second connection can have the plain letter, so the refusal
    // came before any grab was left behind.
    EXPECT_TRUE(other.grab(XK_s, 0)) << "the letter was grabbed";
}

TEST_F(SettingsPanelsTest, GeneralSettingsAreStoredAndTheRestartOnesSaySo)
{
    // A stored NONE has no entry of its own in the list and shows as English.
    buildWith(&MainFrame::getGeneralPanel, {{"LANGUAGE", "NONE"}});
    wxComboBox* language = frame->getGeneralPanel()->getLanguageChoice();
    EXPECT_EQ(utf8(language->GetValue()), "English");
    EXPECT_EQ(language->GetCount(), 4u);
    EXPECT_TRUE(frame->getGeneralPanel()->getAutoTextCtrlCheck()->GetValue());
    EXPECT_TRUE(frame->getGeneralPanel()->getVideoOnTopCheck()->GetValue());

    DialogAnswers dialogs;
    // The two check boxes differ on purpose: the first is stored silently, the second also brings
    // up the restart note. The whole list is compared, which rules out a second note.
    clickOn(frame->getGeneralPanel()->getAutoTextCtrlCheck());
    EXPECT_EQ(pref("AUTOTEXTCTRL"), "0");
    EXPECT_TRUE(dialogs.messages.empty());
    clickOn(frame->getGeneralPanel()->getVideoOnTopCheck());
    EXPECT_EQ(pref("VIDEO_ON_TOP"), "0");
    const wxString restartNote = "This change takes effect after restarting Mirel!";
    EXPECT_EQ(dialogs.messages, std::vector<wxString>{restartNote});

    // Every keystroke tells so; only a whole name is stored.
    dialogs.messages.clear();
    // ChangeValue sends no text event, so emptying the box adds no note and the counts below start
    // from zero.
    language->ChangeValue(wxString());
    clickAt(language, wxPoint(20, language->GetSize().y / 2));
    pumpFor(150);
    typeText("Deutsc");
    // Six letters give six notes, while the incomplete name leaves the language as it was. The
    // seventh letter completes the name and stores its code.
    EXPECT_EQ(dialogs.messages.size(), 6u);
    EXPECT_EQ(pref("LANGUAGE"), "NONE");
    typeText("h");
    EXPECT_EQ(dialogs.messages.size(), 7u);
    EXPECT_EQ(pref("LANGUAGE"), "de");
    // Picked from the list: one change, one note.
    clickAt(language, wxPoint(language->GetSize().x - 12, language->GetSize().y / 2));
    // The click near the right edge opens the list, which needs time to appear before it can take
    // the arrow keys.
    pumpFor(400);
    typeKey(WXK_DOWN);
    typeKey(WXK_DOWN);
    typeKey(WXK_RETURN);
    pumpFor(300);
    EXPECT_EQ(utf8(language->GetValue()), "Español");
    EXPECT_EQ(pref("LANGUAGE"), "es");
    EXPECT_EQ(dialogs.messages.size(), 8u);

    restartOverTheFiles();
    EXPECT_EQ(utf8(frame->getGeneralPanel()->getLanguageChoice()->GetValue()), "Español");
    EXPECT_FALSE(frame->getGeneralPanel()->getAutoTextCtrlCheck()->GetValue());
    EXPECT_FALSE(frame->getGeneralPanel()->getVideoOnTopCheck()->GetValue());
}

TEST_F(SettingsPanelsTest, AutosaveSwitchIntervalAndFolder)
{
    buildWith(&MainFrame::getAutosavePanel);
    wxTimer* timer = frame->getAutosaveTimer();
    // The fixture's own directory holds the default folder, so the test does not depend on the
    // user's home.
    const wxString defaultFolder = dir->path() + "/autosave";
    EXPECT_TRUE(frame->getAutosavePanel()->getAutosaveCheck()->GetValue());
    EXPECT_TRUE(timer->IsRunning());
    EXPECT_EQ(utf8(frame->getAutosavePanel()->getAutosaveDirField()->GetValue()), utf8(defaultFolder));

    // The interval: an unchanged value leaves the timer alone, a new one
    // starts it again.
    timer->Stop();
    // The timer was stopped by hand just before, so its running again can come only from the
    // panel. Confirming the 5 already in force must not start it, confirming 7 must.
    enter(frame->getAutosavePanel()->getAutosaveTimeSpin()->field(), "5");
    EXPECT_FALSE(timer->IsRunning()) << "restarted for the same value";
    enter(frame->getAutosavePanel()->getAutosaveTimeSpin()->field(), "7");
    EXPECT_EQ(pref("AUTOSAVE_TIME"), "7");
    EXPECT_TRUE(timer->IsRunning());
    // The setting is in minutes and the timer counts milliseconds: 7 minutes are 420000.
    EXPECT_EQ(timer->GetInterval(), 7 * 60000);

    // The folder: an existing one is kept as typed, a missing one gives way
    // to the default.
    const wxString mine = dir->path() + "/mine";
    ASSERT_TRUE(wxFileName::Mkdir(mine));
    enter(frame->getAutosavePanel()->getAutosaveDirField()->field(), mine);
    EXPECT_EQ(pref("AUTOSAVE_DIR"), utf8(mine));
    // What comes back is the default folder, not the one typed before it, and the field has to
    // show the same as the setting.
    enter(frame->getAutosavePanel()->getAutosaveDirField()->field(), dir->path() + "/nowhere");
    EXPECT_EQ(pref("AUTOSAVE_DIR"), utf8(defaultFolder));
    EXPECT_EQ(utf8(frame->getAutosavePanel()->getAutosaveDirField()->GetValue()), utf8(defaultFolder));
    // A cancelled chooser keeps the folder.
    enter(frame->getAutosavePanel()->getAutosaveDirField()->field(), mine);
    // Asserted because the check after the cancelled chooser means something only if the folder
    // differs from the default at this point.
    ASSERT_EQ(pref("AUTOSAVE_DIR"), utf8(mine));
    {
        DialogAnswers dialogs;
        // The answer is put ready before the click, as the chooser is answered while it is open.
        // It counts as a message too, which is how the test knows that it came up.
        dialogs.answers = {wxID_CANCEL};
        clickOn(frame->getAutosavePanel()->getChooseDirButton());
        EXPECT_EQ(dialogs.messages.size(), 1u) << "no folder chooser";
    }
    EXPECT_EQ(pref("AUTOSAVE_DIR"), utf8(mine));
    // A folder that takes no files (/proc refuses them even to root) is
    // kept, and the user is told once, though Enter and leaving the field
    // both report it.
    {
        DialogAnswers dialogs;
        enter(frame->getAutosavePanel()->getAutosaveDirField()->field(), "/proc/self");
        // Moving the focus to the check box makes the field report its value a second time after
        // Enter. The list compared below must still hold just one message.
        frame->getAutosavePanel()->getAutosaveCheck()->SetFocus();
        pumpFor(300);
        EXPECT_EQ(pref("AUTOSAVE_DIR"), "/proc/self");
        EXPECT_EQ(dialogs.messages, std::vector<wxString>{text("ERROR_AUTOSAVE_DIR") + "/proc/self"});
    }
    enter(frame->getAutosavePanel()->getAutosaveDirField()->field(), defaultFolder);
    EXPECT_EQ(pref("AUTOSAVE_DIR"), utf8(defaultFolder));

    // Switched off: the timer stops, the fields go grey, the folder can
    // still be shown.
    std::vector<wxString> shown;
    const auto showFolder = AutosaveSettingsPanel::showFolder;
    AutosaveSettingsPanel::showFolder = [&](const wxString& url) { shown.push_back(url); };
    clickOn(frame->getAutosavePanel()->getAutosaveCheck());
    EXPECT_EQ(pref("AUTOSAVE"), "0");
    EXPECT_FALSE(timer->IsRunning());
    EXPECT_FALSE(frame->getAutosavePanel()->getAutosaveTimeSpin()->IsEnabled());
    EXPECT_FALSE(frame->getAutosavePanel()->getAutosaveDirField()->IsEnabled());
    EXPECT_FALSE(frame->getAutosavePanel()->getChooseDirButton()->IsEnabled());
    EXPECT_TRUE(frame->getAutosavePanel()->getOpenDirButton()->IsEnabled());
    clickOn(frame->getAutosavePanel()->getOpenDirButton());
    EXPECT_EQ(shown, std::vector<wxString>{"file://" + defaultFolder + "/"});
    // A stored value that is no folder is not handed to the browser.
    mainPrefs->ChangePref("AUTOSAVE_DIR", "https://example.org/");
    // The value was put straight into the settings, past the field that would have replaced it by
    // the default. The button has to check it by itself, so the count of shown folders stays at
    // one.
    clickOn(frame->getAutosavePanel()->getOpenDirButton());
    EXPECT_EQ(shown.size(), 1u);
    AutosaveSettingsPanel::showFolder = showFolder;
    // A folder other than the default, so the restart shows that the stored value is read and not
    // the default filled in.
    mainPrefs->ChangePref("AUTOSAVE_DIR", mine);

    restartOverTheFiles();
    EXPECT_FALSE(frame->getAutosavePanel()->getAutosaveCheck()->GetValue());
    EXPECT_FALSE(frame->getAutosaveTimer()->IsRunning());
    EXPECT_EQ(frame->getAutosavePanel()->getAutosaveTimeSpin()->GetValue(), 7);
    EXPECT_EQ(utf8(frame->getAutosavePanel()->getAutosaveDirField()->GetValue()), utf8(mine));
    // Switching on after the restart has to start the timer with the stored 7 minutes, although it
    // never ran in this window.
    clickOn(frame->getAutosavePanel()->getAutosaveCheck());
    EXPECT_TRUE(frame->getAutosaveTimer()->IsRunning());
    EXPECT_EQ(frame->getAutosaveTimer()->GetInterval(), 7 * 60000);
}

TEST_F(SettingsPanelsTest, SearchAsYouTypeFindAndReplace)
{
    buildWith(&MainFrame::getSearchPanel);
    TextPanel* editor = frame->getEditor();
    // The matches start at 3, 10 and 17, the last in capitals. Searching from position 0, typing
    // selects 3 to 6, the next button goes to 10 and the previous one back to 3.
    editor->SetValue("xx abc yy abc zz ABC");
    editor->SetInsertionPoint(0);
    InputCtrl* search = frame->getSearchPanel()->getSearchField();
    clickAt(search->field(), wxPoint(5, 8));
    typeText("abc");
    pumpFor(100);
    long from = 0, to = 0;
    editor->GetSelection(&from, &to);
    EXPECT_EQ(from, 3);
    EXPECT_EQ(to, 6);
    clickOn(frame->getSearchPanel()->getFindNextButton());
    editor->GetSelection(&from, &to);
    EXPECT_EQ(from, 10);
    clickOn(frame->getSearchPanel()->getFindPrevButton());
    editor->GetSelection(&from, &to);
    EXPECT_EQ(from, 3);

    // Typing a replacement changes nothing; the replace button replaces the
    // selected match.
    clickAt(frame->getSearchPanel()->getReplaceField()->field(), wxPoint(5, 8));
    typeText("Z");
    pumpFor(100);
    EXPECT_EQ(utf8(textOf(editor)), "xx abc yy abc zz ABC");
    // The match at 3 is still selected from the step back, so this is the one replaced. The focus
    // in the replacement field does not lose the editor's selection.
    clickOn(frame->getSearchPanel()->getReplaceButton());
    EXPECT_EQ(utf8(textOf(editor)), "xx Z yy abc zz ABC");

    // Case-sensitive, replace all leaves "ABC"; otherwise it goes too.
    clickOn(frame->getSearchPanel()->getCaseCheck());
    clickOn(frame->getSearchPanel()->getReplaceAllButton());
    // The result is waited for, since the replacing may still be going on when the click returns.
    EXPECT_TRUE(pumpUntil([&] { return textOf(editor) == "xx Z yy Z zz ABC"; }, 5000)) << utf8(textOf(editor));
    clickOn(frame->getSearchPanel()->getCaseCheck());
    // An empty replacement deletes the matches. With case ignored again the capital ABC matches
    // the typed abc, and the space before it stays at the end of the text.
    frame->getSearchPanel()->getReplaceField()->field()->ChangeValue(wxString());
    clickOn(frame->getSearchPanel()->getReplaceAllButton());
    EXPECT_TRUE(pumpUntil([&] { return textOf(editor) == "xx Z yy Z zz "; }, 5000)) << utf8(textOf(editor));
    EXPECT_FALSE(frame->getSearchPanel()->getCaseCheck()->GetValue());
}

TEST_F(SettingsPanelsTest, MarkAllHighlightsTheMatchesWhileTicked)
{
    buildWith(&MainFrame::getSearchPanel);
    TextPanel* editor = frame->getEditor();
    editor->SetValue("xx abc yy abc zz");
    editor->SetInsertionPoint(0);
    clickAt(frame->getSearchPanel()->getSearchField()->field(), wxPoint(5, 8));
    typeText("abc");
    pumpFor(100);
    // The second match, which the search does not select.
    wxRect before, after;
    // A caret index stands behind the character of that number, so 9 and 12 are the left and right
    // edges of the match made of characters 10 to 12.
    ASSERT_TRUE(editor->GetCaretPositionForIndex(9, before));
    ASSERT_TRUE(editor->GetCaretPositionForIndex(12, after));
    // The caret positions are in the coordinates of the whole text. They are turned into window
    // coordinates to fit the grabbed image, which shows just the visible part.
    const wxRect match(editor->GetPhysicalPoint(before.GetTopLeft()),
                       editor->GetPhysicalPoint(wxPoint(after.x, before.GetBottom())));
    // Repaints the editor before the grab, so the image shows the present state. One yellowish
    // pixel inside the match is enough: white fails on its blue part and black on its red.
    auto highlighted = [&] {
        editor->Refresh();
        editor->Update();
        pumpFor(150);
        const wxImage image = mireltest::grabWindow(editor);
        for (int y = match.y; y <= match.GetBottom(); ++y)
            for (int x = match.x; x <= match.GetRight(); ++x)
                if (image.GetRed(x, y) > 200 && image.GetGreen(x, y) > 150 && image.GetBlue(x, y) < 90)
                    return true;
        return false;
    };
    // Taken before the box is ticked, to show that the colour is not there anyway, for instance
    // from the selection of the first match.
    EXPECT_FALSE(highlighted());
    auto* markAll = find<wxCheckBox>(ID_MARK_ALL);
    ASSERT_NE(markAll, nullptr);
    clickOn(markAll);
    ASSERT_TRUE(markAll->GetValue());
    EXPECT_TRUE(highlighted());
    clickOn(markAll);
    EXPECT_FALSE(highlighted());
}

TEST_F(SettingsPanelsTest, EditorSettingsShowWhatIsStoredOnlyExactlyOneCountsForSome)
{
    // The value 2 tells the two readings apart: it ticks the box that accepts anything but 0 and
    // leaves the one that wants exactly 1 unticked. The offset of 180000000 ms is 50 hours, more
    // than the hour field can show.
    buildWith(&MainFrame::getTextSettingsPanel,
              {{"TIMESTAMP_ON_PARASTART", "2"}, {"NEWLINE_ON_PARAEND", "2"}, {"OFFSET_TIME", "180000000"}});
    EXPECT_FALSE(frame->getTextSettingsPanel()->getTimestampPanel()->isHiding());
    EXPECT_TRUE(frame->getTextSettingsPanel()->getAutotextPanel()->isHiding());
    EXPECT_TRUE(frame->getTextSettingsPanel()->getSpeakerChangePanel()->isHiding());
    EXPECT_TRUE(frame->getTextSettingsPanel()->getNewlineCheck()->GetValue()) << "everything but 0 counts";
    EXPECT_FALSE(frame->getTextSettingsPanel()->getParaStartCheck()->GetValue()) << "only 1 counts";
    EXPECT_TRUE(frame->getTextSettingsPanel()->getParaEndCheck()->GetValue());
    EXPECT_FALSE(frame->getTextSettingsPanel()->getOffsetCheck()->GetValue());
    EXPECT_FALSE(frame->getTextSettingsPanel()->getSpeakerCheck()->GetValue());
    EXPECT_FALSE(frame->getTextSettingsPanel()->getSpeakerPreview(0)->IsEnabled());
    EXPECT_FALSE(frame->getTextSettingsPanel()->getSpeakerPreview(1)->IsEnabled());
    const int shown[] = {47, 0, 0, 0};  // 50 hours show as 47
    for (int field = 0; field < 4; ++field) {
        EXPECT_EQ(frame->getTextSettingsPanel()->getOffsetSpin(field)->GetValue(), shown[field]);
        EXPECT_FALSE(frame->getTextSettingsPanel()->getOffsetSpin(field)->IsEnabled());
    }
    EXPECT_EQ(utf8(hotKeyPrefs->GetPref("TIMESTAMP_HOTKEY")), "347");
    EXPECT_GE(frame->getTextSettingsPanel()->getTimestampPicker()->GetSize().x, 100);

    clickOn(frame->getTextSettingsPanel()->getNewlineCheck());
    EXPECT_EQ(pref("NEWLINE_ON_PARAEND"), "0");
    clickOn(frame->getTextSettingsPanel()->getParaStartCheck());
    // The stored 2 showed as unticked, so one click ticks the box and writes a plain 1.
    EXPECT_EQ(pref("TIMESTAMP_ON_PARASTART"), "1");
    clickOn(frame->getTextSettingsPanel()->getParaEndCheck());
    EXPECT_EQ(pref("TIMESTAMP_ON_PARAEND"), "0");

    // The offset: on, then a field changed stores the sum of all four.
    clickOn(frame->getTextSettingsPanel()->getOffsetCheck());
    EXPECT_EQ(pref("OFFSET"), "1");
    // Switching on stores what the fields show: 47 hours are 169200000 ms, so the 50 hours stored
    // before are gone from here on.
    EXPECT_EQ(pref("OFFSET_TIME"), "169200000");
    for (int field = 0; field < 4; ++field)
        EXPECT_TRUE(frame->getTextSettingsPanel()->getOffsetSpin(field)->IsEnabled());
    enter(frame->getTextSettingsPanel()->getOffsetSpin(0)->field(), "1");
    enter(frame->getTextSettingsPanel()->getOffsetSpin(1)->field(), "2");
    enter(frame->getTextSettingsPanel()->getOffsetSpin(2)->field(), "3");
    enter(frame->getTextSettingsPanel()->getOffsetSpin(3)->field(), "456");
    // 1 hour, 2 minutes, 3 seconds and 456 ms add up to 3600000 + 120000 + 3000 + 456 = 3723456.
    EXPECT_EQ(pref("OFFSET_TIME"), "3723456");
    // Off keeps the time for the next time.
    clickOn(frame->getTextSettingsPanel()->getOffsetCheck());
    EXPECT_EQ(pref("OFFSET"), "0");
    EXPECT_EQ(pref("OFFSET_TIME"), "3723456");
    EXPECT_FALSE(frame->getTextSettingsPanel()->getOffsetSpin(3)->IsEnabled());
    // Switched on once more so that the restart has a ticked box to bring back.
    clickOn(frame->getTextSettingsPanel()->getOffsetCheck());

    // This panel starts folded, and its check box can be clicked only once it is open. It is left
    // open for the check after the restart.
    frame->getTextSettingsPanel()->getSpeakerChangePanel()->Show(true);
    pumpFor(200);
    clickOn(frame->getTextSettingsPanel()->getSpeakerCheck());
    EXPECT_EQ(pref("SPEAKERCHANGE"), "1");
    EXPECT_TRUE(frame->getTextSettingsPanel()->getSpeakerPreview(0)->IsEnabled());
    EXPECT_TRUE(frame->getTextSettingsPanel()->getSpeakerPreview(1)->IsEnabled());

    restartOverTheFiles();
    EXPECT_FALSE(frame->getTextSettingsPanel()->getNewlineCheck()->GetValue());
    EXPECT_TRUE(frame->getTextSettingsPanel()->getParaStartCheck()->GetValue());
    EXPECT_FALSE(frame->getTextSettingsPanel()->getParaEndCheck()->GetValue());
    EXPECT_TRUE(frame->getTextSettingsPanel()->getOffsetCheck()->GetValue());
    const int restored[] = {1, 2, 3, 456};
    for (int field = 0; field < 4; ++field)
        EXPECT_EQ(frame->getTextSettingsPanel()->getOffsetSpin(field)->GetValue(), restored[field]);
    EXPECT_TRUE(frame->getTextSettingsPanel()->getSpeakerCheck()->GetValue());
    EXPECT_TRUE(frame->getTextSettingsPanel()->getSpeakerPreview(1)->IsEnabled());
    EXPECT_FALSE(frame->getTextSettingsPanel()->getSpeakerChangePanel()->isHiding()) << "its state is stored at close";
}

TEST_F(SettingsPanelsTest, EditorSettingsActAtTheNextKey)
{
    buildWith(&MainFrame::getTextSettingsPanel, {{"SHOW_PANEL_TEXT_SPEAKERCHANGEPANEL", "1"}});
    clickOn(frame->getTextSettingsPanel()->getOffsetCheck());
    // No media is loaded, so the position is 0 and the two seconds of offset are the whole time in
    // the stamps below.
    enter(frame->getTextSettingsPanel()->getOffsetSpin(2)->field(), "2");
    clickOn(frame->getTextSettingsPanel()->getParaEndCheck());    // off
    clickOn(frame->getTextSettingsPanel()->getNewlineCheck());    // off
    clickOn(frame->getTextSettingsPanel()->getParaStartCheck());  // on
    clickOn(frame->getTextSettingsPanel()->getSpeakerCheck());    // on
    TextPanel* editor = frame->getEditor();
    clickAt(editor, wxPoint(60, 40));
    ASSERT_TRUE(pumpUntil([&] { return wxWindow::FindFocus() == editor; }));
    typeKey(WXK_F8);
    typeText("hi");
    typeKey(WXK_RETURN);
    pumpFor(200);
    // The first stamp comes from the time key, F8. Return then gives one line break, the speaker's
    // name and a stamp for the new paragraph, but none after "hi", since stamps at the paragraph's
    // end were switched off.
    EXPECT_EQ(utf8(textOf(editor)), " #00:00:02-0# hi\nPerson 1:  #00:00:02-0# ");
}

// Adds the way through the pattern dialog to the settings helpers, so a test can state a pattern
// and look at what happens to the stamps already in the text.
class StampPatternTest : public SettingsPanelsTest {
protected:
    // Confirms the pattern in the pattern preview's dialog as a user does.
    void changePattern(const wxString& pattern, bool fontOnly = false)
    {
        formTextCtrl* preview = frame->getTextSettingsPanel()->getTimestampFormat();
        clickOn(preview);
        formTextDlg* dialog = preview->getDialog();
        ASSERT_TRUE(dialog && pumpUntil([&] { return dialog->IsShownOnScreen(); }));
        // With fontOnly the box is flipped and the text field left alone, so the pattern argument
        // has no effect here and the dialog confirms the pattern it opened with.
        if (fontOnly)
            dialog->getWithoutFontBox()->SetValue(!dialog->getWithoutFontBox()->GetValue());
        else
            dialog->getTextField()->ChangeValue(pattern);
        // The search is limited to the dialog, as wxID_OK is a shared id that another window could
        // carry too.
        wxWindow* ok = wxWindow::FindWindowById(wxID_OK, dialog);
        ASSERT_TRUE(ok);
        clickAt(ok, wxPoint(10, ok->GetSize().y / 2));
        pumpFor(300);
    }
};

TEST_F(StampPatternTest, ChangedPatternConvertsTheStampsWhenTheUserAgrees)
{
    buildWith(&MainFrame::getTextSettingsPanel);
    TextPanel* editor = frame->getEditor();
    editor->SetValue("a #00:00:02-3# b #01:02:03-4# c");
    // One change of the pattern: what is entered, whether just the font box is flipped, the answer
    // given if a question comes, how many questions are expected, and the whole text afterwards.
    struct Case {
        const char* pattern;
        bool fontOnly;
        int answer;
        int questions;
        const char* text;
    };
    // The cases build on each other, so their order matters. A refused conversion still stores the
    // new pattern, which is why the third finds no bracketed stamps to convert. Converting drops
    // what the new pattern lacks: #01:02:03-4# becomes [01:02:03], and that becomes [02].
    const Case cases[] = {
        {"#HH:MM:SS-m#", true, wxID_YES, 0, "a #00:00:02-3# b #01:02:03-4# c"},  // font only: no question
        {"[HH:MM:SS]", false, wxID_NO, 1, "a #00:00:02-3# b #01:02:03-4# c"},
        {"#HH:MM:SS-m#", false, wxID_YES, 1, "a #00:00:02-3# b #01:02:03-4# c"},  // back: nothing in [..]
        {"[HH:MM:SS]", false, wxID_YES, 1, "a [00:00:02] b [01:02:03] c"},
        {"[MM]", false, wxID_YES, 1, "a [00] b [02] c"},
    };
    for (const Case& c : cases) {
        // A fresh object for each case keeps its count of questions apart from the others.
        DialogAnswers dialogs;
        dialogs.answers = {c.answer};
        changePattern(c.pattern, c.fontOnly);
        EXPECT_EQ(pref("TIMESTAMP_FORMAT"), c.pattern);
        EXPECT_EQ(int(dialogs.messages.size()), c.questions) << c.pattern;
        // The list is empty when no question is expected, so its first entry is read only behind
        // this check.
        if (c.questions) {
            EXPECT_EQ(utf8(dialogs.messages[0]), utf8(languagePrefs->GetPref("UPDATE_TIMESTAMPS")));
        }
        // Where the text should stay as it is, this is true at once. It still counts, because
        // changePattern has already let events run for 300 ms.
        EXPECT_TRUE(pumpUntil([&] { return textOf(editor) == c.text; }, 3000)) << c.pattern << ": " << utf8(textOf(editor));
    }

    // A pattern without a time field would make every stamp the same text:
    // it is refused, and the time key goes on writing the one in force.
    DialogAnswers dialogs;
    // A yes is ready in case the program should ask about converting. The message list below shows
    // that it reports the refusal and asks nothing.
    dialogs.answers = {wxID_YES};
    changePattern("##");
    EXPECT_EQ(pref("TIMESTAMP_FORMAT"), "[MM]");
    EXPECT_EQ(dialogs.messages, std::vector<wxString>{languagePrefs->GetPref("ERROR_STAMP_PATTERN_WITHOUT_TIME") + "[MM]"});
    EXPECT_EQ(utf8(textOf(editor)), "a [00] b [02] c");
    editor->SetInsertionPointEnd();
    // 61000 ms is one minute and one second, of which [MM] shows just the minute. The stamp stands
    // right behind the c, with no space put in.
    editor->addTimeStamp(61000, false);
    EXPECT_EQ(utf8(textOf(editor)), "a [00] b [02] c[01]");
}

}  // namespace
