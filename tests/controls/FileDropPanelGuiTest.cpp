// Files dropped on a window reach its owner as one queued enter command each.
#include "LayoutTestKit.h"

#include "app/Ids.h"
#include "controls/FileDropPanel.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/dataobj.h>
#include <wx/frame.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/sizer.h>

using layouttest::Command;
using layouttest::RecordingPanel;

namespace {

// The main window's shape: a panel that takes file drops and holds a rich
// text editor, which has a drop target of its own.
struct DropWindow {
    // The source covers x 0 to 150 of the host and the editor x 350 to 600, so a bare strip of the
    // host stays open between them for drops on the panel itself.
    DropWindow()
    {
        frame = new wxFrame(nullptr, wxID_ANY, "drop", wxPoint(0, 0), wxSize(600, 300));
        host = new RecordingPanel(frame);
        // The host owns the drop target from here on and deletes it, so nothing here keeps or
        // frees it.
        host->SetDropTarget(new FileDropPanel(host, ID_FILE_DROP));
        source = new wxPanel(host, wxID_ANY, wxPoint(0, 0), wxSize(150, 300));
        editor = new wxRichTextCtrl(host, wxID_ANY, "", wxPoint(350, 0), wxSize(250, 300));
        frame->Show();
        // The drag test works with real screen positions, so the window has to be on the screen
        // before a test goes on.
        mireltest::pumpUntil([&] { return editor->IsShownOnScreen(); });
        mireltest::pumpFor(200);
    }
    ~DropWindow()
    {
        // Destroy() only queues a top-level window for deletion; the event loop run after it lets
        // the deletion happen before the next test opens its window.
        frame->Destroy();
        mireltest::pumpFor(50);
    }
    wxFrame* frame;
    RecordingPanel* host;
    wxPanel* source;
    wxRichTextCtrl* editor;
};

TEST(FileDropPanel, PostsOneQueuedEnterPerFileInOrder)
{
    DropWindow window;
    // Called directly, with no drag involved; the target installed on the host plays no part in
    // this test.
    FileDropPanel target(window.host, ID_FILE_DROP);
    mireltest::TempDir dir;
    wxArrayString files;
    files.Add(dir.file("a.wav"));
    files.Add(dir.file("b.rtf"));
    files.Add(dir.file("missing.mp3"));
    files.Add(dir.path());  // a folder goes on like a file

    EXPECT_TRUE(target.OnDropFiles(5, 5, files));
    // Has to be checked before the event loop runs again, since the next pump delivers the queued
    // commands.
    EXPECT_TRUE(window.host->received.empty()) << "handled during the drop";
    mireltest::pumpUntil([&] { return window.host->received.size() >= files.size(); }, 2000);
    // Stops the test on a wrong count, because the loop below indexes received by file.
    ASSERT_EQ(window.host->received.size(), files.size());
    for (size_t i = 0; i < files.size(); ++i) {
        const Command& c = window.host->received[i];
        EXPECT_EQ(c.type, wxEVT_COMMAND_ENTER);
        EXPECT_NE(c.type, wxEVT_COMMAND_TEXT_ENTER);
        EXPECT_EQ(c.id, ID_FILE_DROP);
        EXPECT_EQ(c.text, files[i]);
    }

    window.host->received.clear();
    // An empty list is still accepted as a drop but posts nothing; the pump gives a stray command
    // time to arrive.
    EXPECT_TRUE(target.OnDropFiles(0, 0, wxArrayString()));
    mireltest::pumpFor(100);
    EXPECT_TRUE(window.host->received.empty());
}

// A real drag of a file list through the toolkit, from a panel of the
// window to a place given in the window.
class RealFileDrop : public testing::TestWithParam<bool> {};

TEST_P(RealFileDrop, ReachesTheOwnerOncePerFile)
{
    const bool ontoEditor = GetParam();
    DropWindow window;
    // The editor takes drops of its own format; files must pass it by.
    ASSERT_NE(window.editor->GetDropTarget(), nullptr);
    mireltest::TempDir dir;
    wxArrayString files;
    files.Add(dir.file("first take.wav"));
    files.Add(dir.file("second.rtf"));
    for (const wxString& f : files)
        ASSERT_TRUE(mireltest::writeBytes(f, "x"));

    bool started = false;
    window.source->Bind(wxEVT_MOTION, [&](wxMouseEvent& event) {
        // Motion before the press must not start a drag, and further motion with the button held
        // must not start a second one.
        if (started || !event.LeftIsDown())
            return;
        started = true;
        wxFileDataObject data;
        for (const wxString& f : files)
            data.AddFile(f);
        wxDropSource source(data, window.source);
        // Returns only when the drag is over, so data and the drop source can live on the stack.
        // The pointer therefore has to be driven by a separate process.
        source.DoDragDrop(wxDrag_CopyOnly);
    });

    wxWindow* place = ontoEditor ? static_cast<wxWindow*>(window.editor) : window.host;
    // Counted within the target window: the editor point is at (450, 100) of the host, and (250,
    // 150) falls in the bare strip between source and editor.
    wxPoint at = ontoEditor ? wxPoint(100, 100) : wxPoint(250, 150);
    std::string steps = layouttest::moveTo(window.source, wxPoint(50, 50)) + "sleep 0.2 mousedown 1 sleep 0.1";
    // Six moves of 5 pixels with the button down, x 55 to 80, give the source the motion events
    // that start the drag.
    for (int step = 1; step <= 6; ++step)
        steps += layouttest::moveTo(window.source, wxPoint(50 + 5 * step, 50)) + "sleep 0.05";
    for (int step = 0; step <= 4; ++step)
        steps += layouttest::moveTo(place, at + wxPoint(step * 3, 0)) + "sleep 0.1";
    steps += " mouseup 1";
    int child = layouttest::startXdotool(steps);
    ASSERT_TRUE(layouttest::waitForChild(child));
    mireltest::pumpUntil([&] { return window.host->received.size() >= files.size(); }, 3000);
    // The wait above ends at the second command; this extra time lets a duplicate show up in the
    // count.
    mireltest::pumpFor(100);

    EXPECT_TRUE(started);
    ASSERT_EQ(window.host->received.size(), files.size());
    for (size_t i = 0; i < files.size(); ++i) {
        EXPECT_EQ(window.host->received[i].type, wxEVT_COMMAND_ENTER);
        EXPECT_EQ(window.host->received[i].id, ID_FILE_DROP);
        EXPECT_EQ(window.host->received[i].text, files[i]);
    }
}

INSTANTIATE_TEST_SUITE_P(Places, RealFileDrop, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "OntoTheEditor" : "OntoThePanel";
                         });

}  // namespace
