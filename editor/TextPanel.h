// The transcript editor: a rich-text control with time stamps tied to the
// playback time, alternating speaker labels, auto-texts in their own font and
// colour, a floating format bar and a text zoom.
//
// The main window creates one editor on the editor area and drives it by
// calls; the editor answers by queued messages (MIREL_EVT_MESSAGE):
// "Timestamp clicked" under ID_TIMESTAMP_CLICK to its parent, with the
// stamp's time in ms (offset removed) as the extra long value.
//
// The control keeps input, insertion and painting; three parts of its own
// keep the rest: the transcript's life (files, saving and loading, the
// autosave copies, the media name) in TranscriptDocument, the long edits
// on their worker thread in EditorJobRunner, and synchro mode's following
// of the playback in SynchroFollower.
//
// The class spans several files:
//   TextPanel.cpp      construction, insertion of stamps, auto-texts and
//                      speaker labels, reading files with the basic style
//                      kept
//   TextPanelKeys.cpp   keys
//   TextPanelMouse.cpp  mouse (the stamp click among it), wheel and context
//                      menu
//   TextPanelFormat.cpp the format bar's messages, zoom and font sizes
//   TextPanelSync.cpp   synchro mode
//   TextPanelPaint.cpp  painting and resizing
//   TextPanelLayout.cpp layout for a new width
//   TextPanelFiles.cpp  load, save, new text and quit, through the document
//   TextPanelSearch.cpp search and replace
//   TextPanelJobs.cpp   the long edits on the worker thread, undo and redo
//
// Zoom is a view scale (wxRichTextCtrl::SetFontScale): the buffer always
// holds the true point sizes, so files are written and read as they are,
// with no rescaling around them.
#pragma once

#include "controls/TransparentPanel.h"
#include "editor/EditorJobRunner.h"
#include "editor/LayoutDC.h"
#include "editor/NearbyParagraph.h"
#include "editor/SynchroFollower.h"
#include "editor/TranscriptDocument.h"
#include "editor/TranscriptLoader.h"
#include "editor/TypingHistory.h"

#include <wx/richtext/richtextctrl.h>
#include <wx/timer.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

class InsertionPiece;
class Loader;
class MirelAutoToolTip;
class TextCtrlPanel;

