// The waveform view: the 160 pixel high panel that shows the sound of the
// current recording around the playback position (lower in a small window). The wave area shows the
// peaks of one or two channels, the part already played, the cursor and a
// selection made with the mouse; below it the overview strip shows the whole
// recording with the visible part shaded, beside two zoom buttons and the
// length. While the peaks are obtained (WaveformLoaderThread) it shows a
// loading wheel.
//
// The main window calls loadWaveform for every new medium, setMaxTime with
// its length and setCurTime with every position; the view reports a click
// as "Value changed by User" with the time, and a played selection's end as
// "Value changed by User" with its start followed by "Pause", both queued
// under its message id on the parent's handler.
#pragma once

#include "app/LoadingTimer.h"
#include "app/RepeatedText.h"
#include "app/ScreenPicture.h"
#include "controls/BitmapButton.h"
#include "controls/MouseSaver.h"
#include "controls/TransparentPanel.h"
#include "playback/WaveformCache.h"
#include "playback/WaveformViewModel.h"

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/dc.h>
#include <wx/font.h>
#include <wx/region.h>
#include <wx/string.h>

#include <optional>
#include <vector>

class WaveformLoaderThread;
class wxMemoryDC;
class wxSizerItem;

class Waveform : public MouseSavePanel, public BackgroundPainter {
public:
    // A rectangle of the frames' layer: all surround grey, or a picture
    // drawn over the view, transparent where the view shows through.
    struct FramePiece {
        wxRect rect;
        wxBitmap picture;  // none: all surround
    };

    static constexpr int FULL_HEIGHT = 160;
    // The overview strip and a band of the wave: the least a small window
    // shrinks the view to.
    static constexpr int SMALLEST_HEIGHT = 100;

    // The id is the message id of the view's reports; the window id is -1.
    Waveform(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size);
    ~Waveform() override;

    // The view's height, kept between the smallest and the full height, as
    // its minimum and maximum; the parents' layout gives it. True when it
    // changed.
    bool setViewHeight(int height);
    int getViewHeight() const { return viewHeight; }

    // Discards the shown peaks, stops the running load and starts a new one.
    void loadWaveform(const wxString& mediaPath);
    void setMaxTime(int32_t ms);
    // Moves the cursor to where playback has come; follows it, scrolls a
    // selection drag held at an edge and reports the end of a played
    // selection.
    void setCurTime(int32_t ms);
    // The same for the target of a seek, which never ends a selection.
    void seekTo(int32_t ms);
    // The next position that playback reports is where a rewind or forward
    // step lands.
    void stepComing() { model.stepComing(); }
    // No selection; no repaint.
    void deselect();

    // The selection's ends as made (start first, not sorted); -1 when unset.
    int32_t getSelectionStart() const { return model.selectionStart(); }
    int32_t getSelectionEnd() const { return model.selectionEnd(); }
    // -1 no waveform, 0 loading, 1..100 percent, 100 loaded.
    int getLoadState() const { return loadState; }
    // No waveform because the recording has no sound.
    bool isSoundless() const { return soundless; }
    const WaveformViewModel& getModel() const { return model; }

    // "+" shows more detail (zoom - 0.1), "-" less; zoom 0.1 .. 1.0.
    void zoomIn();
    void zoomOut();
    void doZoom(double zoom);

    // Draws the whole view.
    void Paint(wxDC& dc);
    // The grey surround and frames under the zoom buttons, which stand on
    // the view.
    void paintBackground(wxDC& dc, const wxRect& area) override;
    // Paints at once, outside the paint cycle.
    void redraw();
    // Marks the area (all when none) for painting anew.
    void Refresh(bool eraseBackground = true, const wxRect* rect = nullptr) override;
    // Every repaint asked for has been painted.
    bool painted() const { return pictureStale.IsEmpty() && !pendingMove; }

    // Makes the bitmap a picture of the peaks in the colour: the overview
    // (the whole recording in at most `width` columns, channels merged), or
    // `width` columns of the wave picture from firstColumn on.
    void makeWaveformBitmap(wxBitmap& bitmap, const wxColour& colour, bool overview, int height,
                            int width, int firstColumn = 0);

    // Draws a time label: a rounded plate in three shades of the base colour
    // with the text on it, in the dc's current text colour. A width or height
    // of 0 or less means none is given: the plate then stands at x, and at
    // y - 3; otherwise it is centred in that width or height.
    static void drawTimeRect(wxDC& dc, const wxString& text, int x, int y, int w, int h,
                             const wxColour& base);
    // The same for a text of that extent in the label font, which the dc
    // has already.
    static void drawTimeRect(wxDC& dc, const wxString& text, const wxSize& extent, int x, int y, int w,
                             int h, const wxColour& base);
    // The plate alone; where the text goes on it.
    static wxPoint drawTimePlate(wxDC& dc, const wxSize& extent, int x, int y, int w, int h,
                                 const wxColour& base);
    static wxFont labelFont();

protected:
    wxSize DoGetBestSize() const override { return wxSize(-1, viewHeight); }

private:
    // The wave picture of the whole recording is far wider than a bitmap may
    // be: it is kept as tiles of columns, built where the view shows them.
    struct WaveTile {
        int firstColumn;
        wxBitmap bitmap;
    };

