// The text forms built on toolkit values: fonts, colours, key events.
#include "app/Util.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using mireltest::utf8;

TEST(FontText, KeepSurroundingFontIsTheNullFont)
{
    // A leading "!" decides alone: face, size and flags after it are ignored, and the result is a
    // font that is not OK. Writing such a font gives an empty text, so the "!" does not come back.
    EXPECT_FALSE(textToFont("!Times New Roman:12:1:0:0").IsOk());
    EXPECT_FALSE(textToFont("!").IsOk());
    EXPECT_EQ(utf8(fontToText(wxNullFont)), "");
}

TEST(FontText, ReadsFaceSizeAndFlags)
{
    // A size of 0 counts as missing and becomes 12, while 100000 is held at 400.
    struct Case {
        const char* text;
        int points;
        wxFontWeight weight;
        bool underlined;
        wxFontStyle style;
    };
    const Case cases[] = {
        {"Arial:12:0:0:0", 12, wxFONTWEIGHT_LIGHT, false, wxFONTSTYLE_NORMAL},  // light, not normal
        {"Times New Roman:12:1:0:0", 12, wxFONTWEIGHT_BOLD, false, wxFONTSTYLE_NORMAL},
        {"Arial:20:0:1:1", 20, wxFONTWEIGHT_LIGHT, true, wxFONTSTYLE_ITALIC},
        {"Arial:9:2:2:2", 9, wxFONTWEIGHT_LIGHT, false, wxFONTSTYLE_NORMAL},  // only 1 means on
        {"Arial", 12, wxFONTWEIGHT_LIGHT, false, wxFONTSTYLE_NORMAL},         // nothing after the face
        {"Arial:0:1:0:0", 12, wxFONTWEIGHT_BOLD, false, wxFONTSTYLE_NORMAL},
        {"Arial:100000:0:0:0", 400, wxFONTWEIGHT_LIGHT, false, wxFONTSTYLE_NORMAL},
    };
    for (const Case& c : cases) {
        const wxFont font = textToFont(c.text);
        // Stops here on a null font, since its face, size and style must not be asked for.
        ASSERT_TRUE(font.IsOk()) << c.text;
        EXPECT_EQ(utf8(font.GetFaceName()), utf8(wxString(c.text).BeforeFirst(':'))) << c.text;
        EXPECT_EQ(font.GetPointSize(), c.points) << c.text;
        EXPECT_EQ(font.GetWeight(), c.weight) << c.text;
        EXPECT_EQ(font.GetUnderlined(), c.underlined) << c.text;
        EXPECT_EQ(font.GetStyle(), c.style) << c.text;
    }
}

TEST(FontText, RoundTrip)
{
    // The fields are face, size, bold, underlined and italic. A weight flag of 0 is read as light
    // and written as 0 again, so the text survives.
    for (const char* text : {"Arial:12:0:0:0", "Times New Roman:12:1:0:0", "Arial:14:1:1:1", "Arial:8:0:0:1"})
        EXPECT_EQ(utf8(fontToText(textToFont(text))), text);
}

TEST(FontText, WritesBoldOnlyForBoldAndItalicOnlyForItalic)
{
    // Slanted and normal are values that reading never produces in these tests; both are written
    // as 0, so a slanted font comes back upright.
    wxFont font(10, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_SLANT, wxFONTWEIGHT_NORMAL, false, "Arial");
    EXPECT_EQ(utf8(fontToText(font)), "Arial:10:0:0:0");
    font.SetWeight(wxFONTWEIGHT_BOLD);
    font.SetStyle(wxFONTSTYLE_ITALIC);
    font.SetUnderlined(true);
    EXPECT_EQ(utf8(fontToText(font)), "Arial:10:1:1:1");
}

TEST(ColourText, ToolkitColoursAreOpaqueAndRoundTrip)
{
    EXPECT_EQ(utf8(colourToText(wxColour(0, 10, 255))), "0,10,255");
    // 300 wraps to 300 - 256 = 44.
    const wxColour colour = textToColour("300,2,3");
    EXPECT_EQ(colour, wxColour(44, 2, 3));
    EXPECT_EQ(colour.Alpha(), wxALPHA_OPAQUE);
}

// Builds a key event by hand, so the comparison can be tested without a window or real key
// presses.
wxKeyEvent keyEvent(int code, bool ctrl, bool alt, bool shift)
{
    wxKeyEvent event(wxEVT_KEY_DOWN);
    event.m_keyCode = code;
    event.SetControlDown(ctrl);
    event.SetAltDown(alt);
    event.SetShiftDown(shift);
    return event;
}

// The modifiers must match exactly: one held in addition fails just as a missing one does. The
// number is the key code, 83 for S, 48 for 0 and 348 for F9.
TEST(IsKeyCodeEQString, EachModifierOfTheEventCounts)
{
    EXPECT_TRUE(isKeyCodeEQString("CTRL+SHIFT+83", keyEvent('S', true, false, true)));
    EXPECT_FALSE(isKeyCodeEQString("CTRL+SHIFT+83", keyEvent('S', true, true, true)));
    EXPECT_TRUE(isKeyCodeEQString("ALT+48", keyEvent('0', false, true, false)));
    EXPECT_FALSE(isKeyCodeEQString("ALT+48", keyEvent('0', false, false, false)));
    EXPECT_FALSE(isKeyCodeEQString("CTRL+83", keyEvent('S', false, false, false)));
    EXPECT_FALSE(isKeyCodeEQString("348", keyEvent(WXK_F9, false, false, true)));
    EXPECT_TRUE(isKeyCodeEQString("348", keyEvent(WXK_F9, false, false, false)));
}

}  // namespace
