/*
 * Builds rich text documents from lists of runs and turns them into bytes and back, all in memory.
 * A test typically makes a buffer with makeDocument(), passes it through saveToBytes() and
 * loadFromBytes(), and compares what contentOf() or paragraphTexts() reads from the result.
 */
#include "EditorFixture.h"

#include <wx/mstream.h>

namespace editortest {

wxRichTextAttr style(const wxString& face, int points, bool bold, bool italic, bool underlined,
                     const wxColour& colour)
{
    wxRichTextAttr attr;
    attr.SetFontFaceName(face);
    attr.SetFontSize(points);
    // Text that is not bold is light rather than normal, so an expected style has to be built here
    // too if it is to compare equal.
    attr.SetFontWeight(bold ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_LIGHT);
    attr.SetFontStyle(italic ? wxFONTSTYLE_ITALIC : wxFONTSTYLE_NORMAL);
    attr.SetFontUnderlined(underlined);
    attr.SetTextColour(colour);
    return attr;
}

std::unique_ptr<wxRichTextBuffer> makeDocument(const std::vector<Paragraph>& paragraphs)
{
    auto buffer = std::make_unique<wxRichTextBuffer>();
    buffer->SetBasicStyle(style("Arial", 12));
    // Starts from no paragraphs at all, so the buffer holds exactly those given.
    buffer->DeleteChildren();
    for (const Paragraph& runs : paragraphs) {
        auto* para = new wxRichTextParagraph(buffer.get());
        buffer->AppendChild(para);
        for (const Run& run : runs) {
            // The constructor takes a pointer to a non-const attribute, hence the copy of the
            // const run's style.
            wxRichTextAttr attr = run.attr;
            para->AppendChild(new wxRichTextPlainText(run.text, para, &attr));
        }
        // A paragraph keeps at least one text object even when it has no runs; contentOf() leaves
        // that empty one out again.
        if (runs.empty())
            para->AppendChild(new wxRichTextPlainText(wxString(), para));
    }
    // The objects were appended by hand, so their text positions have to be computed before
    // anybody uses them.
    buffer->UpdateRanges();
    return buffer;
}

std::string saveToBytes(wxRichTextFileHandler& handler, wxRichTextBuffer& buffer)
{
    wxMemoryOutputStream out;
    // A failed save returns a text that no real document equals, so the comparison in the test
    // fails visibly.
    if (!handler.SaveFile(&buffer, out))
        return "<save failed>";
    std::string bytes(out.GetSize(), '\0');
    if (!bytes.empty())
        out.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

std::string saveToBytes(TranscriptWriter& writer, wxRichTextBuffer& buffer, const TranscriptWriteOptions& options)
{
    wxMemoryOutputStream out;
    if (!writer.write(buffer, out, options))
        return "<save failed>";
    std::string bytes(out.GetSize(), '\0');
    if (!bytes.empty())
        out.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

bool loadFromBytes(wxRichTextFileHandler& handler, wxRichTextBuffer& buffer, const std::string& bytes)
{
    // The stream reads straight from the string without copying it.
    wxMemoryInputStream in(bytes.data(), bytes.size());
    return handler.LoadFile(&buffer, in);
}

std::vector<Paragraph> contentOf(wxRichTextBuffer& buffer)
{
    std::vector<Paragraph> out;
    for (auto node = buffer.GetChildren().GetFirst(); node; node = node->GetNext()) {
        auto* para = dynamic_cast<wxRichTextParagraph*>(node->GetData());
        if (!para)
            continue;
        Paragraph runs;
        for (auto child = para->GetChildren().GetFirst(); child; child = child->GetNext()) {
            auto* text = dynamic_cast<wxRichTextPlainText*>(child->GetData());
            // The run's own attributes are combined with those of its paragraph and the basic
            // style, so runs compare by how they look, not by where a setting is stored.
            if (text && !text->GetText().empty())
                runs.push_back({text->GetText(), para->GetCombinedAttributes(text->GetAttributes())});
        }
        out.push_back(runs);
    }
    return out;
}

std::vector<std::string> paragraphTexts(wxRichTextBuffer& buffer)
{
    std::vector<std::string> out;
    for (const Paragraph& runs : contentOf(buffer)) {
        wxString text;
        for (const Run& run : runs)
            text += run.text;
        out.push_back(utf8(text));
    }
    return out;
}

}  // namespace editortest
