/*
 * Supplies the interface texts in English, German, Spanish and French and translates between
 * language codes and the names shown for them. Each language has a constant table of key and text,
 * which mapOf turns into a new map on every call. applyInterfaceTexts hands the English map to the
 * preference manager first and then, for the other three languages, the map of that language. The
 * two lookups at the end share one small list of codes and names. A new language needs a table
 * with its function, a branch in applyInterfaceTexts and a row in that list.
 */
#include "app/LanguageTexts.h"

#include <iterator>

// The texts are UTF-8 in this file and read as such, whatever the locale.

namespace {

// One row of a language table. It holds two bare pointers to string literals, which live as long
// as the program, so a row owns nothing and a whole table is constant data that needs no work at
// start-up. wxString objects come into being only when mapOf runs.
struct Text {
    // The name under which the text is stored, the same in every language. It is plain ASCII and
    // is compared exactly, so a misspelt key in one table would make a separate entry and leave
    // the intended one without its translation.
    const char* key;
    // Kept as raw bytes until mapOf decodes it. Escapes such as \n are already resolved by then,
    // so a text may span several lines, and leading or trailing spaces belong to it.
    const char* utf8;
};

// Builds a map from the first count rows of a table. The array arrives as a pointer and has lost
// its length, so the caller has to pass the true number of rows: a larger count would read past
// the table's end, a smaller one would silently drop the last texts. A count of 0 gives an empty
// map. The map is returned by value, so changing it does not touch the table or the result of
// another call.
preferenceMap mapOf(const Text* texts, size_t count)
{
    preferenceMap map;
    // The bytes are decoded explicitly because a plain conversion from char would go through the
    // current locale. "A ≠ a" shows the effect: its 7 bytes become 5 characters, as the sign in
    // the middle takes three bytes. FromUTF8 gives an empty string for bytes that are not valid
    // UTF-8, so a row saved in another encoding would keep its key but lose its text. If a key
    // stood in two rows, the later text would replace the earlier one.
    for (size_t i = 0; i < count; ++i)
        map[texts[i].key] = wxString::FromUTF8(texts[i].utf8);
    return map;
}

}  // namespace

