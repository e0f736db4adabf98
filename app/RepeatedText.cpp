#include "app/RepeatedText.h"

#include "app/Drawing.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <wx/fontutil.h>

namespace {

// The characters besides figures that a line may hold and still take other
// figures: those of the times shown.
bool isSeparator(wxUniChar c)
{
    return c == ':' || c == '-' || c == '.' || c == ' ';
}

bool isFigure(wxUniChar c)
{
    return c >= '0' && c <= '9';
}

// Every figure after and before every figure and separator, so that a font
// that moves or narrows any figure for a neighbour shows it.
wxString figurePairs()
{
    const wxString figures = "0123456789";
    const wxString neighbours = figures + ":-. ";
    wxString pairs;
    for (const wxUniChar figure : figures)
        for (const wxUniChar neighbour : neighbours) {
            pairs += figure;
            pairs += neighbour;
            pairs += neighbour;
            pairs += figure;
        }
    return pairs;
}

std::array<double, 4> scalingOf(cairo_t* cairo)
{
    cairo_matrix_t matrix;
    cairo_get_matrix(cairo, &matrix);
    return {matrix.xx, matrix.yx, matrix.xy, matrix.yy};
}

PangoGlyphString* onlyRun(PangoLayout* layout)
{
    if (pango_layout_get_line_count(layout) != 1)
        return nullptr;
    PangoLayoutLine* line = pango_layout_get_line(layout, 0);
    if (!line || !line->runs || line->runs->next)
        return nullptr;
    return static_cast<PangoLayoutRun*>(line->runs->data)->glyphs;
}

}  // namespace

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
    text = newText;
    cairo_t* cairo = cairoOf(dc);
    if (!cairo) {
        dc.SetFont(font);
        return dc.GetTextExtent(text);
    }
    follow(cairo);
    // A repaint of the same text (a scrolled picture, the window exposed)
    // keeps the layout's line.
    if ((!haveLine || text != lineText) && !exchangeFigures(text))
        layOut(text);
    return extent;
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
    follow(cairo);
    if (!haveLine || text != lineText)
        layOut(text);
    pango_cairo_show_layout(cairo, layout);
    cairo_restore(cairo);
}

void RepeatedText::follow(cairo_t* cairo)
{
    if (!layout) {
        layout = pango_cairo_create_layout(cairo);
        pango_layout_set_font_description(layout, font.GetNativeFontInfo()->description);
        target.remember(cairo);
    } else if (!target.matches(cairo)) {
        // Another dc may have another target: the layout follows its font
        // options and transformation. Pango takes them for a change even
        // when they are the same, and lays the text out again: it is told
        // only of a real change.
        target.remember(cairo);
        pango_cairo_update_layout(cairo, layout);
    }
    if (pango_layout_get_serial(layout) == serial)
        return;
    // Laid out anew at its next use, for this target, whose font may place
    // its figures otherwise.
    figuresKnown = false;
    haveLine = false;
    serial = pango_layout_get_serial(layout);
}

RepeatedText::Target::Target()
    : surfaceOptions(cairo_font_options_create()),
      contextOptions(cairo_font_options_create()),
      seenSurface(cairo_font_options_create()),
      seenContext(cairo_font_options_create())
{
}

RepeatedText::Target::~Target()
{
    for (cairo_font_options_t* options : {surfaceOptions, contextOptions, seenSurface, seenContext})
        cairo_font_options_destroy(options);
}

bool RepeatedText::Target::matches(cairo_t* cairo)
{
    if (!known)
        return false;
    cairo_surface_get_font_options(cairo_get_target(cairo), seenSurface);
    cairo_get_font_options(cairo, seenContext);
    return scalingOf(cairo) == scaling && cairo_font_options_equal(seenSurface, surfaceOptions)
        && cairo_font_options_equal(seenContext, contextOptions);
}

void RepeatedText::Target::remember(cairo_t* cairo)
{
    cairo_surface_get_font_options(cairo_get_target(cairo), surfaceOptions);
    cairo_get_font_options(cairo, contextOptions);
    scaling = scalingOf(cairo);
    known = true;
}

void RepeatedText::layOut(const wxString& newText)
{
    if (!figuresKnown)
        learnFigures();
    const wxScopedCharBuffer utf8 = newText.utf8_str();
    pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.length()));
    int width = 0, height = 0;
    pango_layout_get_pixel_size(layout, &width, &height);
    extent = wxSize(width, height);
    lineText = newText;
    haveLine = true;
    lineExchangeable = lineTakesFigures();
    serial = pango_layout_get_serial(layout);
}

void RepeatedText::learnFigures()
{
    figuresKnown = true;
    figuresExchangeable = false;
    const wxString pairs = figurePairs();
    const wxScopedCharBuffer utf8 = pairs.utf8_str();
    pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.length()));
    const PangoGlyphString* glyphs = onlyRun(layout);
    if (!glyphs || glyphs->num_glyphs != static_cast<int>(utf8.length()))
        return;
    // Each character's glyph must come out the same wherever it stands, and
    // each figure as wide as the others.
    std::array<PangoGlyphInfo, 128> first{};
    std::array<bool, 128> seen{};
    for (int i = 0; i < glyphs->num_glyphs; ++i) {
        const unsigned char c = static_cast<unsigned char>(utf8.data()[i]);
        const PangoGlyphInfo& glyph = glyphs->glyphs[i];
        if (glyphs->log_clusters[i] != i || glyph.geometry.x_offset != 0 || glyph.geometry.y_offset != 0)
            return;
        if (!seen[c]) {
            seen[c] = true;
            first[c] = glyph;
        } else if (first[c].glyph != glyph.glyph || first[c].geometry.width != glyph.geometry.width) {
            return;
        }
    }
    for (int figure = 0; figure < 10; ++figure) {
        const PangoGlyphInfo& glyph = first['0' + figure];
        if (glyph.geometry.width != first['0'].geometry.width || (glyph.glyph & PANGO_GLYPH_UNKNOWN_FLAG))
            return;
        figureGlyphs[figure] = glyph.glyph;
    }
    figuresExchangeable = true;
}

bool RepeatedText::lineTakesFigures() const
{
    if (!figuresExchangeable)
        return false;
    const PangoGlyphString* glyphs = onlyRun(layout);
    if (!glyphs || glyphs->num_glyphs != static_cast<int>(lineText.length()))
        return false;
    for (size_t i = 0; i < lineText.length(); ++i) {
        const wxUniChar c = lineText[i];
        if (!isFigure(c) && !isSeparator(c))
            return false;
        if (glyphs->log_clusters[i] != static_cast<int>(i))
            return false;
        if (isFigure(c) && glyphs->glyphs[i].glyph != figureGlyphs[c - '0'])
            return false;
    }
    return true;
}

bool RepeatedText::exchangeFigures(const wxString& newText)
{
    if (!haveLine || !lineExchangeable || newText.length() != lineText.length())
        return false;
    for (size_t i = 0; i < newText.length(); ++i)
        if (newText[i] != lineText[i] && !(isFigure(newText[i]) && isFigure(lineText[i])))
            return false;
    // Glyphs of a line may be changed in place; the line's widths and
    // extent stay right, all figures being equally wide.
    PangoGlyphString* glyphs = onlyRun(layout);
    if (!glyphs)
        return false;
    for (size_t i = 0; i < newText.length(); ++i)
        if (newText[i] != lineText[i])
            glyphs->glyphs[i].glyph = figureGlyphs[newText[i] - '0'];
    lineText = newText;
    return true;
}
