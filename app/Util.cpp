/*
 * Converts colours, fonts and key events between their wx classes and the plain structs of the
 * toolkit-free helpers, which hold the text formats and the matching rules. The two message boxes
 * at the end block until the user answers. Nothing is kept between calls.
 */
#include "app/Util.h"

#include "app/PreferenceManager.h"

#include <wx/msgdlg.h>

// Alpha is not written, so a translucent colour comes back opaque.
wxString colourToText(const wxColour& colour)
{
    ColourNumbers numbers;
    numbers.red = colour.Red();
    numbers.green = colour.Green();
    numbers.blue = colour.Blue();
    return colourNumbersToText(numbers);
}

wxColour textToColour(const wxString& text)
{
    const ColourNumbers numbers = textToColourNumbers(text);
    return wxColour(numbers.red, numbers.green, numbers.blue);
}

wxString fontToText(const wxFont& font)
{
    if (!font.IsOk())
        return wxString();
    FontFields fields;
    fields.face = font.GetFaceName();
    fields.points = font.GetPointSize();
    // Heavier weights count as bold too. With a single flag, every weight below bold comes back
    // from textToFont as light.
    fields.bold = font.GetWeight() >= wxFONTWEIGHT_BOLD;
    fields.underlined = font.GetUnderlined();
    fields.italic = font.GetStyle() == wxFONTSTYLE_ITALIC;
    return fontFieldsToText(fields);
}

wxFont textToFont(const wxString& text)
{
    const FontFields fields = textToFontFields(text);
    if (fields.keepSurrounding)
        return wxNullFont;
    return wxFont(fields.points, wxFONTFAMILY_DEFAULT,
                  fields.italic ? wxFONTSTYLE_ITALIC : wxFONTSTYLE_NORMAL,
                  fields.bold ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_LIGHT, fields.underlined,
                  fields.face, wxFONTENCODING_DEFAULT);
}

KeyPress keyPressOf(const wxKeyEvent& event)
{
    int modifiers = 0;
    if (event.ControlDown())
        modifiers |= HOTKEY_MOD_CONTROL;
    if (event.AltDown())
        modifiers |= HOTKEY_MOD_ALT;
    if (event.ShiftDown())
        modifiers |= HOTKEY_MOD_SHIFT;
    // GTK's raw code is the key's symbol with the modifiers applied; below
    // 127 it is the ASCII character typed.
    const int symbol = static_cast<int>(event.GetRawKeyCode());
    // Control characters, the space and keys beyond ASCII give 0: "a" (97) passes, the space (32)
    // and F1 (65470) do not.
    const int character = symbol > ' ' && symbol < 127 ? symbol : 0;
    return {event.GetKeyCode(), modifiers, character};
}

bool isKeyCodeEQString(const wxString& binding, const wxKeyEvent& event)
{
    return bindingMatchesPress(binding, keyPressOf(event));
}

void showErrorMessage(const wxString& text)
{
    wxMessageBox(text, "", wxOK | wxCENTRE | wxSTAY_ON_TOP, nullptr);
}

bool askYesNo(wxWindow* parent, const wxString& question)
{
    wxMessageDialog dialog(parent, question, text("QUESTION_TITLE"), wxYES_NO | wxICON_QUESTION | wxCENTRE | wxSTAY_ON_TOP);
    // Closing the box in any other way counts as no.
    return dialog.ShowModal() == wxID_YES;
}
