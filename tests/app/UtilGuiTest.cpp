// Font texts: the toolkit's fonts need the window system.
#include "app/Util.h"

#include <gtest/gtest.h>

namespace {

std::string utf8(const wxString& s)
{
    return s.utf8_str().data();
}

TEST(FontText, KeepSurroundingFontIsTheNullFont)
{
    EXPECT_FALSE(textToFont("!Times New Roman:12:1:0:0").IsOk());
    EXPECT_FALSE(textToFont("!").IsOk());
    EXPECT_EQ(utf8(fontToText(wxNullFont)), "");
}

TEST(FontText, ReadsFaceSizeAndFlags)
{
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
    for (const char* text : {"Arial:12:0:0:0", "Times New Roman:12:1:0:0", "Arial:14:1:1:1", "Arial:8:0:0:1"})
        EXPECT_EQ(utf8(fontToText(textToFont(text))), text);
}

TEST(FontText, WritesBoldOnlyForBoldAndItalicOnlyForItalic)
{
    wxFont font(10, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_SLANT, wxFONTWEIGHT_NORMAL, false, "Arial");
    EXPECT_EQ(utf8(fontToText(font)), "Arial:10:0:0:0");
    font.SetWeight(wxFONTWEIGHT_BOLD);
    font.SetStyle(wxFONTSTYLE_ITALIC);
    font.SetUnderlined(true);
    EXPECT_EQ(utf8(fontToText(font)), "Arial:10:1:1:1");
}

}  // namespace
