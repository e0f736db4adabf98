// The editor's files in a real window: saving, loading, a new text, quitting
// and the autosave copies, with the dialogs answered by a script. Every path
// that could lose the user's text is tried.
#include "EditorFixture.h"
#include "TextPanelTestKit.h"
#include "support/RealInput.h"
#include "app/Ids.h"
#include "app/Util.h"
#include "editor/AutosaveCopies.h"
#include "editor/RTFHandler.h"
#include "editor/SRTHandler.h"
#include "editor/TextPanel.h"
#include "editor/rtfDlg.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/timer.h>

#include <ctime>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using namespace editortest;

namespace {

// Collects depth first in the order of the child lists and appends to what is already there, so
// the caller can tell the buttons apart by position.
void findRadios(wxWindow* window, std::vector<wxRadioButton*>& found)
{
    for (wxWindow* child : window->GetChildren()) {
        if (auto* radio = dynamic_cast<wxRadioButton*>(child))
            found.push_back(radio);
        findRadios(child, found);
    }
}

// Chooses "with" or "without time stamps" in the RTF question.
void chooseStamps(wxDialog* question, bool withStamps)
{
    std::vector<wxRadioButton*> radios;
    findRadios(question, radios);
    // Guards the index below. A failure leaves only this helper, not the calling test, which runs
    // on with the choice unset.
    ASSERT_EQ(radios.size(), 2u);
    // Position 0 is "with" and 1 is "without", so the order of the buttons in the question matters
    // here. SetValue sends no radio event; the choice can only be read from the buttons
    // afterwards.
    radios[withStamps ? 0 : 1]->SetValue(true);
}

// Answers the modal dialogs in turn, each by its step, and notes what each
// one was: "file", "rtf" or the text of a message box.
class ScriptedDialogs : public wxModalDialogHook {
public:
    using Step = std::function<int(wxDialog*)>;
    // From here until the object goes, modal dialogs pass through Enter. With no steps at all the
    // object states that no dialog may come, as the first one fails the test.
    explicit ScriptedDialogs(std::vector<Step> steps = {}) : steps(std::move(steps)) { Register(); }
    ~ScriptedDialogs() override { Unregister(); }

    std::vector<wxString> seen;
    // True once the script is used up. Enter reports dialogs beyond it, so a test that checks this
    // too knows that exactly the scripted ones came.
    bool allAnswered() const { return next == steps.size(); }

protected:
    // The toolkit takes a return value other than wxID_NONE as the dialog's result and does not
    // show it; wxID_NONE lets it be shown for real. The name is noted before the step runs, so a
    // dialog without a step is still recorded.
    int Enter(wxDialog* dialog) override
    {
        // The toolkit's file dialog passes the hook twice when it is shown
        // for real: it is one step.
        if (dialog == shownChooser)
            return wxID_NONE;
        if (dynamic_cast<wxFileDialog*>(dialog))
            seen.push_back("file");
        else if (dynamic_cast<rtfDlg*>(dialog))
            seen.push_back("rtf");
        else if (auto* box = dynamic_cast<wxMessageDialog*>(dialog))
            seen.push_back(box->GetMessage());
        else
            seen.push_back(dialog->GetTitle());
        // Cancel is returned so that the run goes on after the failure instead of waiting on a
        // dialog nobody will answer.
        if (next >= steps.size()) {
            ADD_FAILURE() << "unexpected dialog: " << seen.back();
            return wxID_CANCEL;
        }
        // The position moves on before the step runs, so a dialog opened from within a step would
        // get the following one.
        const int answer = steps[next++](dialog);
        // Only a chooser that is really going to be shown comes by a second time, so only that one
        // is remembered.
        if (answer == wxID_NONE && dynamic_cast<wxFileDialog*>(dialog))
            shownChooser = dialog;
        return answer;
    }
    void Exit(wxDialog* dialog) override
    {
        // Forgotten at the close, or a later chooser at the same address would be passed over
        // without using its step.
        if (dialog == shownChooser)
            shownChooser = nullptr;
    }

private:
    wxDialog* shownChooser = nullptr;
    std::vector<Step> steps;
    size_t next = 0;
};

// A step that picks a path in the real chooser. It returns wxID_NONE because the chooser has to be
// shown for the confirmation to take effect. A negative filter index leaves the file type as the
// dialog proposes it. The path is copied into the step, which runs long after this call has
// returned.
ScriptedDialogs::Step fileDialog(const wxString& path, int filterIndex = -1)
{
    return [=](wxDialog* dialog) {
        auto* chooser = dynamic_cast<wxFileDialog*>(dialog);
        EXPECT_TRUE(chooser) << "a file dialog was expected";
        if (!chooser)
            return static_cast<int>(wxID_CANCEL);
        if (filterIndex >= 0)
            chooser->SetFilterIndex(filterIndex);
        mireltest::confirmFileChooser(chooser, path);
        return static_cast<int>(wxID_NONE);
    };
}

// A step that gives a dialog's result without showing it. With wxID_NONE it does the opposite and
// lets the dialog appear, so something else has to close it.
ScriptedDialogs::Step answer(int id)
{
    return [=](wxDialog*) { return id; };
}

// Sets the buttons and returns OK without showing the question. This serves the modal question
// asked while quitting; the one after an ordinary save is not modal, so it is answered by hiding
// it.
ScriptedDialogs::Step rtfAnswer(bool withStamps)
{
    return [=](wxDialog* dialog) {
        EXPECT_TRUE(dynamic_cast<rtfDlg*>(dialog)) << "the RTF question was expected";
        chooseStamps(dialog, withStamps);
        return static_cast<int>(wxID_OK);
    };
}

// An RTF writer put in front of the program's own that counts the documents
// it writes; it leaves the list when the object goes.
class CountingRtfWriter {
public:
    // Handlers are looked up from the front of a list shared by all buffers, so this one is found
    // before the program's own. The list owns it; the pointer is kept here just to read the count.
    CountingRtfWriter() { wxRichTextBuffer::InsertHandler(writer = new Writer()); }
    // Removes and deletes the first handler named "RTF", which is this one as long as no other was
    // put in front of it meanwhile. The program's own comes to the front again.
    ~CountingRtfWriter() { wxRichTextBuffer::RemoveHandler("RTF"); }
    int writes() const { return writer->writes; }

private:
    struct Writer : wxRichTextRTFHandler {
        int writes = 0;
        bool write(wxRichTextBuffer& buffer, wxOutputStream& stream, const TranscriptWriteOptions& options) override
        {
            // Counted before the real writer runs, so a write that fails counts as well.
            ++writes;
            return wxRichTextRTFHandler::write(buffer, stream, options);
        }
    };
    Writer* writer;
};

// Counts the files directly in the folder; without the flag for folders the search does not go
// down into them.
int filesIn(const wxString& folder)
{
    wxArrayString files;
    return static_cast<int>(wxDir::GetAllFiles(folder, &files, wxEmptyString, wxDIR_FILES));
}

// A fixture with a real editor window, settings and a temporary folder for the user's files.
// Because file dialogs and message boxes are modal, a test has to set up its ScriptedDialogs
// before the call that brings them up.
class EditorFiles : public testing::Test {
protected:
    void SetUp() override
    {
        window = new EditorWindow();
        editor = window->editor;
        showAndSettle(window);
        // Remembered so that tests which point the setting elsewhere can return to the folder it
        // began with.
        autosaveFolder = settings.main().GetPref("AUTOSAVE_DIR");
    }
    void TearDown() override
    {
        window->Destroy();
        mireltest::pumpFor(50);
    }
    // A transcript with a speaker label, a coloured stamp, umlauts and a
    // second paragraph in italics.
    void writeSample()
    {
        // Set before the first stamp is written, so that the stamp gets a font of its own,
        // different from the words around it.
        settings.main().ChangePref("TIMESTAMP_FONT", "Arial:10:0:0:0");
        editor->addText("Person 1: ", textToFont("Times New Roman:14:1:0:0"), *wxBLACK, false);
        // 83456 ms are 1 min 23.456 s, and the stamp reads #00:01:23-4#: tenths are cut off, as
        // rounding would give 5. The second stamp, at 90000 ms, reads #00:01:30-0#.
        editor->setCurTime(83456);
        editor->addTimeStamp(-1, true);
        editor->addText(wxString::FromUTF8("Grüße und € dann"), wxNullFont, *wxBLACK, false);
        editor->Newline();
        editor->addText("second", textToFont("Arial:12:0:0:1"), wxColour(0, 0, 255), false);
        editor->setCurTime(90000);
        editor->addTimeStamp(-1, true);
    }
    wxString value() { return editor->GetValue(); }
    // Saves the text under a new RTF name, the question answered as given.
    void saveAsRtf(const wxString& path, bool withStamps)
    {
        {
            ScriptedDialogs dialogs({fileDialog(path)});
            // False does not mean failure here. For a new RTF name the save only opens the
            // question, and the file is written once that is closed.
            EXPECT_FALSE(editor->save(true));
        }
        rtfDlg* question = editor->getRtfQuestion();
        // An ordinary call to save leaves the question open beside the running program, so it can
        // be checked and answered after the dialogs' scope has ended.
        ASSERT_TRUE(question->IsShown());
        chooseStamps(question, withStamps);
        // Under a window manager the toolkit completes the show once it
        // knows the frame, undoing a hide made before: hidden until it stays.
        ASSERT_TRUE(mireltest::pumpUntil([&] {
            if (question->IsShown())
                question->Hide();
            return wxFileName::FileExists(path);
        }));
    }
    // The RTF question answered "without time stamps" for a file of its own.
    void chooseNoStampsBySaving(const wxString& path)
    {
        editor->addText("chosen", wxNullFont, *wxBLACK, false);
        saveAsRtf(path, false);
        // The text has been written by now, so newText has nothing to ask about. It leaves an
        // empty editor and the remembered choice.
        editor->newText();
    }