class TextPanel : public wxRichTextCtrl,
                  public BackgroundPainter,
                  private SynchroView,
                  private EditorJobRunner::Host,
                  private TranscriptDocument::Editor,
                  private TranscriptLoader::Host {
public:
    // Job codes: what owns the buffer besides the user.
    enum Job {
        JOB_NONE = EditorJobRunner::none,
        JOB_CONVERT_STAMPS = EditorJob::ConvertStamps,
        JOB_REPLACE_ALL = EditorJob::ReplaceAll,
        JOB_SAVE = TranscriptDocument::SaveJob,
        JOB_AUTOSAVE = TranscriptDocument::AutosaveJob,
        JOB_LOAD = TranscriptDocument::LoadJob
    };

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
    // The playback position, kept for the stamps; synchro mode follows it.
    void setCurTime(long ms);
    void setSynchro(bool on);
    void setMaxTime(long ms);

    // ---- Zoom and font sizes ----

    // Shows the text at the factor (1.0 = 100 %), held within 1.0 .. 2.5.
    void doZoom(double factor);
    // Zoom plus step within 1.0 .. 2.5; a change shows "Zoom N%".
    void increaseZoom(double step);
    void decreaseZoom();
    // Called after each change of the zoom.
    void setZoomListener(std::function<void()> listener) { zoomListener = std::move(listener); }
    // Adds n points to the selected text, or to all text without a selection.
    void increaseSize(int n);
    void decreaseSize(int n);

    // ---- Files ----

    // Loads a transcript (an empty path asks for one); asks first about
    // unsaved changes. True when the file counts as a transcript, also
    // when it could not be read (the open text then stays). whenRead is
    // called once the text is read and shown, which for a long file is
    // after the load has run in the background; never when it failed.
    bool load(wxString path, std::function<void()> whenRead = {});
    // Saves under the known name or, with askName or without one, under a
    // chosen one. True only when the file was written.
    bool save(bool askName);
    bool save(wxString path);
    // Offers to save unsaved changes, writes the autosave copies and starts
    // an empty text. The text stays when the user cancels or its save fails.
    void newText();
    // Synchro mode off, then as newText with the RTF question modal. False
    // when the text stays (cancelled, not saved): the window should stay.
    bool quit();
    // Writes the autosave copies when the text changed since the last ones.
    void autosave();
    void mediaFileChange(wxString mediaPath);
    static bool extSupported(wxString extension);

    // Writes the buffer to the path safely (the handler chosen by the
    // extension; RTF with or without time stamps of the current pattern).
    // The open document and its modified flag stay as they are.
    bool writeFile(const wxString& path, bool withTimeStamps, wxString* error = nullptr);
    // Reads the file into the editor at once (the handler chosen by the
    // extension) and puts the editor's basic style back, which an RTF load
    // replaces.
    bool readFile(const wxString& path);
    // As the document reads: a long RTF or text file in the background.
    void readFile(const wxString& path, TranscriptLoader::Done done) override;
    // Whether a transcript is being loaded in the background, and cancelling
    // that load (the open text stays as it was).
    bool isLoading() const { return transcriptLoader && transcriptLoader->running(); }
    // How far that load is, 0 to 100.
    int loadPercent() const { return transcriptLoader ? transcriptLoader->percent() : 0; }
    void cancelLoad() override;
    // The basic style from TEXTPANEL_BASIC_FONT and TEXTPANEL_BASIC_COLOUR,
    // made the buffer's basic and default style.
    void restoreBasicStyle();
    // That style with the editor's margins, as the buffer gets it.
    wxRichTextAttr basicStyleForText();
    // The font and colour of the basic style alone.
    wxRichTextAttr basicCharacterStyle() const;

    // ---- Search ----
    long findString(wxString text, bool caseSensitive, int direction, bool select);
    void highlightString(bool on);
    void replaceCurrentSearchString(wxString replacement);
    void replaceAllSearchStrings(wxString replacement);
    void convertTimeStamps(wxString previousPattern);
    // Undo and redo wait while a job owns the buffer; a job's own undo step
    // undoes and redoes in shares as the job itself.
    void Undo() override;
    void Redo() override;
    bool CanUndo() const override;
    bool CanRedo() const override;
    // As the toolkit's, with the margin's numbers below kept right.
    void Paste() override;

    // ---- State the main window and the tests read ----
    double getZoom() const { return zoom; }
    // The window height that shows that many lines of the basic font at the
    // current zoom below the text's top margin.
    int heightForLines(int lines);
    // The least height the window takes: one line, and not less than its
    // scroll bar needs.
    int leastHeight();
    long getCurTime() const { return playbackTime; }
    long getMaxTime() const { return mediaLength; }
    bool isSynchro() const { return synchroFollower.isOn(); }
    int getSpeakerToggle() const { return speakerToggle; }
    int getJobCode() const { return jobs.jobCode(); }
    bool isTypingStyleSet() const { return typingStyleSet; }
    const wxString& getFilePath() const { return document->path(); }
    // The numbers the margin shows for the paragraphs between top and
    // bottom (unscrolled), each with the place of the paragraph's first line.
    struct MarginNumber {
        int number;
        int lineTop;
        int lineHeight;
    };
    std::vector<MarginNumber> numbersInView(int top, int bottom);
    // The floating format bar, made at its first use.
    TextCtrlPanel* getFormatBar();
    rtfDlg* getRtfQuestion() { return document->rtfQuestion(); }
    MirelAutoToolTip* getToolTip() const { return toolTip; }

    // Whether a point (client coordinates) lies below the last line of the
    // text: the toolkit's hit test reports such a point as on the last
    // character.
    bool isBelowText(const wxPoint& point) const;

    // The text as the window shows it, for the format bar floating over it.
    void paintBackground(wxDC& dc, const wxRect& area) override;

    // Draws under the text: margin band, paragraph numbers, synchro band and
    // search matches.
    void PaintBackground(wxDC& dc) override;
    // Every layout and paint asks for it once per paragraph; finding the
    // window's display each time costs a round trip to the X server.
    wxSize GetDPI() const override;
    bool LayoutContent(bool onlyVisibleRect = false) override;
    // As the toolkit's, with the caret's paragraph found from the nearer
    // end of the text: the toolkit's lookups walk it from the start, after
    // every key.
    void PositionCaret(wxRichTextParagraphLayoutBox* container = nullptr) override;
    // A position whose line is in view needs no scroll: the toolkit finds
    // that out with lookups from the start of the text, after every key.
    bool ScrollIntoView(long position, int keyCode) override;
    // What the layouts have measured of the text.
    const TextMeasures& layoutMeasures() const { return measures; }
    // Paragraphs that still wait to be laid out for the current width (the
    // idle time lays them out in shares).
    size_t paragraphsAwaitingLayout() const { return staleParagraphs.size(); }
    // How long the keys must pause before those paragraphs are laid out:
    // longer than the pause between a typist's keys (300 ms). A build that
    // runs many times slower than a user's needs a longer one.
    void setTypingPause(int ms) { typingPauseMs = ms; }
    // The text scrolls on by half a window beyond its end (so that the caret
    // can stay clear of the bottom edge while the text grows there), and a
    // new text height alone repaints nothing but the scroll bar.
    void SetupScrollbars(bool atTop = false, bool fromOnPaint = false) override;
    void Refresh(bool eraseBackground = true, const wxRect* rect = nullptr) override;
    // A scroll paints the view anew instead of moving its pixels: GTK's move
    // of the pixels moves every child window along, the hidden format bar
    // and message bubble too, and refuses that for a hidden one with a
    // critical error. The bar and the bubble float over the view anyway.
    void ScrollWindow(int dx, int dy, const wxRect* rect = nullptr) override;
    // The theme's colours and font for the control, looked up once: the
    // toolkit makes a widget of its own to answer, and each drawing context
    // made on the editor (several per layout and paint) asks for them.
    wxVisualAttributes GetDefaultAttributes() const override;


protected:
    // A line the toolkit left where it stood, and the view it stood in.
    struct ScrollAsked {
        int lineTop = 0;
        int lineHeight = -1;
        int viewStart = -1;
        wxSize client;
        int textHeight = -1;
        int keyCode = 0;
        bool operator==(const ScrollAsked& other) const
        {
            return lineTop == other.lineTop && lineHeight == other.lineHeight && viewStart == other.viewStart && client == other.client &&
                   textHeight == other.textHeight && keyCode == other.keyCode;
        }
    };
    ScrollAsked leftInPlace;
    mutable std::optional<wxVisualAttributes> themeAttributes;

    // ---- Event handlers ----
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnIdle(wxIdleEvent& event);
    void OnChar(wxKeyEvent& event);
    void OnKey(wxKeyEvent& event);
    void OnKeyUp(wxKeyEvent& event);
    // A typed character written into its paragraph and laid out there, as
    // the toolkit's typing writes it but without its walks over the whole
    // text. False, with nothing done, where the toolkit's typing is needed.
    bool typeInPlace(const wxKeyEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnWheel(wxMouseEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    void OnClose(wxCloseEvent& event);
    void onFontChange(wxCommandEvent& event);
    void OnTextCommand(wxCommandEvent& event);

    // The Enter sequence: the paragraph-end stamp and extra paragraph, a new
    // paragraph, the speaker label and the paragraph-start stamp; with alt
    // only the new paragraph. From the key it scrolls the caret into view.
    void enterSequence(bool alt, bool fromKey);
    // Writes the runs at the caret as one edit (one layout, one undo step)
    // and leaves the caret after them.
    struct StyledText {
        wxString text;
        wxRichTextAttr style;
    };
    void writeStyledText(const std::vector<StyledText>& runs, NearbyParagraph& nearby);
    // The runs of an auto-text: its text in its font and colour (the
    // caret's style with wxNullFont), the blanks in the caret's style.
    // False when it holds paragraphs, line breaks or Enters, which go in
    // edit by edit.
    bool autoTextRuns(const wxString& text, const wxFont& font, const wxColour& colour, bool spaces,
                      std::vector<StyledText>& runs);
    // The runs of a stamp for the current time; none in synchro mode.
    std::vector<StyledText> stampRuns(bool spaces);
    // Fills the piece with what the Enter writes. False when the speaker
    // label needs the edits one by one (a label with paragraphs in it).
    bool enterPiece(bool alt, InsertionPiece& piece);
    // Behind a label or time stamp, typing goes on in the text's style, not
    // in the label's or stamp's.
    void endLabelStyleAtCaret();
    bool endsItsStyle(const wxRichTextObject& run) const;
    // The Enter as separate edits, for a label that cannot be one piece.
    void enterEditByEdit(bool alt);
    // Writes the piece at the caret as one edit (one layout, one undo step),
    // leaves the caret after it and the typing style as it was. nearby
    // notes the caret's paragraph (no paragraph leaves the text while the
    // piece goes in); written in place, it then notes the caret's new one,
    // for the lookups until the edit is painted.
    void writePiece(InsertionPiece& piece, NearbyParagraph& nearby);
    // The piece's fragment written into the caret's paragraph as the
    // toolkit's insertion writes it, without its walks over the whole text,
    // laid out there, the caret after it; its lookups from then on start at
    // the caret's new paragraph, noted in nearby. False, with nothing done,
    // where the toolkit's insertion is needed.
    bool writeInPlace(const wxRichTextParagraphLayoutBox& fragment, long length, const wxRichTextAttr& typing,
                      NearbyParagraph& nearby);
    // Runs the edit and repaints only the caret's paragraph (and what lies
    // below it when its height changed): the control's own repaint after an
    // edit often takes the whole window.
    void editInPlace(const std::function<void()>& edit);
    // Runs one of the toolkit's edits (a deleting key, undo, redo or paste):
    // it repaints the lines it changed, not the numbers below them.
    void toolkitEdit(const std::function<void()>& edit);
    // Paints what an edit from a key changed at once, as the toolkit's
    // control does after a typed key: left to the window's frame clock, the
    // paint waits for the next frame, up to 16 ms after the one before.
    void paintEditNow();
    // The window rectangle of the paragraph that holds the caret.
    wxRect caretParagraphArea();
    int caretLineTop() const;
    int caretLineHeight() const;
    // The window rectangle of the caret's line.
    bool caretLineArea(wxRect& area) const;
    // Where the caret stands in its paragraph (unscrolled, unscaled) and
    // how high it is; false when the paragraph cannot tell.
    bool caretPlaceIn(wxRichTextParagraph& paragraph, wxDC& dc, wxRichTextDrawingContext& context, wxPoint& at,
                      int& height);
    // Once the caret reaches the last visible line, the text scrolls so that
    // the caret stands in the middle: the control repaints the whole window
    // for every scroll, so scrolling by one line at each new line would make
    // every line break at the bottom a full repaint.
    void keepCaretAwayFromBottom();
    // Scrolls the view down so that the line (a window rectangle) stands in
    // its middle, or as far as the text goes. False when the window is too
    // low for that or the line is still not wholly in view.
    bool scrollLineToMiddle(const wxRect& line);
    // Ends a selection without touching its text, before an insertion.
    void dropSelection();
    // Scrolls the caret into view when it is not, then keeps it away from
    // the bottom edge.
    void showCaret();
    // A click on an inner character of a stamp posts its time.
    void postClickedStamp(const wxPoint& point);
    // The next speaker label follows the label the caret's paragraph starts with.
    void speakerFromParagraph();
    // The style at the caret with its font attributes, false when the
    // toolkit has none.
    bool styleAtCaret(wxRichTextAttr& style);
    void showFormatBarOverSelection();
    // The style the format bar shows, now or once it is made.
    void showOnFormatBar(const wxRichTextAttr& style);
    void hideFormatBar();
    // True (and the call refused) while a worker job or a file job owns the
    // buffer.
    bool jobRunning() const { return jobs.busy(); }

    // ---- Synchro mode (TextPanelSync.cpp) and painting (TextPanelPaint.cpp) ----
    // What the synchro follower asks of the editor.
    wxString synchroText() override;
    wxString synchroPattern() override;
    long textLength() override;
    long lineWithText(long pos) override;
    bool scrollToMiddle(long pos, long oldPos) override;
    void repaintBand(long pos) override;
    void repaintAll() override;
    // The synchro band of the line of pos, in window coordinates.
    wxRect bandOnWindow(long pos);
    void paintParagraphNumbers(wxDC& dc, int top, int bottom);
    // The paragraph the last paint numbered first and how many numbered
    // paragraphs come before it: the next paint counts on from there, not
    // from the start of the text. Any edit, load or job makes it void.
    struct NumberMark {
        wxRichTextObjectList::compatibility_iterator node;
        int before = 0;
        unsigned long edits = 0;
        size_t paragraphs = 0;
        long length = -1;
    };
    NumberMark numberMark;
    unsigned long edits = 0;
    void forgetNumberMark() { ++edits; }
    // Whether the mark still tells how many numbered paragraphs come before
    // its paragraph.
    bool numberMarkHolds() const;
    // What the numbers of the paragraphs below the caret's hang on: how many
    // paragraphs there are, which paragraph holds the caret and whether it
    // has text (an empty one gets no number); and where that paragraph
    // starts in the window.
    struct Numbering {
        size_t paragraphs = 0;
        long caretParagraph = -1;
        bool caretParagraphNumbered = false;
        int top = 0;
        bool renumbers(const Numbering& after) const
        {
            return paragraphs != after.paragraphs || caretParagraph != after.caretParagraph ||
                   caretParagraphNumbered != after.caretParagraphNumbered;
        }
    };
    Numbering numberingAtCaret();
    // After an edit: repaints the margin's numbers below the caret's
    // paragraph when the edit changed what they hang on, though none of the
    // paragraphs below moved.
    void renumberAfterEdit(const Numbering& before);
    void paintMatches(wxDC& dc, int bottom);

    // ---- Layout for a new width (TextPanelLayout.cpp) ----
    // The window got another width. A short text is laid out anew at once;
    // in a long one only the paragraphs in view and the caret's are, and
    // the others keep their old lines until layoutShare reaches them.
    void widthChanged(int width);
    // Lays out the paragraphs in view (and a window's height below) and the
    // caret's that still have the old width's lines.
    void layoutAroundView();
    // Lays out the next paragraphs that still have the old width's lines,
    // for about budgetMs: below the view first, then above it, where the
    // view is kept on the text it shows. False once none are left.
    bool layoutShare(double budgetMs);
    // Lays out the paragraphs first .. last (list nodes, in order).
    void layoutParagraphs(wxRichTextObjectList::compatibility_iterator first,
                          wxRichTextObjectList::compatibility_iterator last);
    // The same for a buffer with nothing else to lay out, without a layout
    // of the buffer; keepNewTexts as for the layout context's measures.
    void layOutLocally(wxRichTextObjectList::compatibility_iterator first,
                       wxRichTextObjectList::compatibility_iterator last, bool keepNewTexts);
    // After an edit of a few paragraphs (a key, a stamp, an Enter): merges
    // their runs and lays them out alone. The toolkit's layout of the buffer
    // walks every paragraph several times for it. False (and nothing done)
    // where the edit needs the buffer's layout.
    bool layoutEditedParagraphs();
    // Notes how far the text's size reaches beyond its last paragraph after
    // a layout of the buffer, which an edit's layout keeps.
    void noteSizeBeyondLast();
    // The paragraph list node at the top of the view.
    wxRichTextObjectList::compatibility_iterator firstNodeInView() const;
    // A layout of the range gives its paragraphs the current width's lines.
    void forgetStale(const wxRichTextRange& laidOut);
    // The shares wait while keys come (a key that came during a share
    // waited for it) and go on once the keys have paused for a moment.
    void keyCame() { lastKey = std::chrono::steady_clock::now(); }
    // Whether the keys have paused long enough for a share; when not, the
    // idle time comes again once they have.
    bool keysPaused();

    // ---- Files (TextPanelFiles.cpp): what the document asks of the editor ----
    void clearText() override;
    void textLoaded() override;
    void showNote(const wxString& note) override;
    long recordingLength() const override { return mediaLength; }
    // What the background load asks of the editor.
    // A width of 0: the text still has to be laid out.
    void takeLoadedText(wxRichTextBuffer& loaded, int laidOutWidth) override;
    void makeRoomForLongText() override;
    void loadBegins() override;
    void loadEnds() override;
    // While a load runs the editor takes no input; Escape cancels it.
    class LoadInputGuard;
    LoadInputGuard* loadInputGuard = nullptr;
    // The editor goes while a load runs: the guard goes first.
    void dropLoadInputGuard();
    wxWindow* loadCancelButton = nullptr;

    // ---- Search (TextPanelSearch.cpp) and long edits (TextPanelJobs.cpp) ----
    // The buffer's text with the buffer's positions: paragraphs joined by
    // "\n", an object that is no text (a picture) as one U+FFFC each.
    wxString bufferText(long from = 0, long to = -1);
    // What the job runner asks of the editor.
    wxString jobText() override;
    void jobBegins() override;
    void jobEnds() override;
    void jobEdited() override;

    // ---- Members ----
    double zoom = 1.0;
    std::function<void()> zoomListener;
    // The synchro mode wanted back once a worker job has ended.
    bool synchroBeforeJob = false;
    int speakerToggle = 0;
    wxRichTextAttr typingStyle;
    bool typingStyleSet = false;
    long typingStylePos = 0;
    int resizeRepaints = 0;
    TextCtrlPanel* formatBar = nullptr;
    // The style the format bar shows, also before it is made.
    wxRichTextAttr formatBarStyle;
    MirelAutoToolTip* toolTip = nullptr;
    Loader* loader = nullptr;
    wxString searchString;
    bool caseSensitive = false;
    bool highlight = false;
    mutable wxSize dpi = wxDefaultSize;
    TextMeasures measures;
    // The next layout is for a new width alone: the text is as it was laid out.
    bool widthOnly = false;
    // The width (unscaled) the text was laid out for, and the paragraphs
    // that still have the lines of an earlier width. Only the list's own
    // paragraphs are looked up here; a paragraph deleted meanwhile is never
    // touched through its entry.
    int layoutWidth = -1;
    std::unordered_set<const wxRichTextObject*> staleParagraphs;
    // Floating objects make the lines beside them give way: such a text is
    // laid out through the buffer's own layout for a new width.
    bool floatsInText = false;
    // The text's width, and its height beyond the bottom of its last
    // paragraph (margins), as the last layout made them; wxDefaultSize when
    // not known.
    wxSize sizeBeyondLast = wxDefaultSize;
    // Paragraphs per share, adjusted to the time a share takes.
    int shareParagraphs = 200;
    std::chrono::steady_clock::time_point lastKey;
    wxTimer keyPause;
    int typingPauseMs = 300;
    // Typed characters share undo steps; the history keeps its last steps.
    TypingHistory typingHistory{*GetBuffer().GetCommandProcessor()};
    bool scrollbarsOnly = false;
    bool narrowRefresh = false;
    bool wholeRefresh = false;

    // The playback position as the main window last reported it: stamps
    // and auto-texts take their time from it in either mode, and synchro
    // mode follows it.
    long playbackTime = 0;
    long mediaLength = 0;
    SynchroFollower synchroFollower{*this};
    EditorJobRunner jobs{*this, *this};
    std::unique_ptr<TranscriptLoader> transcriptLoader;
    // Made once the control stands, as the last part of the editor.
    std::unique_ptr<TranscriptDocument> document;
};
