/*
 * Ties the text in the control to its file on disk through saving, loading, starting anew and
 * autosaved copies. Before the text is replaced, a running job is finished, a load cancelled, a
 * waiting RTF save dropped and the user asked about changes. The user's file is written by
 * writeTranscript, which holds the buffer meanwhile. An RTF save may come in two halves:
 * saveTranscript keeps the path and returns Pending, and RTFDlgHide writes the file when the
 * question closes, then clears the text if a new one was waiting.
 */
#include "editor/TranscriptDocument.h"

#include "app/Ids.h"
#include "app/MessageNames.h"
#include "app/Message.h"
#include "app/PreferenceManager.h"
#include "app/SafeFile.h"
#include "app/SettingKeys.h"
#include "app/Util.h"
#include "controls/OpenFilePopup.h"
#include "editor/EditorJobRunner.h"
#include "editor/FileHandlers.h"
#include "editor/RTFHandler.h"
#include "editor/UTF8TextHandler.h"
#include "editor/rtfDlg.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/utils.h>

#include <algorithm>
#include <climits>

using Saved = TranscriptFiles::Saved;

namespace {

// The extensions of the handlers that can save, in lower case.
std::vector<wxString> savedExtensions()
{
    std::vector<wxString> extensions;
    for (auto node = wxRichTextBuffer::GetHandlers().GetFirst(); node; node = node->GetNext()) {
        auto* handler = static_cast<wxRichTextFileHandler*>(node->GetData());
        if (handler->CanSave())
            extensions.push_back(handler->GetExtension().Lower());
    }
    return extensions;
}

// The extension of the save dialog's chosen type.
wxString extensionOfType(const wxArrayInt& types, int index)
{
    // An index outside the list of types gives an empty extension.
    if (index < 0 || static_cast<size_t>(index) >= types.size())
        return wxString();
    wxRichTextFileHandler* handler = wxRichTextBuffer::FindHandler(static_cast<wxRichTextFileType>(types[index]));
    return handler ? handler->GetExtension() : wxString();
}

// The chosen file. GTK's chooser reports its path only once it has been on
// the screen; the dialog itself keeps the folder and the name.
wxString chosenPath(const wxFileDialog& dialog)
{
    const wxString path = dialog.GetPath();
    if (!path.empty() || dialog.GetFilename().empty())
        return path;
    return wxFileName(dialog.GetDirectory(), dialog.GetFilename()).GetFullPath();
}


}  // namespace

TranscriptDocument::TranscriptDocument(wxRichTextCtrl& control, Editor& editor, EditorJobRunner& jobs)
    : control(control), editor(editor), jobs(jobs)
{
    control.Bind(MIREL_EVT_MESSAGE, &TranscriptDocument::RTFDlgHide, this, ID_RTF_DIALOG);
}

rtfDlg* TranscriptDocument::rtfQuestion()
{
    // Made at the first RTF save: a dialog more would delay the first paint.
    if (!stampQuestion)
        stampQuestion = new rtfDlg(&control, textOrKey("SAVE_OPT_TITLE"));
    return stampQuestion;
}

TranscriptDocument::~TranscriptDocument()
{
    // The control is not owned here, so it must be told to stop calling this object. It must still
    // exist at this point.
    control.Unbind(MIREL_EVT_MESSAGE, &TranscriptDocument::RTFDlgHide, this, ID_RTF_DIALOG);
    delete stampQuestion;
}

// ---- Saving ----

bool TranscriptDocument::save(const wxString& path)
{
    return writeTranscript(path) == Saved::Written;
}

bool TranscriptDocument::save(bool askName)
{
    // A save that waits for the RTF question counts as false here, although its file may still be
    // written later.
    return saveTranscript(askName, false) == Saved::Written;
}

