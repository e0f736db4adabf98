// The auto-text presets in the text panel: which preset the window starts
// with, picking, creating, editing and deleting presets through the panel's
// controls, and names or files that must not do harm.
#include "MainWindowFixture.h"
#include "TextPanelTestKit.h"

#include "app/Defaults.h"
#include "app/Ids.h"
#include "app/PreferenceManager.h"
#include "controls/DropDownCtrl.h"
#include "controls/HidingPanel.h"
#include "controls/MirelButton.h"
#include "editor/formatedTextCtrl.h"
#include "editor/formatedTextDlg.h"

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/modalhook.h>
#include <wx/textdlg.h>

namespace {

using editortest::clickAt;
using mainwindowtest::DialogAnswers;
using mainwindowtest::pref;
using mireltest::pumpFor;
using mireltest::pumpUntil;
using mireltest::readBytes;
using mireltest::writeBytes;

using mireltest::utf8;

std::vector<std::string> itemsOf(DropDownCtrl* list)
{
    std::vector<std::string> items;
    for (const wxString& item : list->getItems())
        items.push_back(utf8(item));
    return items;
}

// Every preset file below the folder, with its bytes.
std::map<std::string, std::string> presetFilesBelow(const wxString& folder)
{
    wxArrayString files;
    // Looks into subfolders and at hidden files too, so a stray "evil.pre" beside the user folder
    // or a ".hidden.pre" inside it would show up when two results are compared.
    wxDir::GetAllFiles(folder, &files, "*.pre", wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
    std::map<std::string, std::string> found;
    for (const wxString& file : files)
        found[utf8(file)] = readBytes(file);
    return found;
}

// Answers the name question of the "+" button with the name, as typed.
class NameAnswer : public wxModalDialogHook {
public:
    // The hook works for the life of the object, so tests keep it in a narrow scope. wxWidgets
    // asks the hook registered last first: where a DialogAnswers is also in use, create this one
    // after it, or the other answers the name question itself and records its title as a message.
    explicit NameAnswer(const wxString& name) : name(name) { Register(); }
    ~NameAnswer() override { Unregister(); }
    int asked = 0;

protected:
    int Enter(wxDialog* dialog) override
    {
        auto* question = dynamic_cast<wxTextEntryDialog*>(dialog);
        // Other dialogs are passed on, so that a DialogAnswers registered earlier can reply to the
        // message box that may follow the name.
        if (!question)
            return wxID_NONE;
        ++asked;
        // An empty name stands for cancelling the question, not for confirming an empty field.
        if (name.empty())
            return wxID_CANCEL;
        // The dialog is not shown: the name is put into its field and wxID_OK is returned as if
        // the user had confirmed it.
        question->SetValue(name);
        return wxID_OK;
    }
    void Exit(wxDialog*) override {}

private:
    wxString name;
};

// Ten texts and ten colours without any font. With the prefix "work", entry 3 is "work 3" in the
// colour 30,0,0, so a test can tell from one value which file and which slot it came from, and the
// fonts show whether defaults are filled in.
std::string presetText(const wxString& prefix)
{
    std::string text;
    for (int i = 0; i < 10; ++i)
        text += wxString::Format("AUTOTEXT_%d=%s %d\r\nAUTOTEXT_COLOUR_%d=%d,0,0\r\n", i, prefix, i, i, i * 10)
                    .ToStdString();
    return text;
}

class PresetsTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        // The base comes first, since useFolders() needs the temporary folder it creates.
        MainWindowTest::SetUp();
        useFolders();
    }
    void TearDown() override
    {
        MainWindowTest::TearDown();
        // The shipped folder is set on the class, not on a window, and would otherwise carry over
        // into later tests. It is reset after the window is gone.
        PresetsPanel::setShippedPresetsFolder(wxString());
    }
    // The paths depend on the current temporary folder, so they have to be set again whenever the
    // stores are renewed, and before a window is built that reads them.
    void useFolders()
    {
        userFolder = dir->file("presets");
        shippedFolder = dir->file("shipped");
        wxFileName::Mkdir(userFolder);
        wxFileName::Mkdir(shippedFolder);
        PresetsPanel::setShippedPresetsFolder(shippedFolder);
    }
    void put(const wxString& folder, const wxString& name, const std::string& bytes)
    {
        ASSERT_TRUE(writeBytes(folder + "/" + name + ".pre", bytes));
    }
    void buildOpen(const std::map<wxString, wxString>& settings = {})
    {
        seed(settings);
        // Seeded second, so these win over the same keys in settings. They open the bar with the
        // auto-text panel, without which list() has nothing to reach.
        seed({{"SHOW_BAR_LEFT", "1"}, {"SHOW_PANEL_CONTROL", "0"}, {"SHOW_PANEL_TEXTPANEL", "1"},
              {"SHOW_PANEL_TEXT_TIMESTAMPPANEL", "0"}, {"SHOW_PANEL_TEXT_AUTOTEXTPANEL", "1"}});
        build(wxSize(1200, 1000));
    }
    // Looked up at each call, because a rebuilt window has a new list.
    DropDownCtrl* list() const { return frame->getTextSettingsPanel()->getAutotextPanel()->getPresetList(); }
    void clickOn(wxWindow* window)
    {
        clickAt(window, wxPoint(window->GetSize().x / 2, window->GetSize().y / 2));
        pumpFor(200);
    }
    // Opens the preset list and clicks the row of the item.
    void pick(const wxString& name)
    {
        const int row = list()->FindString(name);
        ASSERT_NE(row, wxNOT_FOUND) << utf8(name);
        clickAt(list(), wxPoint(20, 9));
        ASSERT_TRUE(pumpUntil([&] { return list()->getList()->IsShown(); }));
        // Rows are counted from the first visible one: row 3 in a list scrolled by 1 lies two row
        // heights below the top row. The row must be in view, as nothing scrolls to it here.
        clickAt(list()->getList(), wxPoint(20, 9 + DropDownCtrl::ROW_HEIGHT * (row - list()->getFirstVisible())));
        pumpFor(200);
    }
    // Edits auto-text n in its preview's dialog and confirms it.
    void editAutoText(int n, const wxString& text)
    {
        formTextCtrl* preview = frame->getTextSettingsPanel()->getAutotextPanel()->getAutoTextPreview(n);
        clickOn(preview);
        formTextDlg* dialog = preview->getDialog();
        // The dialog is asked for after the click and checked for null. A failed check leaves only
        // this helper, so the test's own expectations still run.
        ASSERT_TRUE(dialog && pumpUntil([&] { return dialog->IsShownOnScreen(); }));
        // In wxWidgets ChangeValue() sends no text event; the click on OK below is what confirms
        // the edit.
        dialog->getTextField()->ChangeValue(text);
        wxWindow* ok = wxWindow::FindWindowById(wxID_OK, dialog);
        ASSERT_TRUE(ok);
        clickAt(ok, wxPoint(10, ok->GetSize().y / 2));
        pumpFor(300);
    }
    wxString userFolder;
    wxString shippedFolder;
};

