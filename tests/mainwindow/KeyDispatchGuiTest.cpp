// The bound keys, pressed for real while the editor has the focus, and the
// four system-wide hot keys, pressed while another X client has the focus:
// each acts on the player, the editor or the stored settings; a focused
// key-binding picker takes every key instead, with the grabs released.
#include "MainWindowFixture.h"
#include "OtherXClient.h"

#include "app/GlobalHotkey.h"
#include "app/Ids.h"
#include "app/PlainUtil.h"
#include "app/PreferenceManager.h"
#include "app/main.h"
#include "controls/HidingPanel.h"
#include "controls/KeyPicker.h"
#include "controls/Slider.h"
#include "editor/TextPanel.h"
#include "editor/TranscriptRules.h"
#include "playback/MediaDlg.h"
#include "playback/Waveform.h"
#include "TextPanelTestKit.h"

#include <wx/dialog.h>
#include <wx/filename.h>
#include <wx/mediactrl.h>
#include <wx/textctrl.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>

#include <X11/keysym.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <functional>
#include <memory>

namespace {

using mainwindowtest::playerPosition;
using mainwindowtest::textOf;
using mireltest::pumpFor;
using mireltest::pumpUntil;

using mireltest::utf8;

// Whether another program could grab the combination now (its grab goes
// with its connection).
bool grabbable(KeySymbol key, unsigned int modifiers = 0)
{
    OtherXClient other;
    return other.connected() && other.grab(key, modifiers);
}

// Whether the X server shows the window now (the toolkit counts a window
// shown as soon as it has asked for it).
bool viewable(wxWindow* window)
{
    GdkWindow* gdkWindow = gtk_widget_get_window(window->GetHandle());
    if (!gdkWindow)
        return false;
    XWindowAttributes attributes;
    return XGetWindowAttributes(gdk_x11_display_get_xdisplay(gdk_display_get_default()), GDK_WINDOW_XID(gdkWindow),
                                &attributes) &&
           attributes.map_state == IsViewable;
}

class KeyDispatchTest : public MainWindowTest {
protected:
    MediaDlg* player() const { return frame->getPlayer(); }
    TextPanel* editor() const { return frame->getEditor(); }