    EditorSettings settings;
    mireltest::TempDir dir;
    wxString autosaveFolder;
    EditorWindow* window = nullptr;
    TextPanel* editor = nullptr;
};

// ---- Formats ----

TEST_F(EditorFiles, SavesAndReloadsRtfAndXmlWithTheirStyles)
{
    writeSample();
    // Taken before the first save. Both formats are held against this, so a loss in the RTF round
    // is not handed on unseen to the XML round.
    const std::vector<editortest::Run> written = runsOf(editor->GetBuffer());
    for (const char* name : {"t.rtf", "t.xml"}) {
        ASSERT_TRUE(editor->save(dir.file(name))) << name;
        EXPECT_FALSE(editor->IsModified());
        // Emptied first, so that what is compared below must have come out of the file.
        editor->Clear();
        ASSERT_TRUE(editor->load(dir.file(name)));
        EXPECT_EQ(editor->getFilePath(), dir.file(name));
        const std::vector<editortest::Run> read = runsOf(editor->GetBuffer());
        // Stops the test on a different number of runs, since the loop uses one index for both
        // lists.
        ASSERT_EQ(read.size(), written.size()) << name;
        for (size_t i = 0; i < read.size(); ++i) {
            EXPECT_EQ(read[i].text, written[i].text) << name;
            EXPECT_EQ(read[i].attr.GetFontFaceName(), written[i].attr.GetFontFaceName()) << name << " " << i;
            EXPECT_EQ(read[i].attr.GetFontSize(), written[i].attr.GetFontSize()) << name << " " << i;
            // Compared as bold or not bold, so that two weights which are both not bold count as
            // equal.
            EXPECT_EQ(read[i].attr.GetFontWeight() == wxFONTWEIGHT_BOLD,
                      written[i].attr.GetFontWeight() == wxFONTWEIGHT_BOLD) << name << " " << i;
            EXPECT_EQ(read[i].attr.GetFontStyle(), written[i].attr.GetFontStyle()) << name << " " << i;
            EXPECT_EQ(read[i].attr.GetTextColour(), written[i].attr.GetTextColour()) << name << " " << i;
        }
    }
}

TEST_F(EditorFiles, SecondEditorGoneBeforeTheFirstSavesLeavesItsHandlers)
{
    // The list of file handlers belongs to wxRichTextBuffer as a class and is shared by all
    // editors. A window that closes must therefore leave it whole for the others, or the first
    // editor could no longer write its file.
    writeSample();
    auto* second = new EditorWindow();
    showAndSettle(second);
    second->editor->save(dir.file("second.rtf"));
    second->Destroy();
    mireltest::pumpFor(50);
    // Would catch the message of a failed save, which otherwise would hold up the run.
    ScriptedDialogs noDialog;
    ASSERT_TRUE(editor->save(dir.file("first.rtf")));
    EXPECT_NE(mireltest::readBytes(dir.file("first.rtf")).find("#00:01:23-4#"), std::string::npos);
    EXPECT_TRUE(noDialog.seen.empty());
    EXPECT_NE(wxRichTextBuffer::FindHandler("SRT"), nullptr);
}

TEST_F(EditorFiles, SavesAndReloadsPlainText)
{
    writeSample();
    const wxString text = value();
    ASSERT_TRUE(editor->save(dir.file("t.txt")));
    // The file is the control's text in UTF-8, byte for byte: no mark in front and no changed line
    // ends.
    EXPECT_EQ(mireltest::readBytes(dir.file("t.txt")), utf8(text));
    editor->Clear();
    ASSERT_TRUE(editor->load(dir.file("t.txt")));
    EXPECT_EQ(value(), text);
    // What the user types first goes before the text's first character.
    EXPECT_EQ(editor->GetInsertionPoint(), 0);
}

TEST_F(EditorFiles, SubRipSaveIsAnExport)
{
    writeSample();
    // Gives the transcript a path first, so that the export below has one it could wrongly
    // replace.
    ASSERT_TRUE(editor->save(dir.file("t.rtf")));
    editor->addText(" more", wxNullFont, *wxBLACK, false);
    ASSERT_TRUE(editor->save(dir.file("t.srt")));
    EXPECT_EQ(mireltest::readBytes(dir.file("t.srt")),
              utf8(wxRichTextSRTHandler::cuesOf(editor->GetBuffer().GetText(), "#HH:MM:SS-m#")));
    // The cue times come from the stamps' text, not from the exact time given to the editor: 83456
    // ms went into the stamp as 23-4 and comes out as 23,400.
    EXPECT_NE(mireltest::readBytes(dir.file("t.srt")).find("00:01:23,400 --> 00:01:30,000"), std::string::npos);
    // The transcript is still the RTF file and still counts as changed.
    EXPECT_EQ(editor->getFilePath(), dir.file("t.rtf"));
    // If the export cleared the mark, the user could close the editor without being asked, and the
    // added words would be missing from the RTF file.
    EXPECT_TRUE(editor->IsModified());
    ASSERT_TRUE(editor->save(false));
    EXPECT_NE(mireltest::readBytes(dir.file("t.rtf")).find("more"), std::string::npos);
}

// ---- Saving under a chosen name ----

TEST_F(EditorFiles, SaveAsProposesTheMediaNameAndAddsTheChosenTypesExtension)
{
    writeSample();
    editor->mediaFileChange("/media/talk.mp3");
    wxString proposed;
    // Wraps the usual step so that the proposed name is read before the chooser is given another
    // one.
    ScriptedDialogs dialogs({[&](wxDialog* dialog) {
        proposed = static_cast<wxFileDialog*>(dialog)->GetFilename();
        // The name has no extension and filter 1 is the text type, so ".txt" is added by the save.
        return fileDialog(dir.file("Interview 3"), 1)(dialog);
    }});
    EXPECT_TRUE(editor->save(true));
    // The name comes from the recording, without its folder and its ".mp3".
    EXPECT_EQ(proposed, "talk");
    EXPECT_EQ(editor->getFilePath(), dir.file("Interview 3.txt"));
    EXPECT_EQ(mireltest::readBytes(dir.file("Interview 3.txt")), utf8(value()));
}

TEST_F(EditorFiles, CancelledSaveDialogWritesNothing)
{
    writeSample();
    ScriptedDialogs dialogs({answer(wxID_CANCEL)});
    EXPECT_FALSE(editor->save(true));
    EXPECT_TRUE(editor->IsModified());
    // The path must stay empty, or a later save would write to a name the user never agreed to.
    EXPECT_EQ(editor->getFilePath(), "");
    EXPECT_EQ(filesIn(dir.path()), 0);
}

TEST_F(EditorFiles, RefusedOverwriteLeavesTheFileAndThePath)
{
    writeSample();
    ASSERT_TRUE(mireltest::writeBytes(dir.file("old.txt"), "old text"));
    // The chooser comes first and the question about overwriting second, as a message box of the
    // editor's own.
    ScriptedDialogs dialogs({fileDialog(dir.file("old.txt")), answer(wxID_NO)});
    EXPECT_FALSE(editor->save(true));
    EXPECT_EQ(dialogs.seen.at(1), "Would you like to overwrite this file?");
    EXPECT_EQ(mireltest::readBytes(dir.file("old.txt")), "old text");
    // A refused name is not taken over as the transcript's path; otherwise the next plain save
    // would write to that file after all.
    EXPECT_EQ(editor->getFilePath(), "");
}

TEST_F(EditorFiles, RtfSaveAsAsksAboutStampsAndWritesWhenTheQuestionCloses)
{
    writeSample();
    // When saving, the extension counts as RTF in capitals too. Loading by path is stricter and
    // refuses "T.RTF".
    const wxString path = dir.file("t.RTF");
    {
        ScriptedDialogs dialogs({fileDialog(path)});
        EXPECT_FALSE(editor->save(true));
    }
    ASSERT_TRUE(editor->getRtfQuestion()->IsShown());
    mireltest::pumpFor(200);  // on the screen before it is answered
    EXPECT_FALSE(wxFileName::FileExists(path));
    chooseStamps(editor->getRtfQuestion(), false);
    // Hiding is what closes the question, and no button is needed. The write follows from the
    // event loop, so the file is there only after some pumping.
    editor->getRtfQuestion()->Hide();
    ASSERT_TRUE(mireltest::pumpUntil([&] { return wxFileName::FileExists(path); }));
    EXPECT_EQ(mireltest::readBytes(path).find("#00:01:23-4#"), std::string::npos);
    EXPECT_NE(mireltest::readBytes(path).find("Person 1"), std::string::npos);
    EXPECT_EQ(editor->getFilePath(), path);
    EXPECT_FALSE(editor->IsModified());

    // A plain save under the known name asks nothing and keeps the choice.
    editor->addText(" again", wxNullFont, *wxBLACK, false);
    ScriptedDialogs none;
    // True this time: with a known path and a choice already made, the file is written within the
    // call.
    EXPECT_TRUE(editor->save(false));
    EXPECT_FALSE(editor->getRtfQuestion()->IsShown());
    EXPECT_NE(mireltest::readBytes(path).find("again"), std::string::npos);
    // The stamp at 90000 ms has to be missing still, which shows that the choice outlives the
    // question.
    EXPECT_EQ(mireltest::readBytes(path).find("#00:01:30-0#"), std::string::npos);
}

// The copies keep every stamp; the user's next save still writes the RTF
// question's choice, both ways.
TEST_F(EditorFiles, AutosaveBetweenTwoSavesLeavesTheNextSaveAsChosen)
{
    // The copies go to the folder of the user's own file, so counts have to be taken after that
    // file was written.
    settings.main().ChangePref("AUTOSAVE_DIR", dir.path());
    for (const bool withStamps : {false, true}) {
        SCOPED_TRACE(withStamps ? "with stamps" : "without stamps");
        const wxString path = dir.file(withStamps ? "with.rtf" : "without.rtf");
        editor->addText(withStamps ? "first with " : "first without ", wxNullFont, *wxBLACK, false);
        saveAsRtf(path, withStamps);
        editor->setCurTime(7000);
        editor->addTimeStamp(-1, true);
        editor->addText(" second", wxNullFont, *wxBLACK, false);
        const int before = filesIn(dir.path());
        editor->autosave();
        // One autosave writes a pair, the RTF copy and the plain text.
        ASSERT_EQ(filesIn(dir.path()), before + 2) << "the copies were written";
        ScriptedDialogs none;
        ASSERT_TRUE(editor->save(false));
        const std::string bytes = mireltest::readBytes(path);
        EXPECT_NE(bytes.find("second"), std::string::npos) << bytes;
        // One check for both rounds: the stamp set at 7000 ms must be in the file when stamps were
        // chosen and missing when they were not. An autosave that left its own "keep all stamps"
        // behind would fail the first round.
        EXPECT_EQ(bytes.find("#00:00:07-0#") != std::string::npos, withStamps) << bytes;
        editor->DiscardEdits();
        editor->newText();
    }
}

TEST_F(EditorFiles, FailedSaveSaysWhyAndKeepsTheText)
{
    writeSample();
    // A path below a plain file cannot be created by anyone, so the save fails for root as well.
    ASSERT_TRUE(mireltest::writeBytes(dir.file("plainfile"), "x"));
    ScriptedDialogs dialogs({answer(wxID_OK)});
    EXPECT_FALSE(editor->save(dir.file("plainfile") + "/t.txt"));
    ASSERT_EQ(dialogs.seen.size(), 1u);
    EXPECT_TRUE(dialogs.seen[0].StartsWith("unable to save")) << dialogs.seen[0];
    EXPECT_TRUE(dialogs.seen[0].Contains("t.txt")) << dialogs.seen[0];
    // The text has to keep counting as changed, or it could be closed without a question after a
    // save that never took place.
    EXPECT_TRUE(editor->IsModified());
    EXPECT_EQ(mireltest::readBytes(dir.file("plainfile")), "x");
}

// ---- New text and quitting ----

TEST_F(EditorFiles, NewTextKeepsTheTextUnlessItIsSavedOrGivenUp)
{
    // The dialogs to answer, and whether the editor must be empty afterwards. In the third case
    // the user agrees to save but cancels the chooser; nothing was written, so the text has to
    // stay.
    struct Case {
        const char* name;
        std::vector<ScriptedDialogs::Step> steps;
        bool emptied;
    };
    // A text file, so that the save is finished within the call and no RTF question comes between.
    const wxString saved = dir.file("new.txt");
    const std::vector<Case> cases = {
        {"Cancel", {answer(wxID_CANCEL)}, false},
        {"Discard", {answer(wxID_NO)}, true},
        {"SaveThenCancelTheDialog", {answer(wxID_YES), answer(wxID_CANCEL)}, false},
        {"SaveUnderAName", {answer(wxID_YES), fileDialog(saved)}, true},
    };
    for (const Case& c : cases) {
        editor->Clear();
        writeSample();
        // The name of the case makes the texts differ, so one left over from an earlier round
        // would be noticed.
        editor->addText(c.name, wxNullFont, *wxBLACK, false);
        const wxString text = value();
        // Counted anew in each round, since copies from earlier rounds stay in the folder.
        const int copiesBefore = filesIn(autosaveFolder);
        ScriptedDialogs dialogs(c.steps);
        editor->newText();
        EXPECT_TRUE(dialogs.allAnswered()) << c.name;
        EXPECT_EQ(dialogs.seen.at(0), "Would you like to save the changes in your transcript?") << c.name;
        EXPECT_EQ(value(), c.emptied ? wxString() : text) << c.name;
        // A text that goes unsaved or stays changed has its copies.
        if (!c.emptied || std::string(c.name) == "Discard") {
            EXPECT_EQ(filesIn(autosaveFolder), copiesBefore + 2) << c.name;
        }
        // The copies are named by the second: the next case's get names of
        // their own. The events flow meanwhile, as the file chooser's own
        // work after its close needs them.
        const std::time_t second = std::time(nullptr);
        ASSERT_TRUE(mireltest::pumpUntil([&] { return std::time(nullptr) != second; })) << c.name;
    }
    // The first ten characters are the speaker's label, "Person 1: ", which is enough to show that
    // the text reached the file from its beginning.
    EXPECT_EQ(mireltest::readBytes(saved).substr(0, 10), "Person 1: ");
}

TEST_F(EditorFiles, NewTextAfterAnRtfSaveWaitsForTheQuestion)
{
    writeSample();
    const wxString path = dir.file("t.rtf");
    {
        ScriptedDialogs dialogs({answer(wxID_YES), fileDialog(path)});
        editor->newText();
    }
    // At this point the file does not exist yet. Emptying the editor now would leave the later
    // write with nothing to save.
    EXPECT_NE(value(), "");
    ASSERT_TRUE(editor->getRtfQuestion()->IsShown());
    mireltest::pumpFor(200);
    // Closed without touching the buttons, so the file is written with whatever choice the
    // question holds.
    editor->getRtfQuestion()->Hide();
    // The wish for a new text is kept until the write is done: first the file, then the empty
    // editor.
    ASSERT_TRUE(mireltest::pumpUntil([&] { return value().empty(); }));
    EXPECT_NE(mireltest::readBytes(path).find("Person 1"), std::string::npos);
    // The new text has no file of its own. Had it kept the path, its first save would replace the
    // transcript just written.
    EXPECT_EQ(editor->getFilePath(), "");
}

TEST_F(EditorFiles, QuitAsksTheRtfQuestionModallyAndWritesFirst)
{
    writeSample();
    editor->setSynchro(true);
    const wxString path = dir.file("q.rtf");
    // While quitting, the question is modal, because the window may be gone once quit() returns
    // and nobody would be left to write the file.
    ScriptedDialogs dialogs({answer(wxID_YES), fileDialog(path), rtfAnswer(true)});
    EXPECT_TRUE(editor->quit());
    EXPECT_TRUE(dialogs.allAnswered());
    EXPECT_NE(mireltest::readBytes(path).find("#00:01:23-4#"), std::string::npos);
    EXPECT_EQ(value(), "");
    EXPECT_FALSE(editor->isSynchro());
}

TEST_F(EditorFiles, QuitsOnlyOnceTheModalRtfQuestionIsAnsweredOnTheScreen)
{
    writeSample();
    const wxString path = dir.file("shown.rtf");
    // The question is shown for real; a click on its button, by the X server,
    // answers it.
    wxTimer click;
    // quit() does not return while the question is open, but the modal loop still serves timers,
    // so the click can come from here. The button may not be on the screen yet; the timer then
    // starts itself again for 100 ms. After the click it stays off.
    click.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        wxWindow* ok = editor->getRtfQuestion()->FindWindow(wxID_OK);
        if (!ok || !editor->getRtfQuestion()->IsShownOnScreen()) {
            click.StartOnce(100);
            return;
        }
        clickAt(ok, wxPoint(ok->GetSize().x / 2, ok->GetSize().y / 2));
    });
    click.StartOnce(300);
    // Saving is agreed to, the name is picked, and the third dialog is let through to the screen
    // for the timer's click.
    ScriptedDialogs dialogs({answer(wxID_YES), fileDialog(path), answer(wxID_NONE)});
    EXPECT_TRUE(editor->quit());
    EXPECT_EQ(dialogs.seen.at(2), "rtf");
    EXPECT_NE(mireltest::readBytes(path).find("Person 1"), std::string::npos);
    EXPECT_FALSE(editor->getRtfQuestion()->IsShown());
    EXPECT_EQ(value(), "");
}