TEST_F(PresetsTest, TheWindowStartsWithTheStoredPreset)
{
    struct Case {
        std::vector<std::pair<bool, const char*>> files;  // in the user folder?, name
        const char* stored;
        std::vector<std::string> listed;
        const char* chosen;
    };
    // The second case shows that a stored "default" means the first of the list, not the preset of
    // that name. In the fourth, "both" lies in both folders but is listed once, and the choice
    // falls on a shipped preset.
    const Case cases[] = {
        {{{false, "default"}}, "default", {"default"}, "default"},
        {{{true, "Alpha"}, {true, "default"}}, "default", {"Alpha", "default"}, "Alpha"},  // capitals first
        {{{false, "Alpha"}}, "alpha", {"Alpha"}, "Alpha"},  // the file's spelling
        {{{true, "both"}, {false, "both"}, {false, "zeta"}}, "zeta", {"both", "zeta"}, "zeta"},
        {{}, "default", {}, ""},
    };
    for (const Case& c : cases) {
        for (const auto& file : c.files)
            put(file.first ? userFolder : shippedFolder, file.second,
                presetText(wxString(file.second) + (file.first ? " user" : " shipped")));
        buildOpen({{"AUTOTEXT_PRESET", c.stored}});
        EXPECT_EQ(itemsOf(list()), c.listed) << c.stored;
        EXPECT_EQ(utf8(list()->value), c.chosen);
        // The choice is written back to the setting: "alpha" becomes "Alpha", and with no preset
        // at all "default" becomes empty.
        EXPECT_EQ(pref("AUTOTEXT_PRESET"), c.chosen);
        if (*c.chosen) {
            bool user = false;
            // The user's file wins over a shipped one of the same name, so one hit in the user
            // folder decides which suffix the texts must have.
            for (const auto& file : c.files)
                user = user || (file.first && std::string(file.second) == c.chosen);
            EXPECT_EQ(pref("AUTOTEXT_2"), std::string(c.chosen) + (user ? " user" : " shipped") + " 2");
            EXPECT_EQ(pref("AUTOTEXT_COLOUR_3"), "30,0,0");
            EXPECT_EQ(pref("AUTOTEXT_FONT_3"), "Times New Roman:12:0:0:0") << "the default for what it lacks";
        } else {
            EXPECT_EQ(pref("AUTOTEXT_2"), "");
        }
        // A new folder for each case, or the presets of one would be listed in the next.
        restart();
        useFolders();
    }
}

