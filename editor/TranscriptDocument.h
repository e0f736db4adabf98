// The life of the transcript the editor shows: its file name, loading,
// saving (with the RTF question), a new text, quitting, the autosave copies
// and the media file whose name a new transcript is proposed under. Every
// write goes through the safe file write, so a failed or killed save leaves
// the old file whole; a save that did not write says so and keeps the
// text, and a file that cannot be read leaves the open transcript as it was.
#pragma once

#include "editor/AutosaveCopies.h"
#include "editor/TranscriptLoader.h"
#include "editor/TranscriptFiles.h"
#include "editor/TranscriptWriter.h"

#include <wx/string.h>

#include <functional>

class EditorJobRunner;
class rtfDlg;
class wxCommandEvent;
class wxRichTextCtrl;

class TranscriptDocument {
public:
    // What the document needs from the editor besides its control.
    class Editor {
    public:
        virtual ~Editor() = default;
        // Reads the file into the control, with the editor's basic style:
        // a long file in the background, a short one at once. done is
        // called once the text is shown or the load has ended otherwise.
        virtual void readFile(const wxString& path, TranscriptLoader::Done done) = 0;
        // A load still running ends, the open text as it was.
        virtual void cancelLoad() = 0;
        // An empty text in the basic style, with nothing to undo.
        virtual void clearText() = 0;
        // A transcript was read: the editor starts at its beginning.
        virtual void textLoaded() = 0;
        // A short note over the editor.
        virtual void showNote(const wxString& note) = 0;
        // The open recording's length in ms; 0 when none is open.
        virtual long recordingLength() const = 0;
    };

    // The file jobs' codes while they hold the buffer.
    enum FileJob { SaveJob = 3, AutosaveJob = 4, LoadJob = 5 };

    // The RTF question's "hide" message (ID_RTF_DIALOG) reaches the control.
    TranscriptDocument(wxRichTextCtrl& control, Editor& editor, EditorJobRunner& jobs);
    ~TranscriptDocument();

    // Called once a transcript was read and shown, not when the read failed
    // or was cancelled.
    using WhenRead = std::function<void()>;

    // As TextPanel's load, save, newText and autosave.
    bool load(wxString path, WhenRead whenRead = {});
    bool save(bool askName);
    bool save(const wxString& path);
    bool startNewText(bool quitting);
    void autosave();
    bool writeFile(const wxString& path, bool withTimeStamps, wxString* error);
    void mediaFileChange(const wxString& mediaPath);
    // Whether a file of the extension counts as a transcript.
    static bool extSupported(const wxString& extension);

    // The text was edited: the next autosave renders it.
    void edited() { copies.edited(); }
    const wxString& path() const { return filePath; }
    // The question whether an RTF file keeps its time stamps, made at its
    // first use.
    rtfDlg* rtfQuestion();

private:
    TranscriptFiles::Saved saveTranscript(bool askName, bool modalRtfQuestion);
    TranscriptFiles::Saved writeTranscript(const wxString& path);
    // Before the text goes (new text, quit, load): asks about unsaved
    // changes; true when the text may go now.
    bool mayReplaceText(bool modalRtfQuestion);
    void clearText();
    void closePendingRtfQuestion();
    void RTFDlgHide(wxCommandEvent& event);
    void readTranscript(const wxString& path, WhenRead whenRead);
    void transcriptRead(const wxString& path, TranscriptLoader::Outcome outcome, const wxString& detail,
                        const WhenRead& whenRead);
    static bool readBytesNotUTF8(const wxString& path);
    void tellUser(const wxString& message);
    void writeCopies();
    // The options of a write now: the stamp pattern and the recording's
    // length as they stand.
    TranscriptWriteOptions writeOptions(bool withTimeStamps) const;

    wxRichTextCtrl& control;
    Editor& editor;
    EditorJobRunner& jobs;
    // Whether an RTF file keeps its time stamps.
    rtfDlg* stampQuestion = nullptr;
    // The question's last answer, which every save to the user's RTF file
    // keeps; the autosave copies keep the stamps whatever it is.
    bool rtfWithTimeStamps = true;
    wxString mediaFileName;
    wxString filePath;
    wxString pendingRtfPath;
    bool newTextPending = false;
    // The file ended early (an RTF file cut short) or held bytes that are
    // not UTF-8 (a text file): what could be read is shown, so the next save
    // asks for a name (and the file is replaced only when the user agrees to
    // overwrite it).
    bool fileNotWhole = false;
    AutosaveCopies copies;
};
