// A short text in one font that is drawn again and again with new contents
// (a playback time, ten times a second): kept Pango layouts, between paints,
// both measure and draw it. Measuring and drawing through the dc lay the
// text out twice and make the font anew for each call.
//
// Such a text changes mostly at its end: a text of plain ASCII is laid out
// as its head (all but the last character), laid out again only when it
// changes, and its last character, whose layout is kept for each character
// met. The two are drawn side by side wherever that gives the whole text's
// layout: where the font sets the last character's pair no closer or wider
// than the two alone.
#pragma once

#include <wx/colour.h>
#include <wx/dc.h>
#include <wx/font.h>
#include <wx/string.h>

#include <map>
#include <utility>

typedef struct _PangoLayout PangoLayout;
typedef struct _cairo cairo_t;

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
    // The layout, made on first use, following the dc's target, with the
    // text (laid out again only when it changed).
    PangoLayout* layoutOf(cairo_t* cairo, PangoLayout*& layout, wxString& laidOut, const wxString& text);
    PangoLayout* lastCharacter(cairo_t* cairo, wxUniChar c);
    // The pair is laid out as its two characters side by side.
    bool pairSplits(cairo_t* cairo, wxUniChar first, wxUniChar second);

    wxFont font;
    wxString text;
    PangoLayout* whole = nullptr;
    wxString wholeText;
    PangoLayout* head = nullptr;
    wxString headText;
    // Set by the last measure: the text is drawn as head and tail.
    PangoLayout* tail = nullptr;
    int headWidth = 0;  // in Pango units
    struct Kept {
        PangoLayout* layout = nullptr;
        wxString text;
    };
    std::map<wxUniChar, Kept> tails;
    std::map<std::pair<wxUniChar, wxUniChar>, bool> splits;
};
