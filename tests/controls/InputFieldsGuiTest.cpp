// The framed input field and the spin field with real focus changes, typing
// and clicks: what they report, their bounds, and that GTK's field shows
// its text whole.
#include <gtest/gtest.h>

#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "ControlTestKit.h"
#include "app/Ids.h"
#include "app/images.h"
#include "controls/InputCtrl.h"
#include "controls/SpinCtrl.h"
#include "support/TestSupport.h"

using namespace controltest;

namespace {

// Matches neither the white of the field nor the frame's 207 grey, so a corner pixel of this
// colour can only be the background passed to the control.
const wxColour PANEL(180, 190, 200);

// Googletest builds a new fixture for each test, so every test gets its own host frame and counts
// events from zero. The second text field stands at (250, 200), clear of the controls under test,
// so that a click on it takes the focus away.
struct Fields : ::testing::Test {
    HostFrame* frame = new HostFrame();
    wxTextCtrl* other = nullptr;
    void SetUp() override
    {
        // Must come before the tests build their controls: the last spin test reads
        // images->grey_bg directly.
        ensureImages();
        other = new wxTextCtrl(frame->host, 999, "", wxPoint(250, 200), wxSize(100, -1));
    }
    void TearDown() override
    {
        parkPointer();
        frame->Destroy();
        // Destroy only queues a frame for deletion. Running the event loop lets the frame and its
        // child controls go before the next test opens its own.
        mireltest::pumpFor(30);
    }
    // Moves the keyboard focus away by a real click on the other field.
    void focusElsewhere() { clickAt(other, wxPoint(20, 5)); }
    // Counts dark pixels, i.e. drawn text, in the rectangle of the image.
    static int darkPixels(const wxImage& image, const wxRect& area)
    {
        // Red and green both have to be below 100 and blue is not looked at. White (255) and the
        // frame's grey (207) therefore add nothing, while black glyphs count.
        int dark = 0;
        for (int y = area.y; y < area.GetBottom(); ++y)
            for (int x = area.x; x < area.GetRight(); ++x)
                if (image.GetRed(x, y) < 100 && image.GetGreen(x, y) < 100)
                    ++dark;
        return dark;
    }
};

}  // namespace

TEST_F(Fields, InputReportsEveryLossOfFocusOnce)
{
    // The style is 0, without wxTE_PROCESS_ENTER, and Return is not pressed here, so each
    // wxEVT_TEXT_ENTER counted below stands for a loss of focus.
    auto* input = new InputCtrl(frame->host, ID_SEARCH_TEXT, "", wxPoint(20, 20), wxSize(100, -1),
                                PANEL, nullptr, 0);
    showAndSettle(frame);
    clickAt(input, wxPoint(30, input->GetSize().y / 2));
    // The inner text field holds the focus, not the InputCtrl around it.
    EXPECT_EQ(wxWindow::FindFocus(), input->field());
    EXPECT_EQ(frame->host->count(wxEVT_TEXT_ENTER), 0) << "taking the focus posts nothing";
    focusElsewhere();
    EXPECT_EQ(frame->host->count(wxEVT_TEXT_ENTER, ID_SEARCH_TEXT), 1) << "unchanged text too";

    // The counts add up until they are cleared, so the second entry starts again from zero.
    frame->host->clear();
    clickAt(input, wxPoint(30, input->GetSize().y / 2));
    typeText("ab");
    // One update for each typed character: "a", then "ab".
    EXPECT_EQ(frame->host->count(wxEVT_TEXT, ID_SEARCH_TEXT), 2) << "the field's own updates climb";
    EXPECT_EQ(frame->host->count(wxEVT_TEXT_ENTER), 0);
    focusElsewhere();
    EXPECT_EQ(frame->host->count(wxEVT_TEXT_ENTER, ID_SEARCH_TEXT), 1);
    EXPECT_EQ(input->GetValue(), "ab");

    frame->host->clear();
    input->SetValue("abc");
    mireltest::pumpFor(20);
    EXPECT_EQ(input->GetValue(), "abc");
    // Setting the value replaces the text in one go, so three new characters still make one
    // update.
    EXPECT_EQ(frame->host->count(wxEVT_TEXT, ID_SEARCH_TEXT), 1);
}

