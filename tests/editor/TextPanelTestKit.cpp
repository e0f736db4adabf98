/*
 * Gives editor tests their surroundings: private preference stores, host windows that record what
 * the editor reports, and helpers that turn text positions into window points or styled runs.
 * EditorSettings redirects the global preference pointers and puts them back at its end, so
 * windows that use them belong inside its lifetime. The frames store incoming events in lists,
 * which tests count after letting the event loop run. Real mouse input goes through an external
 * tool, while text and style are read straight from the buffer.
 */
#include "TextPanelTestKit.h"

#include "app/Defaults.h"
#include "app/Ids.h"
#include "app/LanguageTexts.h"
#include "app/Message.h"
#include "app/Util.h"
#include "app/images.h"
#include "editor/EditorBackpanel.h"
#include "editor/TextPanel.h"

#include <wx/process.h>
#include <wx/sizer.h>
#include <wx/utils.h>
#include <wx/uiaction.h>

namespace editortest {

// The old global pointers are saved in the initialiser list, before the body overwrites them. The
// stores are filled first and published afterwards, so code reading the globals finds the defaults
// in place.
EditorSettings::EditorSettings()
    : mainStore(std::make_unique<PreferenceManager>(wxString())),
      keyStore(std::make_unique<PreferenceManager>(wxString())),
      textStore(std::make_unique<PreferenceManager>(wxString())),
      previousMain(mainPrefs),
      previousKeys(hotKeyPrefs),
      previousTexts(languagePrefs)
{
    mainStore->Add("PREFERENCE_PATH", folder.path());
    addSettingDefaults(*mainStore, folder.path());
    addKeyBindingDefaults(*keyStore);
    applyInterfaceTexts(*textStore, "en");
    mainPrefs = mainStore.get();
    hotKeyPrefs = keyStore.get();
    languagePrefs = textStore.get();
    // The image store is made once and kept for later instances; the destructor leaves it alone.
    if (!images)
        images = new ImageDB();
}

// The globals are put back before the members, and with them the stores, are destroyed, so they do
// not point at freed stores. Nested instances unwind in reverse order.
EditorSettings::~EditorSettings()
{
    mainPrefs = previousMain;
    hotKeyPrefs = previousKeys;
    languagePrefs = previousTexts;
}

EditorWindow::EditorWindow(const wxSize& size)
    : wxFrame(nullptr, ID_MAIN_FRAME, "Mirel", wxPoint(20, 20), size)
{
    area = new EditorBackpanel(this);
    editor = new TextPanel(area);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // The border of 37 pixels leaves a strip of the back panel visible on each side of the editor.
    sizer->Add(editor, 1, wxEXPAND | wxALL, 37);
    area->SetSizer(sizer);
    Bind(MIREL_EVT_MESSAGE, &EditorWindow::onMessage, this);
    Bind(wxEVT_CHAR_HOOK, &EditorWindow::onCharHook, this);
}

EditorWindow::~EditorWindow() = default;

int EditorWindow::count(int id) const
{
    int n = 0;
    for (const Message& message : messages)
        n += message.id == id;
    return n;
}

void EditorWindow::onMessage(wxCommandEvent& event)
{
    // The values are copied because the event is gone once its handling ends.
    messages.push_back({event.GetId(), event.GetString(), event.GetExtraLong()});
}

void EditorWindow::onCharHook(wxKeyEvent& event)
{
    if (hotKeyPrefs && isKeyCodeEQString(hotKeyPrefs->GetPref("TIMESTAMP_HOTKEY"), event)) {
        editor->addTimeStamp(-1, true);
        // Returning without Skip uses up the key, so the hotkey inserts a stamp and types nothing.
        // Other keys need the Skip below to reach the editor.
        return;
    }
    event.Skip();
}

RecordingFrame::RecordingFrame(int id, const wxSize& size)
    : wxFrame(nullptr, id, "host", wxPoint(30, 30), size)
{
    panel = new wxPanel(this);
    panel->SetBackgroundColour(wxColour(90, 140, 200));
    // Command events climb from a control to its parents, so binding on the panel catches those of
    // the controls placed on it.
    panel->Bind(wxEVT_BUTTON, &RecordingFrame::record, this);
    panel->Bind(wxEVT_TEXT, &RecordingFrame::record, this);
    panel->Bind(MIREL_EVT_MESSAGE, &RecordingFrame::record, this);
}

int RecordingFrame::count(wxEventType type, int id) const
{
    int n = 0;
    for (const Event& event : events)
        n += event.type == type && (id == wxID_ANY || event.id == id);
    return n;
}

void RecordingFrame::record(wxCommandEvent& event)
{
    // The preference is read at the moment of the event, which lets a test tell whether the new
    // value was stored before the event went out.
    const wxString stored = watchedKey.empty() || !mainPrefs ? wxString() : mainPrefs->GetPref(watchedKey);
    events.push_back({event.GetEventType(), event.GetId(), event.GetString(), stored});
}

void EditorCase::SetUp()
{
    window = new EditorWindow();
    editor = window->editor;
    showAndSettle(window);
    // The window is shown first, since focus set on a hidden window may not take hold.
    editor->SetFocus();
    mireltest::pumpFor(50);
}

void EditorCase::TearDown()
{
    window->Destroy();
    mireltest::pumpFor(50);
}

std::vector<std::string> EditorCase::paragraphTexts()
{
    std::vector<std::string> out;
    for (auto node = editor->GetBuffer().GetChildren().GetFirst(); node; node = node->GetNext()) {
        auto* para = dynamic_cast<wxRichTextParagraph*>(node->GetData());
        if (para)
            out.push_back(std::string(para->GetTextForRange(para->GetRange()).utf8_str().data()));
    }
    return out;
}

int EditorCase::stampClicks()
{
    // Click messages may still be queued. The count runs from the creation of the window, so
    // compare it with an earlier count.
    mireltest::pumpFor(60);
    return window->count(ID_TIMESTAMP_CLICK);
}

wxPoint pointOfCharacter(TextPanel* editor, long position)
{
    // The caret rectangle of position - 1 stands left of the character.
    wxRect before, after;
    editor->GetCaretPositionForIndex(position - 1, before);
    editor->GetCaretPositionForIndex(position, after);
    // On one line the middle is taken: carets at x 40 and 48 give 44. Across a line break the
    // average would mean nothing, so a point just right of the first caret is used.
    const int x = after.y == before.y ? (before.x + after.x) / 2 : before.x + 3;
    return editor->GetPhysicalPoint(wxPoint(x, before.y + before.height / 2));
}

wxPoint pointBefore(TextPanel* editor, long position)
{
    // The caret rectangle of a position stands right of its character.
    wxRect caret;
    editor->GetCaretPositionForIndex(position - 1, caret);
    return editor->GetPhysicalPoint(wxPoint(caret.x + 1, caret.y + caret.height / 2));
}

bool turnWheel(wxWindow* window, int notches, bool control)
{
    // xdotool moves the real pointer and needs screen coordinates.
    const wxPoint at = window->ClientToScreen(wxPoint(window->GetClientSize().x / 2,
                                                      window->GetClientSize().y / 2));
    wxString command = wxString::Format("xdotool mousemove %d %d", at.x, at.y);
    if (control)
        command += " keydown ctrl";
    // X11 reports the wheel as buttons, 4 for up and 5 for down: -3 notches become three clicks of
    // button 5.
    command += wxString::Format(" click --repeat %d --delay 30 %d", std::abs(notches),
                                notches > 0 ? 4 : 5);
    if (control)
        command += " keyup ctrl";
    // Run beside the event loop: the clicks need it to be dispatched.
    long pid = wxExecute(command, wxEXEC_ASYNC);
    if (pid <= 0)
        return false;
    // The end of the tool does not mean its events have arrived, so the loop runs a little longer
    // afterwards. False is returned only if the tool could not be started.
    mireltest::pumpUntil([&] { return !wxProcess::Exists(pid); }, 5000);
    mireltest::pumpFor(150);
    return true;
}

std::vector<Run> runsOf(wxRichTextBuffer& buffer)
{
    std::vector<Run> runs;
    // Runs are joined in text order; where one paragraph ends and the next begins is lost.
    for (const Paragraph& paragraph : contentOf(buffer))
        runs.insert(runs.end(), paragraph.begin(), paragraph.end());
    return runs;
}

Run runAt(wxRichTextBuffer& buffer, long position)
{
    wxRichTextParagraph* paragraph = buffer.GetParagraphAtPosition(position);
    if (paragraph) {
        for (auto child = paragraph->GetChildren().GetFirst(); child; child = child->GetNext()) {
            auto* text = dynamic_cast<wxRichTextPlainText*>(child->GetData());
            // The attributes are combined with those of the paragraph, so inherited style shows as
            // well. A position without a text run, such as a picture, gives an empty Run.
            if (text && text->GetRange().Contains(position))
                return {text->GetText(), paragraph->GetCombinedAttributes(text->GetAttributes())};
        }
    }
    return {};
}

}  // namespace editortest