Saved TranscriptDocument::saveTranscript(bool askName, bool modalRtfQuestion)
{
    wxLogMessage("TEXTPANEL => SAVE - START");
    Saved result;
    // A file that was read incompletely is not overwritten under its known name: fileNotWhole
    // leads to the dialog, where the user picks the name.
    if (!askName && !filePath.empty() && !fileNotWhole) {
        // A known name is written at once, an RTF file with the time-stamp
        // choice of the last RTF question.
        result = writeTranscript(filePath);
        wxLogMessage("TEXTPANEL => SAVE - END");
        return result;
    }
    wxLogMessage("TEXTPANEL => SAVE - GET FILENAME WIDTH DLG");
    wxArrayInt types;
    // types is filled in the same order as the filter's entries, so the dialog's filter index
    // leads back to the handler.
    const wxString filter = wxRichTextBuffer::GetExtWildcard(false, true, &types);
    wxFileDialog dialog(&control, textOrKey("FILE_CHOOSER_TITLE"), wxString(), TranscriptFiles::proposedName(mediaFileName),
                        filter, wxFD_SAVE, wxDefaultPosition, wxDefaultSize, "filedlg");
    if (dialog.ShowModal() != wxID_OK) {
        wxLogMessage("TEXTPANEL => SAVE - END");
        return Saved::Cancelled;
    }
    wxLogMessage("TEXTPANEL => SAVE - DLG ENDED WITH OK");
    // The dialog adds no extension to a typed name: the chosen type's.
    const wxString path = TranscriptFiles::withExtension(
        chosenPath(dialog), extensionOfType(types, dialog.GetFilterIndex()), savedExtensions());
    if (wxFileName::FileExists(path)) {
        wxMessageDialog question(control.GetParent(), textOrKey("OVERWRITE_FILE"), textOrKey("QUESTION_TITLE"),
                                 wxYES_NO | wxICON_QUESTION | wxCENTRE | wxSTAY_ON_TOP);
        if (question.ShowModal() != wxID_YES)
            return Saved::Refused;
    }
    if (TranscriptFiles::isRtf(path)) {
        wxLogMessage("TEXTPANEL => SAVE - FORMAT IS RTF -> SHOW TIMESTAMP QUESTION");
        if (modalRtfQuestion) {
            // Quitting or loading: the answer is needed before going on.
            closePendingRtfQuestion();
            // With the pending path cleared above, a hide message from this modal run makes
            // RTFDlgHide return without writing a second time.
            rtfQuestion()->ShowModal();
            rtfWithTimeStamps = stampQuestion->withTimeStamp();
            result = writeTranscript(path);
        } else {
            // The file is written when the question is closed (RTFDlgHide).
            pendingRtfPath = path;
            // The path is stored before the dialog shows, because RTFDlgHide takes an empty path
            // to mean that no save is waiting.
            rtfQuestion()->Show(true);
            return Saved::Pending;
        }
    } else {
        result = writeTranscript(path);
    }
    wxLogMessage("TEXTPANEL => SAVE - END");
    return result;
}

