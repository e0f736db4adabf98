/*
 * Turns key presses, hot-key ids, button ids and pedal codes into commands by scanning small
 * tables from the front. Each table is built on the first call that needs it and then stays
 * unchanged for the life of the program, so the pointers handed out into it remain valid. Key and
 * hot-key entries hold the name of a binding, not the binding itself: a press is compared with
 * what the key store says at that moment, and a rebound key needs no rebuilt table.
 */
#include "mainwindow/CommandTable.h"

#include "app/Ids.h"
#include "app/SettingKeys.h"

#include <iterator>
#include <string>
#include <utility>

// The order matters, since matchBoundKeys stops at the first match outside the auto-texts: with
// one key bound to both Play and Save, Play wins. The auto-text entries must stay last.
const std::vector<BoundKey>& boundKeys()
{
    static const std::vector<BoundKey> table = [] {
        std::vector<BoundKey> list = {
            {keys::PLAY_HOTKEY.key, Command::Play, 0},
            {keys::PLAYPAUSE_HOTKEY.key, Command::PlayPause, 0},
            {keys::REWIND_HOTKEY.key, Command::Rewind, 0},
            {keys::FORWARD_HOTKEY.key, Command::Forward, 0},
            {keys::STOP_HOTKEY.key, Command::Stop, 0},
            {keys::TIMESTAMP_HOTKEY.key, Command::TimeStamp, 0},
            {keys::TIMESTAMP_AREA_HOTKEY.key, Command::TimeArea, 0},
            {keys::SAVE_KEY.key, Command::Save, 0},
            {keys::SAVEAS_KEY.key, Command::SaveAs, 0},
            {keys::LOAD_KEY.key, Command::Load, 0},
            {keys::NEW_KEY.key, Command::New, 0},
            {keys::VOLUME_PLUS_KEY.key, Command::Volume, 5},
            {keys::VOLUME_MINUS_KEY.key, Command::Volume, -5},
            {keys::RATE_PLUS_KEY.key, Command::Rate, 5},
            {keys::RATE_MINUS_KEY.key, Command::Rate, -5},
        };
        // The bindings' key texts live as long as the table.
        static const std::vector<std::string> autoTexts = [] {
            std::vector<std::string> names;
            for (int n = 0; n < kAutoTextCount; ++n)
                names.push_back(autoTextBindingKey(n).ToStdString());
            return names;
        }();
        // The pointers are taken only once autoTexts is complete. Growing the vector would move
        // its strings and could leave earlier c_str() results dangling.
        for (int n = 0; n < kAutoTextCount; ++n)
            list.push_back({autoTexts[n].c_str(), Command::AutoText, n});
        return list;
    }();
    return table;
}

std::vector<const BoundKey*> matchBoundKeys(const KeyPress& press)
{
    std::vector<const BoundKey*> autoTexts;
    for (const BoundKey& key : boundKeys()) {
        if (!bindingMatchesPress(keyBinding(key.binding), press))
            continue;
        // No auto-text can have been gathered yet, as those entries come last, so returning this
        // key alone drops nothing.
        if (key.command != Command::AutoText)
            return {&key};
        autoTexts.push_back(&key);
    }
    return autoTexts;
}

// These four bindings also stand in boundKeys() with the same commands, so a changed command has
// to be changed in both tables.
const std::vector<Hotkey>& hotkeys()
{
    static const std::vector<Hotkey> table = {
        {ID_HOTKEY_PLAY, keys::PLAY_HOTKEY.key, Command::Play},
        {ID_HOTKEY_PLAYPAUSE, keys::PLAYPAUSE_HOTKEY.key, Command::PlayPause},
        {ID_HOTKEY_REWIND, keys::REWIND_HOTKEY.key, Command::Rewind},
        {ID_HOTKEY_FORWARD, keys::FORWARD_HOTKEY.key, Command::Forward},
    };
    return table;
}

const Hotkey* hotkeyOf(int id)
{
    for (const Hotkey& hotkey : hotkeys())
        if (hotkey.id == id)
            return &hotkey;
    return nullptr;
}

std::optional<Command> commandOfButton(int id)
{
    static const std::pair<int, Command> buttons[] = {
        {ID_SAVE, Command::Save},
        {ID_SAVEAS, Command::SaveAs},
        {ID_NEW, Command::New},
        {ID_LOAD, Command::Load},
        {ID_SYNCHRO, Command::Synchro},
        {ID_UNDO, Command::Undo},
        {ID_REDO, Command::Redo},
        {ID_PREFERENCES, Command::Preferences},
        {ID_FULLSCREEN, Command::FullScreen},
        {ID_SHOW_PLAYER, Command::ShowPlayer},
        {ID_REWIND, Command::Rewind},
        {ID_PLAYPAUSE, Command::PlayPause},
        {ID_FORWARD, Command::Forward},
        {ID_ZOOM_IN, Command::ZoomIn},
        {ID_ZOOM_OUT, Command::ZoomOut},
        {ID_COPY, Command::Copy},
        {ID_CUT, Command::Cut},
        {ID_PASTE, Command::Paste},
    };
    for (const auto& [buttonId, command] : buttons)
        if (buttonId == id)
            return command;
    return std::nullopt;
}

std::optional<Command> commandOfPedal(int code)
{
    // The pedal's poller repeats 1 and 3 while they are held, so a held
    // pedal keeps stepping.
    static const Command pedals[] = {Command::PauseWithRewind, Command::Rewind, Command::Play, Command::Forward};
    // Checked before indexing: 3 gives Forward, while 4 or -1 gives no command.
    if (code < 0 || code >= static_cast<int>(std::size(pedals)))
        return std::nullopt;
    return pedals[code];
}
