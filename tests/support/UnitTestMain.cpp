// Entry of the test programs that need no display: the toolkit's base
// library is set up, no window system.
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <wx/init.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    wxInitializer toolkit;
    if (!toolkit.IsOk())
        return 2;
    mireltest::installAssertHandler();
    return RUN_ALL_TESTS();
}
