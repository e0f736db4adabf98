// What the waveform view shows and where, without any window: its areas, the
// scale between time and pixels at the zoom, which part of the recording is
// visible while playback is followed, the selection made with the mouse and
// where the time labels stand. The view feeds it sizes, times and pointer
// input and acts on what it answers (repaint, post a time).
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PixelRect& o) const
    {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
};

class WaveformViewModel {
public:
    static constexpr int topMargin = 12;
    static constexpr int bottomGap = 7;
    static constexpr int stripHeight = 30;
    // Right of the overview strip: the zoom buttons and the length label.
    static constexpr int stripRightSpace = 140;
    static constexpr int valuesPerSecond = 20;
    // The zoom in tenths: 1 (0.1, 50 ms per pixel) to 10 (1.0, 500 ms per
    // pixel); 2 after a load. Kept as an integer so that steps never drift.
    static constexpr int minZoomTenths = 1;
    static constexpr int maxZoomTenths = 10;
    static constexpr int loadedZoomTenths = 2;

    // The areas for a client size: wave area (0, 12, W, H - 49) above the
    // overview strip (0, H - 30, W - 140, 30); no side below 0.
    void recalcSize(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }
    const PixelRect& waveArea() const { return wave_; }
    const PixelRect& stripArea() const { return strip_; }

    int zoomTenths() const { return zoomTenths_; }
    double zoom() const { return zoomTenths_ / 10.0; }
    // Clamped to 1..10.
    void setZoomTenths(int tenths);
    // Peak pairs per column of the wave picture (one pair per 50 ms).
    int pairsPerColumn() const { return zoomTenths_; }
    int msPerPixel() const { return 50 * zoomTenths_; }
    // The time shown at a view x and the x of a time (toward zero).
    int32_t posToTime(int x) const;
    int64_t xOfTime(int32_t time) const;
    // The time that the view's full width spans.
    int32_t visibleSpan() const;

    // Puts the first visible time so that the time stands at the cursor
    // offset, within 0 .. length - span.
    void scrollTo(int32_t time);
    // Moves the first visible time by n times the pixels per second, in ms.
    void scroll(int n);
    // The cursor offset becomes half the span, following starts again and
    // the view is placed on the current time.
    void centre();

    int32_t length() const { return length_; }
    void setLength(int32_t ms) { length_ = ms; }
    int32_t currentTime() const { return currentTime_; }
    int32_t firstVisible() const { return firstVisible_; }
    int32_t cursorOffset() const { return cursorOffset_; }
    void setCursorOffset(int32_t ms) { cursorOffset_ = ms; }
    bool userScrolled() const { return userScrolled_; }
    bool selectionDrag() const { return selectionDrag_; }
    int32_t selectionStart() const { return selectionStart_; }
    int32_t selectionEnd() const { return selectionEnd_; }
    bool hover() const { return hover_; }
    void setHover(bool on) { hover_ = on; }
    int pointerX() const { return pointerX_; }
    int pointerY() const { return pointerY_; }

    // No selection, no drag.
    void deselect();

    // A new position: one that playback reached, or the target of a seek
    // (a click, a stamp, a step), which may jump past a selection's end
    // without ending it. haveWave: a wave picture has been built.
    enum class Move { playback, seek };
    struct TimeAnswer {
        bool repaint = false;
        // The earlier end of a selection that playback has run through from
        // inside it: the view posts it as a seek, then "Pause".
        std::optional<int32_t> selectionPlayed;
    };
    TimeAnswer setCurTime(int32_t time, bool haveWave, Move move = Move::playback);
    // The next position that playback reports is where a step (rewind,
    // forward) lands: a seek, not playback going on.
    void stepComing() { stepComing_ = true; }

    // A left press at (x, y). overviewWidth: the overview picture's width
    // (0 when there is none).
    struct PressAnswer {
        std::optional<int32_t> seek;  // posted as "Value changed by User"
        bool centre = false;          // re-centre and repaint after posting
        bool repaint = false;
    };
    PressAnswer press(int x, int y, bool ctrl, int overviewWidth);

    // Pointer motion; dragging: the press flag is set and a button is down.
    enum class MotionAnswer { nothing, redraw, refresh };
    MotionAnswer motion(int x, int y, bool dragging);
    void release() { selectionDrag_ = false; }

    bool insideWave(int x, int y) const;
    bool insideStrip(int x, int y) const;

