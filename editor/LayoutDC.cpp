#include "editor/LayoutDC.h"

#include <wx/dcclient.h>
#include <wx/dcgraph.h>
#include <wx/graphics.h>

#include <algorithm>

namespace {

// Enough for the texts of transcripts of several times 10 MB (a byte or so
// a character); past it the measures start anew rather than grow without end.
const size_t keptBytesMost = 32u << 20;
const size_t blockBytes = 1u << 20;
const size_t recentFontsMost = 32;
// The texts of the last edits: enough for the last few keys in a paragraph.
const size_t passingCharactersMost = 20000;
// Texts from this length on are measured piece by piece; so many of a
// font's first texts are measured both ways before its pieces are trusted.
const size_t piecesFromLength = 40;
const int piecesCheckedTexts = 12;
// The words of several long transcripts; past it the pieces start anew.
const size_t piecesMost = 200000;

bool isLatinLetter(unsigned code)
{
    return (code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z') ||
           (code >= 0xC0 && code != 0xD7 && code != 0xF7);
}

// Where the pieces of a text begin: at the blanks before its words. A
// piece without a letter (a number, a time stamp) joins the piece before
// it, which gives its digits and signs the script of the words around
// them, as in the whole text. Texts of other scripts than Latin (or with
// combining marks) are not cut: their shaping can reach across blanks.
std::vector<size_t> pieceStarts(const wxString& text)
{
    std::vector<size_t> starts{0};
    bool pieceHasLetter = false;
    // The words between the blanks, one after the other.
    size_t wordStart = 0, at = 0;
    bool wordHasLetter = false;
    auto wordEnds = [&] {
        if (wordStart > 0 && pieceHasLetter && wordHasLetter)
            starts.push_back(wordStart);
        pieceHasLetter = pieceHasLetter || wordHasLetter;
    };
    for (wxUniChar ch : text) {
        const unsigned code = ch.GetValue();
        if (code >= 0x250)
            return {};
        if (code == ' ' && at > 0) {
            wordEnds();
            wordStart = at;
            wordHasLetter = false;
        }
        wordHasLetter = wordHasLetter || isLatinLetter(code);
        ++at;
    }
    wordEnds();
    return starts;
}

bool sameWidths(const wxArrayInt& one, const wxArrayInt& other)
{
    return one.size() == other.size() && std::equal(one.begin(), one.end(), other.begin());
}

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
        if (measures->partialExtents(currentFont(), text, widths))
            return true;
        if (!measureInPieces(text, widths) && !wxGCDCImpl::DoGetPartialTextExtents(text, widths))
            return false;
        measures->keepPartialExtents(currentFont(), text, widths);
        return true;
    }

private:
    // A long text is measured as its pieces, each a blank and the word
    // after it: the words of a transcript come again and again, and
    // shaping every paragraph's text whole was most of the time that the
    // first layout of a long transcript takes. Each piece is shaped with
    // the blank that follows it, so kerning against the blanks on both
    // sides counts. A font's pieces are trusted once its first texts have
    // measured the same both ways; where they did not, its texts are
    // measured whole. False: measure the text whole.
    bool measureInPieces(const wxString& text, wxArrayInt& widths) const
    {
        if (text.length() < piecesFromLength)
            return false;
        const int font = currentFont();
        const TextMeasures::Pieces agree = measures->piecesAgree(font);
        if (agree == TextMeasures::Pieces::Differ)
            return false;
        wxArrayInt joined;
        if (!joinPieces(font, text, joined))
            return false;
        if (agree == TextMeasures::Pieces::Agree) {
            widths = joined;
            return true;
        }
        if (!wxGCDCImpl::DoGetPartialTextExtents(text, widths))
            return false;
        measures->piecesCompared(font, sameWidths(widths, joined));
        return true;
    }

    bool measurePiece(const wxString& text, size_t start, size_t end, bool blankFollows,
                      std::vector<double>& widths) const
    {
        wxArrayDouble measured;
        m_graphicContext->GetPartialTextExtents(text.Mid(start, end - start + (blankFollows ? 1 : 0)), measured);
        if (measured.size() < end - start)
            return false;
        widths.assign(measured.begin(), measured.begin() + (end - start));
        return true;
    }

    bool joinPieces(int font, const wxString& text, wxArrayInt& widths) const
    {
        const std::vector<size_t> starts = pieceStarts(text);
        if (starts.size() < 2)
            return false;
        const size_t length = text.length();
        widths.resize(length);
        double before = 0;
        for (size_t n = 0; n < starts.size(); ++n) {
            const size_t start = starts[n];
            const size_t end = n + 1 < starts.size() ? starts[n + 1] : length;
            const bool blankFollows = end < length;
            const std::vector<double>* local = measures->pieceWidths(font, text, start, end, blankFollows);
            std::vector<double> measured;
            if (!local) {
                if (!measurePiece(text, start, end, blankFollows, measured))
                    return false;
                local = &measured;
                measures->keepPieceWidths(font, text, start, end, blankFollows, measured);
            }
            for (size_t i = 0; i < local->size(); ++i)
                widths[start + i] = wxRound(before + (*local)[i]);
            before += local->back();
        }
        return true;
    }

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
    if (found == fontNumbers.end())
        found = fontNumbers.emplace(description, fonts++).first;
    if (recentFonts.size() >= recentFontsMost)
        recentFonts.clear();
    recentFonts.push_back({font, scaleX, scaleY, found->second});
    return found->second;
}