Saved TranscriptDocument::writeTranscript(const wxString& path)
{
    if (path.empty())
        return Saved::Cancelled;
    // A worker job is waited for, so a save asked for meanwhile is not lost. If the buffer is
    // still busy after that, the save is given up and the user is told.
    if (jobs.workerRunning()) {
        wxLogMessage("TEXTPANEL => SAVE WAITING");
        jobs.finish();
    }
    if (jobs.busy()) {
        wxLogMessage("\t\t SAVE:\that gerade etwas anderes zu tun - macht ncihts!");
        tellUser(textOrKey("SAVE_NO_SUCCESS") + "\n\n" + textOrKey("SAVE_BUSY"));
        return Saved::Busy;
    }
    jobs.hold(SaveJob);
    wxLogMessage("\t\t SAVE:\tget CaretPos");
    const long caret = control.GetCaretPosition();
    wxBusyCursor busy;
    wxString error;
    const bool written = writeFile(path, rtfWithTimeStamps, &error);
    const TranscriptFiles::AfterWrite after = TranscriptFiles::afterWrite(path, written);
    if (after.becomesPath) {
        filePath = path;
        // The file now comes from the text in the control, so later saves may write to it without
        // asking for a name.
        fileNotWhole = false;
    }
    if (after.clearsModified)
        control.DiscardEdits();
    // Released before the note or the message box. A message box runs its own event loop, and an
    // autosave arriving in it would otherwise find the buffer held.
    jobs.release();
    if (written) {
        if (after.entersRecent)
            OpenFilePopup::sortFileList(path, kRecentTranscriptPrefix);
        editor.showNote(textOrKey("SAVE_SUCCESS"));
    } else {
        wxLogMessage("TEXTPANEL => SAVE FAILED: %s", error);
        tellUser(textOrKey("SAVE_NO_SUCCESS") + "\n\n" + error);
    }
    // The old caret position is cut to the present length. The caret may be at -1, before the
    // first character, so the position to show is raised to 0.
    control.SetCaretPosition(std::min(caret, control.GetLastPosition()));
    control.ShowPosition(std::max(control.GetCaretPosition(), 0L));
    return written ? Saved::Written : Saved::Failed;
}

// Second half of a save that returned Pending. The answer is read from the hidden dialog, and it
// also applies to later saves under a known name.
void TranscriptDocument::RTFDlgHide(wxCommandEvent& event)
{
    // The question reports a hide as it is made too, which reaches here
    // only once it shows for the save that made it: no answer yet.
    if (!stampQuestion || event.GetString() != msg::kHide || pendingRtfPath.empty() || stampQuestion->IsShown())
        return;
    rtfWithTimeStamps = stampQuestion->withTimeStamp();
    // The path is copied and cleared before writing: writeTranscript may open a message box, and
    // another hide message handled meanwhile must not start the same save again.
    const wxString path = pendingRtfPath;
    pendingRtfPath.clear();
    const bool written = writeTranscript(path) == Saved::Written;
    if (newTextPending) {
        // The new text that waited for this save starts now; after a failed
        // write the text stays.
        if (written)
            clearText();
        // Reset after a failed write too, or a later RTF save would clear the text unasked.
        newTextPending = false;
    }
}

// The path is cleared before the dialog hides. In the other order the hide message could still
// find a path and write the file that is being dropped.
void TranscriptDocument::closePendingRtfQuestion()
{
    // Something else now replaces the text: the pending save is dropped (the
    // text still counts as changed, so nothing goes unasked).
    pendingRtfPath.clear();
    newTextPending = false;
    if (stampQuestion && stampQuestion->IsShown())
        stampQuestion->Hide();
}

void TranscriptDocument::tellUser(const wxString& message)
{
    wxMessageDialog box(control.GetParent(), message, wxString(), wxOK | wxICON_ERROR | wxCENTRE | wxSTAY_ON_TOP);
    box.ShowModal();
}

// ---- New text and quitting ----

bool TranscriptDocument::mayReplaceText(bool modalRtfQuestion)
{
    // True tells the caller to replace the text now. False means that the text stays, or that its
    // replacement waits for an RTF save.
    if (!TranscriptFiles::asksAboutChanges(control.IsModified(), control.GetLastPosition() == 0))
        return true;
    wxMessageDialog question(control.GetParent(), textOrKey("SAVE_CHANGES"), textOrKey("QUESTION_TITLE"),
                             wxYES_NO | wxCANCEL | wxICON_QUESTION | wxCENTRE | wxSTAY_ON_TOP);
    TranscriptFiles::Answer answer = TranscriptFiles::Answer::Cancel;
    // This value goes to afterQuestion unchanged when the user does not choose to save.
    Saved saved = Saved::Cancelled;
    switch (question.ShowModal()) {
    case wxID_YES:
        answer = TranscriptFiles::Answer::Save;
        // With modalRtfQuestion the save is settled on return; without it, it can come back as
        // Pending.
        saved = saveTranscript(false, modalRtfQuestion);
        break;
    case wxID_NO:
        answer = TranscriptFiles::Answer::Discard;
        break;
    default:
        break;
    }
    switch (TranscriptFiles::afterQuestion(answer, saved)) {
    case TranscriptFiles::Next::Replace:
        return true;
    // No copies are written here, since the user's own save is still under way.
    case TranscriptFiles::Next::WaitForRtfSave:
        return false;
    case TranscriptFiles::Next::Keep:
        break;
    }
    // The text stays; its copies are written in case it is lost yet.
    autosave();
    control.Refresh(false);
    return false;
}