    void takeTime(int32_t ms, WaveformViewModel::Move move);
    void OnPaint(wxPaintEvent& event);
    void OnErase(wxEraseEvent&) {}
    void OnClick(wxMouseEvent& event);
    void OnMouseUp(wxMouseEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnMouseLeave(wxMouseEvent& event);
    void OnMouseEnter(wxMouseEvent& event);
    void onLoadFinished(wxCommandEvent& event);
    void onZoomCommand(wxCommandEvent& event);

    void recalcSize();
    // The zoom buttons stand in the overview strip's row, whatever the height.
    void placeZoomButtons();
    // Repaints what a new playback position changed in the picture.
    void refreshPosition(const WaveformViewModel::PositionPicture& before,
                         const WaveformViewModel::PositionPicture& after);
    // The picture of the view is whole and shows the loaded peaks.
    bool pictureCurrent() const;
    // Moves the kept picture with a wave that scrolled by a few columns and
    // marks what else changed; false when the view must be painted anew.
    bool scrollPicture(const WaveformViewModel::PositionPicture& before,
                       const WaveformViewModel::PositionPicture& after);
    // A scroll's move of the kept picture, made at the next paint.
    struct ColumnMove {
        wxRect area;
        int shift;
    };
    void movePicture(wxMemoryDC& canvas, const ColumnMove& move);
    void centerMarcPos();
    void post(const wxString& text, int32_t time);
    static wxString interfaceText(const char* key);
    void stopLoader();
    // Starts a loader for loadedPath; without useCache it decodes.
    void startLoad(bool useCache);
    // Peaks from a cache that cannot be the recording's: a decode starts.
    bool cachedPeaksMisfit();
    // Starts the wave picture afresh for the peaks at the current zoom.
    void makeWavePicture();
    bool haveWavePicture() const { return wavePictureMade; }

    // Painting (WaveformPaint.cpp).
    void paintLoaded(wxDC& dc);
    void paintLoading(wxDC& dc);
    void paintWave(wxDC& dc);
    void paintLabels(wxDC& dc);
    void paintFrames(wxDC& dc);
    void paintLengthLabel(wxDC& dc);
    // The cursor label but its text, for a text of that extent and the
    // cursor at pointerX from the label's left edge: made anew only when
    // either changes.
    const wxBitmap& labelPlate(const wxSize& extent, int pointerX);
    const WaveTile& tileAt(int firstColumn);

    wxWindow* parentPanel;
    // The view's own copy of the peaks; absent before the first load.
    WaveformPeaks shown;
    bool peaksMade = false;
    bool shownFromCache = false;
    wxString loadedPath;
    // The recording's length has come for the current load.
    bool lengthKnown = false;
    Loader* busy;
    int messageId;
    WaveformLoaderThread* loader = nullptr;
    WaveformViewModel model;
    int loadState = -1;
    // The last load found no sound in the recording.
    bool soundless = false;
    BitmapButton* zoomInButton = nullptr;
    BitmapButton* zoomOutButton = nullptr;
    wxSizerItem* zoomButtonsOffset = nullptr;
    int viewHeight = FULL_HEIGHT;

    bool wavePictureMade = false;
    int wavePictureColumns = 0;
    std::vector<WaveTile> tiles;
    // The view as painted, and what of it no longer shows the view's state.
    // A paint brings the stale part up to date and copies the picture; a
    // scroll moves the part that scrolled along with the wave.
    wxBitmap picture;
    wxRegion pictureStale;
    // The picture where the window's pixels are, so that a scroll or an
    // expose sends no pixels but the changed ones.
    ScreenPicture screenCopy;
    std::optional<ColumnMove> pendingMove;
    // While the stale part is painted: where it lies.
    wxRegion paintRegion;
    wxBitmap overviewBitmap;
    // The frames and their surround, per size: plain grey rectangles, and
    // pictures of the areas' rims where the rounded frames lie.
    std::vector<FramePiece> framePieces;
    wxSize framePiecesSize;
    wxBitmap lengthLabel;
    int32_t lengthLabelLength = 0;
    // The cursor's label, new ten times a second while playing.
    RepeatedText cursorLabel{labelFont()};
    wxBitmap labelPlatePicture;
    wxSize labelPlateExtent;
    int labelPlatePointer = 0;
    // From the label's top-left corner: where the picture and the text go.
    wxPoint labelPlateOrigin, labelTextAt;
    // The label came out wider than any before, so the last paint's bound
    // around the cursor may have cut it: all of the view is painted again.
    bool labelCut = false;
};
