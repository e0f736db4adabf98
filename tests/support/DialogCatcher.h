// Answers every modal dialog without showing it and keeps what it asked:
// message boxes and questions in tests need no person.
#pragma once

#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include <functional>
#include <vector>

namespace mireltest {

class DialogCatcher : public wxModalDialogHook {
public:
    struct Seen {
        wxString message;
        wxString caption;
        long style;
    };

    // The answer given to each dialog (wxID_OK, wxID_YES, wxID_NO, ...).
    explicit DialogCatcher(int answer = wxID_OK) : answer(answer) { Register(); }
    ~DialogCatcher() override { Unregister(); }

    std::vector<Seen> seen;
    int answer;
    // Called with each dialog before it is answered, when set.
    std::function<void(wxDialog*)> onDialog;

protected:
    int Enter(wxDialog* dialog) override
    {
        Seen entry{wxString(), dialog->GetTitle(), 0};
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) {
            entry.message = box->GetMessage();
            entry.caption = box->GetCaption();
            entry.style = box->GetMessageDialogStyle();
        }
        seen.push_back(entry);
        if (onDialog)
            onDialog(dialog);
        return answer;
    }
    void Exit(wxDialog*) override {}
};

}  // namespace mireltest