bool TranscriptDocument::startNewText(bool quitting)
{
    jobs.finish();
    editor.cancelLoad();
    closePendingRtfQuestion();
    // Set before asking, because the save inside mayReplaceText may leave an RTF question open,
    // and RTFDlgHide then learns from this flag that the text is to be cleared.
    newTextPending = true;
    // When quitting, the RTF question is modal, so the answer is complete on return. Otherwise a
    // path still pending means that RTFDlgHide finishes the job, and the flag must stay set.
    if (!mayReplaceText(quitting)) {
        // A save waiting for the RTF question completes the new text.
        if (pendingRtfPath.empty())
            newTextPending = false;
        return false;
    }
    // A "no" to saving leaves the control marked as modified, so copies of the discarded text can
    // still be written before it goes.
    autosave();
    clearText();
    return true;
}

void TranscriptDocument::clearText()
{
    editor.clearText();
    // Without a path the next save asks for a name instead of writing the new text over the old
    // file.
    filePath.clear();
    fileNotWhole = false;
    newTextPending = false;
}

// ---- Loading ----

bool TranscriptDocument::load(wxString path, WhenRead whenRead)
{
    // An empty path asks the user for a file. False is returned for an unsupported extension or
    // when no file was chosen; a failure while reading is reported through transcriptRead instead.
    jobs.finish();
    if (!path.empty()) {
        if (!extSupported(TranscriptFiles::extension(path)))
            return false;
    } else {
        wxFileDialog dialog(&control, textOrKey("FILE_CHOOSER_TITLE"), wxString(), wxString(),
                            wxRichTextBuffer::GetExtWildcard(false, false), wxFD_OPEN, wxDefaultPosition,
                            wxDefaultSize, "filedlg");
        if (dialog.ShowModal() != wxID_OK || chosenPath(dialog).empty())
            return false;
        path = chosenPath(dialog);
    }
    // Another transcript replaces the one still loading.
    editor.cancelLoad();
    closePendingRtfQuestion();
    // A user who keeps the present text also gets true, as the request has been dealt with. The
    // RTF question is modal here because reading follows directly and would replace the text under
    // an open question.
    if (!mayReplaceText(true))
        return true;
    autosave();
    readTranscript(path, std::move(whenRead));
    return true;
}

// Tests the path and the handler before the editor is asked to read. Failures found here go
// through transcriptRead like those of the reading itself, so the user is told in one place.
void TranscriptDocument::readTranscript(const wxString& path, WhenRead whenRead)
{
    using Outcome = TranscriptLoader::Outcome;
    if (const char* what = TranscriptFiles::notAFileKey(path)) {
        transcriptRead(path, Outcome::Unreadable, textOrKey(what), whenRead);
        return;
    }
    if (const wxString why = TranscriptFiles::whyNotOpened(path); !why.empty()) {
        transcriptRead(path, Outcome::Unreadable, why, whenRead);
        return;
    }
    wxRichTextFileHandler* handler = wxRichTextBuffer::FindHandlerFilenameOrType(path, wxRICHTEXT_TYPE_ANY);
    if (!handler || !handler->CanLoad()) {
        transcriptRead(path, Outcome::Unreadable, "no transcript type for this name", whenRead);
        return;
    }
    // path and whenRead are captured by value, so the callback does not depend on the caller's
    // objects still existing. The captured this must outlive the reading.
    editor.readFile(path, [this, path, whenRead](Outcome outcome, const wxString& detail) {
        transcriptRead(path, outcome, detail, whenRead);
    });
}