TEST_F(Fields, InputWithEnterReportsEnterAndTheLossOfFocus)
{
    auto* input = new InputCtrl(frame->host, ID_AUTOSAVE_DIR, "/tmp", wxPoint(20, 20),
                                wxSize(100, -1), PANEL, nullptr, wxTE_PROCESS_ENTER);
    showAndSettle(frame);
    clickAt(input, wxPoint(30, input->GetSize().y / 2));
    typeKey(WXK_RETURN);
    EXPECT_EQ(frame->host->count(wxEVT_TEXT_ENTER, ID_AUTOSAVE_DIR), 1);
    focusElsewhere();
    // Not cleared since the Return key: one report came from the key and the second from the focus
    // leaving.
    EXPECT_EQ(frame->host->count(wxEVT_TEXT_ENTER, ID_AUTOSAVE_DIR), 2);
}

TEST_F(Fields, InputShowsItsTextWholeInsideTheFrame)
{
    // A height of -1 leaves the height to the control, which has to derive it from the font of its
    // field.
    auto* plain = new InputCtrl(frame->host, 1, "888", wxPoint(20, 20), wxSize(100, -1), PANEL,
                                nullptr, 0);
    // A small bitmap of one colour gives the same pixel wherever the tiling starts.
    wxImage tile(4, 4);
    tile.SetRGB(wxRect(0, 0, 4, 4), 20, 160, 20);
    auto* tiled = new InputCtrl(frame->host, 2, "", wxPoint(20, 60), wxSize(100, -1), PANEL,
                                new wxBitmap(tile), 0);
    showAndSettle(frame);
    // Focus on the other field keeps the blinking caret out of the picture, where it would count
    // as ink.
    other->SetFocus();
    // GTK selected the text when the field had the first focus.
    plain->field()->SetInsertionPointEnd();
    int fieldHeight = plain->field()->GetBestSize().y;
    EXPECT_GE(plain->field()->GetSize().y, fieldHeight);
    // The frame takes 3 pixels on each side: the height grows by 6, the field starts at (3, 3),
    // and of the 100 pixels of width 94 are left.
    EXPECT_EQ(plain->GetSize().y, fieldHeight + 6);
    EXPECT_EQ(plain->field()->GetPosition(), wxPoint(3, 3));
    EXPECT_EQ(plain->field()->GetSize().x, 94);

    wxImage face = grab(plain);
    EXPECT_EQ(pixel(face, 0, 0), PANEL) << "the plain colour in a rounded corner";
    // Column 1 lies between the outline at 0 and the field that begins at 3, so this white is
    // painted by the control and not by GTK's field.
    EXPECT_EQ(pixel(face, 1, face.GetHeight() / 2), wxColour(255, 255, 255)) << "inside the frame";
    EXPECT_EQ(pixel(face, 50, 0), wxColour(207, 207, 207)) << "the frame";
    // The digits stand wholly inside the field: ink in its upper and lower
    // halves.
    wxRect field = plain->field()->GetRect();
    // The field's rectangle is relative to the control, so it fits the grabbed image unchanged.
    // With an odd height the lower half gets the extra row: 17 splits into 8 and 9.
    int half = field.height / 2;
    // Each half is checked alone, because digits cut off at the top or the bottom would still
    // leave enough ink in the whole.
    EXPECT_GT(darkPixels(face, wxRect(field.x, field.y, field.width, half)), 5);
    EXPECT_GT(darkPixels(face, wxRect(field.x, field.y + half, field.width, field.height - half)), 5);
    EXPECT_EQ(pixel(grab(tiled), 0, 0), wxColour(20, 160, 20)) << "the tile in a rounded corner";
}

