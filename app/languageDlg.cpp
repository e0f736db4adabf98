#include "app/languageDlg.h"

#include "app/Drawing.h"
#include "app/Ids.h"
#include "app/LanguageTexts.h"
#include "app/Palette.h"
#include "app/images.h"
#include "app/SettingKeys.h"
#include "controls/MirelButton.h"

#include <wx/dcbuffer.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <iterator>

#ifdef MIREL_BENCH_EXIT_AFTER_FIRST_PAINT
#include <unistd.h>
#endif

namespace {

// The buttons from top to bottom, the order in which the arrows move.
const int BUTTON_ORDER[] = {ID_LANG_DE, ID_LANG_EN, ID_LANG_ES, ID_LANG_FR};

const int kFaceWidth = 440;

}  // namespace

LanguageDlg::LanguageDlg(const wxString& title)
    : wxDialog(nullptr, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, wxSTAY_ON_TOP)
{
    awaitImageStore();
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetBackgroundColour(palette::kPanelGrey);
    const wxFont promptFont(8, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD);

    auto* outer = new wxBoxSizer(wxHORIZONTAL);
    auto* column = new wxBoxSizer(wxVERTICAL);

    struct Choice { const char* code; int id; };
    const Choice choices[] = {
        {"de", ID_LANG_DE},
        {"en", ID_LANG_EN},
        {"es", ID_LANG_ES},
        {"fr", ID_LANG_FR},
    };
    std::vector<MirelButton*> buttons;
    for (const Choice& choice : choices) {
        buttons.push_back(new MirelButton(this, choice.id, wxDefaultPosition, wxSize(-1, 24),
                                          languageNameOf(choice.code), false, *wxWHITE));
        buttons.back()->acceptKeyboard();
    }
    for (int id : {ID_LANG_DE, ID_LANG_EN, ID_LANG_FR, ID_LANG_ES})
        Bind(wxEVT_BUTTON, &LanguageDlg::onLanguageButton, this, id);

    auto* prompt = new wxStaticText(
        this, wxID_ANY,
        wxString::FromUTF8("Please choose your language:\nBitte w\u00e4hlen Sie ihre Sprache:"));
    prompt->SetFont(promptFont);
    prompt->SetForegroundColour(*wxBLACK);

    column->Add(40, 40);
    column->Add(prompt, 0, wxEXPAND);
    column->Add(25, 25);
    for (MirelButton* button : buttons) {
        column->Add(button, 0, wxEXPAND);
        column->Add(20, 20);
    }
    outer->Add(144, 144);  // the column in which the logo is painted
    outer->Add(column, 1, wxEXPAND);
    outer->Add(20, 20);
    SetSizer(outer);

    // The face is 440 px wide inside whatever border a window manager
    // draws around it, and as high as the column.
    SetClientSize(kFaceWidth, outer->GetMinSize().GetHeight());
    Layout();
    Centre(wxBOTH);

    Bind(wxEVT_PAINT, &LanguageDlg::onPaint, this);
    Bind(wxEVT_ERASE_BACKGROUND, &LanguageDlg::onErase, this);
    Bind(wxEVT_CHAR_HOOK, &LanguageDlg::onKey, this);
    Bind(wxEVT_SHOW, &LanguageDlg::onShow, this);
    // English, whose texts a start without a choice shows, has the keyboard
    // first.
    FindWindow(ID_LANG_EN)->SetFocus();
    Hide();
}

LanguageDlg::~LanguageDlg() = default;

void LanguageDlg::onLanguageButton(wxCommandEvent& event)
{
    EndModal(event.GetId());
}

void LanguageDlg::onShow(wxShowEvent& event)
{
    event.Skip();
    if (!event.IsShown())
        return;
    // Nothing has been typed or clicked yet at the first start, so a window
    // manager that guards against windows taking the focus would leave the
    // keys elsewhere: the dialog asks for the focus with the server's time.
    GtkWidget* widget = GetHandle();
    GdkWindow* window = gtk_widget_get_window(widget);
    if (window && GDK_IS_X11_WINDOW(window))
        gtk_window_present_with_time(GTK_WINDOW(widget), gdk_x11_get_server_time(window));
}

void LanguageDlg::onKey(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    if (key == WXK_ESCAPE) {
        // Closed without a choice, as the start-up knows it.
        EndModal(wxID_CANCEL);
        return;
    }
    int step = 0;
    if (key == WXK_UP || key == WXK_LEFT)
        step = -1;
    else if (key == WXK_DOWN || key == WXK_RIGHT)
        step = 1;
    const wxWindow* focus = FindFocus();
    const int count = int(std::size(BUTTON_ORDER));
    int at = 0;
    while (at < count && (!focus || focus->GetId() != BUTTON_ORDER[at]))
        ++at;
    if (step == 0 || at == count) {
        event.Skip();
        return;
    }
    const int next = std::clamp(at + step, 0, count - 1);
    FindWindow(BUTTON_ORDER[next])->SetFocus();
}

void LanguageDlg::onPaint(wxPaintEvent&)
{
    BufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    tileBitmap(dc, wxRect(wxPoint(0, 0), size), keptBitmap(images->grey_bg));
    const wxBitmap logo(*images->dialog_logo);
    dc.DrawBitmap(logo, (120 - logo.GetWidth()) / 2, 20, true);
#ifdef MIREL_BENCH_EXIT_AFTER_FIRST_PAINT
    // A bench build that counts the start's instructions ends here.
    CallAfter([] { _exit(0); });
#endif
}

void LanguageDlg::onErase(wxEraseEvent&)
{
}

wxString languageOfChoice(int result)
{
    switch (result) {
    case ID_LANG_DE: return "de";
    case ID_LANG_EN: return "en";
    case ID_LANG_FR: return "fr";
    case ID_LANG_ES: return "es";
    default: return wxString();
    }
}

void chooseLanguageIfUnset(PreferenceManager& settings, const wxString& title)
{
    if (readSetting(settings, keys::LANGUAGE) != keys::NO_LANGUAGE)
        return;
    LanguageDlg dialog(title);
    const wxString language = languageOfChoice(dialog.ShowModal());
    if (!language.empty())
        settings.ChangePref(keys::LANGUAGE.key, language);
}
