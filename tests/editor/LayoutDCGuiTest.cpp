// The editor's own layout context: a transcript laid out through it stands
// where the toolkit's own layout puts it, line by line, also when it answers
// from what it measured before.
#include "TextPanelTestKit.h"
#include "editor/LayoutDC.h"
#include "editor/TextPanel.h"

#include <gtest/gtest.h>

using namespace editortest;

namespace {

struct Placed {
    wxPoint position;
    wxSize size;
    size_t lines;
};

std::vector<Placed> placesOf(wxRichTextBuffer& buffer)
{
    std::vector<Placed> places;
    for (wxRichTextObjectList::compatibility_iterator node = buffer.GetChildren().GetFirst(); node;
         node = node->GetNext()) {
        auto* paragraph = dynamic_cast<wxRichTextParagraph*>(node->GetData());
        if (paragraph)
            places.push_back({paragraph->GetPosition(), paragraph->GetCachedSize(), paragraph->GetLines().size()});
    }
    return places;
}

// Lays the editor's text out through its own context and through the
// toolkit's, and expects each paragraph in the same place with the same lines.
void expectToolkitsPlaces(TextPanel* editor, size_t paragraphs)
{
    editor->GetBuffer().Invalidate(wxRICHTEXT_ALL);
    editor->LayoutContent();
    const std::vector<Placed> ours = placesOf(editor->GetBuffer());
    editor->GetBuffer().Invalidate(wxRICHTEXT_ALL);
    editor->wxRichTextCtrl::LayoutContent();
    const std::vector<Placed> toolkits = placesOf(editor->GetBuffer());

    ASSERT_EQ(ours.size(), toolkits.size());
    ASSERT_EQ(ours.size(), paragraphs);
    EXPECT_GT(ours[0].lines, 3u);
    for (size_t i = 0; i < ours.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ours[i].position, toolkits[i].position);
        EXPECT_EQ(ours[i].size, toolkits[i].size);
        EXPECT_EQ(ours[i].lines, toolkits[i].lines);
    }
}

using LayoutContext = EditorCase;

TEST_F(LayoutContext, TextStandsWhereTheToolkitsLayoutPutsIt)
{
    // Wrapped lines, an indented paragraph and a larger font, zoomed.
    for (int i = 0; i < 12; ++i)
        editor->WriteText("#00:00:0" + wxString::Format("%d", i % 10) +
                          "-0# Some words that wrap across the width of the window more than once. ");
    editor->Newline();
    wxRichTextAttr indented;
    indented.SetLeftIndent(100, 50);
    indented.SetParagraphSpacingAfter(40);
    editor->BeginStyle(indented);
    editor->WriteText("An indented paragraph with space after it.");
    editor->EndStyle();
    editor->Newline();
    editor->BeginFontSize(20);
    editor->WriteText("Large text at the end.");
    editor->EndFontSize();
    editor->doZoom(1.5);

    expectToolkitsPlaces(editor, 3);
}

TEST_F(LayoutContext, LongTextsMeasuredInPiecesMeasureAsWhole)
{
    // A transcript's paragraphs: words that come again, time stamps,
    // numbers, signs, blanks doubled and at the ends, accented letters. Once
    // a font's first texts have measured the same both ways, its long texts
    // are put together from their words' widths; at a scale that gives its
    // letters widths of fractions of a pixel they do not add up, and the
    // texts are measured whole.
    const wxString words[] = {"und", "dann", "haben", "wir", "gesagt,", "dass", "es", "so", "nicht",
                              "weitergeht.", wxString::FromUTF8("Grüße"), wxString::FromUTF8("März"),
                              "AVATAR", "Tee", "(well)", "1998", "-", "WAY", "\"yes\"", "11:11"};
    struct Case {
        int points;
        double scale;
        bool inPieces;
    };
    for (const Case& c : {Case{18, 1.0, true}, Case{12, 1.5, false}}) {
        SCOPED_TRACE(c.points);
        const wxFont font(c.points, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, "Arial");
        TextMeasures measures;
        LayoutDC inPieces(editor, &measures), whole(editor);
        for (wxDC* dc : {static_cast<wxDC*>(&inPieces), static_cast<wxDC*>(&whole)}) {
            dc->SetFont(font);
            dc->SetUserScale(c.scale, c.scale);
        }
        unsigned next = 0;
        for (int n = 0; n < 40; ++n) {
            wxString text = n % 3 ? " " : "";
            for (int w = 0; w < 30 + n; ++w)
                text << words[next++ % (sizeof words / sizeof *words)] << (w % 11 == 5 ? "  " : " ");
            text << wxString::Format("#00:%02d:%02d-%d#", n / 60, n % 60, n % 10);
            SCOPED_TRACE(text);
            wxArrayInt measured, measuredWhole;
            ASSERT_TRUE(inPieces.GetPartialTextExtents(text, measured));
            ASSERT_TRUE(whole.GetPartialTextExtents(text, measuredWhole));
            EXPECT_TRUE(std::vector<int>(measured.begin(), measured.end()) ==
                        std::vector<int>(measuredWhole.begin(), measuredWhole.end()));
        }
        if (c.inPieces) {
            EXPECT_EQ(measures.piecesAgree(measures.fontNumber(font, c.scale, c.scale)),
                      TextMeasures::Pieces::Agree);
        }
    }
}