TEST_F(PresetsTest, PickedCreatedAndEditedPresetsSurviveARestart)
{
    put(userFolder, "Alpha", presetText("alpha"));
    put(userFolder, "Beta", presetText("beta"));
    buildOpen();
    // No preset was stored by the test, so the default setting applies and the first name is
    // taken.
    EXPECT_EQ(utf8(list()->value), "Alpha");
    pick("Beta");
    EXPECT_EQ(utf8(list()->value), "Beta");
    EXPECT_EQ(pref("AUTOTEXT_PRESET"), "Beta");
    EXPECT_EQ(pref("AUTOTEXT_1"), "beta 1");

    // "+" makes a preset of ten empty texts in the editor's basic font.
    mainPrefs->ChangePref("TEXTPANEL_BASIC_FONT", "Arial:14:0:0:0");
    {
        NameAnswer answer("Interviews");
        clickOn(frame->getTextSettingsPanel()->getAutotextPanel()->getPresetAddButton());
        EXPECT_EQ(answer.asked, 1);
    }
    const std::string made = readBytes(userFolder + "/Interviews.pre");
    size_t lines = 0;
    for (size_t at = made.find("\r\n"); at != std::string::npos; at = made.find("\r\n", at + 2))
        ++lines;
    // One line for each of ten texts, ten fonts and ten colours.
    EXPECT_EQ(lines, 30u);
    EXPECT_NE(made.find("AUTOTEXT_7=\r\n"), std::string::npos);
    EXPECT_NE(made.find("AUTOTEXT_FONT_7=Arial:14:0:0:0\r\n"), std::string::npos);
    EXPECT_NE(made.find("AUTOTEXT_COLOUR_7=0,0,0\r\n"), std::string::npos);
    EXPECT_EQ(itemsOf(list()), (std::vector<std::string>{"Alpha", "Beta", "Interviews"}));
    EXPECT_EQ(utf8(list()->value), "Interviews");
    EXPECT_EQ(pref("AUTOTEXT_1"), "");

    // An edit goes into the current preset's file at once.
    editAutoText(4, "Interviewer: ");
    EXPECT_EQ(pref("AUTOTEXT_4"), "Interviewer: ");
    EXPECT_NE(readBytes(userFolder + "/Interviews.pre").find("AUTOTEXT_4=Interviewer: \r\n"), std::string::npos);
    // Compared byte for byte: the preset picked before must not take the edit.
    EXPECT_EQ(readBytes(userFolder + "/Beta.pre"), presetText("beta"));

    // The order matters: the window goes before reloadSettings() deletes the store it works with,
    // and the settings are saved before that, since only the file carries them over.
    ASSERT_TRUE(closeWindow());
    ASSERT_TRUE(mainPrefs->Save());
    reloadSettings();
    // Mirrors that went astray are read from the file again.
    mainPrefs->ChangePref("AUTOTEXT_4", "stale");
    // Plain build() instead of buildOpen(), so that the saved settings alone decide which preset
    // is current and whether its panel is open.
    build(wxSize(1200, 1000));
    EXPECT_EQ(utf8(list()->value), "Interviews");
    EXPECT_EQ(pref("AUTOTEXT_4"), "Interviewer: ");
}