// Returns the English texts, the widest set together with the German one: every key in the Spanish
// and French tables also stands here. applyInterfaceTexts relies on that when it applies English
// before any other language. A new key should therefore be entered here first, and a renamed key
// has to be renamed in all four tables, since nothing at compile time compares them.
preferenceMap get_en_lang()
{
    // Static storage keeps one copy of the table for the whole run instead of filling an array on
    // the stack at each call. The order of the rows has no effect on the result, because no key
    // occurs twice. Some texts repeat facts from elsewhere as plain words, such as the limit of
    // 100 characters for preset names, and will not follow if those facts change. The list of
    // GStreamer packages stands in two texts here, two in the German table and one in the French,
    // so a change to it touches five rows.
    static const Text texts[] = {
        {"ERROR_PRESET_FILE", "The preset file is damaged; what it lacks or holds unreadably is taken from the defaults: "},
        {"ERROR_PRESET_NAME", "A preset name must be a plain file name: not empty, not beginning with a dot, without / or \\ and at most 100 characters."},
        {"ERROR_PRESET_SAVE", "The preset could not be saved: "},
        {"AUTOSAVE_CB_LABEL", "Automatically creates a backup every"},
        {"AUTOSAVE_DIRBUT_LABEL", "Choose"},
        {"AUTOSAVE_DIR_MESSAGE", "Please choose a folder for saving backup files. "},
        {"AUTOSAVE_PANEL_TITLE", "Automatic backup"},
        {"AUTOSAVE_PATH_LABEL", "In folder"},
        {"AUTOSAVE_TIME_LABEL", "Minutes"},
        {"AUTOSAVE_TOBUT_LABEL", "Show backup folder"},
        {"AUTOTEXTCTRL_CB_LABEL", "Open formatting dialog automatically"},
        {"AUTOTEXT_PANEL_TITLE", "Predefined text elements"},
        {"BOLD_LABEL", "Bold"},
        {"CASE_SENSE_LABEL", "A ≠ a"},
        {"CHANGE_AFTER_RESTART", "This change takes effect after restarting Mirel!"},
        {"CONTROL_PANEL_LABEL", "Controls"},
        {"ERROR_CANT_SET_HOTKEY", "An Hotkey is not available for global use: "},
        {"ERROR_CANT_READ_TRANSCRIPT", "The transcript could not be read. The open transcript stays as it was."},
        {"ERROR_FILE_NOT_EXISTS", "File doesnt exists!"},
        {"ERROR_HOTKEY_IS_USED", "This shortcut is already used."},
        {"ERROR_NO_MEDIA_TRANSKRIPT", "The chosen file does not seem to be a transcript or a media file that can be loaded.\n\nA codec that this file needs may be missing on your system. The free GStreamer plugin packages extend the range of usable formats (for example Flash video, MP4, AMR, MOV and DIVX):\ngstreamer1.0-plugins-good, gstreamer1.0-plugins-bad, gstreamer1.0-plugins-ugly and gstreamer1.0-libav.\nHow to install them is described in the section \"Media formats\" of Mirel's README."},
        {"ERROR_START_UPDATE", "Cant start update-Installer. Please replace the current version with the newer one from our website."},
        {"FILE_CHOOSER_TITLE", "Enter file name"},
        {"FONT_BIGGER_LABEL", "Enlarge font size"},
        {"FONT_SMALLER_LABEL", "Reduce font size"},
        {"FORWARD_LABEL", "Fast forward"},
        {"GENERAL_PANEL_LABEL", "General settings"},
        {"HOTKEY_PANEL_TITLE", "Keyboard shortcuts"},
        {"ITALIC_LABEL", "Italics"},
        {"LAST_OPENED", "Last opened: "},
        {"LOAD_FURTHER_MEDIA", "Would you like to load the corresponding media file now?"},
        {"LOAD_LABEL", "Load"},
        {"LOAD_UPDATE", "An Update is available - want to install? "},
        {"MARK_ALL_LABEL", "Highlight all"},
        {"NEWLINE_PARA_END_LABEL", "Insert empty line after each paragraph. "},
        {"NEW_LABEL", "New transcript"},
        {"NO_MEDIA_LOADED", "No media file loaded!"},
        {"OVERWRITE_FILE", "Would you like to overwrite this file?"},
        {"PLAYBACK_LABEL", "Replay/pause"},
        {"PLAYBACK_PANEL_TITLE", "Replay"},
        {"PLAY_LABEL", "Play"},
        {"QUESTION_TITLE", "Question"},
        {"REPLACE_ALL_LABEL", "Replace all"},
        {"REPLACE_LABEL", "Replace with "},
        {"REWIND_LABEL", "Rewind"},
        {"SAVEAS_LABEL", "Save as"},
        {"SAVE_BUSY", "The editor is still busy with another task. Please try again in a moment."},
        {"SAVE_CHANGES", "Would you like to save the changes in your transcript?"},
        {"SAVE_LABEL", "Save"},
        {"SAVE_NO_SUCCESS", "unable to save"},
        {"SAVE_OPT_TITLE", "Save transcript"},
        {"SAVE_SUCCESS", "save successfull"},
        {"SAVE_WITHOUT_TIMESTAMP", "Save without time stamps"},
        {"SAVE_WITH_TIMESTAMP", "Save with time stamps"},
        {"SEARCH_PANEL_TITLE", "Search"},
        {"SHOW_ALL_FILES", "Show all files"},
        {"SHOW_VIDEO_ON_TOP", "Show video-window allways on top"},
        {"SLIDER_RATE_TITLE", "Replay speed"},
        {"SLIDER_SEEK_TITLE", "Rewind interval"},
        {"SLIDER_VOLUME_TITLE", "Volume"},
        {"SPEAKERCHANGE_01_LABEL", "Speaker A"},
        {"SPEAKERCHANGE_02_LABEL", "Speaker B"},
        {"SPEAKERCHANGE_CB_LABEL", "Turn-taking"},
        {"SPEAKERCHANGE_PANEL_TITLE", "Automatic turn-taking"},
        {"STOP_LABEL", "Stop"},
        {"TEXT_PANEL_TITLE", "Editor"},
        {"TIMESTAMP_AREA_KEYLABEL", "Insert selected area as time stamp: "},
        {"TIMESTAMP_OFFSET_LABEL", "Offset for timestamps"},
        {"TIMESTAMP_PANEL_TITLE", "Time stamps"},
        {"TIMESTAMP_PARA_END_LABEL", "Insert time stamp at the end of each paragraph"},
        {"TIMESTAMP_PARA_START_LABEL", "Insert time stamp at the beginning of each paragraph."},
        {"TOOLTIP_COPY", "Copy"},
        {"TOOLTIP_CUT", "Cut"},
        {"TOOLTIP_FULLSCREEN", "Full screen mode on/off"},
        {"TOOLTIP_MEDIA_LOAD", "Load media file"},
        {"TOOLTIP_NEW", "New transcript"},
        {"TOOLTIP_PASTE", "Paste"},
        {"TOOLTIP_PREFERENCES", "Show/hide options menu"},
        {"TOOLTIP_PRESET_ADD", "Create new preset"},
        {"TOOLTIP_PRESET_DEL", "Delete selected preset"},
        {"TOOLTIP_REDO", "Redo"},
        {"TOOLTIP_SAVE", "Save transcript"},
        {"TOOLTIP_SAVEAS", "Save transcript as"},
        {"TOOLTIP_SHOW_PLAYER", "Show/hide video-window"},
        {"TOOLTIP_SYNCHRO", "Activate/deactivate synchro mode"},
        {"TOOLTIP_TEXTZOOM_MINUS", "Zoom text out"},
        {"TOOLTIP_TEXTZOOM_PLUS", "Zoom text in"},
        {"TOOLTIP_TRANS_LOAD", "Open existing transcript"},
        {"TOOLTIP_UNDO", "Undo"},
        {"TOOLTIP_WAVE_MINUS", "Zoom waveform out"},
        {"TOOLTIP_WAVE_PLUS", "Zoom waveform in"},
        {"UNDERLINE_LABEL", "Underline"},
        {"UPDATE_IS_LOADING", "Update is loading"},
        {"UPDATE_TIMESTAMPS", "You have changed the default format for time stamps. Convert all existing time stamps to the new format?"},
        {"WAVEFORM_LOADING", "Waveform is loading"},
        {"WAVEFORM_LOADING_PERCENT", "% Loading Waveform"},
        {"WAVEFORM_LOAD_ERROR", "The waveform could not be loaded.\n\nA codec that this file needs may be missing on your system. The free GStreamer plugin packages extend the range of usable formats:\ngstreamer1.0-plugins-good, gstreamer1.0-plugins-bad, gstreamer1.0-plugins-ugly and gstreamer1.0-libav.\nHow to install them is described in the section \"Media formats\" of Mirel's README."},
        {"WAVEFORM_NOT_LOADED", "Waveform not loaded"},
        {"WITHOUT_FONT", "Use font and font size of current text"},
    };
    // std::size counts the rows at compile time, so rows can be added or removed without adjusting
    // a number; here it yields 99. It works because texts is a real array in this scope; for a
    // pointer it would not compile.
    return mapOf(texts, std::size(texts));
}