TextMeasures::Key TextMeasures::keyOf(int font, const wxString& text, size_t start, size_t end)
{
    // FNV-1a and a multiplying hash: two texts alike in both and in length
    // do not occur in practice.
    Key key;
    uint64_t first = 0xcbf29ce484222325ull, second = 0x9e3779b97f4a7c15ull;
    end = std::min(end, text.length());
    for (size_t i = start; i < end; ++i) {
        const uint64_t code = static_cast<wxUniChar>(text[i]).GetValue();
        first = (first ^ code) * 0x100000001b3ull;
        second = (second ^ code) * 0xff51afd7ed558ccdull;
        second ^= second >> 29;
    }
    key.first = first;
    key.second = second;
    key.length = static_cast<uint32_t>(end - start);
    key.font = font;
    return key;
}

bool TextMeasures::partialExtents(int font, const wxString& text, wxArrayInt& widths) const
{
    const auto found = partial.find(keyOf(font, text));
    if (found == partial.end()) {
        if (static_cast<size_t>(font) >= passing.size())
            return false;
        const auto passed = passing[font].partial.find(text);
        if (passed == passing[font].partial.end())
            return false;
        widths = passed->second;
        return true;
    }
    const Stored& stored = found->second;
    const uint8_t* at = blocks[stored.block].data() + stored.offset;
    widths.resize(stored.count);
    int width = 0;
    for (uint32_t i = 0; i < stored.count; ++i) {
        int step = *at++;
        if (step == 255) {
            uint32_t wide = 0;
            for (int b = 0; b < 4; ++b)
                wide |= static_cast<uint32_t>(*at++) << (8 * b);
            step = static_cast<int32_t>(wide);
        }
        width += step;
        widths[i] = width;
    }
    return true;
}

void TextMeasures::keepPartialExtents(int font, const wxString& text, const wxArrayInt& widths)
{
    if (!keepingNew) {
        passingFor(font, text.length()).partial.emplace(text, widths);
        return;
    }
    const Key key = keyOf(font, text);
    if (partial.count(key))
        return;
    std::vector<uint8_t> encoded;
    encoded.reserve(widths.size());
    int before = 0;
    for (int width : widths) {
        const int step = width - before;
        before = width;
        if (step >= 0 && step < 255) {
            encoded.push_back(static_cast<uint8_t>(step));
            continue;
        }
        encoded.push_back(255);
        const uint32_t wide = static_cast<uint32_t>(step);
        for (int b = 0; b < 4; ++b)
            encoded.push_back(static_cast<uint8_t>(wide >> (8 * b)));
    }
    keptBytesGrew(encoded.size());
    if (blocks.empty() || blocks.back().size() + encoded.size() > blocks.back().capacity()) {
        blocks.emplace_back();
        blocks.back().reserve(std::max(blockBytes, encoded.size()));
    }
    std::vector<uint8_t>& block = blocks.back();
    partial.emplace(key, Stored{static_cast<uint32_t>(blocks.size() - 1), static_cast<uint32_t>(block.size()),
                                static_cast<uint32_t>(widths.size())});
    block.insert(block.end(), encoded.begin(), encoded.end());
}

const TextMeasures::Extent* TextMeasures::extent(int font, const wxString& text) const
{
    const auto found = extents.find(keyOf(font, text));
    if (found != extents.end())
        return &found->second;
    if (static_cast<size_t>(font) >= passing.size())
        return nullptr;
    const auto passed = passing[font].extents.find(text);
    return passed == passing[font].extents.end() ? nullptr : &passed->second;
}

void TextMeasures::keepExtent(int font, const wxString& text, const Extent& extent)
{
    if (!keepingNew) {
        passingFor(font, text.length()).extents.emplace(text, extent);
        return;
    }
    keptBytesGrew(sizeof(Extent));
    extents.emplace(keyOf(font, text), extent);
}

void TextMeasures::keepNewTexts(bool on)
{
    keepingNew = on;
}

TextMeasures::Passing& TextMeasures::passingFor(int font, size_t length)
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

void TextMeasures::keptBytesGrew(size_t bytes)
{
    ++measured;
    widthBytes += bytes;
    if (widthBytes <= keptBytesMost)
        return;
    clear();
    widthBytes = bytes;
}

const std::vector<double>* TextMeasures::pieceWidths(int font, const wxString& text, size_t start, size_t end,
                                                    bool blankFollows) const
{
    const auto found = pieces.find(keyOf(2 * font + (blankFollows ? 1 : 0), text, start, end));
    return found == pieces.end() ? nullptr : &found->second;
}

void TextMeasures::keepPieceWidths(int font, const wxString& text, size_t start, size_t end, bool blankFollows,
                                   std::vector<double> widths)
{
    // Numbers and time stamps seldom come again: their pieces are not kept.
    for (size_t i = start; i < end; ++i) {
        const wxUniChar ch = text[i];
        if (ch >= '0' && ch <= '9')
            return;
    }
    if (pieces.size() >= piecesMost)
        pieces.clear();
    pieces.emplace(keyOf(2 * font + (blankFollows ? 1 : 0), text, start, end), std::move(widths));
}

TextMeasures::Pieces TextMeasures::piecesAgree(int font) const
{
    if (static_cast<size_t>(font) >= pieceChecks.size())
        return Pieces::Unknown;
    const PieceCheck& check = pieceChecks[font];
    if (check.differ)
        return Pieces::Differ;
    return check.same >= piecesCheckedTexts ? Pieces::Agree : Pieces::Unknown;
}

void TextMeasures::piecesCompared(int font, bool same)
{
    if (pieceChecks.size() <= static_cast<size_t>(font))
        pieceChecks.resize(font + 1);
    PieceCheck& check = pieceChecks[font];
    if (same)
        ++check.same;
    else
        check.differ = true;
}

void TextMeasures::clear()
{
    partial.clear();
    extents.clear();
    blocks.clear();
    widthBytes = 0;
    passing.clear();
    passingCharacters = 0;
    pieces.clear();
    pieceChecks.clear();
}
