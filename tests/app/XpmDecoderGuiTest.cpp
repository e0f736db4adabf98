// The fast XPM reader gives the toolkit's reader's pixels, for the program's
// own pictures and for the forms it hands on to the toolkit.
#include "app/XpmDecoder.h"

#include "app/images/dialog_logo.xpm"
#include "app/images/grey_bg.xpm"
#include "app/images/media_bg.xpm"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The ASSERT checks return from this helper alone, so a bad image ends the comparison before its
// data is read, while the calling loop goes on to the next picture.
void expectSamePixels(const wxImage& read, const wxImage& expected)
{
    ASSERT_TRUE(read.IsOk());
    ASSERT_TRUE(expected.IsOk());
    ASSERT_EQ(read.GetSize(), expected.GetSize());
    // wxImage keeps red, green and blue as three bytes per pixel. The sizes were found equal
    // above, so one length fits both buffers.
    const size_t bytes = size_t(read.GetWidth()) * read.GetHeight() * 3;
    EXPECT_EQ(std::memcmp(read.GetData(), expected.GetData(), bytes), 0);
    EXPECT_EQ(read.HasMask(), expected.HasMask());
    // A mask colour means something only when there is a mask, so the three channels are compared
    // just in that case.
    if (expected.HasMask()) {
        EXPECT_EQ(read.GetMaskRed(), expected.GetMaskRed());
        EXPECT_EQ(read.GetMaskGreen(), expected.GetMaskGreen());
        EXPECT_EQ(read.GetMaskBlue(), expected.GetMaskBlue());
    }
}

const char* const lowerCaseHex[] = {"2 1 2 1", "a c #0a0b0c", "b c #FFfe01", "ab"};

// One and two characters per pixel, the largest picture, and small letters
// in a colour.
TEST(XpmDecoder, ReadsTheProgramsPicturesAsTheToolkitDoes)
{
    for (const char* const* xpm : {grey_bg_xpm, dialog_logo_xpm, media_bg_xpm, lowerCaseHex}) {
        SCOPED_TRACE(xpm[0]);
        wxImage read;
        // The fast reader must accept these pictures itself. Checking decodeXpm alone would not
        // show this, since it also gives an image for forms the fast reader refuses.
        ASSERT_TRUE(readGeneratedXpm(xpm, read));
        expectSamePixels(read, wxImage(xpm));
        expectSamePixels(decodeXpm(xpm), wxImage(xpm));
    }
}

const char* const transparent[] = {"2 2 2 1", "  c None", ". c #102030", " .", ". "};
const char* const namedColour[] = {"1 1 1 1", "x c red", "x"};
// The header promises two rows of three pixels, but the second row holds a single code.
const char* const shortRow[] = {"3 2 1 1", "x c #102030", "xxx", "x"};
const char* const unknownCode[] = {"2 1 1 1", "x c #102030", "xy"};
const char* const threeCharacters[] = {"1 1 1 3", "abc c #102030", "abc"};

TEST(XpmDecoder, OtherFormsAndDamagedDataGetTheToolkitsReading)
{
    for (const char* const* xpm : {transparent, namedColour, shortRow, unknownCode, threeCharacters}) {
        SCOPED_TRACE(xpm[0]);
        wxImage read;
        EXPECT_FALSE(readGeneratedXpm(xpm, read));
        const wxImage expected(xpm);
        const wxImage decoded = decodeXpm(xpm);
        EXPECT_EQ(decoded.IsOk(), expected.IsOk());
        // Damaged data may give no image at all. Both readers must then agree on that, and there
        // are no pixels to compare.
        if (expected.IsOk())
            expectSamePixels(decoded, expected);
    }
}

}  // namespace
