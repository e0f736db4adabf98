// Fixtures of the editor's window tests: the three setting stores with the
// program's defaults, a main window (ID_MAIN_FRAME) holding an editor area
// with one editor, real input through the X server, and a look at what the
// buffer holds.
#pragma once

#include "EditorFixture.h"
#include "app/PreferenceManager.h"
#include "support/RealInput.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/richtext/richtextbuffer.h>

#include <memory>
#include <vector>

class EditorBackpanel;
class TextPanel;

namespace editortest {

// mainPrefs, hotKeyPrefs and languagePrefs with the program's defaults (and
// English texts) for the life of the object.
class EditorSettings {
public:
    EditorSettings();
    ~EditorSettings();
    PreferenceManager& main() { return *mainStore; }
    PreferenceManager& keys() { return *keyStore; }

private:
    mireltest::TempDir folder;
    std::unique_ptr<PreferenceManager> mainStore, keyStore, textStore;
    PreferenceManager *previousMain, *previousKeys, *previousTexts;
};

// A main window with an editor area and one editor in it. The frame records
// the messages (MIREL_EVT_MESSAGE) that climb up to it, and runs the
// time-stamp binding as the program's key dispatch does.
class EditorWindow : public wxFrame {
public:
    explicit EditorWindow(const wxSize& size = wxSize(760, 520));
    ~EditorWindow() override;

    struct Message {
        int id;
        wxString text;
        long extra;
    };
    std::vector<Message> messages;
    int count(int id) const;

    EditorBackpanel* area;
    TextPanel* editor;

private:
    void onMessage(wxCommandEvent& event);
    void onCharHook(wxKeyEvent& event);
};

// A frame whose panel records the command events that reach it: the
// parent of a format bar, a text-preset control or the RTF question's
// editor in the tests of those windows.
class RecordingFrame : public wxFrame {
public:
    explicit RecordingFrame(int id = wxID_ANY, const wxSize& size = wxSize(500, 300));
    struct Event {
        wxEventType type;
        int id;
        wxString text;
        wxString storedText;  // the value of watchedKey when it arrived
    };
    std::vector<Event> events;
    int count(wxEventType type, int id = wxID_ANY) const;
    // Waits for queued events.
    void settle() { mireltest::pumpFor(60); }
    wxString watchedKey;
    wxPanel* panel;

private:
    void record(wxCommandEvent& event);
};

// A test with a shown editor that has the keyboard focus.
class EditorCase : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    PreferenceManager& prefs() { return settings.main(); }
    // The text of each paragraph.
    std::vector<std::string> paragraphTexts();
    // Stamp clicks that reached the window, once queued messages are through.
    int stampClicks();

    EditorSettings settings;
    EditorWindow* window = nullptr;
    TextPanel* editor = nullptr;
};

// Real input through the X server (tests/support/RealInput.h).
using mireltest::clickAt;
using mireltest::dragBetween;
using mireltest::showAndSettle;
using mireltest::typeKey;
using mireltest::typeText;

// The window point in the middle of the character at the text position, and
// just right of its left edge (a click there puts the caret before it).
wxPoint pointOfCharacter(TextPanel* editor, long position);
wxPoint pointBefore(TextPanel* editor, long position);
// Real wheel turns over the window (xdotool, a separate X client), with
// the Ctrl key held when asked; up is positive.
bool turnWheel(wxWindow* window, int notches, bool control);

// The runs of the editor's text, all paragraphs in one list.
std::vector<Run> runsOf(wxRichTextBuffer& buffer);
// The run that holds the text position, with its combined style.
Run runAt(wxRichTextBuffer& buffer, long position);

}  // namespace editortest
