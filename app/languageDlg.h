// The small dialog that asks for the interface language at the first start.
// It shows no interface text: its prompt is one fixed two-language text and
// its buttons carry the names of the languages in their own languages.
#pragma once

#include "app/PreferenceManager.h"

#include <wx/dialog.h>

class LanguageDlg : public wxDialog {
public:
    explicit LanguageDlg(const wxString& title);
    ~LanguageDlg() override;

private:
    void onLanguageButton(wxCommandEvent& event);
    void onKey(wxKeyEvent& event);
    void onShow(wxShowEvent& event);
    void onPaint(wxPaintEvent& event);
    void onErase(wxEraseEvent& event);
};

// The LANGUAGE code that a result of the dialog stands for, or "" when the
// dialog was closed without a choice.
wxString languageOfChoice(int result);

// While LANGUAGE is "NONE" (no language chosen yet), shows the dialog and
// stores the chosen language; closed without a choice it stays "NONE", so
// the question comes again at the next start.
void chooseLanguageIfUnset(PreferenceManager& settings, const wxString& title);
