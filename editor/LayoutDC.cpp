#include "editor/LayoutDC.h"

#include <wx/dcclient.h>
#include <wx/dcgraph.h>
#include <wx/graphics.h>

namespace {

// Draws through a context made from a client context of the window, as a
// client context itself does, so text measures the same.
class LayoutDCImpl : public wxGCDCImpl {
public:
    LayoutDCImpl(wxDC* owner, wxWindow* window) : wxGCDCImpl(owner), client(window), ppi(client.GetPPI())
    {
        m_window = window;
        SetGraphicsContext(wxGraphicsContext::Create(client));
    }

    wxSize GetPPI() const override { return ppi; }

private:
    wxClientDC client;
    wxSize ppi;
};

}  // namespace

LayoutDC::LayoutDC(wxWindow* window) : wxDC(new LayoutDCImpl(this, window))
{
}
