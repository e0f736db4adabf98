// The search panel: search and replacement fields, the direction buttons,
// the case and mark-all switches and the replace buttons, turned into the
// editor's search and replace. It keeps no setting.
#pragma once

#include "mainwindow/SettingsPanel.h"
#include "mainwindow/SettingsPanelParts.h"

class BitmapButton;
class InputCtrl;
class MirelButton;
class wxCheckBox;

class SearchPanel : public SettingsPanel {
public:
    SearchPanel(wxPanel* bar, const PanelLook& look, SettingsHost& host);

    InputCtrl* getSearchField() const { return searchField; }
    InputCtrl* getReplaceField() const { return replaceField; }
    wxCheckBox* getCaseCheck() const { return caseCheck; }
    MirelButton* getReplaceButton() const { return replaceButton; }
    MirelButton* getReplaceAllButton() const { return replaceAllButton; }
    BitmapButton* getFindPrevButton() const { return findPrevButton; }
    BitmapButton* getFindNextButton() const { return findNextButton; }

protected:
    void fill() override;

private:
    void onSearchPanelCommand(wxCommandEvent& event);

    const PanelLook& look;
    SettingsHost& host;
    InputCtrl* searchField = nullptr;
    InputCtrl* replaceField = nullptr;
    wxCheckBox* caseCheck = nullptr;
    wxCheckBox* markAllCheck = nullptr;
    MirelButton* replaceButton = nullptr;
    MirelButton* replaceAllButton = nullptr;
    BitmapButton* findPrevButton = nullptr;
    BitmapButton* findNextButton = nullptr;
};
