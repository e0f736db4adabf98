// The main window's commands, each named once, and what asks for each: the
// key bindings, the four system-wide hot keys, the tool and transport
// buttons and the foot-switch pedals. Data only; the actions are the main
// window's (MainFrame::runCommand), and the keys, hot keys, buttons and
// pedals reach them through these tables alone.
#pragma once

#include "app/KeyBindings.h"

#include <optional>
#include <vector>

enum class Command {
    Play, PlayPause, PauseWithRewind, Rewind, Forward, Stop,
    TimeStamp, TimeArea, AutoText,
    Save, SaveAs, Load, New, Undo, Redo, Copy, Cut, Paste,
    Volume, Rate, ZoomIn, ZoomOut,
    Synchro, Preferences, FullScreen, ShowPlayer,
};

// A key binding and the command it asks for.
struct BoundKey {
    const char* binding;  // its key in the key-binding store
    Command command;
    int number;           // the step of Volume and Rate, the auto-text's number
};
// The keys that the application's key filter takes from the focused window,
// in the order they are tried: the playback, time-stamp, file, volume and
// rate keys, then the ten auto-text keys.
const std::vector<BoundKey>& boundKeys();
// The bound keys that the press asks for, each binding read from the key
// store at this moment and compared once: the first of the playback,
// time-stamp, file, volume and rate keys that matches, alone; when none
// does, every auto-text key that matches, in rising order. Empty when the
// press is bound to none of them.
std::vector<const BoundKey*> matchBoundKeys(const KeyPress& press);

// A system-wide hot key: registered under its id, it reports the id, which
// tells which binding was pressed whatever its key and modifiers.
struct Hotkey {
    int id;
    const char* binding;  // its key in the key-binding store
    Command command;
};
// In the order they are registered.
const std::vector<Hotkey>& hotkeys();
// The hot key registered under the id; null for another id.
const Hotkey* hotkeyOf(int id);

// The command of a tool or transport button (or a popup's command row) by
// its window id; none for another id.
std::optional<Command> commandOfButton(int id);
// The command of a foot-switch pedal state 0 to 3; none for another code.
std::optional<Command> commandOfPedal(int code);
