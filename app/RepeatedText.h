// A short text in one font that is drawn again and again with new contents
// (a playback time, ten times a second): one Pango layout, kept between
// paints, both measures and draws it. Measuring and drawing through the dc
// lay the text out twice and make the font anew for each call.
#pragma once

#include <wx/colour.h>
#include <wx/dc.h>
#include <wx/font.h>
#include <wx/string.h>

typedef struct _PangoLayout PangoLayout;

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
    wxFont font;
    wxString text;
    PangoLayout* layout = nullptr;
};
