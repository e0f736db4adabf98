// The transcript editor: a rich-text control with time stamps tied to the
// playback time, alternating speaker labels, auto-texts in their own font and
// colour, a floating format bar and a text zoom.
//
// The main window creates one editor on the editor area and drives it by
// calls; the editor answers by queued messages (MIREL_EVT_MESSAGE):
// "Timestamp clicked" under ID_TIMESTAMP_CLICK to its parent, with the
// stamp's time in ms (offset removed) as the extra long value.
//
// The class spans several files:
//   TextPanel.cpp      construction, insertion of stamps, auto-texts and
//                      speaker labels, the stamp click, reading and writing
//                      files with the basic style kept
//   TextPanelKeys.cpp  keys, mouse, wheel, context menu, zoom, font sizes and
//                      the format bar's messages
//   TextPanelSync.cpp, TextPanelFiles.cpp, TextPanelSearch.cpp: synchro mode
//                      and painting, files and autosave, search and the
//                      worker jobs (TextPanelPending.cpp holds their
//                      stand-ins until then)
//
// Zoom is a view scale (wxRichTextCtrl::SetFontScale): the buffer always
// holds the true point sizes, so files are written and read as they are,
// with no rescaling around them.
#pragma once

#include <wx/richtext/richtextctrl.h>
#include <wx/thread.h>

#include <atomic>

class Loader;
class MirelAutoToolTip;
class TextCtrlPanel;
class rtfDlg;
class wxRichTextRTFHandler;

class TextPanel : public wxRichTextCtrl, public wxThreadHelper {
public:
    // Job codes: what owns the buffer besides the user.
    enum Job { JOB_NONE = 0, JOB_CONVERT_STAMPS = 1, JOB_REPLACE_ALL = 2, JOB_SAVE = 3, JOB_AUTOSAVE = 4 };

    explicit TextPanel(wxPanel* parent);
    ~TextPanel() override;

    // ---- Insertion at the caret (GUI thread; nothing while a job runs) ----

    // One stamp for ms (negative: the current time), blanks around it when
    // spaces is set. Returns the stamp's length, 0 when nothing was inserted
    // (synchro mode, a job running).
    int addTimeStamp(long ms, bool spaces);
    // A start and an end stamp that touch, the caret left between them.
    void addTimeArea(long startMs, long endMs);
    // An auto-text with its tokens in its font and colour; wxNullFont writes
    // it in the caret's style.
    void addText(wxString text, wxFont font, wxColour colour, bool spaces);
    void insertOnParaEnd();
    void insertOnParaStart();
    void insertSpeaker();

    // ---- Synchronisation with the playback ----
    void setCurTime(long ms);
    void setSynchro(bool on);
    void setMaxTime(long ms);

    // ---- Zoom and font sizes ----

    // Shows the text at the factor (1.0 = 100 %), held within 1.0 .. 2.5.
    void doZoom(double factor);
    // Zoom plus step within 1.0 .. 2.5; a change shows "Zoom N%".
    void increaseZoom(double step);
    void decreaseZoom();
    // Adds n points to the selected text, or to all text without a selection.
    void increaseSize(int n);
    void decreaseSize(int n);

    // ---- Files ----
    bool load(wxString path);
    bool save(bool askName);
    bool save(wxString path);
    void newText();
    void quit();
    void autosave();
    void mediaFileChange(wxString mediaPath);
    static bool extSupported(wxString extension);

    // Writes the buffer to the path safely (the handler chosen by the
    // extension; RTF with or without time stamps of the current pattern).
    // The open document and its modified flag stay as they are.
    bool writeFile(const wxString& path, bool withTimeStamps, wxString* error = nullptr);
    // Reads the file into the editor (the handler chosen by the extension)
    // and puts the editor's basic style back, which an RTF load replaces.
    bool readFile(const wxString& path);
    // The basic style from TEXTPANEL_BASIC_FONT and TEXTPANEL_BASIC_COLOUR,
    // made the buffer's basic and default style.
    void restoreBasicStyle();
    // The font and colour of the basic style alone.
    wxRichTextAttr basicCharacterStyle() const;

