/*
 * Folds the undo step of a just-typed character into the step before it, so that a run of typing
 * is undone in one go, and trims the history from its old end. The caller takes newest() before
 * the character goes in and hands it to typed() afterwards; comparing the two tells whether a step
 * was made. lastTyped links one call to the next: it marks the step that the next character may
 * join, and has to be cleared or moved on before that step is deleted.
 */
#include "editor/TypingHistory.h"

#include <wx/cmdproc.h>
#include <wx/richtext/richtextbuffer.h>

namespace {

// The one action of a step that inserted one run of text into a paragraph,
// with that run; null otherwise.
wxRichTextAction* textInsertion(wxObject* step, wxRichTextPlainText** run)
{
    auto* command = dynamic_cast<wxRichTextCommand*>(step);
    if (!command || command->GetActions().GetCount() != 1)
        return nullptr;
    auto* action = dynamic_cast<wxRichTextAction*>(command->GetActions().GetFirst()->GetData());
    // An insertion brings new paragraphs and takes none away.
    if (!action || action->GetOldParagraphs().GetChildCount() != 0)
        return nullptr;
    wxRichTextParagraphLayoutBox& inserted = action->GetNewParagraphs();
    // Partial means text put inside an existing paragraph. An insertion that also brings a
    // paragraph break fails here and so ends the run of typing.
    if (!inserted.GetPartialParagraph() || inserted.GetChildCount() != 1)
        return nullptr;
    auto* paragraph = dynamic_cast<wxRichTextParagraph*>(inserted.GetChild(0));
    if (!paragraph || paragraph->GetChildCount() != 1)
        return nullptr;
    *run = dynamic_cast<wxRichTextPlainText*>(paragraph->GetChild(0));
    return *run ? action : nullptr;
}

bool isBlank(wxUniChar c)
{
    return c == ' ' || c == '\t';
}

}  // namespace

const wxCommand* TypingHistory::newest() const
{
    const wxList& steps = history.GetCommands();
    return steps.IsEmpty() ? nullptr : static_cast<const wxCommand*>(steps.GetLast()->GetData());
}

void TypingHistory::typed(const wxCommand* newestBefore)
{
    wxList& steps = history.GetCommands();
    wxList::compatibility_iterator last = steps.GetLast();
    // No step of its own (refused, or within another), or not the current one.
    if (!last || last->GetData() == newestBefore || last->GetData() != history.GetCurrentCommand()) {
        lastTyped = nullptr;
        return;
    }
    wxObject* step = last->GetData();
    wxList::compatibility_iterator previous = last->GetPrevious();
    wxRichTextPlainText* run = nullptr;
    wxRichTextPlainText* previousRun = nullptr;
    wxRichTextAction* action = textInsertion(step, &run);
    wxRichTextAction* previousAction =
        previous && previous->GetData() == lastTyped ? textInsertion(previous->GetData(), &previousRun) : nullptr;
    // Set ahead of the early returns: a plain insertion that joins nothing can still be joined by
    // the next character, while any other step ends the run. It also moves lastTyped off the
    // previous step before that one is deleted below.
    lastTyped = action ? static_cast<wxCommand*>(step) : nullptr;
    if (!action || !previousAction)
        return;
    const wxRichTextRange range = action->GetRange();
    const wxRichTextRange previousRange = previousAction->GetRange();
    const wxString text = run->GetText();
    const wxString previousText = previousRun->GetText();
    // Range ends are inclusive: after a step covering 10 to 12, the new one has to start at 13.
    // Positions count within a container, so equal numbers in two containers are not neighbours.
    const bool follows = previousRange.GetEnd() + 1 == range.GetStart() && action->GetContainer() ==
                         previousAction->GetContainer();
    // With fifty characters reached and a blank at the end, a letter opens a new step, but a
    // further blank still joins, so blanks stay with the word before them.
    const bool wordEnded = previousText.length() >= static_cast<size_t>(stepCharacters) &&
                           isBlank(previousText.Last()) && !text.empty() && !isBlank(text[0]);
    // The joined run has one set of character and paragraph attributes, so both have to match.
    if (!follows || wordEnded || !(run->GetAttributes() == previousRun->GetAttributes()) ||
        !(run->GetParent()->GetAttributes() == previousRun->GetParent()->GetAttributes()))
        return;
    // The new step takes the one before it in: its undo takes both back,
    // its redo writes both again.
    run->SetText(previousText + text);
    action->GetNewParagraphs().UpdateRanges();
    // Joining 10 to 12 with 13 to 13 gives 10 to 13, which undo removes; redo inserts at the
    // earlier step's position.
    action->SetRange(wxRichTextRange(previousRange.GetStart(), range.GetEnd()));
    action->SetPosition(previousAction->GetPosition());
    // The list does not own its entries, so the step is deleted by hand and then its node erased.
    delete previous->GetData();
    steps.Erase(previous);
}

void TypingHistory::bound()
{
    wxList& steps = history.GetCommands();
    while (steps.GetCount() > mostSteps) {
        wxList::compatibility_iterator first = steps.GetFirst();
        // After many undos the current step can be the oldest one. The processor still points to
        // it, so trimming stops, even with more than mostSteps left.
        if (first->GetData() == history.GetCurrentCommand())
            break;
        if (first->GetData() == lastTyped)
            lastTyped = nullptr;
        delete first->GetData();
        steps.Erase(first);
    }
}