TEST_F(PresetsTest, EditingAShippedPresetMakesTheUsersCopyAndDeletingItBringsTheShippedOneBack)
{
    put(shippedFolder, "default", presetText("shipped"));
    put(shippedFolder, "Alpha", presetText("alpha"));
    buildOpen({{"AUTOTEXT_PRESET", "default"}});
    // Needed although "default" is stored: at the start that value selects the first name, here
    // "Alpha".
    pick("default");
    editAutoText(3, "mine");
    // The edit changed one text, yet the user's file must hold the whole preset: text 8 and colour
    // 9 come over from the shipped file, which itself stays as it was.
    const std::string copy = readBytes(userFolder + "/default.pre");
    EXPECT_NE(copy.find("AUTOTEXT_3=mine\r\n"), std::string::npos);
    EXPECT_NE(copy.find("AUTOTEXT_8=shipped 8\r\n"), std::string::npos) << "all 30 values";
    EXPECT_NE(copy.find("AUTOTEXT_COLOUR_9=90,0,0\r\n"), std::string::npos);
    EXPECT_EQ(readBytes(shippedFolder + "/default.pre"), presetText("shipped"));
    PresetsPanel* presets = frame->getTextSettingsPanel()->getAutotextPanel();
    // Asked for reading, the name now leads to the user's copy instead of the shipped file.
    EXPECT_EQ(utf8(presets->getPresetFile("default", false)), utf8(userFolder + "/default.pre"));

    // "-" removes the user's copy: the name stays, read from the shipped
    // folder, and the first preset of the list becomes the current one.
    DialogAnswers dialogs;
    dialogs.answers = {wxID_YES};
    clickOn(frame->getTextSettingsPanel()->getAutotextPanel()->getPresetDeleteButton());
    EXPECT_FALSE(wxFileName::FileExists(userFolder + "/default.pre"));
    EXPECT_EQ(itemsOf(list()), (std::vector<std::string>{"Alpha", "default"}));
    EXPECT_EQ(utf8(list()->value), "Alpha");
    EXPECT_EQ(pref("AUTOTEXT_PRESET"), "Alpha");
    EXPECT_EQ(pref("AUTOTEXT_3"), "alpha 3");
    pick("default");
    // The edited "mine" is gone with the copy, and the shipped text is back.
    EXPECT_EQ(pref("AUTOTEXT_3"), "shipped 3");
}

TEST_F(PresetsTest, ReplacingOrDeletingAPresetAsksFirst)
{
    put(userFolder, "Work", presetText("work"));
    put(userFolder, "Zeta", presetText("zeta"));
    buildOpen({{"AUTOTEXT_PRESET", "Work"}});
    // Taken from the whole temporary folder, so that the shipped presets and files outside the
    // user folder are compared as well.
    const std::map<std::string, std::string> before = presetFilesBelow(dir->path());
    const wxString replace = languagePrefs->GetPref("QUESTION_PRESET_OVERWRITE");
    // The delete question ends with the name of the preset, the overwrite question does not.
    const wxString remove = languagePrefs->GetPref("QUESTION_PRESET_DELETE") + "Work";
    // Each answered no: nothing is written, removed or made current.
    {
        DialogAnswers dialogs;
        dialogs.answers = {wxID_NO};
        // Created after the dialog answers so that it is asked first; messages then holds the
        // overwrite question alone.
        NameAnswer answer("Zeta");
        clickOn(frame->getTextSettingsPanel()->getAutotextPanel()->getPresetAddButton());
        EXPECT_EQ(dialogs.messages, std::vector<wxString>{replace});
    }
    {
        DialogAnswers dialogs;
        dialogs.answers = {wxID_NO};
        clickOn(frame->getTextSettingsPanel()->getAutotextPanel()->getPresetDeleteButton());
        EXPECT_EQ(dialogs.messages, std::vector<wxString>{remove});
    }
    EXPECT_EQ(presetFilesBelow(dir->path()), before);
    EXPECT_EQ(pref("AUTOTEXT_PRESET"), "Work");
    EXPECT_EQ(pref("AUTOTEXT_5"), "work 5");

    // Answered yes, they do what was asked.
    {
        DialogAnswers dialogs;
        dialogs.answers = {wxID_YES};
        NameAnswer answer("Zeta");
        clickOn(frame->getTextSettingsPanel()->getAutotextPanel()->getPresetAddButton());
    }
    // The replaced preset starts out empty: "zeta 5" has given way to an empty text.
    EXPECT_NE(readBytes(userFolder + "/Zeta.pre").find("AUTOTEXT_5=\r\n"), std::string::npos);
    EXPECT_EQ(pref("AUTOTEXT_PRESET"), "Zeta");
    // The delete button works on the current preset, which is "Zeta" since it was replaced.
    pick("Work");
    {
        DialogAnswers dialogs;
        dialogs.answers = {wxID_YES};
        clickOn(frame->getTextSettingsPanel()->getAutotextPanel()->getPresetDeleteButton());
    }
    EXPECT_FALSE(wxFileName::FileExists(userFolder + "/Work.pre"));
    EXPECT_EQ(itemsOf(list()), std::vector<std::string>{"Zeta"});
}

