#include "editor/LayoutDC.h"

#include <wx/dcclient.h>
#include <wx/dcgraph.h>
#include <wx/graphics.h>

namespace {

// Enough for the texts of a transcript of several times eight hours; past
// it the measures start anew rather than grow without end.
const size_t keptCharactersMost = 8000000;
const size_t recentFontsMost = 32;
// The texts of the last edits: enough for the last few keys in a paragraph.
const size_t passingCharactersMost = 20000;

// Draws through a context made from a client context of the window, as a
// client context itself does, so text measures the same.
class LayoutDCImpl : public wxGCDCImpl {
public:
    LayoutDCImpl(wxDC* owner, wxWindow* window, TextMeasures* measures)
        : wxGCDCImpl(owner), client(window), ppi(client.GetPPI()), measures(measures)
    {
        m_window = window;
        SetGraphicsContext(wxGraphicsContext::Create(client));
    }

    wxSize GetPPI() const override { return ppi; }

    void SetFont(const wxFont& font) override
    {
        wxGCDCImpl::SetFont(font);
        font_ = -1;
    }

    void SetUserScale(double x, double y) override
    {
        wxGCDCImpl::SetUserScale(x, y);
        font_ = -1;
    }

    void DoGetTextExtent(const wxString& text, wxCoord* width, wxCoord* height, wxCoord* descent,
                         wxCoord* leading, const wxFont* font) const override
    {
        if (!measuring(font)) {
            wxGCDCImpl::DoGetTextExtent(text, width, height, descent, leading, font);
            return;
        }
        TextMeasures::Extent extent;
        if (const TextMeasures::Extent* known = measures->extent(currentFont(), text)) {
            extent = *known;
        } else {
            wxGCDCImpl::DoGetTextExtent(text, &extent.width, &extent.height, &extent.descent, &extent.leading,
                                        nullptr);
            measures->keepExtent(currentFont(), text, extent);
        }
        if (width)
            *width = extent.width;
        if (height)
            *height = extent.height;
        if (descent)
            *descent = extent.descent;
        if (leading)
            *leading = extent.leading;
    }

    bool DoGetPartialTextExtents(const wxString& text, wxArrayInt& widths) const override
    {
        if (!measuring(nullptr))
            return wxGCDCImpl::DoGetPartialTextExtents(text, widths);
        if (const wxArrayInt* known = measures->partialExtents(currentFont(), text)) {
            widths = *known;
            return true;
        }
        if (!wxGCDCImpl::DoGetPartialTextExtents(text, widths))
            return false;
        measures->keepPartialExtents(currentFont(), text, widths);
        return true;
    }

private:
    // A text in another font than the context's own is measured as it comes.
    bool measuring(const wxFont* font) const
    {
        return measures && m_font.IsOk() && (!font || !font->IsOk() || font->IsSameAs(m_font));
    }

    int currentFont() const
    {
        if (font_ < 0)
            font_ = measures->fontNumber(m_font, m_userScaleX, m_userScaleY);
        return font_;
    }

    wxClientDC client;
    wxSize ppi;
    TextMeasures* measures;
    mutable int font_ = -1;
};

}  // namespace

LayoutDC::LayoutDC(wxWindow* window, TextMeasures* measures) : wxDC(new LayoutDCImpl(this, window, measures))
{
}

int TextMeasures::fontNumber(const wxFont& font, double scaleX, double scaleY)
{
    // The fonts come from the text's font table, the same few objects again
    // and again: those are known without describing them.
    for (const RecentFont& recent : recentFonts)
        if (recent.font.IsSameAs(font) && recent.scaleX == scaleX && recent.scaleY == scaleY)
            return recent.number;
    const wxString description = wxString::Format("%s|%d%d|%g|%g", font.GetNativeFontInfoDesc(),
                                                  font.GetUnderlined(), font.GetStrikethrough(), scaleX, scaleY);
    auto found = fontNumbers.find(description);
    if (found == fontNumbers.end()) {
        found = fontNumbers.emplace(description, static_cast<int>(byFont.size())).first;
        byFont.emplace_back();
    }
    if (recentFonts.size() >= recentFontsMost)
        recentFonts.clear();
    recentFonts.push_back({font, scaleX, scaleY, found->second});
    return found->second;
}

namespace {

template <typename Kept>
const typename Kept::mapped_type* findKept(const Kept& texts, const wxString& text)
{
    const auto found = texts.find(text);
    return found == texts.end() ? nullptr : &found->second;
}

} // namespace

const wxArrayInt* TextMeasures::partialExtents(int font, const wxString& text) const
{
    const wxArrayInt* kept = findKept(byFont[font].partial, text);
    if (!kept && static_cast<size_t>(font) < passing.size())
        kept = findKept(passing[font].partial, text);
    return kept;
}

void TextMeasures::keepPartialExtents(int font, const wxString& text, const wxArrayInt& widths)
{
    if (!keepingNew) {
        passingFor(font, text.length()).partial.emplace(text, widths);
        return;
    }
    keptCharacters(text.length());
    byFont[font].partial.emplace(text, widths);
}

const TextMeasures::Extent* TextMeasures::extent(int font, const wxString& text) const
{
    const Extent* kept = findKept(byFont[font].extents, text);
    if (!kept && static_cast<size_t>(font) < passing.size())
        kept = findKept(passing[font].extents, text);
    return kept;
}

void TextMeasures::keepExtent(int font, const wxString& text, const Extent& extent)
{
    if (!keepingNew) {
        passingFor(font, text.length()).extents.emplace(text, extent);
        return;
    }
    keptCharacters(text.length());
    byFont[font].extents.emplace(text, extent);
}

void TextMeasures::keepNewTexts(bool on)
{
    keepingNew = on;
}

TextMeasures::Texts& TextMeasures::passingFor(int font, size_t length)
{
    // An edit's texts: the last few keys' are kept (the next key measures
    // most of them again), to a small bound.
    passingCharacters += length;
    if (passingCharacters > passingCharactersMost) {
        passing.clear();
        passingCharacters = length;
    }
    if (passing.size() <= static_cast<size_t>(font))
        passing.resize(font + 1);
    return passing[font];
}

void TextMeasures::keptCharacters(size_t count)
{
    ++measured;
    characters += count;
    if (characters <= keptCharactersMost)
        return;
    clear();
    characters = count;
}

void TextMeasures::clear()
{
    passing.clear();
    passingCharacters = 0;
    for (Texts& texts : byFont) {
        texts.partial.clear();
        texts.extents.clear();
    }
    characters = 0;
}