TEST_F(LayoutContext, AnotherWidthIsLaidOutFromTheKeptMeasures)
{
    // A bold label, then wrapped text; the last paragraph has the words of
    // the one before in a larger font, which measures them otherwise.
    editor->BeginBold();
    editor->WriteText("Person 1:");
    editor->EndBold();
    for (int i = 0; i < 10; ++i)
        editor->WriteText(" und dann haben wir gesagt, dass es so nicht weitergeht #00:00:0" +
                          wxString::Format("%d", i) + "-0#");
    const wxString greeting = wxString::FromUTF8("Grüße aus dem Interview, das im März aufgenommen wurde.");
    editor->Newline();
    editor->WriteText(greeting);
    editor->Newline();
    editor->BeginFontSize(24);
    editor->WriteText(greeting);
    editor->EndFontSize();
    editor->GetBuffer().Invalidate(wxRICHTEXT_ALL);
    editor->LayoutContent();
    const size_t linesBefore = placesOf(editor->GetBuffer())[0].lines;
    const long measured = editor->layoutMeasures().measuredTexts();
    ASSERT_GT(measured, 0);

    // A narrower window breaks the same runs into more lines, measured
    // before: nothing is measured again.
    const wxSize size = editor->GetSize();
    editor->SetSize(wxSize(size.x * 2 / 3, size.y));
    editor->GetBuffer().Invalidate(wxRICHTEXT_ALL);
    editor->LayoutContent();
    EXPECT_EQ(editor->layoutMeasures().measuredTexts(), measured);
    EXPECT_GT(placesOf(editor->GetBuffer())[0].lines, linesBefore);
    expectToolkitsPlaces(editor, 3);
}

}  // namespace

namespace {

TEST_F(LayoutContext, AChangeOfWidthAloneMergesNoRuns)
{
    // The control lays the whole text out once a resize has been idle (for
    // every length of text here).
    editor->SetDelayedLayoutThreshold(0);
    for (int i = 0; i < 6; ++i)
        editor->WriteText("Some words that wrap across the width of the window. ");
    auto* paragraph = dynamic_cast<wxRichTextParagraph*>(editor->GetBuffer().GetChildren().GetFirst()->GetData());
    ASSERT_TRUE(paragraph);
    // A second run in the style of the first, as an edit leaves it before
    // its layout merges the two, but laid out already: nothing waits.
    editor->LayoutContent();
    wxRichTextAttr style = paragraph->GetChildren().GetLast()->GetData()->GetAttributes();
    paragraph->AppendChild(new wxRichTextPlainText("And the end.", paragraph, &style));
    editor->GetBuffer().UpdateRanges();
    const size_t runs = paragraph->GetChildCount();
    ASSERT_GE(runs, 2u);
    ASSERT_FALSE(editor->GetBuffer().IsDirty());

    const size_t lines = paragraph->GetLines().size();
    const wxSize size = window->GetSize();
    window->SetSize(wxSize(size.x / 2, size.y));
    ASSERT_TRUE(mireltest::pumpUntil([&] { return !editor->GetFullLayoutRequired() && paragraph->GetLines().size() > lines; }));
    EXPECT_EQ(paragraph->GetChildCount(), runs);

    // An edit merges the runs of its paragraph as before.
    editor->SetInsertionPoint(1);
    editor->WriteText("x");
    EXPECT_LT(paragraph->GetChildCount(), runs);
}

}  // namespace
