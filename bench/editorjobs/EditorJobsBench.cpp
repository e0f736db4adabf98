// Times search, replace-all and the stamp conversion on a two-hour
// transcript (1,000 paragraphs, 20,000 words, 1,000 time stamps) in a real
// editor window, and the longest time the event loop was held up meanwhile:
// a 2 ms timer notes every gap between its ticks, so the longest gap is the
// longest time keys and clicks would have waited.
#include "app/SettingKeys.h"
#include "app/Defaults.h"
#include "app/Ids.h"
#include "app/LanguageTexts.h"
#include "app/PreferenceManager.h"
#include "app/Util.h"
#include "app/images.h"
#include "editor/EditorBackpanel.h"
#include "editor/FileHandlers.h"
#include "editor/TextPanel.h"

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/timer.h>

#include <chrono>
#include <cstdio>
#include <functional>

namespace {

// The exit code; the application object is gone when wxEntry returns.
int benchResult = 1;

using Clock = std::chrono::steady_clock;

// Fractional milliseconds on the steady clock, so a change of the system time during a run can't
// distort a result.
double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Notes the longest gap between its ticks while it runs.
class GapWatch : public wxTimer {
public:
    // Clears the old maximum and sets the first reference point before the timer runs; otherwise
    // the idle time since the last measurement would count as a gap.
    void start()
    {
        longest = 0;
        last = Clock::now();
        Start(2);
    }
    // Runs only when the event loop gets round to the timer: a handler that blocks for 80 ms
    // delays the tick and shows up here as a gap of at least 80 ms.
    void Notify() override
    {
        longest = std::max(longest, msSince(last));
        last = Clock::now();
    }
    double stop()
    {
        // One last tick by hand closes the gap still open, so a hold-up just before the stop is
        // counted too.
        Notify();
        Stop();
        return longest;
    }

private:
    Clock::time_point last;
    double longest = 0;
};

wxRichTextAttr styleOf(const wxString& face, bool bold, const wxColour& colour)
{
    wxRichTextAttr attr;
    attr.SetFontFaceName(face);
    attr.SetFontSize(12);
    attr.SetFontWeight(bold ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL);
    attr.SetFontStyle(wxFONTSTYLE_NORMAL);
    attr.SetFontUnderlined(false);
    attr.SetTextColour(colour);
    return attr;
}

// Builds the paragraphs directly in the control's buffer, past its editing commands, so filling
// leaves no undo steps. The ranges and layout must then be brought up to date by hand, in the
// order at the end.
void fillTranscript(TextPanel* editor)
{
    const char* words[] = {"und", "dann", "haben", "wir", "gesagt", "dass", "es", "so", "nicht",
                           "weitergeht", "über", "Grüße", "the", "interview", "was", "recorded", "in", "März"};
    wxRichTextBuffer& buffer = editor->GetBuffer();
    buffer.DeleteChildren();
    const wxRichTextAttr text = styleOf("Arial", false, *wxBLACK);
    const wxRichTextAttr speaker = styleOf("Times New Roman", true, *wxBLACK);
    const wxRichTextAttr stamp = styleOf("Arial", false, wxColour(128, 128, 128));
    // Runs on across paragraphs: 20 words from a list of 18 shift the start by two each time, so
    // the first paragraph begins with "und" and the second with "haben".
    unsigned next = 0;
    for (int p = 0; p < 1000; ++p) {
        auto* para = new wxRichTextParagraph(&buffer);
        buffer.AppendChild(para);
        wxRichTextAttr attr = speaker;
        para->AppendChild(new wxRichTextPlainText(p % 2 ? "Person 2: " : "Person 1: ", para, &attr));
        attr = stamp;
        // One stamp every 7.2 seconds: paragraph 499 gets 3,592,800 ms, which is "#00:59:52-8#",
        // the stamp that run() looks for later.
        para->AppendChild(new wxRichTextPlainText(timeToString(p * 7200, "#HH:MM:SS-m#"), para, &attr));
        wxString body;
        for (int w = 0; w < 20; ++w)
            body << " " << wxString::FromUTF8(words[next++ % (sizeof words / sizeof *words)]);
        // A word that occurs only at the very end, so the search has to cross the whole text. The
        // literal is split because the "c" would otherwise be read as part of the hex escape.
        if (p == 999)
            body << wxString::FromUTF8(" Gespr\xC3\xA4" "chsende");
        attr = text;
        para->AppendChild(new wxRichTextPlainText(body, para, &attr));
    }
    buffer.UpdateRanges();
    buffer.Invalidate(wxRICHTEXT_ALL);
    editor->LayoutContent();
    editor->DiscardEdits();
    editor->Refresh();
}

class BenchApp : public wxApp {
public:
    bool OnInit() override
    {
        // SetActiveTarget hands back the previous target, which the caller has to delete. Messages
        // go to stderr, where no dialog can hold up the run.
        delete wxLog::SetActiveTarget(new wxLogStderr);
        wxLog::SetLogLevel(wxLOG_Warning);
        installFileHandlers();  // as the program does at its start
        mainPrefs = new PreferenceManager(wxString());
        hotKeyPrefs = new PreferenceManager(wxString());
        languagePrefs = new PreferenceManager(wxString());
        const wxString folder = wxFileName::GetTempDir();
        mainPrefs->Add("PREFERENCE_PATH", folder);
        addSettingDefaults(*mainPrefs, folder);
        addKeyBindingDefaults(*hotKeyPrefs);
        applyInterfaceTexts(*languagePrefs, "en");
        images = new ImageDB();

        frame = new wxFrame(nullptr, ID_MAIN_FRAME, "Mirel", wxPoint(0, 0), wxSize(1000, 800));
        auto* area = new EditorBackpanel(frame);
        editor = new TextPanel(area);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(editor, 1, wxEXPAND | wxALL, 20);
        area->SetSizer(sizer);
        frame->Show();
        // Queued, so run() starts only once OnInit has returned and the main loop is dispatching
        // events.
        CallAfter(&BenchApp::run);
        return true;
    }