// Returns the German texts. This table has the same 99 keys as the English one, in the same order,
// so the two can be compared row by row when a text is added or changed. Keeping that order is a
// help to the reader only; mapOf gives the same map for any order.
preferenceMap get_de_lang()
{
    // Umlauts and ß are written directly as UTF-8 rather than as escapes, so an editor that saves
    // this file in a one-byte encoding would spoil them: mapOf would then get invalid bytes and
    // store empty texts. A quotation mark or a backslash inside a text needs its own backslash, as
    // in the message on preset names, where two in the source stand for one on the screen.
    static const Text texts[] = {
        {"ERROR_PRESET_FILE", "Die Vorlagendatei ist beschädigt; was ihr fehlt oder unlesbar ist, wird durch die Vorgaben ersetzt: "},
        {"ERROR_PRESET_NAME", "Der Name einer Vorlage muss ein einfacher Dateiname sein: nicht leer, ohne Punkt am Anfang, ohne / oder \\ und höchstens 100 Zeichen lang."},
        {"ERROR_PRESET_SAVE", "Die Vorlage konnte nicht gespeichert werden: "},
        {"AUTOSAVE_CB_LABEL", "Automatisch eine Sicherungskopie anlegen alle"},
        {"AUTOSAVE_DIRBUT_LABEL", "Auswählen"},
        {"AUTOSAVE_DIR_MESSAGE", "Bitte wählen Sie einen Ordner für die Sicherungskopien. "},
        {"AUTOSAVE_PANEL_TITLE", "Automatische Sicherung"},
        {"AUTOSAVE_PATH_LABEL", "Im Ordner"},
        {"AUTOSAVE_TIME_LABEL", "Minuten"},
        {"AUTOSAVE_TOBUT_LABEL", "Sicherungsordner anzeigen"},
        {"AUTOTEXTCTRL_CB_LABEL", "Formatierungsdialog automatisch öffnen"},
        {"AUTOTEXT_PANEL_TITLE", "Vordefinierte Textbausteine"},
        {"BOLD_LABEL", "Fett"},
        {"CASE_SENSE_LABEL", "A ≠ a"},
        {"CHANGE_AFTER_RESTART", "Diese Einstellung wird erst nach einem Neustart von Mirel wirksam!"},
        {"CONTROL_PANEL_LABEL", "Steuerung"},
        {"ERROR_CANT_SET_HOTKEY", "Ein Hotkey ist für die globale Nutzung nicht verfügbar: "},
        {"ERROR_CANT_READ_TRANSCRIPT", "Das Transkript konnte nicht gelesen werden. Das geöffnete Transkript bleibt, wie es war."},
        {"ERROR_FILE_NOT_EXISTS", "Die Datei existiert nicht!"},
        {"ERROR_HOTKEY_IS_USED", "Dieses Tastenkürzel ist bereits belegt."},
        {"ERROR_NO_MEDIA_TRANSKRIPT", "Die gewählte Datei scheint weder ein Transkript noch eine ladbare Mediendatei zu sein.\n\nMöglicherweise fehlt auf Ihrem System ein Codec, den diese Datei braucht. Die freien GStreamer-Plugin-Pakete erweitern die Zahl der nutzbaren Formate (zum Beispiel Flash-Video, MP4, AMR, MOV und DIVX):\ngstreamer1.0-plugins-good, gstreamer1.0-plugins-bad, gstreamer1.0-plugins-ugly und gstreamer1.0-libav.\nWie man sie installiert, beschreibt der Abschnitt \"Media formats\" in der README von Mirel."},
        {"ERROR_START_UPDATE", "Das Update-Installationsprogramm kann nicht gestartet werden. Bitte ersetzen Sie die installierte Version durch die neuere von unserer Website."},
        {"FILE_CHOOSER_TITLE", "Dateinamen eingeben"},
        {"FONT_BIGGER_LABEL", "Schrift vergrößern"},
        {"FONT_SMALLER_LABEL", "Schrift verkleinern"},
        {"FORWARD_LABEL", "Vorspulen"},
        {"GENERAL_PANEL_LABEL", "Allgemeine Einstellungen"},
        {"HOTKEY_PANEL_TITLE", "Hotkeys"},
        {"ITALIC_LABEL", "Kursiv"},
        {"LAST_OPENED", "Zuletzt geöffnet: "},
        {"LOAD_FURTHER_MEDIA", "Möchten Sie die zugehörige Mediendatei jetzt laden?"},
        {"LOAD_LABEL", "Laden: "},
        {"LOAD_UPDATE", "Ein Update ist verfügbar - jetzt installieren? "},
        {"MARK_ALL_LABEL", "Alle markieren"},
        {"NEWLINE_PARA_END_LABEL", "Nach jedem Absatz eine Leerzeile einfügen. "},
        {"NEW_LABEL", "Neues Transkript: "},
        {"NO_MEDIA_LOADED", "Keine Mediendatei geladen!"},
        {"OVERWRITE_FILE", "Möchten Sie diese Datei überschreiben?"},
        {"PLAYBACK_LABEL", "Wiedergabe/Pause"},
        {"PLAYBACK_PANEL_TITLE", "Wiedergabe"},
        {"PLAY_LABEL", "Play"},
        {"QUESTION_TITLE", "Frage"},
        {"REPLACE_ALL_LABEL", "Alle ersetzen"},
        {"REPLACE_LABEL", "Ersetzen durch "},
        {"REWIND_LABEL", "Zurückspulen"},
        {"SAVEAS_LABEL", "Speichern unter: "},
        {"SAVE_BUSY", "Der Editor ist noch mit einer anderen Aufgabe beschäftigt. Bitte versuchen Sie es gleich noch einmal."},
        {"SAVE_CHANGES", "Möchten Sie die Änderungen an Ihrem Transkript speichern?"},
        {"SAVE_LABEL", "Speichern: "},
        {"SAVE_NO_SUCCESS", "Speichern fehlgeschlagen"},
        {"SAVE_OPT_TITLE", "Transkript speichern"},
        {"SAVE_SUCCESS", "Erfolgreich gespeichert"},
        {"SAVE_WITHOUT_TIMESTAMP", "Ohne Zeitmarken speichern"},
        {"SAVE_WITH_TIMESTAMP", "Mit Zeitmarken speichern"},
        {"SEARCH_PANEL_TITLE", "Suche"},
        {"SHOW_ALL_FILES", "Alle Dateien anzeigen"},
        {"SHOW_VIDEO_ON_TOP", "Videofenster immer im Vordergrund"},
        {"SLIDER_RATE_TITLE", "Wiedergabegeschwindigkeit"},
        {"SLIDER_SEEK_TITLE", "Rücksprungintervall"},
        {"SLIDER_VOLUME_TITLE", "Lautstärke"},
        {"SPEAKERCHANGE_01_LABEL", "Sprecher A"},
        {"SPEAKERCHANGE_02_LABEL", "Sprecher B"},
        {"SPEAKERCHANGE_CB_LABEL", "Sprecherwechsel"},
        {"SPEAKERCHANGE_PANEL_TITLE", "Automatischer Sprecherwechsel"},
        {"STOP_LABEL", "Stop"},
        {"TEXT_PANEL_TITLE", "Transkripteinstellungen"},
        {"TIMESTAMP_AREA_KEYLABEL", "Markierten Bereich als Zeitmarke einfügen: "},
        {"TIMESTAMP_OFFSET_LABEL", "Versatz für Zeitmarken"},
        {"TIMESTAMP_PANEL_TITLE", "Zeitmarken"},
        {"TIMESTAMP_PARA_END_LABEL", "Am Ende jedes Absatzes eine Zeitmarke einfügen"},
        {"TIMESTAMP_PARA_START_LABEL", "Am Anfang jedes Absatzes eine Zeitmarke einfügen."},
        {"TOOLTIP_COPY", "Kopieren"},
        {"TOOLTIP_CUT", "Ausschneiden"},
        {"TOOLTIP_FULLSCREEN", "Vollbildmodus ein/aus"},
        {"TOOLTIP_MEDIA_LOAD", "Mediendatei laden"},
        {"TOOLTIP_NEW", "Neues Transkript"},
        {"TOOLTIP_PASTE", "Einfügen"},
        {"TOOLTIP_PREFERENCES", "Einstellungen ein-/ausblenden"},
        {"TOOLTIP_PRESET_ADD", "Neue Vorlage anlegen"},
        {"TOOLTIP_PRESET_DEL", "Gewählte Vorlage löschen"},
        {"TOOLTIP_REDO", "Wiederherstellen"},
        {"TOOLTIP_SAVE", "Transkript speichern"},
        {"TOOLTIP_SAVEAS", "Transkript speichern unter"},
        {"TOOLTIP_SHOW_PLAYER", "Videofenster ein-/ausblenden"},
        {"TOOLTIP_SYNCHRO", "Synchronmodus ein/aus"},
        {"TOOLTIP_TEXTZOOM_MINUS", "Text verkleinern"},
        {"TOOLTIP_TEXTZOOM_PLUS", "Text vergrößern"},
        {"TOOLTIP_TRANS_LOAD", "Vorhandenes Transkript öffnen"},
        {"TOOLTIP_UNDO", "Rückgängig"},
        {"TOOLTIP_WAVE_MINUS", "Wellenform verkleinern"},
        {"TOOLTIP_WAVE_PLUS", "Wellenform vergrößern"},
        {"UNDERLINE_LABEL", "Unterstrichen"},
        {"UPDATE_IS_LOADING", "Update wird geladen"},
        {"UPDATE_TIMESTAMPS", "Sie haben das Standardformat der Zeitmarken geändert. Sollen alle vorhandenen Zeitmarken in das neue Format umgewandelt werden?"},
        {"WAVEFORM_LOADING", "Wellenform wird geladen"},
        {"WAVEFORM_LOADING_PERCENT", "Prozent der Wellenform geladen"},
        {"WAVEFORM_LOAD_ERROR", "Die Wellenform konnte nicht geladen werden.\n\nMöglicherweise fehlt auf Ihrem System ein Codec, den diese Datei braucht. Die freien GStreamer-Plugin-Pakete erweitern die Zahl der nutzbaren Formate:\ngstreamer1.0-plugins-good, gstreamer1.0-plugins-bad, gstreamer1.0-plugins-ugly und gstreamer1.0-libav.\nWie man sie installiert, beschreibt der Abschnitt \"Media formats\" in der README von Mirel."},
        {"WAVEFORM_NOT_LOADED", "Wellenform nicht geladen"},
        {"WITHOUT_FONT", "Schriftart und Schriftgröße des aktuellen Textes verwenden"},
    };
    // The count comes from this function's own table, as each function has a local array named
    // texts; no length is shared between languages.
    return mapOf(texts, std::size(texts));
}