TEST_F(EditorFiles, CancelledQuitKeepsTheTextAndTheMode)
{
    writeSample();
    editor->setSynchro(true);
    ScriptedDialogs dialogs({answer(wxID_CANCEL)});
    // False tells the caller not to close. Nothing may have changed by then: the text is kept and
    // synchro mode stays on, whereas a completed quit turns it off.
    EXPECT_FALSE(editor->quit());
    EXPECT_NE(value(), "");
    EXPECT_TRUE(editor->isSynchro());
}

// ---- Loading ----

TEST_F(EditorFiles, LoadAsksAboutUnsavedChangesFirst)
{
    ASSERT_TRUE(mireltest::writeBytes(dir.file("other.txt"), "other transcript"));
    writeSample();
    const wxString text = value();
    {
        ScriptedDialogs dialogs({answer(wxID_CANCEL)});
        // True although nothing was loaded: the result says that the path was taken for a
        // transcript, not that it was read. A name with another extension gives false.
        EXPECT_TRUE(editor->load(dir.file("other.txt")));
    }
    // Compared with the whole former text, so even a partial replacement before the question would
    // show.
    EXPECT_EQ(value(), text);
    ScriptedDialogs dialogs({answer(wxID_NO)});
    EXPECT_TRUE(editor->load(dir.file("other.txt")));
    EXPECT_EQ(value(), "other transcript");
    EXPECT_EQ(editor->getFilePath(), dir.file("other.txt"));
}