TEST_F(PresetsTest, HostileOrEmptyNamesMakeNothingAndChangeNothing)
{
    put(userFolder, "Work", presetText("work"));
    buildOpen();
    ASSERT_EQ(utf8(list()->value), "Work");
    const std::map<std::string, std::string> before = presetFilesBelow(dir->path());
    const wxString refused = languagePrefs->GetPref("ERROR_PRESET_NAME");
    ASSERT_FALSE(refused.empty());
    struct Case {
        const char* name;
        bool told;
    };
    // Three blanks are an answer and are refused with a message. The empty name makes NameAnswer
    // cancel, so no message may come.
    const Case cases[] = {
        {"../evil", true}, {"a/b", true}, {"..", true}, {".hidden", true}, {"   ", true},
        {"a\\b", true},    {"/tmp/x", true}, {"", false},  // cancelled: nothing to tell
    };
    for (const Case& c : cases) {
        // New for each name, so the messages of one case do not count in the next.
        DialogAnswers dialogs;
        NameAnswer answer(c.name);
        clickOn(frame->getTextSettingsPanel()->getAutotextPanel()->getPresetAddButton());
        EXPECT_EQ(dialogs.messages, c.told ? std::vector<wxString>{refused} : std::vector<wxString>{}) << c.name;
        EXPECT_EQ(presetFilesBelow(dir->path()), before) << c.name;
        EXPECT_EQ(pref("AUTOTEXT_PRESET"), "Work") << c.name;
        EXPECT_EQ(pref("AUTOTEXT_5"), "work 5") << c.name;
        EXPECT_EQ(utf8(list()->value), "Work");
    }
    // The next edit still goes into the preset on show, with its own texts.
    editAutoText(0, "still work");
    const std::string work = readBytes(userFolder + "/Work.pre");
    EXPECT_NE(work.find("AUTOTEXT_0=still work\r\n"), std::string::npos);
    EXPECT_NE(work.find("AUTOTEXT_5=work 5\r\n"), std::string::npos);
}

TEST_F(PresetsTest, APresetThatCannotBeWrittenIsNotMadeCurrent)
{
    put(userFolder, "Work", presetText("work"));
    // "Work" is the only preset and becomes current without being stored by name.
    buildOpen();
    // A folder in the way of the new file.
    ASSERT_TRUE(wxFileName::Mkdir(userFolder + "/Blocked.pre"));
    DialogAnswers dialogs;
    NameAnswer answer("Blocked");
    clickOn(frame->getTextSettingsPanel()->getAutotextPanel()->getPresetAddButton());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    // Only the beginning is compared, so the message may go on with details.
    EXPECT_TRUE(dialogs.messages[0].StartsWith(languagePrefs->GetPref("ERROR_PRESET_SAVE")));
    EXPECT_EQ(pref("AUTOTEXT_PRESET"), "Work");
    EXPECT_EQ(pref("AUTOTEXT_5"), "work 5");
    EXPECT_EQ(itemsOf(list()), std::vector<std::string>{"Work"}) << "a folder is no preset";
}

