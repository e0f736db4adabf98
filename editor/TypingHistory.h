// Keeps the undo history of typing small. The rich-text control makes an
// undo step of every typed character, each holding a whole text box of its
// own, and keeps every step until a new text. Here a character typed right
// after the one before joins that one's step, as in word processors (a step
// ends at the first blank after fifty characters or wherever the caret
// moved), and the history keeps its last steps only.
#pragma once

#include <cstddef>

class wxCommand;
class wxCommandProcessor;

class TypingHistory {
public:
    // Steps the history keeps; older ones are dropped.
    static constexpr size_t mostSteps = 100;
    // A step grows up to the first blank after this many characters.
    static constexpr long stepCharacters = 50;

    explicit TypingHistory(wxCommandProcessor& history) : history(history) {}

    // The newest step before a typed character went in.
    const wxCommand* newest() const;
    // After a character was typed: the step it made (if it made one after
    // newestBefore) joins the step of the character before it when that was
    // typed too, right in front of it, in the same style.
    void typed(const wxCommand* newestBefore);
    // Something else changed the text or the history (undo, redo, another
    // edit): the next character starts a step of its own.
    void interrupted() { lastTyped = nullptr; }
    // Drops the oldest steps beyond mostSteps (never the current one).
    void bound();

private:
    wxCommandProcessor& history;
    // The step of the last typed character; only compared, never followed.
    const wxCommand* lastTyped = nullptr;
};
