// The editor's long edits, replacing every match and converting every time
// stamp to a new pattern, as plain work on a copy of the text: the GUI
// thread takes the copy and the settings, the worker thread computes the
// edits from them and the GUI thread applies the edits to the buffer.
#pragma once

#include <functional>
#include <vector>
#include <wx/string.h>

// One replacement in the copied text: length characters from position
// become text. A stamp edit writes a time stamp, in the stamp's font.
struct TextEdit {
    long position = 0;
    long length = 0;
    wxString text;
    bool stamp = false;
};

class EditorJob {
public:
    // The job codes of the worker (the editor's file operations use 3 and 4).
    enum Code { ConvertStamps = 1, ReplaceAll = 2 };

    // Everything the worker reads, copied on the GUI thread when the job starts.
    struct Snapshot {
        int code = ReplaceAll;
        wxString text;
        // Replace all: every match of search becomes replacement.
        wxString search;
        bool caseSensitive = false;
        wxString replacement;
        // Convert: every stamp in previousPattern is written again in pattern,
        // showing the same time (no offset is added).
        wxString previousPattern;
        wxString pattern;
    };

    // Called with the whole percent reached whenever it changes.
    using Progress = std::function<void(int percent)>;

    // The job's edits in text order; they do not overlap.
    static std::vector<TextEdit> compute(const Snapshot& job, const Progress& progress = Progress());
    static std::vector<TextEdit> replaceAll(const wxString& text, const wxString& search, bool caseSensitive,
                                            const wxString& replacement, const Progress& progress = Progress());
    static std::vector<TextEdit> convertStamps(const wxString& text, const wxString& previousPattern,
                                               const wxString& pattern, const Progress& progress = Progress());

    // The text with the edits made, the last one first, so that the
    // positions of the earlier ones stay valid.
    static wxString applied(wxString text, const std::vector<TextEdit>& edits);
};

// Where a stamp found at index really begins: findTimeStamp passes over
// control and non-ASCII characters inside a stamp without counting them, so
// the stamp's span can be longer than its text. Returns the first position;
// the span ends at index + stamp length.
long stampSpanStart(const wxString& text, long index, const wxString& stamp);