TEST_F(EditorFiles, UnreadableFileLeavesTheOpenTranscript)
{
    // The name says RTF but the content does not begin as one. The next file breaks off inside an
    // XML tag, and the third is well formed but loses its read permission below.
    ASSERT_TRUE(mireltest::writeBytes(dir.file("picture.rtf"), "\x89PNG\r\n\x1a\n not an RTF document"));
    ASSERT_TRUE(mireltest::writeBytes(dir.file("broken.xml"), "<?xml version=\"1.0\"?><richtext><para"));
    ASSERT_TRUE(mireltest::writeBytes(dir.file("locked.rtf"), "{\\rtf1 {\\par locked}}"));
    ::chmod(dir.file("locked.rtf").utf8_str(), 0);
    ::chmod(dir.path().utf8_str(), 0755);  // the file's own mode keeps it locked
    const std::vector<wxString> files = {dir.file("missing.rtf"), dir.file("picture.rtf"), dir.file("broken.xml"),
                                         dir.file("locked.rtf")};
    ASSERT_TRUE(mireltest::writeBytes(dir.file("mine.txt"), "my transcript"));
    ASSERT_TRUE(editor->load(dir.file("mine.txt")));
    // A fresh script per file allows exactly one message for each.
    for (const wxString& file : files) {
        ScriptedDialogs dialogs({answer(wxID_OK)});
        {
            // Root reads any file: the load runs as a user the file is
            // locked to, as it is for the program of a normal user.
            const bool asRoot = ::geteuid() == 0;
            // Only the effective user changes, so root can be taken back after the load. For a
            // normal user the first half of the condition is true and neither call is made.
            ASSERT_TRUE(!asRoot || ::seteuid(65534) == 0);
            EXPECT_TRUE(editor->load(file)) << file;
            ASSERT_TRUE(!asRoot || ::seteuid(0) == 0);
        }
        ASSERT_EQ(dialogs.seen.size(), 1u) << file;
        EXPECT_TRUE(dialogs.seen[0].StartsWith("The transcript could not be read")) << dialogs.seen[0];
        EXPECT_EQ(value(), "my transcript") << file;
        // The path has to stay with the text: if it moved on to the unreadable file, the next save
        // would write this transcript over it.
        EXPECT_EQ(editor->getFilePath(), dir.file("mine.txt")) << file;
    }
}

