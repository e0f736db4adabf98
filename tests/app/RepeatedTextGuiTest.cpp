// The kept text layout draws exactly what the dc's own text calls draw: the
// same extent and the same pixels, for the fonts of the time displays, with
// the text changed between paints and within a clipping region.
#include "app/RepeatedText.h"

#include "app/Drawing.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <wx/dcmemory.h>

#include <functional>
#include <vector>

namespace {

const wxSize canvas(220, 60);

wxImage paintOnGrey(const std::function<void(wxDC&)>& draw)
{
    wxBitmap bitmap(canvas, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(wxColour(96, 120, 80)));
        dc.Clear();
        draw(dc);
    }
    return bitmap.ConvertToImage();
}

void expectSamePixels(const wxImage& expected, const wxImage& actual, const wxString& what)
{
    ASSERT_EQ(expected.GetSize(), actual.GetSize());
    int differing = 0;
    for (int y = 0; y < expected.GetHeight(); ++y)
        for (int x = 0; x < expected.GetWidth(); ++x)
            if (expected.GetRed(x, y) != actual.GetRed(x, y) || expected.GetGreen(x, y) != actual.GetGreen(x, y)
                || expected.GetBlue(x, y) != actual.GetBlue(x, y))
                ++differing;
    EXPECT_EQ(differing, 0) << what;
}

struct TextCase {
    wxFont font;
    wxString text;
};

}  // namespace

TEST(RepeatedText, MeasuresAndDrawsAsTheDcDoes)
{
    const wxFont label(8, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL);
    const wxFont display(18, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_LIGHT);
    const TextCase cases[] = {
        {label, "00:01:02-3"}, {label, "00:01:02-3"}, {label, "11:59:48-7"}, {display, "00:00:00-0"},
        {display, "01:23:45-6"}, {display, "01:23:45-6"}, {display, "-00:00:01-0"},
    };
    const wxColour ink(255, 255, 255);
    for (const wxFont& font : {label, display}) {
        // One layout for all texts of the font, as a display keeps it; a
        // text painted twice in a row is a repaint.
        RepeatedText repeated(font);
        for (const TextCase& c : cases) {
            if (!(c.font == font))
                continue;
            wxSize viaDc, kept;
            const wxImage expected = paintOnGrey([&](wxDC& dc) {
                dc.SetFont(font);
                dc.SetTextForeground(ink);
                viaDc = dc.GetTextExtent(c.text);
                dc.DrawText(c.text, 7, 9);
            });
            const wxImage actual = paintOnGrey([&](wxDC& dc) {
                kept = repeated.measure(dc, c.text);
                repeated.draw(dc, 7, 9, ink);
            });
            EXPECT_EQ(kept, viaDc) << c.text;
            EXPECT_GT(kept.x, 0) << c.text;
            expectSamePixels(expected, actual, c.text);
        }
    }
}

TEST(RepeatedText, ATimeAfterAnotherComesOutAsItsOwnLayout)
{
    // One layout through a run of times as playback shows them: figures
    // change in every place and to every figure, the sign comes and goes,
    // and a longer text and one of letters stand between them.
    const wxFont label(8, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL);
    const wxFont display(18, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_LIGHT);
    std::vector<wxString> times;
    for (int step = 0; step < 12; ++step) {
        const int figure = (step * 7) % 10;
        wxString time = wxString::Format("%d%d:%d%d:%d%d-%d", figure, 9 - figure, (figure + 3) % 10, figure,
                                         (figure + 5) % 10, 9 - figure, figure);
        times.push_back(time);
        if (step == 4)
            times.push_back("-" + time);
        if (step == 7)
            times.push_back("100:00:00-0");
        if (step == 9)
            times.push_back("Mirel 11:11");
    }
    const wxColour ink(255, 255, 255);
    for (const wxFont& font : {label, display}) {
        RepeatedText repeated(font);
        for (const wxString& time : times) {
            wxSize viaDc, kept;
            const wxImage expected = paintOnGrey([&](wxDC& dc) {
                dc.SetFont(font);
                dc.SetTextForeground(ink);
                viaDc = dc.GetTextExtent(time);
                dc.DrawText(time, 7, 9);
            });
            const wxImage actual = paintOnGrey([&](wxDC& dc) {
                kept = repeated.measure(dc, time);
                repeated.draw(dc, 7, 9, ink);
            });
            EXPECT_EQ(kept, viaDc) << time;
            expectSamePixels(expected, actual, time);
        }
    }
}

TEST(RepeatedText, FollowsTheFontOptionsOfEachDc)
{
    // The layout is kept from dc to dc; one whose context renders text
    // otherwise (without antialiasing, or with other hinting) must get that
    // rendering, and the next plain one the plain rendering again.
    const wxFont display(18, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_LIGHT);
    auto setOptions = [](wxDC& dc, cairo_antialias_t antialias, cairo_hint_style_t hinting) {
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_antialias(options, antialias);
        cairo_font_options_set_hint_style(options, hinting);
        cairo_set_font_options(cairoOf(dc), options);
        cairo_font_options_destroy(options);
    };
    struct Look {
        cairo_antialias_t antialias;
        cairo_hint_style_t hinting;
    };
    const Look looks[] = {{CAIRO_ANTIALIAS_DEFAULT, CAIRO_HINT_STYLE_DEFAULT},
                          {CAIRO_ANTIALIAS_NONE, CAIRO_HINT_STYLE_DEFAULT},
                          {CAIRO_ANTIALIAS_DEFAULT, CAIRO_HINT_STYLE_DEFAULT},
                          {CAIRO_ANTIALIAS_GRAY, CAIRO_HINT_STYLE_NONE},
                          {CAIRO_ANTIALIAS_DEFAULT, CAIRO_HINT_STYLE_DEFAULT}};
    RepeatedText repeated(display);
    int step = 0;
    for (const Look& look : looks) {
        const wxString time = wxString::Format("01:2%d:45-%d", step, 9 - step);
        ++step;
        const wxImage expected = paintOnGrey([&](wxDC& dc) {
            setOptions(dc, look.antialias, look.hinting);
            dc.SetFont(display);
            dc.SetTextForeground(*wxWHITE);
            dc.DrawText(time, 6, 8);
        });
        const wxImage actual = paintOnGrey([&](wxDC& dc) {
            setOptions(dc, look.antialias, look.hinting);
            repeated.measure(dc, time);
            repeated.draw(dc, 6, 8, *wxWHITE);
        });
        expectSamePixels(expected, actual, time);
    }
}

TEST(RepeatedText, KeepsToTheClippingRegion)
{
    const wxFont display(18, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_LIGHT);
    const wxRect clip(30, 0, 25, 60);
    RepeatedText repeated(display);
    const wxImage expected = paintOnGrey([&](wxDC& dc) {
        dc.SetClippingRegion(clip);
        dc.SetFont(display);
        dc.SetTextForeground(*wxWHITE);
        dc.DrawText("88:88:88-8", 4, 12);
    });
    const wxImage actual = paintOnGrey([&](wxDC& dc) {
        dc.SetClippingRegion(clip);
        repeated.measure(dc, "88:88:88-8");
        repeated.draw(dc, 4, 12, *wxWHITE);
    });
    expectSamePixels(expected, actual, "clipped");
}