TEST_F(Fields, SpinStartsInsideItsBoundsAndIsSizedByItsField)
{
    // 12 stays, 50 comes down to 40 and 2 goes up to 6. In the last row the bounds are crossed (10
    // above 5), and the maximum wins: 7 becomes 5.
    struct Case {
        int min, max, initial;
        const char* shown;
    } cases[] = {{6, 40, 12, "12"}, {6, 40, 50, "40"}, {6, 40, 2, "6"}, {10, 5, 7, "5"}};
    for (const Case& c : cases) {
        auto* spin = new SpinCtrl(frame->host, ID_FONT_SIZE, wxDefaultPosition, wxSize(25, 18),
                                  wxNullColour, nullptr, c.min, c.max, c.initial);
        EXPECT_EQ(spin->field()->GetValue(), c.shown) << c.min << ".." << c.max << " " << c.initial;
        EXPECT_EQ(spin->field()->GetId(), ID_SPIN_TEXT);
        // The width asked for is that of the field alone. The control adds 17, so 25 becomes 42,
        // and its height follows the field's best height plus 4, not the 18 passed in.
        EXPECT_EQ(spin->GetSize().x, 42);
        EXPECT_EQ(spin->field()->GetSize().x, 25);
        EXPECT_EQ(spin->GetSize().y, spin->field()->GetBestSize().y + 4);
        spin->Destroy();
    }
}

TEST_F(Fields, SpinButtonsStepOncePerPressAndReportEachPress)
{
    // Starts one below the maximum, so the first press reaches the bound and the second one pushes
    // against it.
    auto* spin = new SpinCtrl(frame->host, ID_FONT_SIZE, wxPoint(40, 40), wxSize(25, 18),
                              wxNullColour, nullptr, 6, 40, 39);
    showAndSettle(frame);
    wxSize size = spin->GetSize();
    int right = size.x - 5;
    // size.y / 2 - 1 is the last row of the upper half and size.y / 2 the first of the lower one,
    // so these clicks pin the exact border between the buttons.
    clickAt(spin, wxPoint(right, size.y / 2 - 1));
    EXPECT_EQ(spin->GetValue(), 40) << "upper half adds 1";
    clickAt(spin, wxPoint(right, size.y / 2 - 1));
    EXPECT_EQ(spin->GetValue(), 40) << "at the bound";
    EXPECT_EQ(frame->host->count(wxEVT_SPINCTRL, ID_FONT_SIZE), 2) << "also at the bound";
    clickAt(spin, wxPoint(right, size.y / 2));
    EXPECT_EQ(spin->GetValue(), 39) << "lower half subtracts 1";
    clickAt(spin, wxPoint(size.x - 12, 2));
    EXPECT_EQ(spin->GetValue(), 39) << "12 px from the right edge is no button";
    // Two presses up and one down. The click beside the buttons added no report.
    EXPECT_EQ(frame->host->count(wxEVT_SPINCTRL, ID_FONT_SIZE), 3);
}

TEST_F(Fields, SpinBringsTypedTextIntoItsBounds)
{
    // The field's number while typing (its leading digits, before the
    // bounds apply) and the text it shows once the entry ends.
    struct Case {
        int min, max;
        const char* typed;
        int read;
        // True ends the entry with Return, false with a click on the other field. Both ways have
        // to give the corrected text and a single report.
        bool enter;
        const char* shown;
    } cases[] = {
        {6, 40, "99", 99, false, "40"}, {6, 40, "007", 7, true, "7"}, {1, 60, "abc", 0, false, "1"},
        {1, 60, "15x", 15, false, "15"}, {1, 60, "-5", -5, true, "1"},
    };
    showAndSettle(frame);
    for (const Case& c : cases) {
        auto* probe = new SpinCtrl(frame->host, ID_AUTOSAVE_TIME, wxPoint(40, 80), wxSize(40, 18),
                                   wxNullColour, nullptr, c.min, c.max, c.min);
        mireltest::pumpFor(50);
        // Cleared after the control is built and settled, so that only the entry itself is
        // counted.
        frame->host->clear();
        clickAt(probe->field(), wxPoint(5, 5));
        // Typing must replace the starting number. Without the selection, "99" typed into a field
        // holding 6 could become "699" or "996".
        probe->field()->SelectAll();
        typeText(c.typed);
        EXPECT_EQ(probe->GetValue(), c.read) << "read as typed: " << c.typed;
        if (c.enter)
            typeKey(WXK_RETURN);
        else
            focusElsewhere();
        EXPECT_EQ(probe->field()->GetValue(), c.shown) << c.typed;
        // One report per entry, whether the text had to be corrected ("99" to "40") or only tidied
        // ("007" to "7").
        EXPECT_EQ(frame->host->count(wxEVT_SPINCTRL, ID_AUTOSAVE_TIME), 1) << "typed " << c.typed;
        probe->Destroy();
        // The next round puts its control on the same spot, so the old one has to be gone before
        // the click.
        mireltest::pumpFor(30);
    }
}