// Things with a transcript's name that are no files are named for what they
// are, and a named pipe is never opened (that would wait for a writer).
TEST_F(EditorFiles, AFolderOrAPipeWithATranscriptsNameIsToldForWhatItIs)
{
    ASSERT_TRUE(wxFileName::Mkdir(dir.file("folder.rtf")));
    ASSERT_EQ(::mkfifo(dir.file("pipe.rtf").utf8_str(), 0600), 0);
    // A link to a device can be made without root's rights. It also means that the check has to
    // look at what the link leads to.
    ASSERT_EQ(::symlink("/dev/null", dir.file("device.txt").utf8_str()), 0);
    ASSERT_TRUE(mireltest::writeBytes(dir.file("mine.txt"), "my transcript"));
    ASSERT_TRUE(editor->load(dir.file("mine.txt")));
    const struct {
        const char* name;
        const char* says;
    } cases[] = {
        {"folder.rtf", "This is a folder, not a file"},
        {"pipe.rtf", "This is a named pipe (FIFO), not a file"},
        {"device.txt", "This is a device or a socket, not a file"},
    };
    for (const auto& c : cases) {
        ScriptedDialogs dialogs({answer(wxID_OK)});
        EXPECT_TRUE(editor->load(dir.file(c.name))) << c.name;
        ASSERT_EQ(dialogs.seen.size(), 1u) << c.name;
        EXPECT_TRUE(dialogs.seen[0].StartsWith("The transcript could not be read")) << dialogs.seen[0];
        EXPECT_TRUE(dialogs.seen[0].Contains(c.says)) << dialogs.seen[0];
        // Tests for an ordinary file answer no for these as well, so a message built on such a
        // test alone would call them missing.
        EXPECT_FALSE(dialogs.seen[0].Contains("does not exist")) << dialogs.seen[0];
        EXPECT_EQ(value(), "my transcript") << c.name;
        EXPECT_EQ(editor->getFilePath(), dir.file("mine.txt")) << c.name;
    }
}