// Returns the Spanish texts, 78 rows against 99 in English. Among the keys without a row are the
// waveform messages, the zoom tooltips, the preset tooltips, SAVE_BUSY and OVERWRITE_FILE. The map
// simply has no entry for them, so it is not a complete set by itself, and code that takes it
// directly must be ready for absent keys. applyInterfaceTexts passes the English map, which has
// them all, beforehand.
preferenceMap get_es_lang()
{
    // To translate one more text, add a row with the exact key from the English table; the count
    // adjusts itself. A row with an empty text would not be the same as no row: mapOf would store
    // the empty string under that key, and the map would then offer it as the Spanish wording.
    static const Text texts[] = {
        {"ERROR_PRESET_FILE", "El archivo de la plantilla está dañado; lo que falta o no se puede leer se toma de los valores predeterminados: "},
        {"ERROR_PRESET_NAME", "El nombre de una plantilla debe ser un nombre de archivo simple: no vacío, sin punto al principio, sin / ni \\ y de 100 caracteres como máximo."},
        {"ERROR_PRESET_SAVE", "No se pudo guardar la plantilla: "},
        {"AUTOSAVE_CB_LABEL", "Crear automáticamente una copia de respaldo cada"},
        {"AUTOSAVE_DIRBUT_LABEL", "Elegir"},
        {"AUTOSAVE_DIR_MESSAGE", "Por favor elija una carpeta para guardar las copias de respaldo. "},
        {"AUTOSAVE_PANEL_TITLE", "Respaldo Automático "},
        {"AUTOSAVE_PATH_LABEL", "En la carpeta"},
        {"AUTOSAVE_TIME_LABEL", "Minutos"},
        {"AUTOSAVE_TOBUT_LABEL", "Mostrar carpeta de respaldo"},
        {"AUTOTEXT_PANEL_TITLE", "Elementos de texto predefinidos"},
        {"BOLD_LABEL", "Negrita"},
        {"CASE_SENSE_LABEL", "A ≠ a"},
        {"CONTROL_PANEL_LABEL", "Controles"},
        {"ERROR_CANT_SET_HOTKEY", "Un atajo de teclado no está disponible para uso global: "},
        {"ERROR_HOTKEY_IS_USED", "Este atajo de teclado ya está en uso."},
        {"ERROR_NO_MEDIA_TRANSKRIPT", "No parece ser una transcipción o archivo de medio para cargarse. "},
        {"FILE_CHOOSER_TITLE", "Introduzca el nombre del archivo"},
        {"FONT_BIGGER_LABEL", "Aumentar el tamaño de letra"},
        {"FONT_SMALLER_LABEL", "Reducir el tamaño de letra"},
        {"FORWARD_LABEL", "Avance rápido"},
        {"GENERAL_PANEL_LABEL", "Configuración general"},
        {"HOTKEY_PANEL_TITLE", "Atajos de teclado"},
        {"ITALIC_LABEL", "Cursiva"},
        {"LOAD_FURTHER_MEDIA", "¿Desea cargar ahora el archivo de medio correspondiente?"},
        {"LOAD_LABEL", "Cargar: "},
        {"LOAD_UPDATE", "Hay una actualización disponible - ¿desea instalarla? "},
        {"MARK_ALL_LABEL", "Resaltar todo"},
        {"NEWLINE_PARA_END_LABEL", "Insertar una línea vacía después de cada párrafo. "},
        {"NEW_LABEL", "Nueva transcripción: "},
        {"NO_MEDIA_LOADED", "¡No hay ningún archivo de medio cargado!"},
        {"PLAYBACK_LABEL", "Reproducir/pausa"},
        {"PLAYBACK_PANEL_TITLE", "Reproducción"},
        {"PLAY_LABEL", "Reproducir"},
        {"QUESTION_TITLE", "Pregunta"},
        {"REPLACE_ALL_LABEL", "Reemplazar todo"},
        {"REPLACE_LABEL", "Reemplazar con "},
        {"REWIND_LABEL", "Retroceder"},
        {"SAVEAS_LABEL", "Guardar como: "},
        {"SAVE_CHANGES", "¿Desea guardar los cambios de su transcripción?"},
        {"SAVE_LABEL", "Guardar: "},
        {"SAVE_OPT_TITLE", "Save transcripción"},
        {"SAVE_WITHOUT_TIMESTAMP", "Guardar sin marcas de tiempo"},
        {"SAVE_WITH_TIMESTAMP", "Guardar con marcas de tiempo"},
        {"SEARCH_PANEL_TITLE", "Buscar"},
        {"SHOW_ALL_FILES", "Mostrar todos los archivos"},
        {"SLIDER_RATE_TITLE", "Velocidad de reproducción"},
        {"SLIDER_SEEK_TITLE", "Intervalo de retroceso"},
        {"SLIDER_VOLUME_TITLE", "Volumen"},
        {"SPEAKERCHANGE_01_LABEL", "Hablante A"},
        {"SPEAKERCHANGE_02_LABEL", "Hablante B"},
        {"SPEAKERCHANGE_CB_LABEL", "Cambio de hablante"},
        {"SPEAKERCHANGE_PANEL_TITLE", "Cambio automático de hablante"},
        {"STOP_LABEL", "Alto"},
        {"TEXT_PANEL_TITLE", "Editor"},
        {"TIMESTAMP_AREA_KEYLABEL", "Insertar el área seleccionada como marca de tiempo: "},
        {"TIMESTAMP_OFFSET_LABEL", "Desfase de las marcas de tiempo"},
        {"TIMESTAMP_PANEL_TITLE", "Marcas de tiempo"},
        {"TIMESTAMP_PARA_END_LABEL", "Insertar una marca de tiempo al final de cada párrafo"},
        {"TIMESTAMP_PARA_START_LABEL", "Insertar una marca de tiempo al principio de cada párrafo."},
        {"TOOLTIP_COPY", "Copiar"},
        {"TOOLTIP_CUT", "Cut"},
        {"TOOLTIP_FULLSCREEN", "Pantalla completa sí/no"},
        {"TOOLTIP_MEDIA_LOAD", "Cargar archivo de medio"},
        {"TOOLTIP_NEW", "Nueva transcripción"},
        {"TOOLTIP_PASTE", "Pegar"},
        {"TOOLTIP_PREFERENCES", "Mostrar/ocultar el menú de opciones"},
        {"TOOLTIP_REDO", "Rehacer"},
        {"TOOLTIP_SAVE", "Guardar transcripción"},
        {"TOOLTIP_SAVEAS", "Guardar transcripción como"},
        {"TOOLTIP_SHOW_PLAYER", "Mostrar/ocultar la ventana de vídeo"},
        {"TOOLTIP_SYNCHRO", "Activar/desactivar el modo sincronizado"},
        {"TOOLTIP_TRANS_LOAD", "Abrir una transcripción existente"},
        {"TOOLTIP_UNDO", "Deshacer"},
        {"UNDERLINE_LABEL", "Subrayado"},
        {"UPDATE_IS_LOADING", "Cargando la actualización"},
        {"UPDATE_TIMESTAMPS", "Ha cambiado el formato predeterminado de las marcas de tiempo. ¿Convertir todas las marcas de tiempo existentes al nuevo formato?"},
        {"WITHOUT_FONT", "Usar la fuente y el tamaño de letra del texto actual"},
    };
    // Only the rows present are converted, so the result has 78 entries; mapOf neither fills gaps
    // nor reports them.
    return mapOf(texts, std::size(texts));
}