TEST_F(Fields, SpinEnterOnAnEvenTextLeavesTheFieldAlone)
{
    auto* spin = new SpinCtrl(frame->host, ID_FONT_SIZE, wxPoint(40, 40), wxSize(40, 18),
                              wxNullColour, nullptr, 6, 40, 7);
    showAndSettle(frame);
    clickAt(spin->field(), wxPoint(5, 5));
    frame->host->clear();
    typeKey(WXK_RETURN);
    // "7" is already the text the bounds would give. Writing it again would show up as a
    // wxEVT_TEXT from the inner field, while the entry itself is still reported below.
    EXPECT_EQ(frame->host->count(wxEVT_TEXT, ID_SPIN_TEXT), 0) << "the text was rewritten";
    EXPECT_EQ(frame->host->count(wxEVT_SPINCTRL, ID_FONT_SIZE), 1);
}

TEST_F(Fields, SpinArrowKeysStepWithoutReportingUntilTheFocusGoes)
{
    // Starts at 58 so that Up reaches 59 and Right has to stop there. Three steps down then give
    // 56; a value that had slipped to 60 would end at 57.
    auto* spin = new SpinCtrl(frame->host, ID_OFFSET, wxPoint(40, 40), wxSize(40, 18),
                              wxNullColour, nullptr, 0, 59, 58);
    showAndSettle(frame);
    clickAt(spin->field(), wxPoint(5, 5));
    typeKey(WXK_UP);
    typeKey(WXK_RIGHT);
    EXPECT_EQ(spin->GetValue(), 59) << "within the bounds";
    typeKey(WXK_DOWN);
    typeKey(WXK_LEFT);
    typeKey(WXK_LEFT);
    EXPECT_EQ(spin->GetValue(), 56);
    EXPECT_EQ(frame->host->count(wxEVT_SPINCTRL), 0);
    focusElsewhere();
    // Five arrow keys add up to one report, sent when the entry ends.
    EXPECT_EQ(frame->host->count(wxEVT_SPINCTRL, ID_OFFSET), 1);

    frame->host->clear();
    spin->SetValue(100);
    EXPECT_EQ(spin->field()->GetValue(), "59");
    spin->SetValue(wxString("abc"));
    // Text without digits reads as 0, which lies inside 0..59 and is shown as it is.
    EXPECT_EQ(spin->field()->GetValue(), "0");
    mireltest::pumpFor(20);
    EXPECT_EQ(frame->host->count(wxEVT_SPINCTRL), 0) << "SetValue reports nothing";
}

TEST_F(Fields, SpinShowsItsDigitsWhole)
{
    auto* spin = new SpinCtrl(frame->host, ID_FONT_SIZE, wxPoint(40, 40), wxSize(30, 18),
                              wxColour(207, 207, 207), new wxBitmap(*images->grey_bg), 6, 40, 38);
    showAndSettle(frame);
    other->SetFocus();
    spin->field()->SetInsertionPointEnd();
    wxImage face = grab(spin);
    wxRect field = spin->field()->GetRect();
    int half = field.height / 2;
    EXPECT_GT(darkPixels(face, wxRect(field.x, field.y, field.width, half)), 5);
    EXPECT_GT(darkPixels(face, wxRect(field.x, field.y + half, field.width, field.height - half)), 5);
}
