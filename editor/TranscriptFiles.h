// The rules of saving, starting a new text, loading and quitting that keep
// the user's transcript safe, apart from the windows that ask and the
// buffer that is written: what a save did, what happens to the open text
// after the question about its changes, which names and types are used.
#pragma once

#include <vector>
#include <wx/string.h>

class TranscriptFiles {
public:
    // What a save did. Only Written wrote the file.
    enum class Saved {
        Written,
        Cancelled,  // the save dialog was cancelled
        Refused,    // the user would not overwrite an existing file
        Failed,     // the file could not be written (the user is told why)
        Busy,       // the editor was busy with another job (the user is told)
        Pending,    // the RTF question is open; its closing writes the file
    };
    // The answers to "save the changes in your transcript?".
    enum class Answer { Save, Discard, Cancel };
    // What becomes of the open text before a new text, a load or quitting.
    enum class Next {
        Replace,         // the text may go: it is saved or the user gave it up
        Keep,            // the text stays; nothing else happens
        WaitForRtfSave,  // it goes once the open RTF question has written it
    };

    // The question is asked only for a changed text that is not empty.
    static bool asksAboutChanges(bool modified, bool empty) { return modified && !empty; }
    // After the answer and, when it was Save, what the save did.
    static Next afterQuestion(Answer answer, Saved saved);

    // The part of the file name after its last "." ("" when there is none).
    static wxString extension(const wxString& path);
    // Whether saving under the path asks the RTF question ("rtf" in any case).
    static bool isRtf(const wxString& path);
    // A SubRip file is an export: writing it leaves the transcript's path,
    // its changed state and the recent list as they were.
    static bool isExport(const wxString& path);
    // The name proposed in the save dialog: the media file's name up to its
    // last "."; empty when it has none.
    static wxString proposedName(const wxString& mediaFileName);
    // The media file's name: the part of its path after the last "/".
    static wxString mediaFileName(const wxString& mediaPath);
    // The chosen path with the selected type's extension added when its own
    // extension is none of the types that can be saved (the dialog adds
    // nothing to a typed name).
    static wxString withExtension(const wxString& path, const wxString& typeExtension,
                                  const std::vector<wxString>& savedExtensions);
    // Whether "*." + extension occurs, with case, in the open dialog's filter
    // text, the test by which a file counts as a transcript.
    static bool extSupported(const wxString& extension, const wxString& loadFilter);

    // The key of the interface text that says what the path names when it
    // is there but is no plain file (a folder, a named pipe, a device or a
    // socket), to be told before anything is read from it: reading a named
    // pipe would wait for a writer. Null for a plain file or nothing there.
    static const char* notAFileKey(const wxString& path);
    // Why the file cannot be opened for reading, in words for the user
    // ("the file does not exist", a loop of symbolic links, no permission);
    // empty when it can.
    static wxString whyNotOpened(const wxString& path);

    // What a save under the path changes in the editor once it has written.
    struct AfterWrite {
        bool becomesPath;     // the path is the transcript's from now on
        bool clearsModified;  // the text counts as saved
        bool entersRecent;    // the path goes to the top of the recent transcripts
    };
    static AfterWrite afterWrite(const wxString& path, bool written);
};