// Returns the French texts, 79 rows. The keys are those of the Spanish table plus
// CHANGE_AFTER_RESTART, so the same groups are absent, such as the waveform messages and the zoom
// tooltips. As with Spanish, the map is meant to follow the English one and does not stand in for
// it.
preferenceMap get_fr_lang()
{
    // French puts a space before a colon, a question mark or an exclamation mark, and many of
    // these texts do so. Such spaces are part of the stored text, just like those at the end of
    // "Remplacer par ", because mapOf trims nothing. Apostrophes need no escape inside the double
    // quotes.
    static const Text texts[] = {
        {"ERROR_PRESET_FILE", "Le fichier du modèle est endommagé ; ce qui manque ou reste illisible est pris des valeurs par défaut : "},
        {"ERROR_PRESET_NAME", "Le nom d'un modèle doit être un simple nom de fichier : non vide, sans point au début, sans / ni \\ et de 100 caractères au plus."},
        {"ERROR_PRESET_SAVE", "Le modèle n'a pas pu être enregistré : "},
        {"AUTOSAVE_CB_LABEL", "Créer automatiquement une copie de sauvegarde toutes les"},
        {"AUTOSAVE_DIRBUT_LABEL", "Choisir"},
        {"AUTOSAVE_DIR_MESSAGE", "Veuillez choisir un dossier pour les copies de sauvegarde. "},
        {"AUTOSAVE_PANEL_TITLE", "Sauvegarde automatique"},
        {"AUTOSAVE_PATH_LABEL", "Dans le dossier"},
        {"AUTOSAVE_TIME_LABEL", "Minutes"},
        {"AUTOSAVE_TOBUT_LABEL", "Afficher le dossier de sauvegarde"},
        {"AUTOTEXT_PANEL_TITLE", "Éléments de texte prédéfinis"},
        {"BOLD_LABEL", "Gras"},
        {"CASE_SENSE_LABEL", "A ≠ a"},
        {"CHANGE_AFTER_RESTART", "Ce paramètre n'entre en vigueur qu'au prochain démarrage de Mirel"},
        {"CONTROL_PANEL_LABEL", "Commandes"},
        {"ERROR_CANT_SET_HOTKEY", "Un raccourci clavier global ne peut pas être utilisé:"},
        {"ERROR_HOTKEY_IS_USED", "Ce raccourci clavier est déjà utilisé."},
        {"ERROR_NO_MEDIA_TRANSKRIPT", "Le fichier choisi ne semble être ni un transcrit ni un fichier média chargeable.\n\nIl manque peut-être sur votre système un codec nécessaire à ce fichier. Les paquets libres de greffons GStreamer élargissent le choix des formats utilisables (par exemple vidéo Flash, MP4, AMR, MOV et DIVX) :\ngstreamer1.0-plugins-good, gstreamer1.0-plugins-bad, gstreamer1.0-plugins-ugly et gstreamer1.0-libav.\nLeur installation est décrite dans la section \"Media formats\" du README de Mirel."},
        {"FILE_CHOOSER_TITLE", "Saisir le nom du fichier"},
        {"FONT_BIGGER_LABEL", "Agrandir la police"},
        {"FONT_SMALLER_LABEL", "Réduire la police"},
        {"FORWARD_LABEL", "Avance rapide"},
        {"GENERAL_PANEL_LABEL", "Paramètres généraux"},
        {"HOTKEY_PANEL_TITLE", "Raccourcis clavier"},
        {"ITALIC_LABEL", "Italique"},
        {"LOAD_FURTHER_MEDIA", "Voulez-vous charger maintenant le fichier média correspondant ?"},
        {"LOAD_LABEL", "Charger: "},
        {"LOAD_UPDATE", "Une mise à jour est disponible - voulez-vous l'installer ? "},
        {"MARK_ALL_LABEL", "Tout surligner"},
        {"NEWLINE_PARA_END_LABEL", "Insérer une ligne vide après chaque paragraphe. "},
        {"NEW_LABEL", "Nouveau transcrit: "},
        {"NO_MEDIA_LOADED", "Aucun fichier média chargé !"},
        {"PLAYBACK_LABEL", "Lecture/pause"},
        {"PLAYBACK_PANEL_TITLE", "Lecture"},
        {"PLAY_LABEL", "Lecture"},
        {"QUESTION_TITLE", "Question"},
        {"REPLACE_ALL_LABEL", "Tout remplacer"},
        {"REPLACE_LABEL", "Remplacer par "},
        {"REWIND_LABEL", "Retour rapide"},
        {"SAVEAS_LABEL", "Enregistrer sous: "},
        {"SAVE_CHANGES", "Voulez-vous enregistrer les modifications de votre transcrit ?"},
        {"SAVE_LABEL", "Enregistrer: "},
        {"SAVE_OPT_TITLE", "Enregistrer le transcrit"},
        {"SAVE_WITHOUT_TIMESTAMP", "Sauvegarder sans timestamps"},
        {"SAVE_WITH_TIMESTAMP", "Sauvegarder avec timestamps"},
        {"SEARCH_PANEL_TITLE", "Recherche"},
        {"SHOW_ALL_FILES", "Afficher tous les fichiers"},
        {"SLIDER_RATE_TITLE", "Vitesse de lecture"},
        {"SLIDER_SEEK_TITLE", "Intervalle de retour"},
        {"SLIDER_VOLUME_TITLE", "Volume"},
        {"SPEAKERCHANGE_01_LABEL", "Locuteur A"},
        {"SPEAKERCHANGE_02_LABEL", "Locuteur B"},
        {"SPEAKERCHANGE_CB_LABEL", "Changement de locuteur"},
        {"SPEAKERCHANGE_PANEL_TITLE", "Changement automatique de locuteur"},
        {"STOP_LABEL", "Arrêt"},
        {"TEXT_PANEL_TITLE", "Éditeur"},
        {"TIMESTAMP_AREA_KEYLABEL", "Insérer la zone sélectionnée comme timestamp : "},
        {"TIMESTAMP_OFFSET_LABEL", "Décalage des timestamps"},
        {"TIMESTAMP_PANEL_TITLE", "Timestamps"},
        {"TIMESTAMP_PARA_END_LABEL", "Insérer un timestamp à la fin de chaque paragraphe"},
        {"TIMESTAMP_PARA_START_LABEL", "Insérer un timestamp au début de chaque paragraphe."},
        {"TOOLTIP_COPY", "Copier"},
        {"TOOLTIP_CUT", "Couper"},
        {"TOOLTIP_FULLSCREEN", "Mode plein écran oui/non"},
        {"TOOLTIP_MEDIA_LOAD", "Charger un fichier média"},
        {"TOOLTIP_NEW", "Nouveau transcrit"},
        {"TOOLTIP_PASTE", "Coller"},
        {"TOOLTIP_PREFERENCES", "Afficher/masquer le menu des options"},
        {"TOOLTIP_REDO", "Rétablir"},
        {"TOOLTIP_SAVE", "Enregistrer le transcrit"},
        {"TOOLTIP_SAVEAS", "Enregistrer le transcrit sous"},
        {"TOOLTIP_SHOW_PLAYER", "Afficher/masquer la fenêtre vidéo"},
        {"TOOLTIP_SYNCHRO", "Activer/désactiver le mode synchro"},
        {"TOOLTIP_TRANS_LOAD", "Ouvrir un transcrit existant"},
        {"TOOLTIP_UNDO", "Annuler"},
        {"UNDERLINE_LABEL", "Souligné"},
        {"UPDATE_IS_LOADING", "Mise à jour en cours de chargement"},
        {"UPDATE_TIMESTAMPS", "Vous avez changé le format par défaut des timestamps. Convertir tous les timestamps existants au nouveau format ?"},
        {"WITHOUT_FONT", "Utiliser la police et la taille du texte actuel"},
    };
    // As in the other three functions, each call decodes the table anew, so a caller that needs
    // many texts should keep the map rather than call again for each one.
    return mapOf(texts, std::size(texts));
}