    // Keeps events flowing until done() is true, for 120 seconds at most. It doesn't tell the
    // caller which of the two ended the wait.
    void pumpUntil(const std::function<bool()>& done)
    {
        const auto end = Clock::now() + std::chrono::seconds(120);
        while (!done() && Clock::now() < end) {
            // With true, a nested call returns quietly instead of raising an error. The 1 ms sleep
            // avoids a busy loop and is shorter than the watch's 2 ms tick.
            Yield(true);
            wxMilliSleep(1);
        }
    }

    void pumpFor(int ms)
    {
        const auto end = Clock::now() + std::chrono::milliseconds(ms);
        while (Clock::now() < end) {
            Yield(true);
            wxMilliSleep(1);
        }
    }

    // Runs the step and waits until the editor is idle again; prints the
    // whole time and the longest hold-up of the event loop.
    bool measure(const char* name, const std::function<void()>& step)
    {
        // Lets work left over from the previous step drain before the watch starts, so it isn't
        // charged to this one.
        pumpFor(300);
        watch.start();
        const auto start = Clock::now();
        step();
        // A step that leaves no job running passes here at once; its blocking time is still
        // caught, as the timer can't tick while step() runs.
        pumpUntil([&] { return editor->getJobCode() == TextPanel::JOB_NONE; });
        // Taken before the extra 300 ms of pumping, so the whole time leaves out the later repaint
        // while the longest gap includes it.
        const double whole = msSince(start);
        // The repaint that follows counts as well.
        pumpFor(300);
        const double longest = watch.stop();
        std::printf("%-44s %8.0f ms %10.0f ms\n", name, whole, longest);
        std::fflush(stdout);
        return longest <= 100;
    }

    // The steps build on each other: the conversion works on the replaced text, and the undo needs
    // the conversion to be the latest edit.
    void run()
    {
        pumpFor(300);
        fillTranscript(editor);
        // The toolkit lays a large text out in full a moment after it is shown.
        pumpFor(1500);
        const wxString text = editor->GetValue();
        std::printf("transcript: %ld characters, 1000 paragraphs, 1000 stamps\n", editor->GetLastPosition());
        std::printf("%-44s %11s %13s\n", "step", "whole", "longest block");
        // Combined with &= and not &&, so the remaining steps still run and print after one has
        // been too slow.
        bool fast = true;
        long found = -1;
        fast &= measure("search to the last paragraph", [&] {
            editor->SetCaretPosition(-1);
            // The text has this word with a capital G, so a hit needs a search that ignores case.
            found = editor->findString(wxString::FromUTF8("gespr\xC3\xA4" "chsende"), false, 0, true);
        });
        fast &= measure("highlight all matches of \"dann\"", [&] {
            editor->findString("dann", false, 0, false);
            editor->highlightString(true);
            // Forces the repaint now, so drawing the highlights is part of the timed step.
            editor->Update();
        });
        editor->highlightString(false);
        editor->SetCaretPosition(-1);
        editor->ShowPosition(0);
        fast &= measure("replace all \"dann\" (1,111 matches)", [&] {
            // Gives the word to look for; the replace call below receives only the new text.
            editor->findString("dann", false, 0, false);
            editor->replaceAllSearchStrings("denn");
        });
        const bool replaced = !editor->GetValue().Contains(" dann ") && editor->GetValue().Contains(" denn ");
        mainPrefs->ChangePref(keys::TIMESTAMP_FORMAT.key, "[HH:MM:SS]");
        fast &= measure("convert 1,000 stamps to [HH:MM:SS]", [&] { editor->convertTimeStamps("#HH:MM:SS-m#"); });
        // Paragraph 499 must show the new form, and no stamp of the first hour may keep the old
        // one.
        const bool converted = editor->GetValue().Contains("[00:59:52]") && !editor->GetValue().Contains("#00:");
        fast &= measure("undo the conversion", [&] { editor->Undo(); });
        // The new format drops the tenths, so the "-8" can only come back if the original text was
        // restored.
        const bool undone = editor->GetValue().Contains("#00:59:52-8#");
        std::printf("found at %ld of %ld, replaced %s, converted %s, undone %s\n", found, editor->GetLastPosition(), replaced ? "yes" : "NO",
                    converted ? "yes" : "NO", undone ? "yes" : "NO");
        benchResult = fast && found > 0 && replaced && converted && undone ? 0 : 1;
        frame->Destroy();
        ExitMainLoop();
    }

private:
    wxFrame* frame = nullptr;
    TextPanel* editor = nullptr;
    GapWatch watch;
};

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(BenchApp);

int main(int argc, char** argv)
{
    // Must be set before wxEntry, because GTK chooses its display backend while it starts up.
    setenv("GDK_BACKEND", "x11", 1);
    wxEntry(argc, argv);
    // Still 1 if start-up fails before run() sets it, so such a run doesn't pass.
    return benchResult;
}