// A UTF-8 text file with a broken byte is read as UTF-8 but for that byte,
// says so once, and is not replaced unasked.
TEST_F(EditorFiles, TextFileWithBytesNotUTF8IsToldAndNotReplacedUnasked)
{
    const wxString path = dir.file("broken.txt");
    // All characters are whole but for the last byte: 97 can only continue a character, and none
    // was begun. It is shown as U+FFFD, while the three-byte characters before it must come
    // through unharmed.
    const std::string bytes = "Gr\xC3\xBC\xC3\x9F" "e \xE2\x80\x9CZitat\xE2\x80\x9D \xE6\x97\xA5\xE6\x9C\xAC\x97";
    ASSERT_TRUE(mireltest::writeBytes(path, bytes));
    {
        ScriptedDialogs dialogs({answer(wxID_OK)});
        EXPECT_TRUE(editor->load(path));
        ASSERT_EQ(dialogs.seen.size(), 1u);
        EXPECT_TRUE(dialogs.seen[0].StartsWith("The transcript file holds bytes that are not UTF-8"))
            << dialogs.seen[0];
    }
    EXPECT_EQ(utf8(value()), "Gr\xC3\xBC\xC3\x9F" "e \xE2\x80\x9CZitat\xE2\x80\x9D \xE6\x97\xA5\xE6\x9C\xAC\xEF\xBF\xBD");
    {
        ScriptedDialogs dialogs({answer(wxID_CANCEL)});
        // The path is known, yet the file chooser opens as for a first save, because writing back
        // would put the replacement character where the unread byte was.
        editor->save(false);
        EXPECT_EQ(dialogs.seen, std::vector<wxString>{"file"});
    }
    EXPECT_EQ(mireltest::readBytes(path), bytes);
    // A file of whole UTF-8 is read without a word.
    ASSERT_TRUE(mireltest::writeBytes(path, "Gr\xC3\xBC\xC3\x9F" "e"));
    ScriptedDialogs dialogs;
    EXPECT_TRUE(editor->load(path));
    EXPECT_TRUE(dialogs.seen.empty());
}

// An RTF file cut short (by a full disk, a broken copy) shows what could be
// read and says so; saving then asks for a name, so the only copy of the
// whole transcript is not replaced by the part without the user agreeing.
TEST_F(EditorFiles, FileCutShortIsShownAndNotReplacedUnasked)
{
    const wxString path = dir.file("cut.rtf");
    // Ends inside the second paragraph with two groups still open. The words up to the cut,
    // "second pa", count as read.
    const std::string cut = "{\\rtf1 {\\par first part}{\\par second pa";
    ASSERT_TRUE(mireltest::writeBytes(path, cut));
    {
        ScriptedDialogs dialogs({answer(wxID_OK)});
        EXPECT_TRUE(editor->load(path));
        ASSERT_EQ(dialogs.seen.size(), 1u);
        EXPECT_TRUE(dialogs.seen[0].StartsWith("The transcript file ended early")) << dialogs.seen[0];
    }
    EXPECT_EQ(value(), "first part\nsecond pa");
    EXPECT_EQ(editor->getFilePath(), path);
    // A caret position names the character the caret stands behind, so the end of the text is one
    // less than the last position. The words added next continue the cut paragraph.
    editor->SetCaretPosition(editor->GetLastPosition() - 1);
    editor->addText(" typed", wxNullFont, *wxBLACK, false);
    {
        ScriptedDialogs dialogs({answer(wxID_CANCEL)});
        editor->save(false);
        EXPECT_EQ(dialogs.seen, std::vector<wxString>{"file"});
    }
    {
        // Choosing the same file again is allowed, but it goes through the question about
        // overwriting like any other existing file.
        ScriptedDialogs dialogs({fileDialog(path), answer(wxID_NO)});
        EXPECT_FALSE(editor->save(false));
        ASSERT_EQ(dialogs.seen.size(), 2u);
        EXPECT_EQ(dialogs.seen[1], "Would you like to overwrite this file?");
    }
    EXPECT_EQ(mireltest::readBytes(path), cut);
    // Saved under a new name, that file is the transcript's, written at once
    // by the next save.
    {
        ScriptedDialogs dialogs({fileDialog(dir.file("whole.txt"))});
        // True at once, since a text file needs no RTF question.
        EXPECT_TRUE(editor->save(false));
    }
    editor->addText("!", wxNullFont, *wxBLACK, false);
    {
        ScriptedDialogs dialogs;
        // The warning state ended with the save under the new name. If it lasted, the user would
        // be asked for a name at every save.
        EXPECT_TRUE(editor->save(false));
        EXPECT_TRUE(dialogs.seen.empty());
    }
    // Shows the caret's work: " typed" follows "pa" directly, and "!" follows that.
    EXPECT_EQ(mireltest::readBytes(dir.file("whole.txt")), "first part\nsecond pa typed!");
    EXPECT_EQ(mireltest::readBytes(path), cut);
    // A whole file read afterwards is saved over at once.
    ASSERT_TRUE(mireltest::writeBytes(path, "{\\rtf1 {\\par whole}}"));
    {
        ScriptedDialogs dialogs;
        EXPECT_TRUE(editor->load(path));
        EXPECT_TRUE(dialogs.seen.empty());
        // The same path that had to be asked about before is written without a dialog, so loading
        // a whole file must clear what the cut one left behind.
        EXPECT_TRUE(editor->save(false));
        EXPECT_TRUE(dialogs.seen.empty());
    }
}

