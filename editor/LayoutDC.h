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
    const wxArrayInt* partialExtents(int font, const wxString& text) const;
    void keepPartialExtents(int font, const wxString& text, const wxArrayInt& widths);
    const Extent* extent(int font, const wxString& text) const;
    void keepExtent(int font, const wxString& text, const Extent& extent);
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
    struct Texts {
        std::unordered_map<wxString, wxArrayInt, wxStringHash, wxStringEqual> partial;
        std::unordered_map<wxString, Extent, wxStringHash, wxStringEqual> extents;
    };
    struct RecentFont {
        wxFont font;
        double scaleX, scaleY;
        int number;
    };
    void keptCharacters(size_t count);
    Texts& passingFor(int font, size_t length);

    std::vector<RecentFont> recentFonts;
    std::unordered_map<wxString, int, wxStringHash, wxStringEqual> fontNumbers;
    std::vector<Texts> byFont;
    // The texts of the last edits' layouts.
    std::vector<Texts> passing;
    size_t passingCharacters = 0;
    size_t characters = 0;
    long measured = 0;
    bool keepingNew = true;
};

class LayoutDC : public wxDC {
public:
    // With measures, text is measured once and then answered from them.
    explicit LayoutDC(wxWindow* window, TextMeasures* measures = nullptr);
};
