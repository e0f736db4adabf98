// The search panel's contents and the handler of its controls, which it
// binds itself.
#include "mainwindow/SearchPanel.h"

#include "app/Ids.h"
#include "app/PreferenceManager.h"
#include "app/images.h"
#include "controls/BitmapButton.h"
#include "controls/InputCtrl.h"
#include "controls/MirelButton.h"
#include "editor/TextPanel.h"

#include <wx/checkbox.h>
#include <wx/sizer.h>

// Both references are kept, not copied, so the look and the host must outlive the panel. The
// handler is bound by window id, which lets this happen before fill() makes the controls.
SearchPanel::SearchPanel(wxPanel* bar, const PanelLook& look, SettingsHost& host)
    : SettingsPanel(text("SEARCH_PANEL_TITLE"), bar), look(look), host(host)
{
    bindControls(this, &SearchPanel::onSearchPanelCommand,
                 {{wxEVT_TEXT, ID_SEARCH_TEXT},
                  {wxEVT_TEXT, ID_REPLACE_TEXT},
                  {wxEVT_CHECKBOX, ID_CASE_SENSE},
                  {wxEVT_CHECKBOX, ID_MARK_ALL},
                  {wxEVT_BUTTON, ID_REPLACE},
                  {wxEVT_BUTTON, ID_REPLACE_ALL},
                  {wxEVT_BUTTON, ID_FIND_PREV},
                  {wxEVT_BUTTON, ID_FIND_NEXT}});
}

// Runs from SettingsPanel::build, which calls it once; until then the control pointers are null.
// Tab traversal follows the order of creation, not the rows laid out below, so moving a
// constructor call changes the keyboard order.
void SearchPanel::fill()
{
    searchField = new InputCtrl(this, ID_SEARCH_TEXT, wxString(), wxDefaultPosition, wxSize(100, -1),
                                look.background, fieldBackground(), 0);
    replaceField = new InputCtrl(this, ID_REPLACE_TEXT, wxString(), wxDefaultPosition, wxSize(100, -1),
                                 look.background, fieldBackground(), 0);
    caseCheck = labelCheckBox(this, ID_CASE_SENSE, "CASE_SENSE_LABEL", false, look);
    markAllCheck = labelCheckBox(this, ID_MARK_ALL, "MARK_ALL_LABEL", false, look);
    replaceButton =
        new MirelButton(this, ID_REPLACE, wxDefaultPosition, wxSize(-1, 24), text("REPLACE_LABEL"), false, *wxWHITE);
    replaceAllButton = new MirelButton(this, ID_REPLACE_ALL, wxDefaultPosition, wxSize(-1, 24),
                                       text("REPLACE_ALL_LABEL"), false, *wxWHITE);
    // Each arrow button is given its own copy of the shared image, not the pointer held by images.
    findPrevButton = new BitmapButton(this, ID_FIND_PREV, wxDefaultPosition, wxDefaultSize,
                                      new wxBitmap(*images->prev_arrow), nullptr, false, false, look.background);
    findNextButton = new BitmapButton(this, ID_FIND_NEXT, wxDefaultPosition, wxDefaultSize,
                                      new wxBitmap(*images->next_arrow), nullptr, false, false, look.background);

    auto* first = new wxBoxSizer(wxHORIZONTAL);
    first->Add(searchField, 1, wxEXPAND);
    // The element type is spelled out because the list mixes buttons and check boxes, from which
    // no common pointer type could be deduced.
    for (wxWindow* control : std::initializer_list<wxWindow*>{findPrevButton, findNextButton, caseCheck, markAllCheck})
        first->Add(control, 0, wxLEFT | wxALIGN_CENTER_VERTICAL, 5);
    auto* second = new wxBoxSizer(wxHORIZONTAL);
    second->Add(replaceButton, 0, wxRIGHT | wxALIGN_CENTER_VERTICAL, 5);
    second->Add(replaceField, 1, wxEXPAND);
    second->Add(replaceAllButton, 0, wxLEFT | wxALIGN_CENTER_VERTICAL, 5);

    wxBoxSizer* sizer = panelSizer();
    // kIndentFlags contains wxLEFT but no other side, so the 22 indents the row on the left only.
    sizer->Add(first, 0, kIndentFlags, 22);
    sizer->Add(3, 3);
    sizer->Add(second, 0, kIndentFlags, 22);
    sizer->Add(3, 3);
    SetSizer(sizer);
}

void SearchPanel::onSearchPanelCommand(wxCommandEvent& event)
{
    // The editor is asked of the host at each event rather than kept, since it is null until the
    // window has made it.
    TextPanel* textPanel = host.editor();
    const wxString searched = searchField->GetValue();
    const bool caseSensitive = caseCheck->GetValue();
    switch (event.GetId()) {
    // The third argument is the direction: -1 for the previous match, 1 for the next, and 0 when
    // the text or the case rule has changed.
    case ID_FIND_PREV: textPanel->findString(searched, caseSensitive, -1, true); break;
    case ID_FIND_NEXT: textPanel->findString(searched, caseSensitive, 1, true); break;
    // Search as you type, and again when the case rule changes.
    case ID_SEARCH_TEXT:
    case ID_CASE_SENSE: textPanel->findString(searched, caseSensitive, 0, true); break;
    case ID_MARK_ALL: textPanel->highlightString(markAllCheck->GetValue()); break;
    // Only the replacement is passed on. The searched text reaches the editor through the
    // findString calls above, as it does for the highlighting.
    case ID_REPLACE: textPanel->replaceCurrentSearchString(replaceField->GetValue()); break;
    case ID_REPLACE_ALL: textPanel->replaceAllSearchStrings(replaceField->GetValue()); break;
    default: break;  // typing a replacement does nothing yet
    }
}
