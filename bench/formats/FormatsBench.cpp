// Times saving and loading a two-hour transcript (about 20,000 words and
// 1,000 time stamps) as RTF, through the program's handler, in memory and
// through the safe file write.
#include "app/SettingKeys.h"
#include "app/PreferenceManager.h"
#include "app/Util.h"
#include "editor/FileHandlers.h"
#include "editor/RTFHandler.h"

#include <wx/filename.h>
#include <wx/init.h>
#include <wx/mstream.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

wxRichTextAttr styleOf(const wxString& face, int points, bool bold, const wxColour& colour)
{
    wxRichTextAttr attr;
    attr.SetFontFaceName(face);
    attr.SetFontSize(points);
    attr.SetFontWeight(bold ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_LIGHT);
    attr.SetFontStyle(wxFONTSTYLE_NORMAL);
    attr.SetFontUnderlined(false);
    attr.SetTextColour(colour);
    return attr;
}

// Takes the style by value because the text object's constructor wants a pointer to a non-const
// one. The paragraph owns the new run.
void appendRun(wxRichTextParagraph* para, const wxString& text, wxRichTextAttr attr)
{
    para->AppendChild(new wxRichTextPlainText(text, para, &attr));
}

// 1,000 paragraphs of a two-speaker interview: a speaker label, a stamp in
// grey and twenty words with an umlaut now and then.
void buildTranscript(wxRichTextBuffer& buffer)
{
    const char* words[] = {"und", "dann", "haben", "wir", "gesagt", "dass", "es", "so", "nicht",
                           "weitergeht", "über", "Grüße", "the", "interview", "was", "recorded", "in", "März"};
    buffer.SetBasicStyle(styleOf("Arial", 12, false, *wxBLACK));
    buffer.DeleteChildren();
    const wxRichTextAttr text = styleOf("Arial", 12, false, *wxBLACK);
    const wxRichTextAttr speaker = styleOf("Times New Roman", 12, true, *wxBLACK);
    const wxRichTextAttr stamp = styleOf("Arial", 12, false, wxColour(128, 128, 128));
    // Not reset per paragraph, so the word sequence shifts by two from one paragraph to the next.
    unsigned next = 0;
    for (int p = 0; p < 1000; ++p) {
        auto* para = new wxRichTextParagraph(&buffer);
        buffer.AppendChild(para);
        appendRun(para, p % 2 ? "Person 2: " : "Person 1: ", speaker);
        appendRun(para, timeToString(p * 7200, "#HH:MM:SS-m#"), stamp);
        wxString body;
        for (int w = 0; w < 20; ++w)
            body << " " << wxString::FromUTF8(words[next++ % (sizeof words / sizeof *words)]);
        appendRun(para, body, text);
    }
    // Children appended directly have no valid positions until the ranges are recalculated.
    buffer.UpdateRanges();
}

// Runs the work seven times and returns the fourth-fastest time (index 7 / 2 = 3), so a slow first
// run or a single outlier hardly matters. The work must be repeatable.
double medianMs(const std::function<void()>& work)
{
    std::vector<double> times;
    for (int i = 0; i < 7; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace

int main()
{
    // Starts the library without an application object or event loop. Declared first, so it is
    // shut down after the other locals are gone.
    wxInitializer toolkit;
    PreferenceManager prefs{wxString()};
    prefs.ChangePref(keys::TIMESTAMP_FORMAT.key, "#HH:MM:SS-m#");
    // Points at a local, so it is valid only until main returns.
    mainPrefs = &prefs;

    wxRichTextBuffer transcript;
    buildTranscript(transcript);
    wxRichTextRTFHandler handler;
    std::string bytes;
    const double save = medianMs([&] {
        wxMemoryOutputStream out;
        handler.SaveFile(&transcript, out);
        // Each run overwrites the same string; the last run's RTF stays as the input for the load
        // test, so saving has to come first.
        bytes.resize(out.GetSize());
        out.CopyTo(bytes.data(), bytes.size());
    });
    TranscriptWriteOptions without;
    without.withTimeStamps = false;
    const double saveWithout = medianMs([&] {
        wxMemoryOutputStream out;
        handler.write(transcript, out, without);
    });
    const double load = medianMs([&] {
        wxRichTextBuffer back;
        // Reads straight from the string without copying it, so bytes must stay unchanged
        // meanwhile.
        wxMemoryInputStream in(bytes.data(), bytes.size());
        handler.LoadFile(&back, in);
    });
    // Needed before the file tests: LoadFile with a path finds its handler by the extension, while
    // the memory tests call the handler directly.
    installFileHandlers();
    // CreateTempFileName already creates a file under the name without the extension, so two files
    // have to be removed at the end.
    const wxString path = wxFileName::CreateTempFileName("mirel-bench") + ".rtf";
    const double saveFile = medianMs([&] { saveBufferToFile(transcript, path); });
    const double loadFile = medianMs([&] {
        wxRichTextBuffer back;
        back.LoadFile(path);
    });
    wxRemoveFile(path);
    // Cuts off ".rtf" again to get the name of that first file.
    wxRemoveFile(path.BeforeLast('.'));

    std::printf("transcript: 1000 paragraphs, 20000 words, 1000 stamps, %zu bytes of RTF\n", bytes.size());
    std::printf("RTF save (memory):              %7.1f ms\n", save);
    std::printf("RTF save without stamps:        %7.1f ms\n", saveWithout);
    std::printf("RTF load (memory):              %7.1f ms\n", load);
    std::printf("RTF save (file, safe write):    %7.1f ms\n", saveFile);
    std::printf("RTF load (file):                %7.1f ms\n", loadFile);
    // Only the two full in-memory medians decide the exit code; the file times and the save
    // without stamps are just printed.
    return save < 150 && load < 150 ? 0 : 1;
}