    // Geometry of the painted picture.
    // The cursor's x (may lie outside the view).
    int64_t cursorX() const { return xOfTime(currentTime_); }
    // The first column of the wave picture at the wave area's left edge, and
    // how many columns show, for a picture of that width.
    int sourceColumn(int pictureWidth) const;
    int sourceWidth(int pictureWidth) const;
    // The selection's columns (left, right) within the view, when it shows.
    std::optional<std::pair<int, int>> selectionColumns() const;
    // The shaded visible part of the overview strip.
    PixelRect overviewVisible(int pictureWidth, int overviewWidth) const;
    // The x of the cursor in the overview strip.
    int overviewCursor(int overviewWidth) const;
    // The time at an x of the overview picture of that width.
    int32_t overviewTime(int x, int overviewWidth) const;

    // What the playback position changes in the picture: the wave picture's
    // first column in view, the cursor's x, the cursor label's time (in
    // tenths, as it is written), the cursor's x in the overview, the
    // selection's columns and the shaded part of the overview. Two positions
    // that give the same are painted alike.
    struct PositionPicture {
        int firstColumn = 0;
        int64_t cursor = 0;
        int32_t labelTenths = 0;
        int overviewCursor = 0;
        std::optional<std::pair<int, int>> selection;
        PixelRect overviewVisible;
        bool operator==(const PositionPicture& o) const
        {
            return firstColumn == o.firstColumn && cursor == o.cursor && labelTenths == o.labelTenths &&
                   overviewCursor == o.overviewCursor && selection == o.selection &&
                   overviewVisible == o.overviewVisible;
        }
        bool operator!=(const PositionPicture& o) const { return !(*this == o); }
    };
    PositionPicture positionPicture(int pictureWidth, int overviewWidth) const;

    // The areas that a new position changes while the wave picture stays
    // where it was: the cursor with its label and the played part up to it,
    // the selection's edges and the cursor in the overview.
    std::vector<PixelRect> positionRepaints(const PositionPicture& before,
                                            const PositionPicture& after) const;

    // How the picture of a position follows from the one before when the
    // wave picture has moved by a few columns: the area `moved` is what
    // showed `shift` columns further right (left for a negative shift),
    // the areas `fresh` are painted anew: the wave area's ends, which the
    // frames do not move with, the cursor with its label and the selection's
    // edges where the moved part shows them and where they stand now, and
    // the overview's changes. None when
    // the picture did not move, moved too far for it to pay, or shows a
    // label at the pointer (its time moves with the picture).
    struct ScrollRepaint {
        int shift = 0;
        PixelRect moved;
        std::vector<PixelRect> fresh;
    };
    std::optional<ScrollRepaint> scrollRepaint(const PositionPicture& before,
                                               const PositionPicture& after) const;

    // Top-left corner of the cursor label with a text of tw x th pixels.
    struct Point {
        int x = 0, y = 0;
    };
    Point cursorLabel(int tw, int th) const;
    // The widest text the cursor label has shown, which bounds what a new
    // position repaints around the cursor. True when it grew: what was
    // painted with the narrower bound may have cut the label off.
    bool takeLabelTextWidth(int tw);
    // The hover label at the last pointer position: where it stands and the
    // time it shows, when the pointer is over the wave area or the overview.
    struct HoverLabel {
        Point at;
        int32_t time = 0;
    };
    std::optional<HoverLabel> hoverLabel(int overviewWidth) const;

private:
    int32_t clampFirst(int64_t first) const;
    void addCursorBand(std::vector<PixelRect>& areas, int64_t a, int64_t b) const;
    int labelLeft(int64_t cursor, int tw) const;
    void addSelectionEdges(std::vector<PixelRect>& areas, const std::optional<std::pair<int, int>>& selection) const;
    void addOverviewBands(std::vector<PixelRect>& areas, const PositionPicture& before,
                          const PositionPicture& after) const;

    int width_ = 0, height_ = 0;
    PixelRect wave_, strip_;
    int zoomTenths_ = loadedZoomTenths;
    int32_t length_ = 0;
    int32_t currentTime_ = 0;
    int32_t firstVisible_ = 0;
    int32_t cursorOffset_ = -1;
    int labelTextWidth_ = 0;  // 0 until the label is first painted
    bool userScrolled_ = false;
    bool selectionDrag_ = false;
    bool hover_ = false;
    int pointerX_ = -1, pointerY_ = -1;
    int32_t selectionStart_ = -1;
    int32_t selectionEnd_ = -1;
    // Playback stands inside the selection (from its earlier end up to, not
    // including, its later end, or at the end it was dragged from): a run
    // through it that ends where playback crosses its later end.
    bool inSelectionRun_ = false;
    bool stepComing_ = false;
};
