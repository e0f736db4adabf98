// The idle benchmark's reference: the least a wxWidgets program with a
// rich-text editor does, a bare frame of the main window's default size
// holding one wxRichTextCtrl. Usage: idle_reference
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/richtext/richtextctrl.h>

#ifdef MIREL_BENCH_EXIT_AFTER_FIRST_PAINT
#include <unistd.h>
#endif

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
#ifdef MIREL_BENCH_EXIT_AFTER_FIRST_PAINT
        // A bench build that counts the start's instructions ends here.
        text->Bind(wxEVT_PAINT, [text](wxPaintEvent& event) {
            event.Skip();
            text->CallAfter([] { _exit(0); });
        });
#endif
        SetTopWindow(frame);
        return true;
    }
};

}  // namespace

wxIMPLEMENT_APP(ReferenceApp);
