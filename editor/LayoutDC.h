// The drawing context the editor lays its text out with: a context on the
// editor's window that answers its pixels per inch from a value taken once.
// The rich-text layout asks a context for them several times per paragraph,
// and a window context asks the display each time, which on X11 is a round
// trip to the server: thousands of them for a long transcript.
#pragma once

#include <wx/dc.h>
#include <wx/dynarray.h>
#include <wx/font.h>
#include <wx/hashmap.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

class wxWindow;

// What the layout context has measured, kept from one layout to the next.
// A change of width breaks the same runs of text into other lines, and
// measuring them again (the toolkit shapes every run anew, and asks for the
// height of a font with a text of its own each time) took most of the time
// of a whole layout. The measures hold for one screen resolution.
class TextMeasures {
public:
    struct Extent {
        wxCoord width = 0, height = 0, descent = 0, leading = 0;
    };

    // The same number for the same font drawn at the same scale.
    int fontNumber(const wxFont& font, double scaleX, double scaleY);
    // The widths up to each character of the text, as measured before;
    // false when the text was not measured in that font.
    bool partialExtents(int font, const wxString& text, wxArrayInt& widths) const;
    void keepPartialExtents(int font, const wxString& text, const wxArrayInt& widths);
    const Extent* extent(int font, const wxString& text) const;
    void keepExtent(int font, const wxString& text, const Extent& extent);
    // The widths up to each character of a piece of text (its characters
    // start .. end - 1): a blank and the word after it, or a text's first
    // word, measured with the blank that follows it when one does. Null
    // when not measured yet.
    const std::vector<double>* pieceWidths(int font, const wxString& text, size_t start, size_t end,
                                           bool blankFollows) const;
    void keepPieceWidths(int font, const wxString& text, size_t start, size_t end, bool blankFollows,
                         std::vector<double> widths);
    // Whether a font's long texts measure as their pieces put together,
    // as far as its first texts, measured both ways, have shown.
    enum class Pieces { Unknown, Agree, Differ };
    Pieces piecesAgree(int font) const;
    // One more text of the font measured both ways, the same or not.
    void piecesCompared(int font, bool same);
    // Forgets the texts (the fonts keep their numbers).
    void clear();
    // Off: texts not measured before are kept only among the last few
    // thousand characters measured so (the next key measures most of them
    // again). An edit's texts are new with every key and would fill the
    // measures with texts that are gone soon after.
    void keepNewTexts(bool on);
    // How many texts were measured and kept since the start.
    long measuredTexts() const { return measured; }

private:
    // A text is known by two hashes of its characters and its length (the
    // text itself is not kept: it would take four bytes a character), and
    // its widths are kept as the step from one character to the next, one
    // byte each for the usual steps below 255 pixels.
    struct Key {
        uint64_t first = 0, second = 0;
        uint32_t length = 0;
        int32_t font = 0;
        bool operator==(const Key& other) const
        {
            return first == other.first && second == other.second && length == other.length && font == other.font;
        }
    };
    struct KeyHash {
        size_t operator()(const Key& key) const { return static_cast<size_t>(key.first); }
    };
    struct Stored {
        uint32_t block = 0, offset = 0, count = 0;
    };
    struct RecentFont {
        wxFont font;
        double scaleX, scaleY;
        int number;
    };
    // An edit's texts, kept apart and only for a while.
    struct Passing {
        std::unordered_map<wxString, wxArrayInt, wxStringHash, wxStringEqual> partial;
        std::unordered_map<wxString, Extent, wxStringHash, wxStringEqual> extents;
    };
    static Key keyOf(int font, const wxString& text, size_t start = 0, size_t end = wxString::npos);
    void keptBytesGrew(size_t bytes);
    Passing& passingFor(int font, size_t length);

    std::vector<RecentFont> recentFonts;
    std::unordered_map<wxString, int, wxStringHash, wxStringEqual> fontNumbers;
    int fonts = 0;
    std::unordered_map<Key, Stored, KeyHash> partial;
    std::unordered_map<Key, Extent, KeyHash> extents;
    std::vector<std::vector<uint8_t>> blocks;
    // The pieces' widths (a key's font: twice the font's number, plus one
    // when a blank follows the piece), and how far each font's pieces agree.
    std::unordered_map<Key, std::vector<double>, KeyHash> pieces;
    struct PieceCheck {
        int same = 0;
        bool differ = false;
    };
    std::vector<PieceCheck> pieceChecks;
    size_t widthBytes = 0;
    // The texts of the last edits' layouts.
    std::vector<Passing> passing;
    size_t passingCharacters = 0;
    long measured = 0;
    bool keepingNew = true;
};

class LayoutDC : public wxDC {
public:
    // With measures, text is measured once and then answered from them.
    explicit LayoutDC(wxWindow* window, TextMeasures* measures = nullptr);
};