TEST_F(EditorFiles, LoadByPathTakesOnlyTranscriptExtensions)
{
    ASSERT_TRUE(mireltest::writeBytes(dir.file("T.RTF"), "{\\rtf1 {\\par upper}}"));
    // By path the extension is compared with its case, and a refused name brings up no message;
    // false is the whole answer.
    EXPECT_FALSE(editor->load(dir.file("T.RTF")));
    EXPECT_FALSE(editor->load(dir.file("talk.mp3")));
    EXPECT_EQ(value(), "");
    // Chosen in the open dialog, the same file is read.
    ScriptedDialogs dialogs({fileDialog(dir.file("T.RTF"))});
    // An empty path makes load() ask for the file itself.
    EXPECT_TRUE(editor->load(wxString()));
    EXPECT_EQ(value(), "upper");
    EXPECT_TRUE(TextPanel::extSupported("txt"));
    // SubRip is written but not read back, so it does not count as a transcript to open.
    EXPECT_FALSE(TextPanel::extSupported("srt"));
}

TEST_F(EditorFiles, LibreOfficeFileEditedAndSavedOpensInLibreOfficeAgain)
{
    // The shell prints a path when the program is there and nothing when it is not; the test is
    // then skipped, not failed.
    if (mireltest::commandOutput("command -v soffice").empty())
        GTEST_SKIP() << "LibreOffice is not installed";
    ASSERT_TRUE(editor->load(MIREL_EDITOR_TEST_DATA "/libreoffice.rtf"));
    ASSERT_TRUE(value().Contains("bold")) << value();
    editor->SetCaretPosition(editor->GetLastPosition() - 1);
    editor->addText(" added by Mirel", wxNullFont, *wxBLACK, false);
    ASSERT_TRUE(editor->save(dir.file("edited.rtf")));
    // The profile is put in the temporary folder, so a LibreOffice already running, or the user's
    // own settings, cannot affect the conversion. The result is edited.txt beside the RTF file.
    const std::string command = "cd '" + dir.path().ToStdString() + "' && soffice -env:UserInstallation=file://" +
                                dir.path().ToStdString() + "/profile --headless --convert-to " +
                                "'txt:Text (encoded):UTF8' edited.rtf >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const wxString text = wxString::FromUTF8(mireltest::readBytes(dir.file("edited.txt")).c_str());
    // One piece for each style and place in the original, a stamp between words, and the words
    // added here. Looking for pieces leaves line ends and spacing between them open.
    for (const char* part : {"Gr\xC3\xBC\xC3\x9F" "e", "bold", "italic", "serif #00:00:05-0# after", "site",
                             "added by Mirel"})
        EXPECT_TRUE(text.Contains(wxString::FromUTF8(part))) << part << " in\n" << text;
}

// ---- Autosave ----

TEST_F(EditorFiles, AutosaveWritesCopiesOnItsTimerAndNeverTheUsersFile)
{
    // Both rounds matter: beside the transcript, a copy could hit the user's file or be mixed up
    // with it.
    for (const bool besideTheTranscript : {false, true}) {
        SCOPED_TRACE(besideTheTranscript ? "copies beside the transcript" : "copies in their own folder");
        const wxString folder = besideTheTranscript ? dir.path() : autosaveFolder;
        settings.main().ChangePref("AUTOSAVE_DIR", folder);
        const wxString user = dir.file(besideTheTranscript ? "beside.rtf" : "talk.rtf");
        const std::string words = besideTheTranscript ? "{\\rtf1 {\\par other words}}" : "{\\rtf1 {\\par my words}}";
        ASSERT_TRUE(mireltest::writeBytes(user, words));
        // The user's last choice drops the stamps; the copies keep them.
        chooseNoStampsBySaving(dir.file(besideTheTranscript ? "chosen2.rtf" : "chosen.rtf"));
        ASSERT_TRUE(editor->load(user));
        // Counted after the two files above were written, because in the second round they lie in
        // the same folder.
        const int before = filesIn(folder);
        // The timer has the editor as owner and the autosave id, so its ticks go through the
        // editor's own handler rather than a direct call.
        wxTimer timer(editor, ID_AUTOSAVE_TIMER);
        timer.Start(100);
        mireltest::pumpFor(300);
        EXPECT_EQ(filesIn(folder), before) << "nothing changed yet";
        editor->setCurTime(5000);
        editor->addTimeStamp(-1, true);
        ASSERT_TRUE(mireltest::pumpUntil([&] { return filesIn(folder) == before + 2; }));
        // Nothing new: no further copies, also in later seconds.
        mireltest::pumpFor(1300);
        EXPECT_EQ(filesIn(folder), before + 2);
        timer.Stop();
        EXPECT_EQ(mireltest::readBytes(user), words);
        // A copy is not a save. If it cleared the mark, closing would no longer ask and the
        // changes would be missing from the user's file.
        EXPECT_TRUE(editor->IsModified());
        wxArrayString copies;
        wxDir::GetAllFiles(folder, &copies, "autosave_*.rtf", wxDIR_FILES);
        ASSERT_FALSE(copies.empty());
        // The last name in order is taken as the newest copy, which relies on the time in the
        // names sorting as text.
        copies.Sort();
        EXPECT_NE(mireltest::readBytes(copies.Last()).find("#00:00:05-0#"), std::string::npos);
        wxArrayString texts;
        wxDir::GetAllFiles(folder, &texts, "autosave_*.txt", wxDIR_FILES);
        texts.Sort();
        EXPECT_EQ(mireltest::readBytes(texts.Last()), utf8(value()));
        EXPECT_TRUE(wxFileName(copies.Last()).GetName().StartsWith(besideTheTranscript ? "autosave_beside" : "autosave_talk"));
        // Otherwise the next round's first steps would meet a text with unsaved changes and a
        // dialog that no script answers.
        editor->DiscardEdits();
    }
}