    // ---- Search ----
    long findString(wxString text, bool caseSensitive, int direction, bool select);
    void highlightString(bool on);
    void replaceCurrentSearchString(wxString replacement);
    void replaceAllSearchStrings(wxString replacement);
    void convertTimeStamps(wxString previousPattern, int unused = 0);

    // ---- State the main window and the tests read ----
    double getZoom() const { return zoom; }
    long getCurTime() const { return curTime; }
    long getMaxTime() const { return maxTime; }
    bool isSynchro() const { return synchro; }
    int getSpeakerToggle() const { return speakerToggle; }
    int getJobCode() const { return jobCode; }
    bool isTypingStyleSet() const { return typingStyleSet; }
    const wxString& getFilePath() const { return filePath; }
    TextCtrlPanel* getFormatBar() const { return formatBar; }
    rtfDlg* getRtfQuestion() const { return rtfQuestion; }
    MirelAutoToolTip* getToolTip() const { return toolTip; }

    // Whether a point (client coordinates) lies below the last line of the
    // text: the toolkit's hit test reports such a point as on the last
    // character.
    bool isBelowText(const wxPoint& point) const;

    // Draws under the text: margin band, paragraph numbers, synchro band and
    // search matches.
    void PaintBackground(wxDC& dc) override;

protected:
    // The worker thread's body.
    wxThread::ExitCode Entry() override;

    // ---- Event handlers ----
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnChar(wxKeyEvent& event);
    void OnKey(wxKeyEvent& event);
    void OnKeyUp(wxKeyEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnWheel(wxMouseEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    void OnAutosave(wxTimerEvent& event);
    void OnThreadUpdate(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);
    void onFontChange(wxCommandEvent& event);
    void RTFDlgHide(wxCommandEvent& event);
    void OnTextCommand(wxCommandEvent& event);

    // The Enter sequence: the paragraph-end stamp and extra paragraph, a new
    // paragraph, the speaker label and the paragraph-start stamp; with alt
    // only the new paragraph. From the key it scrolls the caret into view.
    void enterSequence(bool alt, bool fromKey);
    // A click on an inner character of a stamp posts its time.
    void postClickedStamp(const wxPoint& point);
    // The next speaker label follows the label the caret's paragraph starts with.
    void speakerFromParagraph();
    // The style at the caret with its font attributes, false when the
    // toolkit has none.
    bool styleAtCaret(wxRichTextAttr& style);
    void showFormatBarOverSelection();
    // True (and the call refused) while a worker job or a file job owns the
    // buffer.
    bool jobRunning() const { return jobCode != JOB_NONE; }

    // ---- Members ----
    double zoom = 1.0;
    long curTime = 0;
    long maxTime = 0;
    bool synchro = false;
    bool synchroBeforeJob = false;
    long upperStampTime = 0, upperStampPos = 0;
    long lowerStampTime = 0, lowerStampPos = 0;
    long synchroPos = 0;
    int speakerToggle = 0;
    wxRichTextAttr typingStyle;
    bool typingStyleSet = false;
    long typingStylePos = 0;
    int resizeRepaints = 0;
    TextCtrlPanel* formatBar = nullptr;
    MirelAutoToolTip* toolTip = nullptr;
    Loader* loader = nullptr;
    wxRichTextRTFHandler* rtfHandler = nullptr;
    rtfDlg* rtfQuestion = nullptr;
    wxString mediaFileName;
    wxString filePath;
    wxString pendingRtfPath;
    bool newTextPending = false;
    wxString searchString;
    bool caseSensitive = false;
    bool highlight = false;
    std::atomic<int> jobCode{JOB_NONE};
    std::atomic<int> jobPercent{-1};
    wxString jobText;

    wxDECLARE_EVENT_TABLE();
};
