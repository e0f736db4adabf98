// The editor's keys, mouse, zoom and format-bar messages in a real window.
#include "TextPanelTestKit.h"
#include "app/Ids.h"
#include "app/Util.h"
#include "controls/BitmapButton.h"
#include "controls/MirelAutoToolTip.h"
#include "editor/TextCtrlPanel.h"
#include "editor/TextPanel.h"

#include <gtest/gtest.h>
#include <wx/process.h>
#include <wx/uiaction.h>
#include "app/Message.h"

#include <X11/XKBlib.h>
#include <X11/keysym.h>

#include <map>
#include <regex>

using namespace editortest;

namespace {

// Sends input to the editor by several routes and then checks the zoom, the styled runs in the
// buffer, or the format bar. Events built by hand go straight to the editor's event handler, kit
// helpers type and move the mouse, and an outside tool presses keys through the X server. The
// event loop is pumped before results that arrive late are read. Zoom moves in half steps between
// 1.0 and 2.5 and stays apart from the font sizes in the buffer, which change only by styling.
class EditorKeys : public EditorCase {
protected:
    // A key-down as the toolkit delivers it (for bindings whose characters
    // need other modifiers on the test's keyboard layout).
    void keyDown(int code, int modifiers)
    {
        // ProcessEvent runs the handlers before it returns and bypasses the X server, so the
        // keyboard layout has no say in which key arrives.
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.m_keyCode = code;
        event.SetControlDown(modifiers & wxMOD_CONTROL);
        event.SetAltDown(modifiers & wxMOD_ALT);
        event.SetShiftDown(modifiers & wxMOD_SHIFT);
        event.SetEventObject(editor);
        editor->GetEventHandler()->ProcessEvent(event);
        mireltest::pumpFor(20);
    }
    void wheel(int rotation, bool control)
    {
        // The rotation is passed on raw, which allows a value of 0 that no turn of a whole notch
        // gives; 120 is one notch.
        wxMouseEvent event(wxEVT_MOUSEWHEEL);
        event.m_wheelRotation = rotation;
        event.m_wheelDelta = 120;
        event.m_linesPerAction = 3;
        event.SetControlDown(control);
        event.SetEventObject(editor);
        editor->GetEventHandler()->ProcessEvent(event);
        mireltest::pumpFor(20);
    }
    // Text in two runs: 12 points (the basic style) and 13 points.
    void writeTwoSizes()
    {
        // Positions 0 to 6 hold "twelve " and 7 to 14 hold "thirteen", so the tests read 2 and 6
        // for the first run and 10 for the second.
        editor->WriteText("twelve ");
        editor->BeginFontSize(13);
        editor->WriteText("thirteen");
        editor->EndFontSize();
        // Clears the modified flag, so a later IsModified tells only of what the test itself did.
        editor->DiscardEdits();
    }
    int lineHeight()
    {
        // The caret rectangle comes from the laid-out lines, so without a fresh layout the height
        // could still be that of the former zoom.
        editor->LayoutContent();
        wxRect rect;
        editor->GetCaretPositionForIndex(2, rect);
        return rect.height;
    }
    wxRect onScreen(wxWindow* w) { return wxRect(w->GetScreenPosition(), w->GetSize()); }
    // Switches the test display's keyboard layout and waits until this
    // process reads the new one: the plus key types '+' on its first level
    // on a German keyboard, '=' on a US one.
    bool useLayout(const char* layout)
    {
        // A synchronous wxExecute returns the exit code. It would normally disable the program's
        // windows while it waits; wxEXEC_NODISABLE keeps the editor able to take input.
        if (wxExecute(wxString("setxkbmap ") + layout, wxEXEC_SYNC | wxEXEC_NODISABLE) != 0)
            return false;
        const KeySym firstLevel = wxString(layout) == "de" ? XK_plus : XK_equal;
        auto* display = static_cast<Display*>(wxGetDisplay());
        // Xlib answers from a keymap cached in this process, which is refreshed by an event, so
        // the loop has to run after setxkbmap has ended. The check finds the key that carries plus
        // and reads its unshifted symbol.
        return mireltest::pumpUntil([&] {
            return XkbKeycodeToKeysym(display, XKeysymToKeycode(display, XK_plus), 0, 0) == firstLevel;
        }, 10000);
    }
    // Presses keys by their symbols through the X server, as the user would
    // on the current layout (with Shift where the layout needs it).
    bool press(const wxString& keys)
    {
        // Started asynchronously so that the editor can handle the keys while the tool runs. A
        // failed start gives no positive pid. The tool's end does not prove that the key was
        // handled, so callers still wait for its effect.
        const long pid = wxExecute("xdotool key " + keys, wxEXEC_ASYNC);
        return pid > 0 && mireltest::pumpUntil([&] { return !wxProcess::Exists(pid); }, 10000);
    }
    bool zoomBecomes(double zoom)
    {
        // Exact comparison of doubles works here because multiples of 0.5 have an exact binary
        // form.
        return mireltest::pumpUntil([&] { return editor->getZoom() == zoom; }, 10000);
    }
    TextCtrlPanel* bar() { return editor->getFormatBar(); }
};

TEST_F(EditorKeys, ZoomScalesTheViewAndKeepsTheTrueSizes)
{
    writeTwoSizes();
    const int shown100 = lineHeight();
    editor->doZoom(1.5);
    EXPECT_EQ(editor->getZoom(), 1.5);
    // Asks for 1.3 times the height, not the full 1.5, which leaves room for font metrics that
    // don't scale evenly: 20 pixels must grow past 26.
    EXPECT_GT(lineHeight(), shown100 * 13 / 10);
    // The buffer must still give the unscaled sizes while the view is enlarged.
    EXPECT_EQ(runAt(editor->GetBuffer(), 2).attr.GetFontSize(), 12);
    EXPECT_EQ(runAt(editor->GetBuffer(), 10).attr.GetFontSize(), 13);
    editor->doZoom(1.0);
    EXPECT_EQ(lineHeight(), shown100);
    EXPECT_EQ(runAt(editor->GetBuffer(), 10).attr.GetFontSize(), 13);
    // A zoom is no edit.
    EXPECT_FALSE(editor->IsModified());
    EXPECT_FALSE(editor->CanUndo());
    // A stored zoom of 0 or of garbage gives 100 %, too much 250 %.
    editor->doZoom(0.0);
    EXPECT_EQ(editor->getZoom(), 1.0);
    editor->doZoom(4.0);
    EXPECT_EQ(editor->getZoom(), 2.5);
}

TEST_F(EditorKeys, SavedSizesDoNotDependOnTheZoom)
{
    writeTwoSizes();
    mireltest::TempDir dir;
    editor->doZoom(1.5);
    ASSERT_TRUE(editor->writeFile(dir.file("a.rtf"), true));
    editor->doZoom(2.5);
    ASSERT_TRUE(editor->writeFile(dir.file("b.rtf"), true));
    const std::string saved = mireltest::readBytes(dir.file("a.rtf"));
    // RTF counts font sizes in half points, so 13 points are written as 26 and 12 as 24. The blank
    // in the search text ends the number, so a longer one can't match.
    EXPECT_NE(saved.find("\\fs26 "), std::string::npos);
    EXPECT_NE(saved.find("\\fs24 "), std::string::npos);
    // Byte equality also catches a zoom that leaks into anything other than the font sizes.
    EXPECT_EQ(saved, mireltest::readBytes(dir.file("b.rtf")));
}

TEST_F(EditorKeys, BiggerAndSmallerKeysZoomWithoutASelectionWithinTheRange)
{
    writeTwoSizes();
    keyDown('+', wxMOD_CONTROL);
    EXPECT_EQ(editor->getZoom(), 1.5);
    EXPECT_TRUE(editor->getToolTip()->IsShown());
    // Five presses in all would reach 3.5 without the limit. The single step down then gives 2.0,
    // which shows that presses beyond the limit aren't stored up.
    for (int n = 0; n < 4; ++n)
        keyDown('+', wxMOD_CONTROL);
    EXPECT_EQ(editor->getZoom(), 2.5);
    keyDown('-', wxMOD_CONTROL);
    EXPECT_EQ(editor->getZoom(), 2.0);
    editor->doZoom(1.0);
    // The earlier presses brought the bubble up, so it must be hidden first or the check below
    // would see the old one.
    editor->getToolTip()->Hide();
    keyDown('-', wxMOD_CONTROL);
    EXPECT_EQ(editor->getZoom(), 1.0);
    EXPECT_FALSE(editor->getToolTip()->IsShown());  // no change, no bubble
    EXPECT_EQ(runAt(editor->GetBuffer(), 2).attr.GetFontSize(), 12);
}

TEST_F(EditorKeys, BiggerKeyWithASelectionAddsOnePoint)
{
    writeTwoSizes();
    editor->doZoom(1.5);
    // The end is exclusive: 0 to 6 covers "twelve" but not the blank at 6, which therefore stays
    // at 12 points while the word goes to 13.
    editor->SetSelection(0, 6);
    keyDown('+', wxMOD_CONTROL);
    EXPECT_EQ(editor->getZoom(), 1.5);
    EXPECT_EQ(runAt(editor->GetBuffer(), 2).attr.GetFontSize(), 13);
    EXPECT_EQ(runAt(editor->GetBuffer(), 6).attr.GetFontSize(), 12);
    EXPECT_EQ(runAt(editor->GetBuffer(), 10).attr.GetFontSize(), 13);
    // Without a selection the size change goes to every run.
    editor->SelectNone();
    // Each run loses two points from its own size, 13, 12 and 13 becoming 11, 10 and 11, rather
    // than all taking one common size.
    editor->decreaseSize(2);
    EXPECT_EQ(runAt(editor->GetBuffer(), 2).attr.GetFontSize(), 11);
    EXPECT_EQ(runAt(editor->GetBuffer(), 6).attr.GetFontSize(), 10);
    EXPECT_EQ(runAt(editor->GetBuffer(), 10).attr.GetFontSize(), 11);
    EXPECT_TRUE(editor->IsModified());
}

TEST_F(EditorKeys, ZoomKeysWorkByRealPressesOnUsAndGermanLayouts)
{
    writeTwoSizes();
    for (const char* layout : {"us", "de"}) {
        SCOPED_TRACE(layout);
        ASSERT_TRUE(useLayout(layout));
        // The round before leaves a selection, and with one the plus key would change the font
        // size instead of the zoom.
        editor->SelectNone();
        editor->doZoom(1.0);
        ASSERT_TRUE(press("ctrl+plus"));
        EXPECT_TRUE(zoomBecomes(1.5));
        ASSERT_TRUE(press("ctrl+KP_Add"));
        EXPECT_TRUE(zoomBecomes(2.0));
        ASSERT_TRUE(press("ctrl+minus"));
        EXPECT_TRUE(zoomBecomes(1.5));
        ASSERT_TRUE(press("ctrl+KP_Subtract"));
        EXPECT_TRUE(zoomBecomes(1.0));
        // With a selection the key adds a point to it.
        const int size = runAt(editor->GetBuffer(), 2).attr.GetFontSize();
        editor->SetSelection(0, 6);
        ASSERT_TRUE(press("ctrl+plus"));
        EXPECT_TRUE(mireltest::pumpUntil(
            [&] { return runAt(editor->GetBuffer(), 2).attr.GetFontSize() == size + 1; }, 10000));
        EXPECT_EQ(editor->getZoom(), 1.0);
    }
    // The layout belongs to the whole display and would outlast this test.
    useLayout("us");
}

TEST_F(EditorKeys, ControlWheelZoomsAndThePlainWheelScrolls)
{
    // Enough lines to overflow the window. Writing leaves the caret at the end, so the view is
    // then brought back to the top to leave room for scrolling down.
    for (int n = 0; n < 80; ++n)
        editor->WriteText(wxString::Format("line %d\n", n));
    editor->SetInsertionPoint(0);
    editor->ShowPosition(0);
    mireltest::pumpFor(50);
    ASSERT_TRUE(turnWheel(editor, 1, true));
    EXPECT_EQ(editor->getZoom(), 1.5);
    ASSERT_TRUE(turnWheel(editor, -1, true));
    EXPECT_EQ(editor->getZoom(), 1.0);
    // A wheel event without rotation must not count as a turn; taken for a turn up, it would give
    // 1.5 here.
    wheel(0, true);
    EXPECT_EQ(editor->getZoom(), 1.0);
    const int top = editor->GetViewStart().y;
    ASSERT_TRUE(turnWheel(editor, -2, false));
    EXPECT_EQ(editor->getZoom(), 1.0);
    EXPECT_GT(editor->GetViewStart().y, top);
}

TEST_F(EditorKeys, WritingAtTheBottomScrollsTheCaretToTheMiddle)
{
    editor->doZoom(1.5);
    for (int n = 0; n < 30; ++n)
        editor->WriteText(wxString::Format("line %d\n", n));
    editor->ShowPosition(editor->GetLastPosition());
    mireltest::pumpFor(100);
    // The caret rectangle is in the coordinates of the whole text; GetPhysicalPoint takes off the
    // scroll offset to give its place in the window.
    auto caretTop = [&] {
        wxRect caret;
        editor->GetCaretPositionForIndex(editor->GetCaretPosition(), caret);
        return editor->GetPhysicalPoint(caret.GetPosition()).y;
    };
    const int height = editor->GetClientSize().y;
    ASSERT_GT(caretTop(), height * 3 / 4);  // the text ends at the bottom edge
    typeText("x");
    // The text scrolls on beyond its end, so the caret rises to the middle.
    EXPECT_LT(caretTop(), height * 2 / 3);
    EXPECT_GT(caretTop(), height / 3);
    // Scrolling past the end needs a virtual height greater than the text. With a window 300 high,
    // the caret starts below 225, ends between 100 and 200, and the extra room exceeds 100.
    EXPECT_GT(editor->GetVirtualSize().y, editor->GetBuffer().GetCachedSize().y + height / 3);
    // A short text has nothing to scroll.
    editor->Clear();
    editor->WriteText("short");
    editor->LayoutContent();
    EXPECT_LE(editor->GetVirtualSize().y, height);
}

// The font face and colour index of every run of a saved RTF file, by the
// run's text.
std::map<std::string, std::pair<std::string, int>> savedRunFonts(const std::string& rtf)
{
    // Works in two passes: the font table gives a face for each index, then each run's index is
    // looked up in it. An index without an entry yields an empty face, and of two runs with the
    // same text the later one wins.
    std::map<int, std::string> faces;
    const std::regex face(R"(\{\\f(\d+)\\fnil ([^;{}]*);\})");
    for (std::sregex_iterator it(rtf.begin(), rtf.end(), face), end; it != end; ++it)
        faces[std::stoi((*it)[1])] = (*it)[2];
    std::map<std::string, std::pair<std::string, int>> runs;
    // The blank after the font number keeps font table entries out, since they go on with \fnil.
    // Excluding braces holds a match within one group, so {\f1 \cf2 Auto} gives "Auto" with face 1
    // and colour 2.
    const std::regex run(R"(\{\\f(\d+) [^{}]*\\cf(\d+) ([^{}]*)\})");
    for (std::sregex_iterator it(rtf.begin(), rtf.end(), run), end; it != end; ++it)
        runs[(*it)[3]] = {faces[std::stoi((*it)[1])], std::stoi((*it)[2])};
    return runs;
}

TEST_F(EditorKeys, TypingAfterAnInsertionKeepsTheCaretsStyle)
{
    // The preferences come before any typing because they shape the label and the time marks
    // inserted below.
    prefs().ChangePref("SPEAKERCHANGE", "1");
    prefs().ChangePref("SPEAKER01_TEXT", "P1:");
    prefs().ChangePref("SPEAKER01_FONT", "Liberation Mono:11:1:0:0");
    prefs().ChangePref("TIMESTAMP_FONT", "Liberation Mono:10:0:0:0");
    prefs().ChangePref("TIMESTAMP_ON_PARAEND", "0");
    prefs().ChangePref("NEWLINE_ON_PARAEND", "0");
    typeText("a ");
    editor->addText("Auto", textToFont("Liberation Serif:12:0:0:0"), wxColour(200, 0, 0), false);
    typeText("one");
    typeKey(WXK_RETURN);  // a speaker label without a trailing blank
    typeText("two");
    editor->addTimeArea(5000, 9000);
    typeText("three");
    // Stops here if the text differs, since the runs are looked up by their exact text. "three"
    // stands between the two marks, so the caret was left there by addTimeArea.
    ASSERT_EQ(paragraphTexts(), (std::vector<std::string>{"a Autoone", "P1:two#00:00:05-0#three#00:00:09-0#"}));

    mireltest::TempDir dir;
    ASSERT_TRUE(editor->writeFile(dir.file("typed.rtf"), true));
    const std::string rtf = mireltest::readBytes(dir.file("typed.rtf"));
    const auto runs = savedRunFonts(rtf);
    const std::pair<std::string, int> arialBlack{"Arial", 0};
    for (const char* typed : {"one", "two", "three"}) {
        // Checked before at(), which throws on a missing key; a failure prints the whole RTF. A
        // typed word that was split or joined with a neighbour isn't found either.
        ASSERT_EQ(runs.count(typed), 1u) << typed << "\n" << rtf;
        EXPECT_EQ(runs.at(typed), arialBlack) << typed << "\n" << rtf;
    }
    EXPECT_EQ(runs.at("Auto").first, "Liberation Serif");
    EXPECT_EQ(runs.at("P1:").first, "Liberation Mono");
    EXPECT_EQ(runs.at("#00:00:05-0#").first, "Liberation Mono");
}

TEST_F(EditorKeys, FormattingKeysToggleTheSelection)
{
    typeText("make bold");
    // Covers "bold", so position 6 lies inside the selection and position 2 in "make" outside it.
    editor->SetSelection(5, 9);
    typeKey('B', wxMOD_CONTROL);
    typeKey('I', wxMOD_CONTROL);
    typeKey('U', wxMOD_CONTROL);
    const wxRichTextAttr bold = runAt(editor->GetBuffer(), 6).attr;
    EXPECT_EQ(bold.GetFontWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(bold.GetFontStyle(), wxFONTSTYLE_ITALIC);
    EXPECT_TRUE(bold.GetFontUnderlined());
    EXPECT_NE(runAt(editor->GetBuffer(), 2).attr.GetFontWeight(), wxFONTWEIGHT_BOLD);
    // The shortcuts must neither insert a character nor replace the selected word.
    EXPECT_EQ(editor->GetValue(), "make bold");
}

TEST_F(EditorKeys, FormatBarShowsOverASelectionAndOnTheContextMenu)
{
    typeText("some words to select");
    mireltest::pumpFor(100);
    EXPECT_FALSE(bar()->IsShown());
    dragBetween(editor, pointBefore(editor, 5), pointBefore(editor, 10));
    ASSERT_TRUE(editor->HasSelection());
    ASSERT_TRUE(bar()->IsShown());
    // Below the line, its pointer at the top, pointing at the caret.
    wxRect caret;
    editor->GetCaretPositionForIndex(editor->GetCaretPosition(), caret);
    // GetBottom is the last pixel row of the caret, so adding 1 gives the first row below the
    // line. The bar sits 2 pixels under that.
    const wxPoint lineBottom = editor->GetPhysicalPoint(wxPoint(caret.x, caret.GetBottom() + 1));
    EXPECT_EQ(bar()->GetPosition().y, lineBottom.y + 2);
    EXPECT_FALSE(bar()->isPointerAtBottom());
    EXPECT_EQ(bar()->GetSize().x, 225);

    // A click hides it; with AUTOTEXTCTRL off a selection shows none.
    clickAt(editor, pointOfCharacter(editor, 2));
    EXPECT_FALSE(bar()->IsShown());
    prefs().ChangePref("AUTOTEXTCTRL", "0");
    dragBetween(editor, pointBefore(editor, 5), pointBefore(editor, 10));
    EXPECT_TRUE(editor->HasSelection());
    EXPECT_FALSE(bar()->IsShown());

    // A context menu event carries screen coordinates, hence the conversion. The bar's place is
    // relative to the editor, so a click at height 60 puts it at 62.
    wxContextMenuEvent menu(wxEVT_CONTEXT_MENU, editor->GetId(), editor->ClientToScreen(wxPoint(300, 60)));
    menu.SetEventObject(editor);
    editor->GetEventHandler()->ProcessEvent(menu);
    EXPECT_TRUE(bar()->IsShown());
    EXPECT_EQ(bar()->GetPosition().y, 62);
}

// The format bar is made when it first shows, with the style of the place
// clicked before.
TEST_F(EditorKeys, FormatBarIsMadeAtItsFirstShowWithTheStyleClickedBefore)
{
    // Searches the editor's child windows instead of calling bar(), so the check itself doesn't go
    // through the bar's getter.
    const auto barMade = [this] {
        for (wxWindow* child : editor->GetChildren())
            if (dynamic_cast<TextCtrlPanel*>(child))
                return true;
        return false;
    };
    writeTwoSizes();
    mireltest::pumpFor(100);
    EXPECT_FALSE(barMade());
    clickAt(editor, pointOfCharacter(editor, 10));
    EXPECT_FALSE(barMade()) << "made by a click without a selection";

    wxContextMenuEvent menu(wxEVT_CONTEXT_MENU, editor->GetId(), editor->ClientToScreen(wxPoint(300, 60)));
    menu.SetEventObject(editor);
    editor->GetEventHandler()->ProcessEvent(menu);
    ASSERT_TRUE(barMade());
    EXPECT_TRUE(bar()->IsShown());
    // The click fell on position 10, in the 13-point run. The bar didn't exist then, so that style
    // must be kept until the bar is made.
    EXPECT_EQ(bar()->getFont().GetPointSize(), 13);
}

TEST_F(EditorKeys, FormatBarHidesWhenThePointerGoesAway)
{
    typeText("some words to select");
    mireltest::pumpFor(100);
    dragBetween(editor, pointBefore(editor, 5), pointBefore(editor, 10));
    ASSERT_TRUE(bar()->IsShown());
    // Taken in screen coordinates, which the simulator's mouse moves use.
    const wxRect place = onScreen(bar());
    wxUIActionSimulator sim;
    sim.MouseMove(place.GetLeft() - 74, place.y + 10);
    // A long wait, so that a bar which merely hides late would be noticed. At 74 pixels left of
    // its edge it stays, at 75 it goes.
    mireltest::pumpFor(700);
    EXPECT_TRUE(bar()->IsShown());
    sim.MouseMove(place.GetLeft() - 75, place.y + 10);
    EXPECT_TRUE(mireltest::pumpUntil([&] { return !bar()->IsShown(); }, 1500));
}

TEST_F(EditorKeys, BarChangesStyleTheSelection)
{
    typeText("plain words");
    mireltest::pumpFor(100);
    dragBetween(editor, pointBefore(editor, 0), pointBefore(editor, 5));
    ASSERT_TRUE(bar()->IsShown());
    mireltest::pumpFor(100);
    auto* bold = dynamic_cast<BitmapButton*>(bar()->FindWindow(ID_FONT_BOLD));
    ASSERT_TRUE(bold);
    clickAt(bold, wxPoint(13, 13));
    mireltest::pumpFor(100);
    EXPECT_EQ(runAt(editor->GetBuffer(), 2).attr.GetFontWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_NE(runAt(editor->GetBuffer(), 8).attr.GetFontWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(editor->GetValue(), "plain words");
    // Clicking a button must leave the focus in the editor, so that typing can go on.
    EXPECT_TRUE(editor->HasFocus());

    // Cut and paste through the bar's buttons.
    auto* cut = dynamic_cast<BitmapButton*>(bar()->FindWindow(ID_CUT));
    ASSERT_TRUE(cut);
    clickAt(cut, wxPoint(13, 13));
    mireltest::pumpFor(100);
    EXPECT_EQ(editor->GetValue(), " words");
    editor->SetInsertionPointEnd();
    // ProcessEvent takes a non-const reference, which a plain temporary can't bind to.
    // Dereferencing the unique_ptr gives an lvalue that lives until the end of the statement.
    editor->GetEventHandler()->ProcessEvent(*std::make_unique<wxCommandEvent>(wxEVT_BUTTON, ID_PASTE));
    mireltest::pumpFor(100);
    EXPECT_EQ(editor->GetValue(), " wordsplain");
}

TEST_F(EditorKeys, BarChangeWithoutASelectionStylesTheNextCharacter)
{
    typeText("ab");
    mireltest::pumpFor(50);
    // The bar only holds the values; the message sent next makes the editor take them over. With
    // no selection they become the style for typing.
    bar()->setFont(textToFont("Liberation Mono:20:0:0:0"), wxColour(0, 128, 0), 0);
    editor->GetEventHandler()->ProcessEvent(*std::make_unique<wxCommandEvent>(MIREL_EVT_MESSAGE, ID_FORMAT_BAR));
    EXPECT_TRUE(editor->isTypingStyleSet());
    editor->doZoom(1.5);  // sizes stay true at any zoom
    typeText("cd");
    const wxRichTextAttr typed = runAt(editor->GetBuffer(), 2).attr;
    EXPECT_EQ(typed.GetFontFaceName(), "Liberation Mono");
    EXPECT_EQ(typed.GetFontSize(), 20);
    EXPECT_EQ(typed.GetTextColour(), wxColour(0, 128, 0));
    // The second typed character must carry the style as well, not just the first.
    EXPECT_EQ(runAt(editor->GetBuffer(), 3).attr.GetFontFaceName(), "Liberation Mono");
    EXPECT_EQ(runAt(editor->GetBuffer(), 0).attr.GetFontFaceName(), "Arial");

    // Set again, then a click elsewhere: the text around decides.
    editor->GetEventHandler()->ProcessEvent(*std::make_unique<wxCommandEvent>(MIREL_EVT_MESSAGE, ID_FORMAT_BAR));
    mireltest::pumpFor(100);
    // The click lands between "a" and "b" and drops the pending style, so "x" takes Arial from its
    // surroundings.
    clickAt(editor, pointBefore(editor, 1));
    EXPECT_FALSE(editor->isTypingStyleSet());
    typeText("x");
    EXPECT_EQ(editor->GetValue(), "axbcd");
    EXPECT_EQ(runAt(editor->GetBuffer(), 1).attr.GetFontFaceName(), "Arial");
    // Moving the caret by key restyles nothing.
    editor->GetEventHandler()->ProcessEvent(*std::make_unique<wxCommandEvent>(MIREL_EVT_MESSAGE, ID_FORMAT_BAR));
    // The caret passes over "x" with a style pending again; the style must not rub off on text
    // that is already there.
    typeKey(WXK_LEFT);
    EXPECT_EQ(runAt(editor->GetBuffer(), 1).attr.GetFontFaceName(), "Arial");
}

}  // namespace
