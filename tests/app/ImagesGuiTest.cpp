// The built-in pictures: every one present with its size and mask, and the
// mask colour drawn as transparent, with no pink left at the edges.
#include "app/images.h"

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>

#include <algorithm>

namespace {

// Checks the picture store against a table that pairs a member pointer with an expected size, so
// that one loop body can visit every listed picture through store.*row.member. Each test gets a
// freshly constructed store from the fixture. The tests go from size and mask, over single pixel
// colours, to what a drawn bitmap really shows on a green ground. The last one borrows the global
// images pointer to compare the store decoded on a thread with the fixture's own, and puts the
// pointer back at its end.
struct Row {
    const char* name;
    // A pointer to a data member is bound to no object, so the same row reads the fixture's store
    // and, in the thread test, the one behind images.
    wxImage* ImageDB::*member;
    int width;
    int height;
};

// Sizes are in pixels, width first: media_bg is 315 wide and 46 high. The name serves only the
// failure trace and is not checked against the member beside it.
const Row allImages[] = {
    {"grey_bg", &ImageDB::grey_bg, 100, 100},
    {"dark_bg", &ImageDB::dark_bg, 100, 100},
    {"media_bg", &ImageDB::media_bg, 315, 46},
    {"slider_but", &ImageDB::slider_but, 12, 12},
    {"doc_new", &ImageDB::doc_new, 15, 18},
    {"doc_new_active", &ImageDB::doc_new_active, 15, 18},
    {"doc_save", &ImageDB::doc_save, 18, 18},
    {"doc_save_active", &ImageDB::doc_save_active, 18, 18},
    {"doc_save_as", &ImageDB::doc_save_as, 21, 20},
    {"doc_save_as_active", &ImageDB::doc_save_as_active, 21, 20},
    {"media_load", &ImageDB::media_load, 18, 17},
    {"media_load_active", &ImageDB::media_load_active, 18, 17},
    {"doc_load", &ImageDB::doc_load, 15, 18},
    {"doc_load_active", &ImageDB::doc_load_active, 15, 18},
    {"copy_normal", &ImageDB::copy_normal, 27, 27},
    {"copy_active", &ImageDB::copy_active, 27, 27},
    {"cut_normal", &ImageDB::cut_normal, 27, 27},
    {"cut_active", &ImageDB::cut_active, 27, 27},
    {"paste_normal", &ImageDB::paste_normal, 27, 27},
    {"paste_active", &ImageDB::paste_active, 27, 27},
    {"undo", &ImageDB::undo, 18, 14},
    {"undo_active", &ImageDB::undo_active, 18, 14},
    {"redo", &ImageDB::redo, 18, 14},
    {"redo_active", &ImageDB::redo_active, 18, 14},
    {"sync", &ImageDB::sync, 16, 18},
    {"sync_active", &ImageDB::sync_active, 16, 18},
    {"setting", &ImageDB::setting, 18, 18},
    {"setting_active", &ImageDB::setting_active, 18, 18},
    {"fullscreen", &ImageDB::fullscreen, 18, 16},
    {"fullscreen_active", &ImageDB::fullscreen_active, 18, 16},
    {"video_show", &ImageDB::video_show, 18, 17},
    {"show_video_active", &ImageDB::show_video_active, 18, 17},
    {"seperator", &ImageDB::seperator, 2, 19},
    {"spinbuttons", &ImageDB::spinbuttons, 12, 18},
    {"comboBut_normal", &ImageDB::comboBut_normal, 18, 18},
    {"hideBar_right2", &ImageDB::hideBar_right2, 12, 137},
    {"hideBar_up2", &ImageDB::hideBar_up2, 150, 14},
    {"hideBar_down2", &ImageDB::hideBar_down2, 147, 12},
    {"rew", &ImageDB::rew, 13, 11},
    {"forw", &ImageDB::forw, 13, 11},
    {"play", &ImageDB::play, 19, 19},
    {"pause", &ImageDB::pause, 19, 19},
    {"next_arrow", &ImageDB::next_arrow, 13, 16},
    {"prev_arrow", &ImageDB::prev_arrow, 13, 16},
    {"plus", &ImageDB::plus, 14, 20},
    {"minus", &ImageDB::minus, 14, 20},
    {"hidePanelUp", &ImageDB::hidePanelUp, 7, 5},
    {"hidePanelDown", &ImageDB::hidePanelDown, 7, 5},
    {"hidePanelUp_active", &ImageDB::hidePanelUp_active, 7, 5},
    {"hidePanelDown_active", &ImageDB::hidePanelDown_active, 7, 5},
    {"hidingPanelBar", &ImageDB::hidingPanelBar, 3, 4},
    {"arrow2_up", &ImageDB::arrow2_up, 14, 20},
    {"arrow2_down", &ImageDB::arrow2_down, 14, 20},
    {"arrow2_up_right", &ImageDB::arrow2_up_right, 14, 20},
    {"arrow2_down_left", &ImageDB::arrow2_down_left, 14, 20},
    {"edit_01", &ImageDB::edit_01, 22, 22},
    {"edit_02", &ImageDB::edit_02, 22, 22},
    {"media_logo1", &ImageDB::media_logo1, 32, 32},
    {"play_logo", &ImageDB::play_logo, 32, 32},
    {"pause_logo", &ImageDB::pause_logo, 32, 32},
    {"ControlBarExpand", &ImageDB::ControlBarExpand, 32, 8},
    {"ControlBarReduce", &ImageDB::ControlBarReduce, 32, 8},
    {"zoom_in", &ImageDB::zoom_in, 23, 22},
    {"zoom_out", &ImageDB::zoom_out, 23, 22},
    {"zoom_in_active", &ImageDB::zoom_in_active, 23, 22},
    {"zoom_out_active", &ImageDB::zoom_out_active, 23, 22},
    {"zoom_in_grey", &ImageDB::zoom_in_grey, 23, 22},
    {"zoom_out_grey", &ImageDB::zoom_out_grey, 23, 22},
    {"zoom_in_grey_active", &ImageDB::zoom_in_grey_active, 23, 22},
    {"zoom_out_grey_active", &ImageDB::zoom_out_grey_active, 23, 22},
    {"sub_normal", &ImageDB::sub_normal, 27, 27},
    {"sub_active", &ImageDB::sub_active, 27, 27},
    {"sup_normal", &ImageDB::sup_normal, 27, 27},
    {"sup_active", &ImageDB::sup_active, 27, 27},
    {"bold_normal", &ImageDB::bold_normal, 27, 27},
    {"bold_active", &ImageDB::bold_active, 27, 27},
    {"italic_normal", &ImageDB::italic_normal, 27, 27},
    {"italic_active", &ImageDB::italic_active, 27, 27},
    {"underline_normal", &ImageDB::underline_normal, 27, 27},
    {"underline_active", &ImageDB::underline_active, 27, 27},
    {"button_normal", &ImageDB::button_normal, 27, 27},
    {"button_active", &ImageDB::button_active, 27, 27},
    {"close_but", &ImageDB::close_but, 8, 8},
    {"close_but_selected", &ImageDB::close_but_selected, 8, 8},
    {"but_grey", &ImageDB::but_grey, 7, 21},
    {"but_orange", &ImageDB::but_orange, 7, 21},
    {"dialog_logo", &ImageDB::dialog_logo, 67, 68},
    {"lang_but_de", &ImageDB::lang_but_de, 36, 22},
    {"lang_but_en", &ImageDB::lang_but_en, 36, 22},
    {"lang_but_fr", &ImageDB::lang_but_fr, 36, 22},
    {"lang_but_es", &ImageDB::lang_but_es, 36, 22},
};

// Tells mask from picture by an exact match of all three channels. A near miss such as (254, 0,
// 204) is not mask: it would be drawn, and NoImageHasPinkEdges counts it as pink.
bool isMask(const wxImage& image, int x, int y)
{
    return image.GetRed(x, y) == 255 && image.GetGreen(x, y) == 0 && image.GetBlue(x, y) == 204;
}

int maskPixels(const wxImage& image)
{
    // Each true from isMask adds 1, so a picture without any mask pixel gives 0.
    int count = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            count += isMask(image, x, y);
    return count;
}

// The image drawn through a bitmap onto a plain green ground.
wxImage drawnOnGreen(const wxImage& image)
{
    // At 24 bits the target has no alpha channel, so the image read back holds plain colours,
    // already merged with the ground.
    wxBitmap target(image.GetWidth(), image.GetHeight(), 24);
    {
        // The inner block ends the life of the DC before the bitmap is read: a bitmap still
        // selected into a DC may not have received all of its drawing yet.
        wxMemoryDC dc(target);
        dc.SetBackground(wxBrush(wxColour(0, 200, 0)));
        // Clear paints with the background brush, so the brush has to be set first. Without this
        // step the pixels under the mask would be undefined and could not be compared.
        dc.Clear();
        // The last argument makes the DC honour the mask that the bitmap took over from the image;
        // with false the mask colour itself would be painted.
        dc.DrawBitmap(wxBitmap(image), 0, 0, true);
    }
    return target.ConvertToImage();
}

class ImageStore : public testing::Test {
protected:
    ImageDB store;
};

}  // namespace

