#include "app/RepeatedText.h"

#include "app/Drawing.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <wx/fontutil.h>

namespace {

bool plainAscii(const wxString& text)
{
    for (const wxUniChar c : text)
        if (!c.IsAscii() || c < 0x20)
            return false;
    return true;
}

// Another dc may have another target: the layout follows its resolution and
// font options.
void follow(cairo_t* cairo, PangoLayout* layout)
{
    pango_cairo_update_layout(cairo, layout);
}

void show(cairo_t* cairo, PangoLayout* layout, double x, double y)
{
    cairo_move_to(cairo, x, y);
    follow(cairo, layout);
    pango_cairo_show_layout(cairo, layout);
}

}  // namespace

RepeatedText::RepeatedText(const wxFont& font) : font(font)
{
}

RepeatedText::~RepeatedText()
{
    for (PangoLayout* layout : {whole, head})
        if (layout)
            g_object_unref(layout);
    for (auto& kept : tails)
        g_object_unref(kept.second.layout);
}

PangoLayout* RepeatedText::layoutOf(cairo_t* cairo, PangoLayout*& layout, wxString& laidOut, const wxString& newText)
{
    if (!layout) {
        layout = pango_cairo_create_layout(cairo);
        pango_layout_set_font_description(layout, font.GetNativeFontInfo()->description);
        laidOut.clear();
    } else {
        follow(cairo, layout);
    }
    // The same text again (a scrolled picture, the window exposed) keeps
    // the layout's lines.
    if (laidOut != newText) {
        laidOut = newText;
        const wxScopedCharBuffer utf8 = newText.utf8_str();
        pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.length()));
    }
    return layout;
}

PangoLayout* RepeatedText::lastCharacter(cairo_t* cairo, wxUniChar c)
{
    Kept& kept = tails[c];
    return layoutOf(cairo, kept.layout, kept.text, wxString(c));
}

bool RepeatedText::pairSplits(cairo_t* cairo, wxUniChar first, wxUniChar second)
{
    const auto known = splits.find({first, second});
    if (known != splits.end())
        return known->second;
    int firstWidth = 0, secondWidth = 0, firstHeight = 0, secondHeight = 0, width = 0, height = 0;
    pango_layout_get_size(lastCharacter(cairo, first), &firstWidth, &firstHeight);
    pango_layout_get_size(lastCharacter(cairo, second), &secondWidth, &secondHeight);
    PangoLayout* pair = pango_cairo_create_layout(cairo);
    pango_layout_set_font_description(pair, font.GetNativeFontInfo()->description);
    const wxString both = wxString(first) + wxString(second);
    const wxScopedCharBuffer utf8 = both.utf8_str();
    pango_layout_set_text(pair, utf8.data(), static_cast<int>(utf8.length()));
    pango_layout_get_size(pair, &width, &height);
    g_object_unref(pair);
    const bool fits = width == firstWidth + secondWidth && height == firstHeight && height == secondHeight;
    splits[{first, second}] = fits;
    return fits;
}

wxSize RepeatedText::measure(wxDC& dc, const wxString& newText)
{
    text = newText;
    tail = nullptr;
    cairo_t* cairo = cairoOf(dc);
    if (!cairo) {
        dc.SetFont(font);
        return dc.GetTextExtent(text);
    }
    const size_t length = text.length();
    if (length >= 2 && plainAscii(text) && pairSplits(cairo, text[length - 2], text[length - 1])) {
        int width = 0, height = 0, tailWidth = 0;
        pango_layout_get_size(layoutOf(cairo, head, headText, text.Left(length - 1)), &width, &height);
        headWidth = width;
        tail = lastCharacter(cairo, text[length - 1]);
        pango_layout_get_size(tail, &tailWidth, nullptr);
        return wxSize(PANGO_PIXELS_CEIL(width + tailWidth), PANGO_PIXELS_CEIL(height));
    }
    int width = 0, height = 0;
    pango_layout_get_pixel_size(layoutOf(cairo, whole, wholeText, text), &width, &height);
    return wxSize(width, height);
}

void RepeatedText::draw(wxDC& dc, int x, int y, const wxColour& colour)
{
    cairo_t* cairo = cairoOf(dc);
    if (!cairo || (!tail && !whole)) {
        dc.SetFont(font);
        dc.SetTextForeground(colour);
        dc.DrawText(text, x, y);
        return;
    }
    cairo_save(cairo);
    cairo_set_source_rgba(cairo, colour.Red() / 255.0, colour.Green() / 255.0, colour.Blue() / 255.0,
                          colour.Alpha() / 255.0);
    const double left = dc.LogicalToDeviceX(x), top = dc.LogicalToDeviceY(y);
    if (tail) {
        show(cairo, head, left, top);
        show(cairo, tail, left + static_cast<double>(headWidth) / PANGO_SCALE, top);
    } else {
        show(cairo, whole, left, top);
    }
    cairo_restore(cairo);
}
