#include "app/KeyBindings.h"
#include "mainwindow/MainFrameRules.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/defs.h>

#include <climits>
#include <vector>

namespace {

using mireltest::utf8;

TEST(PanelPlace, BarBeforeTheLastColonIndexAfterIt)
{
    struct Case {
        const char* setting;
        EdgeBar bar;
        int index;
    };
    const Case cases[] = {
        {"bottom:0", EdgeBar::Bottom, 0},
        {"top:0", EdgeBar::Top, 0},
        {"left:3", EdgeBar::Left, 3},
        {"bottom:99", EdgeBar::Bottom, 99},
        {"left", EdgeBar::Left, 0},      // no ":": the whole text is the index
        {"2", EdgeBar::Left, 2},
        {"garbage:x", EdgeBar::Left, 0},  // unknown bar, no digit
        {"Top:1", EdgeBar::Left, 1},      // bar names are exact
        {"a:top:4", EdgeBar::Left, 4},
        {"top:7x", EdgeBar::Top, 7},
        {"left:-1", EdgeBar::Left, 0},    // never below the first place
        {"top: 2", EdgeBar::Top, 0},
        {"bottom:99999999999999999999", EdgeBar::Bottom, INT_MAX},
        {"", EdgeBar::Left, 0},
    };
    for (const Case& c : cases) {
        const PanelPlace place = panelPlaceOf(c.setting);
        EXPECT_EQ(int(place.bar), int(c.bar)) << c.setting;
        EXPECT_EQ(place.index, c.index) << c.setting;
    }
    EXPECT_EQ(utf8(panelPlaceText(EdgeBar::Left, 2)), "left:2");
    EXPECT_EQ(utf8(panelPlaceText(EdgeBar::Top, 0)), "top:0");
    EXPECT_EQ(utf8(panelPlaceText(EdgeBar::Bottom, 11)), "bottom:11");
}

// Settings that feed timers and scales are brought into the range the
// controls and the player keep.
TEST(SettingsInRange, ZoomVolumeRateAndAutosaveInterval)
{
    EXPECT_DOUBLE_EQ(zoomOfSetting("150"), 1.5);
    EXPECT_DOUBLE_EQ(zoomOfSetting("0"), 1.0);
    EXPECT_DOUBLE_EQ(zoomOfSetting("abc"), 1.0);
    EXPECT_DOUBLE_EQ(zoomOfSetting("1000"), 2.5);
    EXPECT_EQ(utf8(zoomSetting(1.5)), "150");
    EXPECT_EQ(utf8(zoomSetting(1.299)), "129");
    EXPECT_EQ(utf8(zoomSetting(2.5)), "250");

    EXPECT_EQ(volumeOfSetting("100"), 100);
    EXPECT_EQ(volumeOfSetting("150"), 100);
    EXPECT_EQ(volumeOfSetting("-5"), 0);
    EXPECT_EQ(rateOfSetting("100"), 100);
    EXPECT_EQ(rateOfSetting("10"), 50);
    EXPECT_EQ(rateOfSetting("abc"), 50);
    EXPECT_EQ(rateOfSetting("500"), 200);

    EXPECT_EQ(autosaveIntervalMs("5"), 300000);
    EXPECT_EQ(autosaveIntervalMs("0"), 60000);     // no 0-ms timer
    EXPECT_EQ(autosaveIntervalMs("abc"), 60000);
    EXPECT_EQ(autosaveIntervalMs("-3"), 60000);
    EXPECT_EQ(autosaveIntervalMs("60"), 3600000);
    EXPECT_EQ(autosaveIntervalMs("40000"), 3600000);  // no overflow of the milliseconds
}

TEST(TranscriptOfLoadedRecording, SameNameBeforeTheExtension)
{
    struct Case {
        const char* transcript;
        const char* media;
        bool same;
    } cases[] = {
        {"/work/talk.rtf", "talk.mp3", true},
        {"/other/folder/talk.txt", "talk.wav", true},
        {"/work/talk.rtf", "Talk.mp3", false},
        {"/work/talk.rtf", "interview.mp3", false},
        {"/work/talk.rtf", "", false},
        {"/work/talk.part2.rtf", "talk.mp3", false},
        {"/work/talk.part2.rtf", "talk.part2.mp3", true},
        {"/work/.rtf", ".mp3", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(transcriptOfLoadedRecording(c.transcript, c.media), c.same) << c.transcript << " " << c.media;
}

TEST(RecordingBeside, SameNameAndNoTranscriptType)
{
    const std::vector<wxString> folder = {"talk.rtf", "talk.txt", "talk.srt", "talk", "talks.mp3", "talk.MP3",
                                          "talk.wav"};
    const struct {
        const char* transcript;
        std::vector<wxString> files;
        const char* recording;
    } cases[] = {
        {"/a/talk.rtf", folder, "talk.MP3"},
        {"/a/talk.txt", {"talk.rtf", "talk.xml", "talk.SRT"}, ""},
        {"/a/notes.rtf", folder, ""},
        {"/a/talk.rtf", {}, ""},
        {"/a/.rtf", {".mp3"}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(utf8(recordingBeside(c.transcript, c.files)), c.recording) << c.transcript;
}

TEST(TitleText, PositionLengthNameAndVersion)
{
    EXPECT_EQ(utf8(titleText(62300, 600000, "interview.mp3")),
              "00:01:02-3 / 00:10:00-0 - interview.mp3 Mirel v5.20.0");
    EXPECT_EQ(utf8(titleText(0, 0, "a.wav")), "00:00:00-0 / 00:00:00-0 - a.wav Mirel v5.20.0");
    EXPECT_EQ(utf8(titleText(7323400, 7323400, "x")), "02:02:03-4 / 02:02:03-4 - x Mirel v5.20.0");
}

// A system-wide hot key reports the virtual-key code under which it was
// grabbed; the main window's table and a focused key-binding picker take it
// back to the key that was pressed.
TEST(KeyCodeTable, AHotKeyComesBackAsTheKeyThatWasPressed)
{
    keyCodeTable table;
    fillKeyCodeTable(table);
    std::vector<int> keys = {WXK_LEFT, WXK_UP, WXK_RIGHT, WXK_DOWN, WXK_NUMPAD_MULTIPLY, WXK_NUMPAD_ADD,
                             WXK_NUMPAD_SUBTRACT, WXK_NUMPAD_DIVIDE, 'S', '5'};
    for (int n = 0; n < 24; ++n)
        keys.push_back(WXK_F1 + n);
    for (int key : keys) {
        const int reported = wxKeyToVKey(key);
        EXPECT_EQ(keyCodeOfVirtualKey(reported), key) << key;
        EXPECT_EQ(utf8(readableBinding(wxString::Format("%d", keyCodeOfVirtualKey(reported)))),
                  utf8(readableBinding(wxString::Format("%d", key))))
            << key;
        if (key > 127) {
            EXPECT_EQ(lookUpVirtualKey(table, key), reported) << key;
        }
    }
    // The main keyboard's arithmetic keys report as the number pad's.
    for (int key : {int(WXK_MULTIPLY), int(WXK_ADD), int(WXK_SUBTRACT), int(WXK_DIVIDE)})
        EXPECT_EQ(lookUpVirtualKey(table, key), wxKeyToVKey(key)) << key;
    // A key the table does not hold: 0, and looking it up adds nothing.
    const size_t entries = table.size();
    EXPECT_EQ(lookUpVirtualKey(table, 'S'), 0);
    EXPECT_EQ(table.size(), entries) << "a look-up added an entry";
}

// A window too low for all gives the editor its need from the bottom bar
// first: its waveform shrinks as far as that does, else the bar folds; the
// top bar only when the bottom bar's fold was not enough.
TEST(HeightShare, TheBottomBarGivesWayFirstThenTheTopBar)
{
    struct Case {
        const char* what;
        int window, need;
        AcrossBar top, bottom;
        HeightShare expected;
    };
    const AcrossBar none{0, 0};
    const AcrossBar waveformBar{205, 60};
    const AcrossBar panelBar{120, 0};
    const Case cases[] = {
        {"room for all", 600, 300, none, waveformBar, {}},
        {"room to spare", 1000, 300, panelBar, waveformBar, {}},
        {"the waveform shrinks", 480, 312, none, waveformBar, {{0, false}, {37, false}}},
        {"it shrinks to its least", 457, 312, none, waveformBar, {{0, false}, {60, false}}},
        {"a pixel more folds the bar", 456, 312, none, waveformBar, {{0, false}, {0, true}}},
        {"the fold leaves the top bar", 500, 312, panelBar, waveformBar, {{0, false}, {0, true}}},
        {"then the top bar folds", 400, 312, panelBar, waveformBar, {{0, true}, {0, true}}},
        {"the waveform above shrinks", 460, 312, waveformBar, panelBar, {{57, false}, {0, true}}},
        {"too low for the editor alone", 200, 312, panelBar, waveformBar, {{0, true}, {0, true}}},
        {"folded bars give nothing", 200, 312, none, none, {}},
    };
    for (const Case& c : cases) {
        const HeightShare share = shareHeight(c.window, c.need, c.top, c.bottom);
        EXPECT_EQ(share.bottom.waveformCut, c.expected.bottom.waveformCut) << c.what;
        EXPECT_EQ(share.bottom.folds, c.expected.bottom.folds) << c.what;
        EXPECT_EQ(share.top.waveformCut, c.expected.top.waveformCut) << c.what;
        EXPECT_EQ(share.top.folds, c.expected.top.folds) << c.what;
    }
}

}  // namespace