// Passes the texts for a language code to the given manager, in one call for English and two for
// German, Spanish or French. The code must be exactly "de", "es" or "fr" in small letters: "DE" or
// "de_DE" matches no branch. Such a code, like an empty or unknown one, is no error and leaves it
// at the English texts, without any report to the caller. Names such as "Deutsch" have to go
// through languageOfName first.
void applyInterfaceTexts(PreferenceManager& texts, const wxString& language)
{
    // English has to come first. With the calls the other way round, the English wording would be
    // passed last for every key that the chosen language also has, and the translation would come
    // before it instead of after it.
    texts.SetPreferences(get_en_lang());
    // There is no branch for "en", since its texts have just been passed. These codes must agree
    // with those in kLanguages: a language added there but not here would be found by its name,
    // yet its users would get the English texts.
    if (language == "de")
        texts.SetPreferences(get_de_lang());
    else if (language == "es")
        texts.SetPreferences(get_es_lang());
    else if (language == "fr")
        texts.SetPreferences(get_fr_lang());
}

namespace {

// Pairs a language code with the name shown for it, which is written in the language itself. Both
// lookups below walk the same rows, one from name to code and one from code to name, so a pair
// cannot differ between the two directions.
struct Language {
    // Plain ASCII, so turning it into a wxString gives the same result in every locale. These are
    // the values that applyInterfaceTexts compares with.
    const char* code;
    const wchar_t* name;
};

// In the order the names are compared.
const Language kLanguages[] = {
    {"de", L"Deutsch"},
    {"en", L"English"},
    {"es", L"Espa\u00f1ol"},
    {"fr", L"Fran\u00e7ais"},
};

}  // namespace