void TranscriptDocument::transcriptRead(const wxString& path, TranscriptLoader::Outcome outcome,
                                        const wxString& detail, const WhenRead& whenRead)
{
    using Outcome = TranscriptLoader::Outcome;
    switch (outcome) {
    case Outcome::Read:
    case Outcome::ReadCutShort:
        // The path changes only once text has arrived. After a cancelled or failed load the
        // document keeps its former path.
        filePath = path;
        fileNotWhole = outcome == Outcome::ReadCutShort;
        OpenFilePopup::sortFileList(path, kRecentTranscriptPrefix);
        editor.textLoaded();
        // A text cut short is kept and shown, but marked, so that the next save asks for a name.
        // The same goes for replaced bytes: saving would write the replacement characters in place
        // of the original bytes.
        if (fileNotWhole) {
            wxLogMessage("TEXTPANEL => LOAD: THE FILE ENDED EARLY");
            tellUser(textOrKey("ERROR_TRANSCRIPT_ENDED_EARLY") + "\n\n" + path);
        } else if (readBytesNotUTF8(path)) {
            fileNotWhole = true;
            wxLogMessage("TEXTPANEL => LOAD: BYTES THAT ARE NOT UTF-8");
            tellUser(textOrKey("ERROR_TRANSCRIPT_NOT_UTF8") + "\n\n" + path);
        }
        wxLogMessage("TEXTPANEL => LOAD - END");
        // Runs for incomplete texts too, after the user has closed the warning. The other outcomes
        // do not call it.
        if (whenRead)
            whenRead();
        return;
    case Outcome::Cancelled:
        // Cancelling is logged but brings no message box.
        wxLogMessage("TEXTPANEL => LOAD CANCELLED: %s", path);
        return;
    case Outcome::TooLarge:
        wxLogMessage("TEXTPANEL => LOAD REFUSED: %s", detail);
        tellUser(textOrKey("ERROR_TRANSCRIPT_TOO_LARGE") + "\n\n" + path + "\n" + detail);
        return;
    case Outcome::Unreadable:
        break;
    }
    wxLogMessage("TEXTPANEL => LOAD FAILED: %s", detail);
    tellUser(textOrKey("ERROR_CANT_READ_TRANSCRIPT") + "\n\n" + path + "\n" + detail);
}

// The text file just read held bytes that are not UTF-8, read as the
// replacement character.
bool TranscriptDocument::readBytesNotUTF8(const wxString& path)
{
    // The count belongs to the registered handler, not to a file, so it has to be asked right
    // after the reading. Files of other handlers fail the cast and give false.
    auto* text = dynamic_cast<wxRichTextUTF8TextHandler*>(
        wxRichTextBuffer::FindHandlerFilenameOrType(path, wxRICHTEXT_TYPE_ANY));
    return text && text->readReplacedBytes > 0;
}

bool TranscriptDocument::writeFile(const wxString& path, bool withTimeStamps, wxString* error)
{
    return saveBufferToFile(control.GetBuffer(), path, writeOptions(withTimeStamps), error);
}

TranscriptWriteOptions TranscriptDocument::writeOptions(bool withTimeStamps) const
{
    TranscriptWriteOptions options;
    options.withTimeStamps = withTimeStamps;
    options.timeStampPattern = setting(keys::TIMESTAMP_FORMAT);
    // Limits the length before narrowing it: a negative one becomes 0 and one above 2147483647
    // becomes 2147483647, so the cast cannot wrap.
    options.mediaLengthMs = static_cast<int32_t>(std::clamp<long>(editor.recordingLength(), 0, INT32_MAX));
    return options;
}