TEST_F(PresetsTest, GarbledPresetFileIsReportedAndReadWithDefaults)
{
    put(userFolder, "Broken",
        "AUTOTEXT_1=kept\r\nAUTOTEXT_COLOUR_1=blue\r\n\x01\x02 junk" + std::string("\0\xff", 2));
    // In place before the window is built, because the report can come up while it starts.
    DialogAnswers dialogs;
    buildOpen();
    pumpFor(100);
    // The file has two faults, a colour that is no triple and a line of junk, but is reported
    // once.
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(utf8(dialogs.messages[0]),
              utf8(languagePrefs->GetPref("ERROR_PRESET_FILE") + userFolder + "/Broken.pre"));
    // A damaged preset still becomes current: its good text is kept, and the bad colour and the
    // missing font take their defaults.
    EXPECT_EQ(pref("AUTOTEXT_PRESET"), "Broken");
    EXPECT_EQ(pref("AUTOTEXT_1"), "kept");
    EXPECT_EQ(pref("AUTOTEXT_COLOUR_1"), "0,0,0");
    EXPECT_EQ(pref("AUTOTEXT_FONT_1"), "Times New Roman:12:0:0:0");
}

// The auto-text keys need the preset before its panel is built: with the
// settings bar folded it is read at the start, and reported once when it is
// damaged, not again as the bar opens.
TEST_F(PresetsTest, TheStoredPresetIsReadAtTheStartWithTheBarFolded)
{
    put(userFolder, "Alpha", presetText("alpha"));
    put(userFolder, "Broken", "AUTOTEXT_1=kept\r\n\x01\x02 junk" + std::string("\0\xff", 2));
    DialogAnswers dialogs;
    // Unlike buildOpen(), this leaves the bar settings at their defaults, under which the bar is
    // folded.
    seed({{"AUTOTEXT_PRESET", "Broken"}});
    build(wxSize(1200, 1000));
    pumpFor(100);
    EXPECT_EQ(find<wxWindow>(ID_PRESET_CHOICE), nullptr) << "the panel is built in the folded bar";
    EXPECT_EQ(pref("AUTOTEXT_1"), "kept");
    EXPECT_EQ(pref("AUTOTEXT_2"), "");
    // The values above were read without the panel, and so was the damage reported.
    EXPECT_EQ(dialogs.messages.size(), 1u);

    click(ID_TOGGLE_LEFT_BAR);
    pumpFor(200);
    ASSERT_NE(find<wxWindow>(ID_PRESET_CHOICE), nullptr);
    // The count includes the report from the start, so it must still be one.
    EXPECT_EQ(dialogs.messages.size(), 1u) << "reported again as its panel was built";
    EXPECT_EQ(utf8(list()->value), "Broken");
    EXPECT_EQ(itemsOf(list()), (std::vector<std::string>{"Alpha", "Broken"}));
    EXPECT_EQ(pref("AUTOTEXT_PRESET"), "Broken");
}

TEST_F(PresetsTest, WithoutAnyPresetAnEditStartsTheUsersDefault)
{
    buildOpen();
    EXPECT_TRUE(itemsOf(list()).empty());
    EXPECT_EQ(pref("AUTOTEXT_PRESET"), "");
    editAutoText(2, "first");
    // An empty preset name joined with the extension would give this file.
    EXPECT_FALSE(wxFileName::FileExists(userFolder + "/.pre"));
    EXPECT_NE(readBytes(userFolder + "/default.pre").find("AUTOTEXT_2=first\r\n"), std::string::npos);
    // The file written by the edit also enters the open list and becomes current, without a
    // restart.
    EXPECT_EQ(itemsOf(list()), std::vector<std::string>{"default"});
    EXPECT_EQ(utf8(list()->value), "default");
    EXPECT_EQ(pref("AUTOTEXT_PRESET"), "default");
}

}  // namespace