TEST_F(ImageStore, EveryImageHasItsSizeAndTheMaskColour)
{
    // This counts table rows, not members of ImageDB, so a new picture needs both a row and a
    // higher number here. It also catches a row lost by accident, which the loops could not
    // notice.
    ASSERT_EQ(std::size(allImages), 91u);
    for (const Row& row : allImages) {
        SCOPED_TRACE(row.name);
        const wxImage* image = store.*row.member;
        // Null and invalid pictures end the test here, since the size and mask calls below need a
        // valid image. The later checks use EXPECT, so one run reports every wrong property of a
        // picture.
        ASSERT_NE(image, nullptr);
        ASSERT_TRUE(image->IsOk());
        EXPECT_EQ(image->GetWidth(), row.width);
        EXPECT_EQ(image->GetHeight(), row.height);
        // This asks only whether a mask colour is set, not whether any pixel has it: grey_bg
        // passes although it has no mask pixel at all.
        EXPECT_TRUE(image->HasMask());
        EXPECT_EQ(image->GetMaskRed(), 255);
        EXPECT_EQ(image->GetMaskGreen(), 0);
        EXPECT_EQ(image->GetMaskBlue(), 204);
    }
}

// A drawn pixel close to the mask colour shows as a pink fringe wherever the
// picture stands on something other than magenta.
TEST_F(ImageStore, NoImageHasPinkEdges)
{
    for (const Row& row : allImages) {
        SCOPED_TRACE(row.name);
        const wxImage& image = *(store.*row.member);
        // Pink is a box around the mask colour (255, 0, 204). A pixel of (230, 40, 180) counts;
        // (230, 120, 180) is too green and pure red (255, 0, 0) has too little blue. Exact mask
        // pixels are left out because they are not drawn.
        int pink = 0;
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x)
                if (!isMask(image, x, y) && image.GetRed(x, y) > 200 && image.GetGreen(x, y) < 90
                    && image.GetBlue(x, y) > 140)
                    ++pink;
        // Compared after both loops, so a bad picture gives one failure with its number of pink
        // pixels.
        EXPECT_EQ(pink, 0);
    }
}