bool TranscriptDocument::extSupported(const wxString& extension)
{
    return TranscriptFiles::extSupported(extension, wxRichTextBuffer::GetExtWildcard(false, false));
}

void TranscriptDocument::mediaFileChange(const wxString& mediaPath)
{
    // Kept for saveTranscript, which derives the proposed file name from it.
    mediaFileName = TranscriptFiles::mediaFileName(mediaPath);
}

// ---- Autosave ----

void TranscriptDocument::autosave()
{
    wxLogMessage("TEXTPANEL => AUTOSAVE - START");
    // A worker job is finished first rather than skipping the autosave. If something else still
    // holds the buffer, or no RTF handler is installed, this round writes nothing.
    if (jobs.workerRunning()) {
        wxLogMessage("TEXTPANEL => AUTOSAVE WAITING");
        jobs.finish();
    }
    if (!jobs.busy() && installedRtfHandler())
        writeCopies();
    wxLogMessage("TEXTPANEL => AUTOSAVE - END");
}

// The autosave's work once no other job holds the buffer; each way out
// that writes no copies says why.
void TranscriptDocument::writeCopies()
{
    const bool modified = control.IsModified(), empty = control.GetLastPosition() == 0;
    // Asked before rendering, so an autosave without new edits does not turn the whole text into
    // RTF again.
    if (modified && !empty && !copies.editedSinceLastCopy()) {
        wxLogMessage("\tAUTOSAVE - NO EDIT SINCE THE LAST COPIES");
        return;
    }
    // The copies always keep the time stamps, whatever the last RTF
    // question chose for the user's file.
    std::string content;
    // Rendered in memory first, because due needs the content to decide. For an unmodified or
    // empty text nothing is rendered and content stays empty.
    const bool rendered = modified && !empty && renderBuffer(control.GetBuffer(), "copy.rtf", content, writeOptions(true));
    switch (copies.due(modified, empty, content)) {
    case AutosaveCopies::Due::NoModification:
        wxLogMessage("\tAUTOSAVE - NO MODIFICATION");
        return;
    case AutosaveCopies::Due::NoChangeSinceLastCopy:
        copies.sameAsLastCopy();
        wxLogMessage("\tAUTOSAVE - NO CHANGE SINCE THE LAST COPIES");
        return;
    case AutosaveCopies::Due::Write:
        break;
    }
    const wxString folder = setting(keys::AUTOSAVE_DIR);
    const wxString base = AutosaveCopies::pathFor(folder, filePath, std::time(nullptr));
    std::string plainText;
    // The plain text copy is rendered last, once the RTF, the path and the folder are known to be
    // usable.
    if (!rendered || base.empty() || !wxFileName::DirExists(folder) ||
        !renderBuffer(control.GetBuffer(), "copy.txt", plainText)) {
        wxLogMessage("\tAUTOSAVE - NO COPIES IN \"%s\"", folder);
        // A missing folder is the one cause shown to the user here, and only if copies.failed()
        // agrees; the others are just logged. CallAfter delays the message until the event loop
        // runs again, so it does not interrupt a load or a new text in progress.
        if (!wxFileName::DirExists(folder) && copies.failed())
            control.CallAfter([folder] { showErrorMessage(text("ERROR_AUTOSAVE_DIR") + folder); });
        return;
    }
    // The buffer is held just for writing the two rendered strings; a failure still reaches the
    // release below.
    jobs.hold(AutosaveJob);
    wxString error;
    if (!copies.write(base, filePath, plainText, content, &error)) {
        wxLogMessage("\tAUTOSAVE - FAILED: %s", error);
        if (copies.failed())
            control.CallAfter([error] { showErrorMessage(text("ERROR_AUTOSAVE_FAILED") + error); });
    }
    jobs.release();
}
