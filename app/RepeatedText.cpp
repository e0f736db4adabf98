#include "app/RepeatedText.h"

#include "app/Drawing.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <wx/fontutil.h>

RepeatedText::RepeatedText(const wxFont& font) : font(font)
{
}

RepeatedText::~RepeatedText()
{
    if (layout)
        g_object_unref(layout);
}

wxSize RepeatedText::measure(wxDC& dc, const wxString& newText)
{
    // A repaint of the same text (a scrolled picture, the window exposed)
    // keeps the layout's lines.
    const bool same = layout && newText == text;
    text = newText;
    cairo_t* cairo = cairoOf(dc);
    if (!cairo) {
        dc.SetFont(font);
        return dc.GetTextExtent(text);
    }
    if (!layout) {
        layout = pango_cairo_create_layout(cairo);
        pango_layout_set_font_description(layout, font.GetNativeFontInfo()->description);
    } else {
        // Another dc may have another target: the layout follows its
        // resolution and font options.
        pango_cairo_update_layout(cairo, layout);
    }
    if (!same) {
        const wxScopedCharBuffer utf8 = text.utf8_str();
        pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.length()));
    }
    int width = 0, height = 0;
    pango_layout_get_pixel_size(layout, &width, &height);
    return wxSize(width, height);
}

void RepeatedText::draw(wxDC& dc, int x, int y, const wxColour& colour)
{
    cairo_t* cairo = cairoOf(dc);
    if (!cairo || !layout) {
        dc.SetFont(font);
        dc.SetTextForeground(colour);
        dc.DrawText(text, x, y);
        return;
    }
    cairo_save(cairo);
    cairo_set_source_rgba(cairo, colour.Red() / 255.0, colour.Green() / 255.0, colour.Blue() / 255.0,
                          colour.Alpha() / 255.0);
    cairo_move_to(cairo, dc.LogicalToDeviceX(x), dc.LogicalToDeviceY(y));
    pango_cairo_update_layout(cairo, layout);
    pango_cairo_show_layout(cairo, layout);
    cairo_restore(cairo);
}
