// The test harness itself: a real window on the private display, and a
// toolkit assertion turning into a test failure rather than a dialog.
#include "support/TestSupport.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <wx/frame.h>

TEST(GuiHarness, FrameIsShownOnTheDisplay)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "harness", wxDefaultPosition, wxSize(200, 100));
    frame->Show();
    EXPECT_TRUE(mireltest::pumpUntil([&] { return frame->IsShownOnScreen(); }));
    frame->Destroy();
    mireltest::pumpFor(50);
}

TEST(GuiHarness, ToolkitAssertionFailsTheTest)
{
    EXPECT_NONFATAL_FAILURE(wxFAIL_MSG("deliberate"), "deliberate");
}
