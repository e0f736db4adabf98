// What is typed while the editor is busy waits and then reaches it in the
// order it was typed: no key is lost, none overtakes another, and what is
// typed after the editor is free comes behind them.
#include "TextPanelTestKit.h"
#include "editor/TextPanel.h"
#include "mainwindow/InputHold.h"

#include <gtest/gtest.h>
#include <wx/eventfilter.h>

using namespace editortest;

namespace {

// The hold sees every event first, as the program's event filter lets it.
class HoldFilter : public wxEventFilter {
public:
    explicit HoldFilter(InputHold& hold) : hold(hold) { wxEvtHandler::AddFilter(this); }
    ~HoldFilter() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& event) override { return hold.take(event) ? Event_Processed : Event_Skip; }

private:
    InputHold& hold;
};

class InputHoldTest : public EditorCase {
protected:
    void SetUp() override
    {
        EditorCase::SetUp();
        prefs().ChangePref("SPEAKERCHANGE", "0");
        prefs().ChangePref("TIMESTAMP_ON_PARAEND", "0");
        prefs().ChangePref("TIMESTAMP_ON_PARASTART", "0");
        prefs().ChangePref("NEWLINE_ON_PARAEND", "0");
        hold = std::make_unique<InputHold>(*window, [this] { return busy; });
        filter = std::make_unique<HoldFilter>(*hold);
    }
    void TearDown() override
    {
        filter.reset();
        hold.reset();
        EditorCase::TearDown();
    }
    bool busy = false;
    std::unique_ptr<InputHold> hold;
    std::unique_ptr<HoldFilter> filter;
};

TEST_F(InputHoldTest, KeysTypedWhileBusyFollowInOrderOnceFree)
{
    typeText("ab");
    busy = true;
    typeText("cd");
    typeKey(WXK_BACK);
    typeText("E f");
    typeKey(WXK_RETURN);
    typeText("g");
    mireltest::pumpFor(100);
    // Nothing reached the busy editor, nothing was dropped.
    EXPECT_EQ(paragraphTexts(), std::vector<std::string>{"ab"});
    EXPECT_GT(hold->waiting(), 0u);

    busy = false;
    ASSERT_TRUE(mireltest::pumpUntil([&] { return hold->waiting() == 0; }, 5000));
    EXPECT_EQ(paragraphTexts(), (std::vector<std::string>{"abcE f", "g"}));
    typeText("h");
    EXPECT_EQ(paragraphTexts(), (std::vector<std::string>{"abcE f", "gh"}));
}

TEST_F(InputHoldTest, EscapeIsNotHeldAndAFreeEditorTakesKeysAtOnce)
{
    int escapes = 0;
    editor->Bind(wxEVT_KEY_DOWN, [&](wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_ESCAPE)
            ++escapes;
        event.Skip();
    });
    busy = true;
    typeKey(WXK_ESCAPE);
    EXPECT_EQ(escapes, 1);
    EXPECT_EQ(hold->waiting(), 0u);
    busy = false;
    typeText("x");
    EXPECT_EQ(hold->waiting(), 0u);
    EXPECT_EQ(paragraphTexts(), std::vector<std::string>{"x"});
}

}  // namespace
