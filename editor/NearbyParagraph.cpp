/*
 * Keeps a per-thread stack of noted paragraphs, linked through outer, so that paragraphNodeAt can
 * test a few nodes before it walks the list.
 */
#include "editor/NearbyParagraph.h"

#include "editor/ParagraphLookup.h"

namespace {

// The GUI thread's noted paragraph; lookups on other threads never see it.
thread_local NearbyParagraph* noted = nullptr;

}  // namespace

// The node is looked up before this note is pushed, so the search can start from an outer note.
NearbyParagraph::NearbyParagraph(const wxRichTextParagraphLayoutBox& box, long pos)
    : box(&box), node(paragraphNodeAt(box, pos)), outer(noted)
{
    noted = this;
}

NearbyParagraph::NearbyParagraph(const wxRichTextParagraphLayoutBox& box,
                                 wxRichTextObjectList::compatibility_iterator node)
    : box(&box), node(node), outer(noted)
{
    noted = this;
}

NearbyParagraph::~NearbyParagraph()
{
    // Notes must end in reverse order of creation, or noted would point to a destroyed one.
    noted = outer;
}

wxRichTextObjectList::compatibility_iterator NearbyParagraph::find(const wxRichTextParagraphLayoutBox& box, long pos)
{
    using Node = wxRichTextObjectList::compatibility_iterator;
    for (const NearbyParagraph* note = noted; note; note = note->outer) {
        if (note->box != &box || !note->node)
            continue;
        const Node near = note->node;
        // With near holding 10 to 19, position 20 is found in the next node; past a list end the
        // neighbour is null.
        const Node candidates[] = {near, near->GetPrevious(), near->GetNext()};
        for (const Node& candidate : candidates)
            if (candidate && candidate->GetData()->GetRange().Contains(pos))
                return candidate;
    }
    return Node();
}
