// The idle benchmark's reference: the least a wxWidgets program with a
// rich-text editor does, a bare frame of the main window's default size
// holding one wxRichTextCtrl. Usage: idle_reference
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/richtext/richtextctrl.h>

namespace {

class ReferenceApp : public wxApp {
public:
    bool OnInit() override
    {
        auto* frame = new wxFrame(nullptr, wxID_ANY, "Reference", wxPoint(50, 50), wxSize(1000, 500));
        auto* text = new wxRichTextCtrl(frame, wxID_ANY);
        frame->Show(true);
        // The caret blinks in the text, as in the program's editor.
        text->SetFocus();
        SetTopWindow(frame);
        return true;
    }
};

}  // namespace

wxIMPLEMENT_APP(ReferenceApp);
