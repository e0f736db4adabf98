/*
 * Draws a preset as a clickable field and carries its values between the settings and the dialog.
 * A click loads the three settings into the dialog, which is made once and then reused; its "Ok"
 * comes back as a button event, on which the values are stored and the field is repainted.
 * Painting reads the settings afresh, so no copy of them is held here and a Refresh() is enough to
 * show a change.
 */
#include "editor/formatedTextCtrl.h"

#include "app/Drawing.h"
#include "app/Message.h"
#include "app/Palette.h"
#include "app/PreferenceManager.h"
#include "app/Util.h"
#include "app/images.h"
#include "editor/TranscriptRules.h"
#include "editor/formatedTextDlg.h"

#include <wx/dcbuffer.h>
#include <wx/log.h>

formTextCtrl::formTextCtrl(wxPanel* parent, wxPoint pos, wxSize size, wxString textKey,
                           wxString fontKey, wxString colourKey, int messageId)
    : wxPanel(parent, wxID_ANY, pos, size, wxNO_BORDER),
      parent(parent),
      textKey(textKey),
      fontKey(fontKey),
      colourKey(colourKey),
      messageId(messageId)
{
    // The paint handler covers the whole area itself. Erasing the background first would only make
    // it flicker, which is also why the erase event is bound to an empty handler.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_BUTTON, &formTextCtrl::onInputFinished, this, wxID_OK);
    Bind(wxEVT_PAINT, &formTextCtrl::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &formTextCtrl::OnClick, this);
    // A quick second press arrives as a double click.
    Bind(wxEVT_LEFT_DCLICK, &formTextCtrl::OnClick, this);
    Bind(wxEVT_SIZE, &formTextCtrl::onSize, this);
    Bind(wxEVT_ENTER_WINDOW, &formTextCtrl::onEnter, this);
    Bind(wxEVT_LEAVE_WINDOW, &formTextCtrl::onLeave, this);
    Bind(wxEVT_ERASE_BACKGROUND, &formTextCtrl::onErase, this);
}

formTextCtrl::~formTextCtrl()
{
    // The dialog is built without a parent window, so nothing else would delete it along with this
    // control.
    if (dialog)
        dialog->Destroy();
}

bool formTextCtrl::Enable(bool enable)
{
    const bool changed = wxPanel::Enable(enable);
    Refresh();
    return changed;
}

void formTextCtrl::OnClick(wxMouseEvent&)
{
    wxLogMessage("FORMATED_TEXTCTRL - SHOW INPUT DLG");
    const wxString text = setting(textKey);
    const wxString fontText = setting(fontKey);
    const wxColour colour = textToColour(setting(colourKey));
    // A dialog that exists already is loaded again from the settings, so entries that were never
    // confirmed with "Ok" are dropped.
    if (!dialog)
        dialog = new formTextDlg(this, wxString(), text, fontText, colour);
    else
        dialog->setText(text, fontText, colour);
    dialog->Show(true);
}

void formTextCtrl::onInputFinished(wxCommandEvent&)
{
    wxLogMessage("FORMATED_TEXTCTRL - INPUT FINISHED");
    if (!dialog || !mainPrefs)
        return;
    // This has to come before the settings change, because the event takes the old text from the
    // store.
    if (messageId >= 0) {
        wxLogMessage("FORMATED_TEXTCTRL - SEND EVENT");
        postCommand(parent->GetEventHandler(), wxEVT_TEXT, messageId, setting(textKey));
    }
    // The "!" marks the font as switched off but keeps it in the setting, so the dialog can offer
    // it again later.
    const wxString prefix = dialog->useFont() ? "" : "!";
    wxLogMessage("FORMATED_TEXTCTRL - CHANGE PREFS");
    changeSetting(textKey, dialog->getText());
    changeSetting(fontKey, prefix + fontToText(dialog->getFont()));
    changeSetting(colourKey, colourToText(dialog->getColour()));
    Refresh();
    wxLogMessage("FORMATED_TEXTCTRL - CHANGE PREFS DONE");
}

void formTextCtrl::OnPaint(wxPaintEvent&)
{
    BufferedPaintDC dc(this);
    const wxSize extent = GetClientSize();
    const int w = extent.x;
    const int h = extent.y;

    wxFont font = textToFont(setting(fontKey));
    wxColour colour = textToColour(setting(colourKey));
    // Without a usable font the stored colour is given up too, and the preview is plain black.
    if (!font.IsOk()) {
        font = wxFont(12, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_LIGHT);
        colour = *wxBLACK;
    }
    const wxString value = setting(textKey);
    const wxString shown = autoTextWithoutHint(value);
    const wxString hint = autoTextHint(value);
    const bool hasHint = value.Find("<--") != wxNOT_FOUND;
    dc.SetFont(font);
    // Measured in the preset's own font, as this width decides where the separator and the hint
    // go.
    const int textWidth = dc.GetTextExtent(shown).x;

    // The tiles stay visible outside the rounded corners.
    tileBitmap(dc, wxRect(0, 0, w, h), keptBitmap(images->grey_bg));
    if (IsEnabled()) {
        dc.SetPen(wxPen(palette::kPanelGrey));
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.DrawRoundedRectangle(0, 0, w, h, 4.0);
        if (hasHint) {
            // The field right of the separator turns light grey.
            const wxColour light(240, 240, 240);
            // For text 50 wide in a field of 200 by 24, the clip starts at 58 and is 141 wide and
            // 22 high, ending one pixel inside the right edge. The limits at 0 matter when the
            // text is wider than the field. The shape is drawn at full size so that its right
            // corners follow the frame.
            dc.SetClippingRegion(textWidth + 8, 1, std::max(0, w - textWidth - 9), std::max(0, h - 2));
            dc.SetPen(wxPen(light));
            dc.SetBrush(wxBrush(light));
            dc.DrawRoundedRectangle(1, 1, w - 2, h - 2, 3.5);
            dc.DestroyClippingRegion();
            // The separator lies one pixel left of the clipped area, so the clipping has to be
            // gone by now.
            dc.DrawLine(textWidth + 7, 1, textWidth + 7, h - 1);
        }
        const wxBitmap icon(hover ? *images->edit_02 : *images->edit_01);
        dc.DrawBitmap(icon, w - icon.GetWidth() - 5, 0, true);
    } else {
        dc.SetPen(wxPen(wxColour(128, 128, 128)));
        dc.SetBrush(wxBrush(wxColour(200, 200, 200)));
        dc.DrawRoundedRectangle(0, 0, w, h, 4.0);
        const wxBitmap icon(*images->edit_01);
        dc.DrawBitmap(icon, w - icon.GetWidth() - 5, 0, true);
    }
    dc.SetFont(font);
    dc.SetTextForeground(colour);
    dc.DrawText(shown, 5, (h - dc.GetCharHeight()) / 2);
    if (hasHint) {
        dc.SetFont(wxFont(10, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_LIGHT));
        dc.SetTextForeground(wxColour(180, 180, 180));
        // The character height is now that of the small hint font, so the hint is centred by its
        // own size.
        dc.DrawText(hint, textWidth + 10, (h - dc.GetCharHeight()) / 2);
    }
}

void formTextCtrl::onSize(wxSizeEvent&)
{
    Layout();
    Refresh();
}

void formTextCtrl::onEnter(wxMouseEvent&)
{
    hover = true;
    Refresh();
}

void formTextCtrl::onLeave(wxMouseEvent&)
{
    hover = false;
    Refresh();
}
