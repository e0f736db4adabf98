// The readable form of a binding text as the key picker shows it.
#include <gtest/gtest.h>

#include "controls/KeyPicker.h"

TEST(KeyPickerText, ShowsTheModifierWordsAndTheKeysName)
{
    struct Case {
        const char* binding;
        const char* shown;
    } cases[] = {
        {"CTRL+SHIFT+83", "CTRL+SHIFT+S"}, {"348", "F9"}, {"CTRL+", "CTRL+"},
        {"", ""},                          {"CTRL+S", "CTRL+"}, {"ALT+49", "ALT+1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeyPicker::readable(c.binding), c.shown) << c.binding;
}