    // The window with the editor focused, as a transcriber types.
    void buildAndFocus()
    {
        build();
        focusOn(editor());
    }
    void focusOn(wxWindow* window)
    {
        // Without a window manager the keyboard follows the pointer.
        wxUIActionSimulator().MouseMove(window->GetScreenPosition() + wxPoint(20, 20));
        frame->Raise();
        window->SetFocus();
        ASSERT_TRUE(pumpUntil([&] { return wxWindow::FindFocus() == window; }));
    }
    // Another program has the focus, then the window gets it back.
    void refocus(OtherXClient& elsewhere)
    {
        elsewhere.takeFocus();
        ASSERT_TRUE(pumpUntil([&] { return elsewhere.hasFocus() && !frame->IsActive(); }));
        elsewhere.giveFocusTo(frame->GetHandle());
        ASSERT_TRUE(pumpUntil([&] { return frame->IsActive(); }));
        focusOn(editor());
    }
    void press(int key, int modifiers = wxMOD_NONE)
    {
        wxUIActionSimulator().Char(key, modifiers);
        pumpFor(150);
    }
    // What a hot key's picker does once it has stored a new binding.
    void pickerStored(int hotkeyId) { postTo(frame->getControlPanel()->getHotkeyPanel(), wxEVT_TEXT, hotkeyId); }
    // A key-binding picker where the settings show them, in sight.
    KeyPicker* addPicker(const char* key, int eventId)
    {
        click(ID_PREFERENCES);
        HidingPanel* panel = frame->getControlPanel()->getHotkeyPanel();
        auto* picker = new KeyPicker(panel, key, wxDefaultPosition, wxSize(90, 20), eventId);
        panel->GetSizer()->Add(picker, 0, wxLEFT, 22);
        panel->Show(true);
        pumpFor(100);
        return picker;
    }
    // The auto-texts come from the current preset, read when the window is
    // built.
    void writePreset(const std::string& entries)
    {
        ASSERT_TRUE(wxFileName::Mkdir(dir->file("presets")));
        ASSERT_TRUE(mireltest::writeBytes(dir->file("presets/default.pre"), entries));
    }
    // A selection dragged with the mouse on the waveform; the editor has the
    // focus again afterwards.
    void selectOnTheWaveform()
    {
        mireltest::dragBetween(frame->getWaveform(), wxPoint(40, 40), wxPoint(90, 40));
        ASSERT_TRUE(pumpUntil([&] { return frame->getWaveform()->getSelectionEnd() > 0; })) << "no selection";
        focusOn(editor());
    }
    // The time stamps of the selection's two ends, as the stamp key writes them.
    wxString stampsOfTheSelection() const
    {
        return timeToString(frame->getWaveform()->getSelectionStart(), "#HH:MM:SS-m#") +
               timeToString(frame->getWaveform()->getSelectionEnd(), "#HH:MM:SS-m#");
    }
    void pauseAt(long ms)
    {
        player()->Pause(false);
        ASSERT_TRUE(pumpUntil([&] { return !showsPlaying(); }, 3000));
        message(ID_MEDIA_SLIDER, "Value changed by User", ms);
        pumpFor(150);
    }
};

TEST_F(KeyDispatchTest, EachDefaultBindingActsAndNoneReachesTheEditor)
{
    std::string preset;
    for (int n = 0; n < 10; ++n)
        preset += wxString::Format("AUTOTEXT_%d=[%d]\r\n", n, n).ToStdString();
    writePreset(preset);
    const wxString transcript = dir->file("named.txt");
    ASSERT_TRUE(mireltest::writeBytes(transcript, "kept"));
    buildAndFocus();
    ASSERT_TRUE(editor()->load(transcript));
    playMedia(mainwindowtest::toneWav());
    focusOn(editor());
    editor()->SetInsertionPointEnd();

    struct Case {
        const char* binding;
        int key, modifiers;
        std::function<void()> before;
        std::function<bool()> acted;
    };
    mainwindowtest::DialogAnswers dialogs;
    const Case cases[] = {
        {"PLAY_HOTKEY", WXK_F9, wxMOD_NONE, [&] { pauseAt(5000); }, [&] { return showsPlaying(); }},
        {"PLAYPAUSE_HOTKEY", WXK_F4, wxMOD_NONE, [] {}, [&] { return !showsPlaying(); }},
        {"REWIND_HOTKEY", WXK_F3, wxMOD_NONE, [&] { pauseAt(5000); },
         [&] { return std::abs(playerPosition(player()) - 4000) < 100; }},
        {"FORWARD_HOTKEY", WXK_F5, wxMOD_NONE, [] {},
         [&] { return std::abs(playerPosition(player()) - 5000) < 100; }},
        {"STOP_HOTKEY", WXK_F2, wxMOD_NONE, [&] { player()->Play(); pumpUntil([&] { return showsPlaying(); }); },
         [&] { return !showsPlaying(); }},
        {"TIMESTAMP_HOTKEY", WXK_F8, wxMOD_NONE, [&] { pauseAt(5000); },
         [&] { return textOf(editor()).EndsWith("kept #00:00:05-0# "); }},
        // The two ends of a selection dragged on the waveform, the caret
        // between them.
        {"TIMESTAMP_AREA_HOTKEY", WXK_F7, wxMOD_NONE, [&] { selectOnTheWaveform(); },
         [&] { return textOf(editor()) == "kept #00:00:05-0# " + stampsOfTheSelection(); }},
        {"SAVE_KEY", 's', wxMOD_CONTROL, [&] { editor()->SetInsertionPointEnd(); },
         [&] { return mireltest::readBytes(transcript).find("#00:00:05-0#") != std::string::npos; }},
        {"LOAD_KEY", 'o', wxMOD_CONTROL, [&] { dialogs.paths = {""}; },
         [&] { return dialogs.fileDialogs.size() == 1; }},
        {"VOLUME_MINUS_KEY", WXK_DOWN, wxMOD_ALT, [] {}, [&] { return mainPrefs->GetPref("PLAYER_VOL") == "95"; }},
        {"VOLUME_PLUS_KEY", WXK_UP, wxMOD_ALT, [] {}, [&] { return mainPrefs->GetPref("PLAYER_VOL") == "100"; }},
        {"RATE_MINUS_KEY", WXK_LEFT, wxMOD_ALT, [] {}, [&] { return mainPrefs->GetPref("PLAYER_RATE") == "95"; }},
        {"RATE_PLUS_KEY", WXK_RIGHT, wxMOD_ALT, [] {}, [&] { return mainPrefs->GetPref("PLAYER_RATE") == "100"; }},
        {"AUTOTEXTKEY_0", '0', wxMOD_ALT, [] {}, [&] { return textOf(editor()).EndsWith("#[0]"); }},
        {"AUTOTEXTKEY_1", '1', wxMOD_ALT, [] {}, [&] { return textOf(editor()).EndsWith("[0][1]"); }},
        {"AUTOTEXTKEY_2", '2', wxMOD_ALT, [] {}, [&] { return textOf(editor()).EndsWith("[1][2]"); }},
        {"AUTOTEXTKEY_3", '3', wxMOD_ALT, [] {}, [&] { return textOf(editor()).EndsWith("[2][3]"); }},
        {"AUTOTEXTKEY_4", '4', wxMOD_ALT, [] {}, [&] { return textOf(editor()).EndsWith("[3][4]"); }},
        {"AUTOTEXTKEY_5", '5', wxMOD_ALT, [] {}, [&] { return textOf(editor()).EndsWith("[4][5]"); }},
        {"AUTOTEXTKEY_6", '6', wxMOD_ALT, [] {}, [&] { return textOf(editor()).EndsWith("[5][6]"); }},
        {"AUTOTEXTKEY_7", '7', wxMOD_ALT, [] {}, [&] { return textOf(editor()).EndsWith("[6][7]"); }},
        {"AUTOTEXTKEY_8", '8', wxMOD_ALT, [] {}, [&] { return textOf(editor()).EndsWith("[7][8]"); }},
        {"AUTOTEXTKEY_9", '9', wxMOD_ALT, [] {}, [&] { return textOf(editor()).EndsWith("[8][9]"); }},
        // The changes are not kept.
        {"NEW_KEY", 'n', wxMOD_CONTROL, [&] { dialogs.answers = {wxID_NO}; },
         [&] { return textOf(editor()).empty(); }},
        // A binding on a key that types a character: it acts, and the
        // character is not typed.
        {"TIMESTAMP_HOTKEY", 't', wxMOD_NONE, [&] { hotKeyPrefs->ChangePref("TIMESTAMP_HOTKEY", "84"); pauseAt(5000); },
         [&] { return textOf(editor()) == " #00:00:05-0# "; }},
    };
    for (const Case& c : cases) {
        c.before();
        press(c.key, c.modifiers);
        EXPECT_TRUE(pumpUntil(c.acted)) << c.binding << ": " << utf8(textOf(editor()));
    }
    // Nothing more comes, such as the character of the last key.
    pumpFor(300);
    EXPECT_EQ(utf8(textOf(editor())), " #00:00:05-0# ");
}

TEST_F(KeyDispatchTest, TimeAreaKeyWritesTheWaveformSelectionWithTheCaretBetween)
{
    buildAndFocus();
    playMedia(mainwindowtest::toneWav());
    pauseAt(0);
    Waveform* wave = frame->getWaveform();
    ASSERT_TRUE(pumpUntil([&] { return wave->getLoadState() == 100; }, 20000));
    mireltest::dragBetween(wave, wxPoint(40, 60), wxPoint(80, 60));
    // The drag's events reach a busy machine's window late.
    ASSERT_TRUE(pumpUntil([&] { return wave->getSelectionStart() >= 0 && wave->getSelectionEnd() > wave->getSelectionStart(); }))
        << "no selection";
    const int32_t start = wave->getSelectionStart(), end = wave->getSelectionEnd();
    focusOn(editor());
    editor()->SetInsertionPointEnd();
    press(WXK_F7);
    press('x');
    const wxString pattern = mainPrefs->GetPref("TIMESTAMP_FORMAT");
    EXPECT_EQ(utf8(textOf(editor())), utf8(stampText(start, pattern, false, 0) + "x" + stampText(end, pattern, false, 0)));
}

// Words and a stamp typed and a button clicked while a long transcript
// loads wait for it and then follow in the order they came.
TEST_F(KeyDispatchTest, KeysTypedDuringALoadReachTheLoadedText)
{
    buildAndFocus();
    std::string paragraphs;
    // Paragraphs enough to be loading still once the input is made.
    while (paragraphs.size() < 6u << 20)
        paragraphs += "Loaded words of a long transcript.\\par\n";
    const wxString path = dir->file("long.rtf");
    ASSERT_TRUE(mireltest::writeBytes(path, "{\\rtf1\\ansi " + paragraphs + "}"));
    ASSERT_TRUE(editor()->load(path));
    ASSERT_TRUE(editor()->isLoading());
    // Few keys: each one simulated waits a while for the window to take it.
    wxUIActionSimulator().Char('k');
    wxUIActionSimulator().Char(WXK_F8);
    wxUIActionSimulator().Char('w');
    // The open button, clicked meanwhile, opens its dialog after the load
    // (cancelled here).
    mainwindowtest::DialogAnswers dialogs;
    dialogs.paths = {""};
    mireltest::clickAt(wxWindow::FindWindowById(ID_LOAD, frame), wxPoint(10, 10));
    ASSERT_TRUE(editor()->isLoading()) << "the load ended before the keys were typed";
    EXPECT_TRUE(dialogs.fileDialogs.empty());
    ASSERT_TRUE(pumpUntil([&] { return !editor()->isLoading(); }, 60000 * mireltest::slowBuildFactor));
    EXPECT_TRUE(pumpUntil([&] { return dialogs.fileDialogs.size() == 1; }, 5000));
    ASSERT_TRUE(pumpUntil([&] { return mainwindowtest::textOf(editor()).StartsWith("k"); }, 5000))
        << utf8(mainwindowtest::textOf(editor()).Left(80));
    EXPECT_TRUE(mainwindowtest::textOf(editor()).StartsWith("k #00:00:00-0# wLoaded words"))
        << utf8(mainwindowtest::textOf(editor()).Left(80));
}

TEST_F(KeyDispatchTest, OtherKeysTakeTheirNormalWay)
{
    buildAndFocus();
    press('s');
    press(WXK_F6);
    press('t');
    EXPECT_EQ(utf8(textOf(editor())), "st");
}

// The transcriber goes on typing once a file is open: a video shows its
// window beside the editor, but the keys stay in the text.
TEST_F(KeyDispatchTest, TypingGoesOnIntoTheEditorWhateverMediaOpens)
{
    const std::pair<const char*, wxString> media[] = {
        {"sound", mainwindowtest::toneWav()},
        {"video", mainwindowtest::videoMp4()},
    };
    for (const auto& [what, path] : media) {
        SCOPED_TRACE(what);
        restart();
        buildAndFocus();
        mireltest::typeText("ab");
        ASSERT_TRUE(pumpUntil([&] { return textOf(editor()) == "ab"; }));
        playMedia(path);
        if (std::string(what) == "video")
            ASSERT_TRUE(pumpUntil([&] { return viewable(player()); }, 8000)) << "the video's window is not shown";
        mireltest::typeText("cd");
        mireltest::typeKey(WXK_RETURN);
        mireltest::typeText("e");
        // Enter ends the paragraph with a time stamp.
        EXPECT_TRUE(pumpUntil([&] {
            const wxString text = textOf(editor());
            return text.StartsWith("abcd #") && text.EndsWith("\ne");
        }, 5000)) << utf8(textOf(editor()));
        EXPECT_EQ(wxWindow::FindFocus(), editor());
    }
}

TEST_F(KeyDispatchTest, ChangedBindingIsReadAtTheNextPressAndTheFirstOfTwoBindingsWins)
{
    writePreset("AUTOTEXT_3=three\r\nAUTOTEXT_7=seven\r\n");
    buildAndFocus();
    playMedia(mainwindowtest::toneWav());
    focusOn(editor());

    hotKeyPrefs->ChangePref("STOP_HOTKEY", "CTRL+80");
    press(WXK_F2);
    EXPECT_TRUE(showsPlaying()) << "the old binding is still in force";
    press('p', wxMOD_CONTROL);
    EXPECT_TRUE(pumpUntil([&] { return !showsPlaying(); }));

    // Stop comes before the time stamp: on a shared key only stop acts.
    player()->Play();
    ASSERT_TRUE(pumpUntil([&] { return showsPlaying(); }));
    hotKeyPrefs->ChangePref("STOP_HOTKEY", "347");
    press(WXK_F8);
    EXPECT_TRUE(pumpUntil([&] { return !showsPlaying(); }));
    pumpFor(300);
    EXPECT_EQ(utf8(textOf(editor())), "") << "the second binding of the key acted too";

    // Every auto-text bound to the pressed key is inserted.
    hotKeyPrefs->ChangePref("AUTOTEXTKEY_7", "ALT+51");
    press('3', wxMOD_ALT);
    EXPECT_EQ(utf8(textOf(editor())), "threeseven");
}

TEST_F(KeyDispatchTest, VolumeAndRateStepFromTheStoredValueWithinTheirRanges)
{
    seed({{"PLAYER_VOL", "98"}, {"PLAYER_RATE", "52"}});
    buildAndFocus();
    playMedia(mainwindowtest::toneWav());
    focusOn(editor());
    press(WXK_UP, wxMOD_ALT);
    EXPECT_EQ(utf8(mainPrefs->GetPref("PLAYER_VOL")), "100");
    press(WXK_UP, wxMOD_ALT);
    EXPECT_EQ(utf8(mainPrefs->GetPref("PLAYER_VOL")), "100");
    EXPECT_EQ(frame->getControlPanel()->getVolumeSlider()->getValue(), 100);
    EXPECT_NEAR(player()->getMediaCtrl()->GetVolume(), 1.0, 0.01);
    press(WXK_LEFT, wxMOD_ALT);
    EXPECT_EQ(utf8(mainPrefs->GetPref("PLAYER_RATE")), "50");
    press(WXK_LEFT, wxMOD_ALT);
    EXPECT_EQ(utf8(mainPrefs->GetPref("PLAYER_RATE")), "50");
    EXPECT_NEAR(player()->getMediaCtrl()->GetPlaybackRate(), 0.5, 0.01);
    // The step starts from the stored value, not from the slider.
    frame->getControlPanel()->getVolumeSlider()->setValue(10);
    press(WXK_DOWN, wxMOD_ALT);
    EXPECT_EQ(utf8(mainPrefs->GetPref("PLAYER_VOL")), "95");
}

TEST_F(KeyDispatchTest, FocusedKeyPickerTakesEveryKeyWithTheGrabsReleased)
{
    buildAndFocus();
    playMedia(mainwindowtest::toneWav());
    pauseAt(3000);
    EXPECT_FALSE(grabbable(XK_F9)) << "the play hot key is not held";
    KeyPicker* picker = addPicker("PLAYPAUSE_HOTKEY", ID_HOTKEY_PLAYPAUSE);
    editortest::clickAt(picker, wxPoint(40, 10));
    ASSERT_TRUE(pumpUntil([&] { return wxWindow::FindFocus() == picker; }));
    pumpFor(50);
    EXPECT_TRUE(grabbable(XK_F9)) << "a focused picker must see the hot keys";
    EXPECT_TRUE(grabbable(XK_F4));

    // A bound key goes to the picker; nothing plays.
    mainwindowtest::DialogAnswers dialogs;
    wxUIActionSimulator sim;
    sim.KeyDown(WXK_F9);
    pumpFor(100);
    EXPECT_EQ(utf8(picker->getPressedKeys()), "348");
    // So does a hot key that still comes in: its virtual-key code is turned
    // back into the key's code.
    wxKeyEvent nameless(wxEVT_KEY_DOWN);
    picker->onKeyDown(nameless);
    ASSERT_EQ(utf8(picker->getPressedKeys()), "");
    wxKeyEvent hotkey(MIREL_EVT_HOTKEY);
    hotkey.SetId(ID_HOTKEY_PLAY);
    hotkey.m_keyCode = 120;
    frame->GetEventHandler()->ProcessEvent(hotkey);
    EXPECT_EQ(utf8(picker->getPressedKeys()), "348");
    // F9 is the play key already: the picker refuses it on release.
    sim.KeyUp(WXK_F9);
    pumpFor(200);
    EXPECT_EQ(dialogs.messages, std::vector<wxString>{"This shortcut is already used."});
    EXPECT_FALSE(showsPlaying());
    EXPECT_EQ(utf8(hotKeyPrefs->GetPref("PLAYPAUSE_HOTKEY")), "343");
    // The picker handed the focus back: the hot keys are held again.
    EXPECT_NE(wxWindow::FindFocus(), picker);
    EXPECT_FALSE(grabbable(XK_F9));
}

TEST_F(KeyDispatchTest, RebindingInThePickerMovesTheSystemWideHotKey)
{
    buildAndFocus();
    KeyPicker* picker = addPicker("PLAYPAUSE_HOTKEY", ID_HOTKEY_PLAYPAUSE);
    editortest::clickAt(picker, wxPoint(40, 10));
    ASSERT_TRUE(pumpUntil([&] { return wxWindow::FindFocus() == picker; }));
    press(WXK_F6, wxMOD_CONTROL);
    pumpFor(200);
    EXPECT_EQ(utf8(hotKeyPrefs->GetPref("PLAYPAUSE_HOTKEY")), "CTRL+345");
    EXPECT_NE(wxWindow::FindFocus(), picker) << "the focus goes back";
    EXPECT_TRUE(grabbable(XK_F4)) << "the old key is still held";
    EXPECT_FALSE(grabbable(XK_F6, X_CONTROL)) << "the new key is not held";
    EXPECT_FALSE(grabbable(XK_F9));

    // A key already bound elsewhere is refused by the picker; the dispatcher
    // saves nothing meanwhile.
    mainwindowtest::DialogAnswers dialogs;
    editortest::clickAt(picker, wxPoint(40, 10));
    ASSERT_TRUE(pumpUntil([&] { return wxWindow::FindFocus() == picker; }));
    wxUIActionSimulator sim;
    sim.KeyDown(WXK_CONTROL);
    sim.KeyDown('S', wxMOD_CONTROL);
    pumpFor(100);
    EXPECT_EQ(utf8(picker->getPressedKeys()), "CTRL+83");
    sim.KeyUp('S', wxMOD_CONTROL);
    sim.KeyUp(WXK_CONTROL);
    pumpFor(200);
    EXPECT_EQ(dialogs.messages, std::vector<wxString>{"This shortcut is already used."});
    EXPECT_TRUE(dialogs.fileDialogs.empty()) << "the save key acted";
    EXPECT_EQ(utf8(hotKeyPrefs->GetPref("PLAYPAUSE_HOTKEY")), "CTRL+345");
}

TEST_F(KeyDispatchTest, SystemWideHotKeysActWhileAnotherProgramHasTheFocus)
{
    build();
    playMedia(mainwindowtest::toneWav());
    player()->Pause(false);
    ASSERT_TRUE(pumpUntil([&] { return !showsPlaying(); }, 3000));
    message(ID_MEDIA_SLIDER, "Value changed by User", 5000);
    OtherXClient other;
    ASSERT_TRUE(other.connected());
    other.takeFocus();
    ASSERT_TRUE(other.hasFocus());

    other.press({XK_F9});
    EXPECT_TRUE(pumpUntil([&] { return showsPlaying(); }, 2000)) << "play";
    other.press({XK_F4});
    EXPECT_TRUE(pumpUntil([&] { return !showsPlaying(); }, 2000)) << "play/pause";
    pumpFor(200);
    message(ID_MEDIA_SLIDER, "Value changed by User", 5000);
    other.press({XK_F3});
    EXPECT_TRUE(pumpUntil([&] { return std::abs(playerPosition(player()) - 4000) < 100; }, 2000)) << "rewind";
    other.press({XK_F5});
    EXPECT_TRUE(pumpUntil([&] { return std::abs(playerPosition(player()) - 5000) < 100; }, 2000)) << "forward";
    EXPECT_TRUE(other.hasFocus());
}

TEST_F(KeyDispatchTest, TheFourHotKeysAreHeldWhileTheWindowLives)
{
    hotKeyPrefs->ChangePref("PLAY_HOTKEY", "CTRL+SHIFT+348");
    build();
    EXPECT_FALSE(grabbable(XK_F9, X_CONTROL | X_SHIFT));
    EXPECT_FALSE(grabbable(XK_F4));
    EXPECT_FALSE(grabbable(XK_F3));
    EXPECT_FALSE(grabbable(XK_F5));
    EXPECT_TRUE(grabbable(XK_F9)) << "the old play key";
    EXPECT_TRUE(grabbable(XK_F2)) << "stop is no system-wide hot key";
    ASSERT_TRUE(closeWindow());
    pumpFor(50);
    for (KeySymbol key : {XK_F4, XK_F3, XK_F5})
        EXPECT_TRUE(grabbable(key)) << "released at close: " << key;
    EXPECT_TRUE(grabbable(XK_F9, X_CONTROL | X_SHIFT));
}

TEST_F(KeyDispatchTest, RefusedHotKeyIsReportedOnceTheWindowStandsAndStillWorksInTheWindow)
{
    OtherXClient holder;
    ASSERT_TRUE(holder.grab(XK_F4, 0));
    mainwindowtest::DialogAnswers dialogs;
    bool windowStood = false;
    dialogs.onMessage = [&] { windowStood = frame && frame->IsShown(); };
    buildAndFocus();
    pumpFor(100);
    EXPECT_EQ(dialogs.messages, std::vector<wxString>{"An Hotkey is not available for global use: F4"});
    EXPECT_TRUE(windowStood);
    EXPECT_FALSE(grabbable(XK_F9)) << "the other hot keys are held";
    // While the other program holds it the key goes there; once it lets
    // go, the key works in the window as a bound key.
    holder.ungrab(XK_F4, 0);
    playMedia(mainwindowtest::toneWav());
    focusOn(editor());
    press(WXK_F4);
    EXPECT_TRUE(pumpUntil([&] { return !showsPlaying(); }, 2000)) << "F4 in the window";

    // A new binding the system refuses: the message, and the old key stays.
    OtherXClient second;
    ASSERT_TRUE(second.grab(XK_F6, X_CONTROL));
    dialogs.messages.clear();
    hotKeyPrefs->ChangePref("PLAY_HOTKEY", "CTRL+345");
    pickerStored(ID_HOTKEY_PLAY);
    EXPECT_EQ(dialogs.messages, std::vector<wxString>{"An Hotkey is not available for global use: CTRL+F6"});
    EXPECT_FALSE(grabbable(XK_F9));
    // Moved to a free key, the old one goes back to the system.
    hotKeyPrefs->ChangePref("PLAY_HOTKEY", "CTRL+346");
    pickerStored(ID_HOTKEY_PLAY);
    EXPECT_TRUE(grabbable(XK_F9));
    EXPECT_FALSE(grabbable(XK_F7, X_CONTROL));
}

TEST_F(KeyDispatchTest, ASecondInstanceIsToldOnceOfEveryKeyAndTakesThemOnceFree)
{
    // The first instance holds the four keys.
    OtherXClient first;
    for (KeySymbol key : {XK_F9, XK_F4, XK_F3, XK_F5})
        ASSERT_TRUE(first.grab(key, 0));
    mainwindowtest::DialogAnswers dialogs;
    buildAndFocus();
    ASSERT_TRUE(pumpUntil([&] { return !dialogs.messages.empty(); }));
    pumpFor(200);
    EXPECT_EQ(dialogs.messages, std::vector<wxString>{"An Hotkey is not available for global use: F9, F4, F3, F5"});

    // Still held when the window next gets the focus: nothing is said again.
    OtherXClient elsewhere;
    refocus(elsewhere);
    pumpFor(200);
    EXPECT_EQ(dialogs.messages.size(), 1u);
    // The first instance has gone: the keys are taken at the next focus.
    for (KeySymbol key : {XK_F9, XK_F4, XK_F3, XK_F5})
        first.ungrab(key, 0);
    EXPECT_TRUE(grabbable(XK_F9)) << "taken before the window got the focus";
    refocus(elsewhere);
    for (KeySymbol key : {XK_F9, XK_F4, XK_F3, XK_F5})
        EXPECT_TRUE(pumpUntil([&] { return !grabbable(key); })) << "not taken again: " << key;
    EXPECT_EQ(dialogs.messages.size(), 1u);
}

TEST_F(KeyDispatchTest, AKeyTakenWhileAPickerHasTheFocusIsTakenBackLater)
{
    buildAndFocus();
    KeyPicker* picker = addPicker("PLAYPAUSE_HOTKEY", ID_HOTKEY_PLAYPAUSE);
    editortest::clickAt(picker, wxPoint(40, 10));
    ASSERT_TRUE(pumpUntil([&] { return wxWindow::FindFocus() == picker; }));
    // Another program takes the play/pause key in the gap.
    OtherXClient thief;
    ASSERT_TRUE(thief.grab(XK_F4, 0));
    mainwindowtest::DialogAnswers dialogs;
    focusOn(editor());
    ASSERT_TRUE(pumpUntil([&] { return !dialogs.messages.empty(); }));
    EXPECT_EQ(dialogs.messages, std::vector<wxString>{"An Hotkey is not available for global use: F4"});
    EXPECT_FALSE(grabbable(XK_F9)) << "the others are held again";

    OtherXClient elsewhere;
    refocus(elsewhere);
    pumpFor(200);
    EXPECT_EQ(dialogs.messages.size(), 1u) << "said once";
    thief.ungrab(XK_F4, 0);
    refocus(elsewhere);
    EXPECT_TRUE(pumpUntil([&] { return !grabbable(XK_F4); })) << "the key is taken back";
    EXPECT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(utf8(hotKeyPrefs->GetPref("PLAYPAUSE_HOTKEY")), "343");
}

TEST_F(KeyDispatchTest, ATypingKeyIsNoSystemWideHotKey)
{
    buildAndFocus();
    mainwindowtest::DialogAnswers dialogs;
    struct Case {
        const char* binding;
        const char* named;
    } cases[] = {{"83", "S"}, {"SHIFT+49", "SHIFT+1"}};
    for (const Case& c : cases) {
        dialogs.messages.clear();
        hotKeyPrefs->ChangePref("PLAY_HOTKEY", c.binding);
        pickerStored(ID_HOTKEY_PLAY);
        EXPECT_EQ(dialogs.messages, std::vector<wxString>{wxString("A system-wide hot key needs Ctrl or Alt, unless it "
                                                                   "is a function, keypad or media key: ") + c.named});
        EXPECT_EQ(utf8(hotKeyPrefs->GetPref("PLAY_HOTKEY")), "348") << "the key in force stays";
        EXPECT_FALSE(grabbable(XK_F9));
    }
    EXPECT_TRUE(grabbable(XK_s));
    EXPECT_TRUE(grabbable(XK_1, X_SHIFT));
    // Typed in the editor, "s" is text.
    focusOn(editor());
    press('s');
    EXPECT_EQ(utf8(textOf(editor())), "s");

    // With Ctrl it is taken, and so is a keypad key alone.
    dialogs.messages.clear();
    hotKeyPrefs->ChangePref("PLAY_HOTKEY", "CTRL+83");
    pickerStored(ID_HOTKEY_PLAY);
    EXPECT_FALSE(grabbable(XK_s, X_CONTROL));
    hotKeyPrefs->ChangePref("PLAY_HOTKEY", wxString::Format("%d", WXK_NUMPAD5));
    pickerStored(ID_HOTKEY_PLAY);
    EXPECT_FALSE(grabbable(XK_KP_5));
    EXPECT_TRUE(grabbable(XK_s, X_CONTROL));
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(KeyDispatchTest, KeysInAModalDialogStayThere)
{
    build();
    wxKeyEvent stop(wxEVT_KEY_DOWN);
    stop.m_keyCode = WXK_F2;
    stop.SetEventObject(frame->getEditor());
    EXPECT_EQ(filterBoundKey(stop, frame), 1);
    wxDialog dialog(frame, wxID_ANY, "a question");
    auto* field = new wxTextCtrl(&dialog, wxID_ANY);
    int inDialog = 0;
    dialog.CallAfter([&] {
        stop.SetEventObject(field);
        inDialog = filterBoundKey(stop, frame);
        dialog.EndModal(wxID_OK);
    });
    dialog.ShowModal();
    EXPECT_EQ(inDialog, -1);
}

TEST(KeyFilterEvents, OnlyKeyDownsOfBoundKeysAreTaken)
{
    MainWindowTest::Stores stores;
    MainFrame* frame = new MainFrame("Mirel", wxPoint(50, 50), wxSize(600, 400));
    for (wxEventType type : {wxEVT_KEY_UP, wxEVT_CHAR, wxEVT_CHAR_HOOK}) {
        wxKeyEvent event(type);
        event.m_keyCode = WXK_F6 - 2;  // F4
        EXPECT_EQ(filterBoundKey(event, frame), -1);
    }
    wxKeyEvent down(wxEVT_KEY_DOWN);
    down.m_keyCode = WXK_F4;
    EXPECT_EQ(filterBoundKey(down, frame), 1);
    EXPECT_EQ(filterBoundKey(down, nullptr), -1) << "before the main window exists";
    down.m_keyCode = WXK_F6;
    EXPECT_EQ(filterBoundKey(down, frame), -1);
    wxCommandEvent command(wxEVT_BUTTON);
    EXPECT_EQ(filterBoundKey(command, frame), -1);
    frame->Destroy();
    pumpFor(30);
}

// A recent file picked in a popup is a queued command: a key or a click
// that follows it is handled after it, even while input keeps coming.
TEST(KeyFilterEvents, QueuedCommandsRunBeforeTheNextPress)
{
    wxEvtHandler owner;
    int handled = 0;
    owner.Bind(wxEVT_BUTTON, [&](wxCommandEvent&) { ++handled; });
    struct Case { wxEventType type; bool runsFirst; };
    const Case cases[] = {
        {wxEVT_KEY_DOWN, true},   {wxEVT_LEFT_DOWN, true}, {wxEVT_RIGHT_DOWN, true},
        {wxEVT_MIDDLE_DOWN, true}, {wxEVT_KEY_UP, false},  {wxEVT_CHAR, false},
        {wxEVT_MOTION, false},     {wxEVT_LEFT_UP, false}, {wxEVT_SIZE, false},
    };
    auto eventOf = [](wxEventType type) -> std::unique_ptr<wxEvent> {
        if (type == wxEVT_SIZE)
            return std::make_unique<wxSizeEvent>();
        if (type == wxEVT_KEY_DOWN || type == wxEVT_KEY_UP || type == wxEVT_CHAR)
            return std::make_unique<wxKeyEvent>(type);
        return std::make_unique<wxMouseEvent>(type);
    };
    for (const Case& c : cases) {
        handled = 0;
        wxCommandEvent pick(wxEVT_BUTTON, ID_POPUP_TRANSCRIPT);
        owner.AddPendingEvent(pick);
        handleQueuedBeforeInput(*eventOf(c.type));
        EXPECT_EQ(handled, c.runsFirst ? 1 : 0) << "event type " << c.type;
        pumpUntil([&] { return handled == 1; });
        EXPECT_EQ(handled, 1) << "event type " << c.type;
    }
}

}  // namespace
