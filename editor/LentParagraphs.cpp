#include "editor/LentParagraphs.h"

LentParagraphs::LentParagraphs(wxRichTextBuffer& owner, wxRichTextObjectList::compatibility_iterator first,
                               wxRichTextObjectList::compatibility_iterator last)
    : owner(owner)
{
    batch.SetBasicStyle(owner.GetBasicStyle());
    batch.SetDefaultStyle(owner.GetDefaultStyle());
    batch.SetFontScale(owner.GetFontScale());
    batch.SetDimensionScale(owner.GetDimensionScale());
    // The text's fonts, found once for it (a font table of its own would
    // make every font anew).
    batch.SetFontTable(owner.GetFontTable());
    batch.DeleteChildren();
    for (auto node = first;; node = node->GetNext()) {
        batch.GetChildren().Append(node->GetData());
        node->GetData()->SetParent(&batch);
        if (node == last)
            break;
    }
}

LentParagraphs::~LentParagraphs()
{
    for (auto node = batch.GetChildren().GetFirst(); node; node = node->GetNext())
        node->GetData()->SetParent(&owner);
    // Not deleted with the batch: the text owns them.
    batch.GetChildren().Clear();
}
