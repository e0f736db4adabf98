// The handlers behind a real rich-text control: loading by extension and
// showing what was read, saving the control's buffer safely.
#include "EditorFixture.h"
#include "editor/FileHandlers.h"
#include "editor/RTFHandler.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/richtext/richtextctrl.h>

using namespace editortest;

namespace {

class RichTextControl : public testing::Test {
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "transcript", wxDefaultPosition, wxSize(700, 400));
        control = new wxRichTextCtrl(frame, wxID_ANY);
        frame->Show();
        // Lets the pending show, size and paint events run, so that the control has a real size
        // before a test uses it.
        mireltest::pumpFor(100);
    }
    void TearDown() override
    {
        // A top-level window is deleted later, from the event loop, so the pump after this call is
        // what frees the frame and, with it, the control.
        frame->Destroy();
        mireltest::pumpFor(50);
    }
    wxFrame* frame = nullptr;
    wxRichTextCtrl* control = nullptr;
};

TEST_F(RichTextControl, LoadsOtherProgramsRTFAndSavesItBack)
{
    ASSERT_TRUE(control->LoadFile(wxString(MIREL_EDITOR_TEST_DATA) + "/libreoffice.rtf"));
    mireltest::pumpFor(100);
    // A copy of the text, kept to compare with after the control has been cleared and loaded
    // again.
    const wxString shown = control->GetValue();
    EXPECT_TRUE(shown.StartsWith(wxString::FromUTF8("Gr\xC3\xBC\xC3\x9F" "e bold italic under red \xE2\x82\xAC "))) << shown;
    EXPECT_TRUE(shown.Contains("serif #00:00:05-0# after\nLink site end"));
    // A height above 0 shows that the loaded text was also laid out, not just read.
    EXPECT_GT(control->GetBuffer().GetCachedSize().y, 0);

    mireltest::TempDir dir;
    wxString error;
    ASSERT_TRUE(saveBufferToFile(control->GetBuffer(), dir.file("copy.rtf"), &error)) << error;
    // Empties the control so that the final comparison can only be met by text read from the copy.
    control->Clear();
    ASSERT_TRUE(control->LoadFile(dir.file("copy.rtf")));
    EXPECT_EQ(control->GetValue(), shown);
}

}  // namespace
