// The shared text forms of key bindings, colours, fonts and time stamps, and
// the folder helper. Plain functions without state: safe on any thread
// (the font and colour ones only build toolkit values). The forms that need
// no toolkit value live in app/PlainUtil.h and app/KeyBindings.h, included
// here; this header adds those built on wxColour, wxFont and wxKeyEvent.
#pragma once

#include "app/KeyBindings.h"
#include "app/PlainUtil.h"

#include <wx/colour.h>
#include <wx/event.h>
#include <wx/font.h>

class wxWindow;

// Colour text: "r,g,b" in decimal.
wxString colourToText(const wxColour& colour);
// Reads three numbers separated by ","; each is taken modulo 256. Missing
// numbers read as 0. The colour is opaque.
wxColour textToColour(const wxString& text);

// Font text: "face:points:bold:underlined:italic", flags "1" or "0".
wxString fontToText(const wxFont& font);
// A text beginning with "!" keeps the surrounding font: wxNullFont.
// Otherwise bold or light weight, italic or normal style, underlined or not.
wxFont textToFont(const wxString& text);

// The key event as a key press: its key code, its Ctrl, Alt and Shift state
// and the character it typed.
KeyPress keyPressOf(const wxKeyEvent& event);
// True when the key event matches the binding text (bindingMatchesPress of
// keyPressOf).
bool isKeyCodeEQString(const wxString& binding, const wxKeyEvent& event);

// The program's error message: a box with the text, an empty caption and an
// OK button, centred and kept on top, without a parent window.
void showErrorMessage(const wxString& text);

// The program's yes/no question over the parent, captioned QUESTION_TITLE;
// true when the user answers yes.
bool askYesNo(wxWindow* parent, const wxString& question);