// Another instance on the same configuration folder has written its copies
// of an untitled text in this second (and, for a slow machine, in the next
// ones): this editor's copies go under names of their own beside them.
TEST_F(EditorFiles, CopiesOfTheSameSecondAsAnotherInstancesGetNamesOfTheirOwn)
{
    const wxString folder = dir.file("copies");
    ASSERT_TRUE(wxFileName::Mkdir(folder));
    settings.main().ChangePref("AUTOSAVE_DIR", folder);
    const std::time_t now = std::time(nullptr);
    std::vector<wxString> others;
    // Takes the names of 30 seconds in advance, so the autosave below meets a used name in
    // whichever of them it runs. With two files each that makes 60, and 62 once this editor has
    // added its pair.
    for (int second = 0; second < 30; ++second) {
        const wxString base = AutosaveCopies::pathFor(folder, "", now + second);
        for (const char* extension : {".txt", ".rtf"}) {
            ASSERT_TRUE(mireltest::writeBytes(base + extension, "the other instance's copy"));
            others.push_back(base + extension);
        }
    }
    editor->addText("my untitled words", wxNullFont, *wxBLACK, false);
    ScriptedDialogs noMessage;  // a failed copy would be told
    editor->autosave();
    mireltest::pumpFor(100);
    EXPECT_TRUE(noMessage.seen.empty());
    EXPECT_EQ(filesIn(folder), static_cast<int>(others.size()) + 2);
    for (const wxString& other : others)
        EXPECT_EQ(mireltest::readBytes(other), "the other instance's copy") << other;
    wxArrayString mine;
    // A taken name gets a number behind it, here 2.
    wxDir::GetAllFiles(folder, &mine, "autosave_*_2.txt", wxDIR_FILES);
    ASSERT_EQ(mine.size(), 1u);
    EXPECT_EQ(mireltest::readBytes(mine[0]), "my untitled words");
    // Both files of the pair share one base name, so a reader can tell which text belongs to which
    // RTF copy.
    EXPECT_NE(mireltest::readBytes(mine[0].BeforeLast('.') + ".rtf").find("my untitled words"), std::string::npos);
    editor->DiscardEdits();
}

TEST_F(EditorFiles, AFolderThatTakesNoCopiesIsToldOnceUntilCopiesAreWrittenAgain)
{
    // /proc refuses new files even to root.
    settings.main().ChangePref("AUTOSAVE_DIR", "/proc/self");
    const wxString told = text("ERROR_AUTOSAVE_FAILED");
    ASSERT_FALSE(told.empty());
    // Two answers for the two failures that are to be told; a third message would be reported as
    // unexpected.
    ScriptedDialogs dialogs({answer(wxID_OK), answer(wxID_OK)});
    editor->setCurTime(5000);
    editor->addTimeStamp(-1, true);
    editor->autosave();
    // The message may come from the event loop after autosave() has returned, hence the wait.
    ASSERT_TRUE(mireltest::pumpUntil([&] { return dialogs.seen.size() == 1; }));
    EXPECT_TRUE(dialogs.seen[0].StartsWith(told)) << utf8(dialogs.seen[0]);
    editor->autosave();
    // The text has still not been copied, so these calls try and fail again; they must do so
    // silently, or a user with a full disk would get a message at every tick.
    editor->autosave();
    mireltest::pumpFor(300);
    EXPECT_EQ(dialogs.seen.size(), 1u) << "told once";

    // Copies written again: the next failure is news.
    settings.main().ChangePref("AUTOSAVE_DIR", autosaveFolder);
    const int before = filesIn(autosaveFolder);
    // No edit is needed first: a failed attempt does not count as a copy, so the text is still
    // waiting to be written.
    editor->autosave();
    EXPECT_EQ(filesIn(autosaveFolder), before + 2);
    settings.main().ChangePref("AUTOSAVE_DIR", "/proc/self");
    // This edit is needed. The text was copied just above, and an unchanged text is skipped
    // without touching the folder, so no failure could arise.
    editor->addTimeStamp(-1, true);
    editor->autosave();
    ASSERT_TRUE(mireltest::pumpUntil([&] { return dialogs.seen.size() == 2; }));
    editor->DiscardEdits();
}

TEST_F(EditorFiles, AutosaveRendersTheTextOnlyAfterAnEdit)
{
    // Counts from here to the end of the test without being reset, so the numbers below add up: 1
    // for the first copy, then 2, 3 and 4 after each kind of edit.
    CountingRtfWriter writer;
    writeSample();
    // The content of the copy whose name sorts last, or an empty string when there is none yet.
    auto newestCopy = [&] {
        wxArrayString copies;
        wxDir::GetAllFiles(autosaveFolder, &copies, "autosave_*.rtf", wxDIR_FILES);
        copies.Sort();
        return copies.empty() ? std::string() : mireltest::readBytes(copies.Last());
    };
    editor->autosave();
    ASSERT_EQ(writer.writes(), 1);
    ASSERT_NE(newestCopy().find("second"), std::string::npos);
    for (int tick = 0; tick < 3; ++tick)
        editor->autosave();
    EXPECT_EQ(writer.writes(), 1) << "nothing was edited since the copy";

    // Typing, undoing it and a change of the font sizes are edits.
    editor->addText(" more", wxNullFont, *wxBLACK, false);
    editor->autosave();
    EXPECT_EQ(writer.writes(), 2);
    EXPECT_NE(newestCopy().find("more"), std::string::npos);
    // Undo brings back a text that was copied before, yet it still counts as an edit: the newest
    // copy holds "more" and would be out of date. The second call right after has nothing to
    // write, so two calls add one.
    editor->Undo();
    editor->autosave();
    editor->autosave();
    EXPECT_EQ(writer.writes(), 3);
    EXPECT_EQ(newestCopy().find("more"), std::string::npos);
    const std::string beforeBigger = newestCopy();
    // Changes the styles but not a single character, so a comparison of the plain text alone would
    // miss it.
    editor->increaseSize(2);
    editor->autosave();
    EXPECT_EQ(writer.writes(), 4);
    EXPECT_NE(newestCopy(), beforeBigger);
    editor->DiscardEdits();
}

}  // namespace