// Finds the code for a displayed name by comparing it with each row in turn. "Français" fails
// against three rows and matches the fourth, which gives "fr". The match is exact: another case, a
// missing accent or a space at the end finds nothing. The code itself is not accepted as a name,
// so "fr" gives an empty result as well.
wxString languageOfName(const wxString& name)
{
    // The reference avoids copying rows. Names are unique in the list, so the first match is the
    // only one and the search can stop there.
    for (const Language& language : kLanguages)
        if (name == language.name)
            return language.code;
    // An empty string tells the caller that the name is unknown; no row has an empty code, so it
    // cannot be mistaken for a language. Unlike languageNameOf, this direction does not fall back
    // to English, so the caller can still tell a wrong name from a chosen one.
    return wxString();
}

// Gives the name to show for a code, "Deutsch" for "de". For the four listed codes languageOfName
// undoes this exactly. For any other code it does not: "it" gives "English", and that name leads
// back to "en", so a round trip replaces an unknown code with the English one.
wxString languageNameOf(const wxString& code)
{
    // Exact comparison again, in step with applyInterfaceTexts: a code such as "FR" is unknown to
    // both.
    for (const Language& language : kLanguages)
        if (code == language.code)
            return language.name;
    // An unknown or empty code is shown as English because applyInterfaceTexts leaves such a code
    // with the English texts; the name therefore agrees with what the user reads. If the fallback
    // there changes, this one has to change with it.
    return L"English";
}
