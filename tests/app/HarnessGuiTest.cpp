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

// The lines of standard error that fail a test: criticals of every domain,
// drawing failures and widgets sized below their minimum; other warnings
// and GStreamer's own debug lines pass.
TEST(GuiHarness, ToolkitFaultLinesOfStandardError)
{
    const std::string faults[] = {
        "(mirel:4242): Gtk-CRITICAL **: 10:01:02.003: gtk_widget_show: assertion 'GTK_IS_WIDGET' failed",
        "(mirel:4242): GStreamer-Audio-CRITICAL **: 10:01:02.003: allocate_output_buffer: size > 0",
        "** (mirel:4242): CRITICAL **: 10:01:02.003: something failed",
        "(mirel:4242): Gtk-WARNING **: 10:01:02.003: Negative content height -5 (allocation 30, extents 17x18) while allocating gadget (node button, owner GtkButton)",
        "(mirel:4242): Gtk-WARNING **: 10:01:02.003: gtk_widget_size_allocate(): attempt to allocate widget with width -3 and height 20",
        "(mirel:4242): Gdk-WARNING **: 10:01:02.003: drawing failure for widget 'GtkDrawingArea': invalid size",
    };
    for (const std::string& line : faults)
        EXPECT_EQ(mireltest::toolkitFaultLines("ok\n" + line + "\nok\n"), line + "\n") << line;
    const std::string passes[] = {
        "(mirel:4242): Gtk-WARNING **: 10:01:02.003: Theme parsing error: gtk.css:1:2: unknown",
        "0:00:00.1 4242 0x55 WARN  basesrc gstbasesrc.c:3127: error: Internal data stream error.",
        "CRITICAL section left",
    };
    for (const std::string& line : passes)
        EXPECT_EQ(mireltest::toolkitFaultLines(line + "\n"), "") << line;
}
