#include "TextPanelTestKit.h"

#include "app/Defaults.h"
#include "app/Ids.h"
#include "app/LanguageTexts.h"
#include "app/Message.h"
#include "app/Util.h"
#include "app/images.h"
#include "editor/EditorBackpanel.h"
#include "editor/TextPanel.h"

#include <wx/sizer.h>
#include <wx/uiaction.h>

namespace editortest {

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
    if (!images)
        images = new ImageDB();
}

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
    messages.push_back({event.GetId(), event.GetString(), event.GetExtraLong()});
}

void EditorWindow::onCharHook(wxKeyEvent& event)
{
    if (hotKeyPrefs && isKeyCodeEQString(hotKeyPrefs->GetPref("TIMESTAMP_HOTKEY"), event)) {
        editor->addTimeStamp(-1, true);
        return;
    }
    event.Skip();
}

void showAndSettle(wxFrame* frame)
{
    frame->Show();
    frame->Raise();
    mireltest::pumpUntil([&] { return frame->IsShownOnScreen(); });
    frame->Layout();
    frame->Update();
    mireltest::pumpFor(200);
}

namespace {

void settle()
{
    mireltest::pumpFor(40);
}

}  // namespace

void typeText(const wxString& text)
{
    wxUIActionSimulator sim;
    sim.Text(text.utf8_str());
    settle();
}

void typeKey(int keyCode, int modifiers)
{
    wxUIActionSimulator sim;
    sim.Char(keyCode, modifiers);
    settle();
}

void clickAt(wxWindow* window, const wxPoint& inWindow)
{
    wxUIActionSimulator sim;
    sim.MouseMove(window->ClientToScreen(inWindow));
    settle();
    sim.MouseDown();
    settle();
    sim.MouseUp();
    settle();
}

void dragBetween(wxWindow* window, const wxPoint& from, const wxPoint& to)
{
    wxUIActionSimulator sim;
    sim.MouseMove(window->ClientToScreen(from));
    settle();
    sim.MouseDown();
    settle();
    sim.MouseMove(window->ClientToScreen(to));
    settle();
    sim.MouseUp();
    settle();
}

wxPoint pointOfCharacter(TextPanel* editor, long position)
{
    // The caret rectangle of position - 1 stands left of the character.
    wxRect before, after;
    editor->GetCaretPositionForIndex(position - 1, before);
    editor->GetCaretPositionForIndex(position, after);
    const int x = after.y == before.y ? (before.x + after.x) / 2 : before.x + 3;
    return editor->GetPhysicalPoint(wxPoint(x, before.y + before.height / 2));
}

std::vector<StyledRun> runsOf(wxRichTextBuffer& buffer)
{
    std::vector<StyledRun> runs;
    for (auto node = buffer.GetChildren().GetFirst(); node; node = node->GetNext()) {
        auto* paragraph = wxDynamicCast(node->GetData(), wxRichTextParagraph);
        if (!paragraph)
            continue;
        for (auto child = paragraph->GetChildren().GetFirst(); child; child = child->GetNext()) {
            auto* text = wxDynamicCast(child->GetData(), wxRichTextPlainText);
            if (text && !text->GetText().empty())
                runs.push_back({text->GetText(), paragraph->GetCombinedAttributes(text->GetAttributes())});
        }
    }
    return runs;
}

StyledRun runAt(wxRichTextBuffer& buffer, long position)
{
    wxRichTextParagraph* paragraph = buffer.GetParagraphAtPosition(position);
    if (paragraph) {
        for (auto child = paragraph->GetChildren().GetFirst(); child; child = child->GetNext()) {
            auto* text = wxDynamicCast(child->GetData(), wxRichTextPlainText);
            if (text && text->GetRange().Contains(position))
                return {text->GetText(), paragraph->GetCombinedAttributes(text->GetAttributes())};
        }
    }
    return {};
}

}  // namespace editortest
