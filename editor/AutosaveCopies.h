// The autosave copies of the transcript: a ".txt" and a ".rtf" file of one
// base name in the autosave folder, named after the transcript and the local
// time. This holds their names and the rule of when a copy is due.
#pragma once

#include <ctime>
#include <string>
#include <wx/string.h>

class AutosaveCopies {
public:
    // "autosave_", the transcript's file name without folder and last
    // extension (nothing for a new text), and the time as ctime writes it,
    // with ":", "." and "," removed and blanks turned into "_":
    // "autosave_Interview_3Wed_Jun__3_140509_2009".
    static wxString baseName(const wxString& filePath, const std::tm& local);
    // The folder and the base name for the time, without extension; empty
    // when there is no folder.
    static wxString pathFor(const wxString& folder, const wxString& filePath, std::time_t now);

    enum class Due { Write, NoModification, NoChangeSinceLastCopy };
    // Whether copies are to be written for the document: only for a changed,
    // non-empty text, and not again for the same content (the bytes of its
    // ".rtf" copy) as the last copies written.
    Due due(bool modified, bool empty, const std::string& content) const;
    // Writes the ".txt" and ".rtf" copy of the content (rtf, the bytes of
    // the ".rtf" copy, is what due() compares) under the base path. Copies
    // of the same second replace this object's last ones; where another file
    // has the name (another instance's copy of the same second, or any file
    // that is not one of the last copies) they go under the first free name
    // made by adding "_2", "_3" ... to the base. A free name is taken by
    // creating its file exclusively, so two instances writing at the same
    // moment never take the same one. The user's file is never written.
    // False, with the reason, when the copies could not be written.
    bool write(const wxString& base, const wxString& userFile, const std::string& text, const std::string& rtf,
               wxString* error = nullptr);
    // The copies of this content have been written to these paths.
    void written(const std::string& content, const wxString& textPath, const wxString& rtfPath);
    const wxString& lastRtfCopy() const { return lastRtfPath; }
    // Copies could not be written. True for the first failure since copies
    // were last written, so the user hears of a failing folder once.
    bool failed();

    // Rendering a long text takes long, so the content is rendered only when
    // the text was edited since the last copies (or since it was last found
    // the same as they are).
    void edited() { ++edits; }
    bool editedSinceLastCopy() const { return edits != editsAtLastCopy; }
    // The text was rendered and found as the last copies hold it.
    void sameAsLastCopy() { editsAtLastCopy = edits; }

private:
    enum class Claim { Taken, Occupied, Failed };
    // Makes the pair's two files, empty, only where neither is there yet.
    static Claim claim(const wxString& textPath, const wxString& rtfPath, wxString* error);

    bool failureTold = false;
    unsigned long edits = 1, editsAtLastCopy = 0;
    std::string lastContent;
    wxString lastTextPath, lastRtfPath;
};

// True when both paths name the same file (also through links or different
// spellings of the path); paths of files that do not exist are compared as
// absolute, normalised names.
bool sameFile(const wxString& first, const wxString& second);
