// A short text in one font that is drawn again and again with new contents
// (a playback time, ten times a second): one Pango layout, kept between
// paints, both measures and draws it. Measuring and drawing through the dc
// lay the text out twice and make the font anew for each call.
//
// A new time differs from the one before in its figures only. Where the
// font gives every figure the same width and never moves a figure for its
// neighbours, the laid-out line stays as it is and only its figures' glyphs
// are exchanged: the text comes out as a new layout of it would, without
// the shaping.
#pragma once

#include <array>

#include <wx/colour.h>
#include <wx/dc.h>
#include <wx/font.h>
#include <wx/string.h>

typedef struct _PangoLayout PangoLayout;
typedef struct _cairo cairo_t;
typedef struct _cairo_font_options cairo_font_options_t;

class RepeatedText {
public:
    explicit RepeatedText(const wxFont& font);
    ~RepeatedText();
    RepeatedText(const RepeatedText&) = delete;
    RepeatedText& operator=(const RepeatedText&) = delete;

    // Makes the text the one to draw on the dc; its extent, as the dc's
    // GetTextExtent gives it.
    wxSize measure(wxDC& dc, const wxString& text);
    // Draws the text last measured with its top-left corner at the point, as
    // the dc's DrawText does.
    void draw(wxDC& dc, int x, int y, const wxColour& colour);

private:
    // What of a dc's target the layout's text depends on: the font options
    // of the target and of the dc's context, and the transformation.
    struct Target {
        Target();
        ~Target();
        Target(const Target&) = delete;
        Target& operator=(const Target&) = delete;
        bool matches(cairo_t* cairo);
        void remember(cairo_t* cairo);

        bool known = false;
        cairo_font_options_t* surfaceOptions;
        cairo_font_options_t* contextOptions;
        // Filled at each comparison, kept to spare their making.
        cairo_font_options_t* seenSurface;
        cairo_font_options_t* seenContext;
        // The transformation but its offset: xx, yx, xy, yy.
        std::array<double, 4> scaling{};
    };

    // Brings the layout to the dc's target; a change of it drops the line.
    void follow(cairo_t* cairo);
    // Lays the text out anew.
    void layOut(const wxString& newText);
    // Finds whether the font's figures may be exchanged in a line, and their
    // glyphs; lays out a text of its own.
    void learnFigures();
    // Whether the laid-out line holds one glyph a character, as a line made
    // of the font's exchangeable figures and separators does.
    bool lineTakesFigures() const;
    // Exchanges the figures of the laid-out line for those of the text;
    // false where the two differ in more than figures.
    bool exchangeFigures(const wxString& newText);

    wxFont font;
    wxString text;
    PangoLayout* layout = nullptr;
    Target target;
    // The layout's serial when this object last changed it: another one
    // means its line is gone, laid out anew for another target or font.
    unsigned serial = 0;
    // Whether the layout holds a line for this target, what it shows (its
    // figures exchanged since, perhaps), and whether it can take others.
    bool haveLine = false;
    wxString lineText;
    bool lineExchangeable = false;
    wxSize extent;
    bool figuresKnown = false;
    bool figuresExchangeable = false;
    std::array<unsigned, 10> figureGlyphs{};
};