TEST_F(ImageStore, MaskPixelsAreTransparentWhenDrawn)
{
    const wxImage& knob = *store.slider_but;
    // The knob has 12 x 12 = 144 pixels, 32 of them mask. The fixed count keeps the loop below
    // from passing on a picture in which nothing is transparent.
    EXPECT_EQ(maskPixels(knob), 32);
    const wxImage drawn = drawnOnGreen(knob);
    for (int y = 0; y < knob.GetHeight(); ++y)
        for (int x = 0; x < knob.GetWidth(); ++x) {
            // A mask pixel must show the ground, and every other pixel its own colour unchanged,
            // so both a missing and an excessive transparency are found.
            const wxColour expected = isMask(knob, x, y)
                ? wxColour(0, 200, 0)
                : wxColour(knob.GetRed(x, y), knob.GetGreen(x, y), knob.GetBlue(x, y));
            ASSERT_EQ(wxColour(drawn.GetRed(x, y), drawn.GetGreen(x, y), drawn.GetBlue(x, y)),
                      expected)
                << "at " << x << "," << y;
        }
}

TEST_F(ImageStore, TilesAreDrawnFullyOpaque)
{
    for (const wxImage* tile : {store.grey_bg, store.dark_bg}) {
        EXPECT_EQ(maskPixels(*tile), 0);
        const wxImage drawn = drawnOnGreen(*tile);
        // The ground has a red of 0, so a pixel that let it through would differ from the tile
        // wherever the tile's own red is above 0.
        for (int y = 0; y < tile->GetHeight(); ++y)
            for (int x = 0; x < tile->GetWidth(); ++x)
                ASSERT_EQ(drawn.GetRed(x, y), tile->GetRed(x, y));
    }
}

// At start-up the store is decoded on a thread of its own and handed over
// when the first window needs it: the same pictures, byte for byte; a wait
// without a start leaves the store as it was.
TEST_F(ImageStore, TheStoreDecodedOnItsOwnThreadHoldsTheSamePictures)
{
    ImageDB* const before = images;
    images = &store;
    // The address of the fixture's store acts as a marker: a wait that cleared or replaced the
    // pointer would show in the next line.
    awaitImageStore();
    EXPECT_EQ(images, &store) << "nothing was started";

    // Emptied first, so that a pointer found after the wait can only come from the started
    // decoding.
    images = nullptr;
    startImageStore();
    awaitImageStore();
    ASSERT_NE(images, nullptr);
    for (const Row& row : allImages) {
        SCOPED_TRACE(row.name);
        const wxImage& decoded = *(images->*row.member);
        const wxImage& expected = *(store.*row.member);
        // The sizes must agree before the bytes are compared, because std::equal takes its length
        // from the decoded picture alone and would read past the end of a smaller expected one.
        ASSERT_EQ(decoded.GetSize(), expected.GetSize());
        // Three bytes per pixel, red, green and blue: 3 * 12 * 12 = 432 for slider_but. The mask
        // setting is not part of these bytes and is checked separately.
        EXPECT_TRUE(std::equal(decoded.GetData(), decoded.GetData() + 3 * decoded.GetWidth() * decoded.GetHeight(),
                               expected.GetData()));
        EXPECT_TRUE(decoded.HasMask());
    }
    // The decoded store is freed here, while images still points to it; the fixture's store is a
    // member and goes with the fixture.
    delete images;
    images = before;
}
