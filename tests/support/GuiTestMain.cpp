// Entry of the test programs with real windows: a plain application object is
// started on the display given by with-display.sh, and the tests run inside it.
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/log.h>

#include <cstdlib>

namespace {

class TestApp : public wxApp {
public:
    bool OnInit() override
    {
        // Log messages go to standard error: the toolkit's default target
        // would show them in message boxes that nobody closes.
        delete wxLog::SetActiveTarget(new wxLogStderr);
        return true;
    }
    int OnRun() override
    {
        mireltest::installAssertHandler();
        result = RUN_ALL_TESTS();
        return result;
    }
    int result = 1;
};

}  // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    setenv("GDK_BACKEND", "x11", 1);
    wxApp::SetInstance(new TestApp);
    return wxEntry(argc, argv);
}
