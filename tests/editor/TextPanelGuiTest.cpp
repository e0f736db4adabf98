// The transcript editor in a real window: typing, time stamps by the bound
// key, stamp clicks, speaker labels, auto-texts, the Enter sequence.
#include "TextPanelTestKit.h"
#include "app/Ids.h"
#include "editor/TextPanel.h"

#include <gtest/gtest.h>

using namespace editortest;

namespace {

class Editor : public testing::Test {
protected:
    void SetUp() override
    {
        window = new EditorWindow();
        editor = window->editor;
        showAndSettle(window);
        editor->SetFocus();
        mireltest::pumpFor(50);
    }
    void TearDown() override
    {
        window->Destroy();
        mireltest::pumpFor(50);
    }
    EditorSettings settings;
    EditorWindow* window = nullptr;
    TextPanel* editor = nullptr;
};

TEST_F(Editor, TypesAndInsertsAStampByTheBoundKey)
{
    typeText("Hello");
    editor->setCurTime(83456);
    typeKey(WXK_F8);
    typeText("world");
    EXPECT_EQ(editor->GetValue(), "Hello #00:01:23-4# world");
}

}  // namespace
