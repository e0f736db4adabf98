#include "playback/WaveformViewModel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

int32_t toTime(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

int32_t truncatedTime(double value)
{
    if (!(value == value))  // NaN
        return 0;
    return toTime(static_cast<int64_t>(std::clamp(value, -2147483648.0, 2147483647.0)));
}

int toInt(int64_t value)
{
    return static_cast<int>(std::clamp<int64_t>(value, std::numeric_limits<int>::min() / 2,
                                                std::numeric_limits<int>::max() / 2));
}

}  // namespace

void WaveformViewModel::recalcSize(int width, int height)
{
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    wave_ = {0, topMargin, width_, std::max(height_ - topMargin - bottomGap - stripHeight, 0)};
    strip_ = {0, height_ - stripHeight, std::max(width_ - stripRightSpace, 0), stripHeight};
}

void WaveformViewModel::setZoomTenths(int tenths)
{
    zoomTenths_ = std::clamp(tenths, minZoomTenths, maxZoomTenths);
}

int32_t WaveformViewModel::posToTime(int x) const
{
    return toTime(static_cast<int64_t>(x) * msPerPixel() + firstVisible_);
}

int64_t WaveformViewModel::xOfTime(int32_t time) const
{
    return (static_cast<int64_t>(time) - firstVisible_) / msPerPixel();
}

int32_t WaveformViewModel::visibleSpan() const
{
    return toTime(static_cast<int64_t>(width_) * msPerPixel());
}

int32_t WaveformViewModel::clampFirst(int64_t first) const
{
    const int64_t last = static_cast<int64_t>(length_) - visibleSpan();
    if (first > last)
        first = last;
    return toTime(std::max<int64_t>(first, 0));
}

void WaveformViewModel::scrollTo(int32_t time)
{
    firstVisible_ = clampFirst(time > cursorOffset_ ? static_cast<int64_t>(time) - cursorOffset_ : 0);
}

void WaveformViewModel::scroll(int n)
{
    const int pixelsPerSecond = 2 * 10 / zoomTenths_;
    firstVisible_ = clampFirst(static_cast<int64_t>(firstVisible_) + static_cast<int64_t>(n) * pixelsPerSecond);
}

void WaveformViewModel::centre()
{
    cursorOffset_ = visibleSpan() / 2;
    userScrolled_ = false;
    scrollTo(currentTime_);
}

void WaveformViewModel::deselect()
{
    inSelectionRun_ = false;
    selectionDrag_ = false;
    selectionStart_ = -1;
    selectionEnd_ = -1;
}

WaveformViewModel::TimeAnswer WaveformViewModel::setCurTime(int32_t time, bool haveWave, Move move)
{
    if (stepComing_ && move == Move::playback)
        move = Move::seek;
    stepComing_ = false;
    TimeAnswer answer;
    const int32_t old = currentTime_;
    currentTime_ = time;

    bool edgeStep = selectionDrag_;
    if (time != old && haveWave && !selectionDrag_) {
        if (!userScrolled_)
            scrollTo(time);
        answer.repaint = true;
    }
    if (edgeStep) {
        // While a selection is dragged, the pointer held near an edge scrolls.
        if (pointerY_ > wave_.y && pointerY_ < wave_.y + wave_.height) {
            const int edge = width_ < 160 ? width_ / 10 : 15;
            if (pointerX_ < edge) {
                scroll(-2);
                selectionEnd_ = posToTime(pointerX_);
            } else if (pointerX_ > width_ - edge) {
                scroll(2);
                selectionEnd_ = posToTime(pointerX_);
            }
        }
        answer.repaint = true;
    }

    // Only playback crossing the later end from inside ends a run; a seek
    // past the end, or playback that was never inside, leaves the
    // selection alone. The seek back to its start begins the next run.
    const int32_t lo = std::min(selectionStart_, selectionEnd_);
    const int32_t hi = std::max(selectionStart_, selectionEnd_);
    const bool selection = hi >= 0 && hi != lo;
    if (selection && move == Move::playback && inSelectionRun_ && time >= hi) {
        answer.selectionPlayed = std::max<int32_t>(lo, 0);
        inSelectionRun_ = false;
    } else {
        inSelectionRun_ = selection && time >= lo && time < hi;
    }
    return answer;
}

bool WaveformViewModel::insideWave(int x, int y) const
{
    return x > wave_.x && x < wave_.x + wave_.width && y > wave_.y && y < wave_.y + wave_.height;
}

bool WaveformViewModel::insideStrip(int x, int y) const
{
    return x > strip_.x && x < strip_.x + strip_.width && y > strip_.y
        && y < strip_.y + strip_.height;
}

int32_t WaveformViewModel::overviewTime(int x, int overviewWidth) const
{
    if (overviewWidth <= 0)
        return 0;
    return truncatedTime(static_cast<double>(length_) / overviewWidth * (x - strip_.x));
}

WaveformViewModel::PressAnswer WaveformViewModel::press(int x, int y, bool ctrl, int overviewWidth)
{
    PressAnswer answer;
    if (strip_.height > 0 && y > strip_.y && y < strip_.y + strip_.height) {
        // The overview's row: without an overview there is no time to go to.
        if (overviewWidth <= 0)
            return answer;
        const int32_t time = overviewTime(x, overviewWidth);
        if (ctrl) {
            // Look elsewhere while playback goes on.
            userScrolled_ = true;
            scrollTo(time);
            answer.repaint = true;
        } else {
            deselect();
            answer.seek = time;
            answer.centre = true;
        }
        return answer;
    }

    userScrolled_ = false;
    const int32_t time = posToTime(x);
    if (!(ctrl && selectionStart_ != -1 && selectionEnd_ != -1))
        deselect();
    // The cursor stays where it was pressed while playback goes on.
    cursorOffset_ = toTime(static_cast<int64_t>(time) - firstVisible_);
    answer.seek = time;
    return answer;
}

WaveformViewModel::MotionAnswer WaveformViewModel::motion(int x, int y, bool dragging)
{
    const bool moved = x != pointerX_ || y != pointerY_;
    pointerX_ = x;
    pointerY_ = y;
    if (dragging) {
        if (insideWave(x, y)) {
            selectionDrag_ = true;
            if (selectionStart_ == -1) {
                selectionStart_ = currentTime_;
                currentTime_ = posToTime(x);
                // Playback stands where the drag began, at one end.
                inSelectionRun_ = true;
            }
            selectionEnd_ = posToTime(x);
            return MotionAnswer::redraw;
        }
        if (insideStrip(x, y)) {
            userScrolled_ = true;
            scrollTo(truncatedTime(static_cast<double>(length_) / strip_.width * (x - strip_.x)));
            return MotionAnswer::redraw;
        }
        return MotionAnswer::nothing;
    }
    return moved ? MotionAnswer::refresh : MotionAnswer::nothing;
}

int WaveformViewModel::sourceColumn(int pictureWidth) const
{
    if (pictureWidth <= wave_.width)
        return 0;
    const int64_t column = std::max<int32_t>(firstVisible_, 0) / msPerPixel();
    return static_cast<int>(std::min<int64_t>(column, pictureWidth - wave_.width));
}

int WaveformViewModel::sourceWidth(int pictureWidth) const
{
    if (pictureWidth < wave_.width)
        return std::max(pictureWidth - 1, 0);
    return wave_.width;
}

std::optional<std::pair<int, int>> WaveformViewModel::selectionColumns() const
{
    if (selectionStart_ < 0 || selectionEnd_ < 0 || selectionStart_ == selectionEnd_)
        return std::nullopt;
    const int64_t sx = xOfTime(selectionStart_);
    const int64_t ex = xOfTime(selectionEnd_);
    if ((sx < 0 && ex < 0) || (sx > wave_.width && ex > wave_.width))
        return std::nullopt;
    auto inView = [&](int64_t x) { return static_cast<int>(std::clamp<int64_t>(x, -1, width_ + 1)); };
    return std::make_pair(inView(std::min(sx, ex)), inView(std::max(sx, ex)));
}

PixelRect WaveformViewModel::overviewVisible(int pictureWidth, int overviewWidth) const
{
    if (pictureWidth <= 0 || overviewWidth <= 0)
        return {};
    const double ratio = static_cast<double>(pictureWidth) / overviewWidth;
    const int visible = std::min(wave_.width, pictureWidth);
    const int x = std::max(strip_.x + static_cast<int>(sourceColumn(pictureWidth) / ratio), 0);
    return {x, strip_.y, std::max(static_cast<int>(visible / ratio), 3), strip_.height};
}

int WaveformViewModel::overviewCursor(int overviewWidth) const
{
    if (length_ <= 0)
        return 0;
    return toInt(static_cast<int64_t>(static_cast<double>(currentTime_) * overviewWidth / length_));
}

WaveformViewModel::PositionPicture WaveformViewModel::positionPicture(int pictureWidth, int overviewWidth) const
{
    return {sourceColumn(pictureWidth),      cursorX(),
            currentTime_ / 100,              overviewCursor(overviewWidth),
            selectionColumns(),              overviewVisible(pictureWidth, overviewWidth)};
}

namespace {

// The columns from a to b (either order), widened by reach on both sides,
// over the rows from y on; within the view.
PixelRect columnsBand(int64_t a, int64_t b, int reach, int y, int height, int viewWidth)
{
    const int64_t left = std::max<int64_t>(std::min(a, b) - reach, 0);
    const int64_t right = std::min<int64_t>(std::max(a, b) + reach + 1, viewWidth);
    if (right <= left || height <= 0)
        return {};
    return {static_cast<int>(left), y, static_cast<int>(right - left), height};
}

void addBand(std::vector<PixelRect>& areas, const PixelRect& band)
{
    if (band.width > 0 && band.height > 0)
        areas.push_back(band);
}

}  // namespace

void WaveformViewModel::addCursorBand(std::vector<PixelRect>& areas, int64_t a, int64_t b) const
{
    // The cursor with the pointer under its label, the label where it stands
    // for either place, and the played part between the two places, from the
    // top margin down. Before the label's width is known, 90 pixels to
    // either side hold any label.
    if (labelTextWidth_ <= 0) {
        constexpr int labelReach = 90;
        addBand(areas, columnsBand(a, b, labelReach, 0, wave_.y + wave_.height + 1, width_));
        return;
    }
    // Antialiased edges may touch the column beside the plate or the pointer.
    constexpr int pointerReach = 4 + 1, edge = 1;
    const int plate = labelTextWidth_ + 10;
    const int64_t left = std::min({std::min(a, b) - pointerReach, int64_t(labelLeft(a, labelTextWidth_)) - edge,
                                   int64_t(labelLeft(b, labelTextWidth_)) - edge});
    const int64_t right = std::max({std::max(a, b) + pointerReach, int64_t(labelLeft(a, labelTextWidth_)) + plate + edge,
                                    int64_t(labelLeft(b, labelTextWidth_)) + plate + edge});
    addBand(areas, columnsBand(left, right, 0, 0, wave_.y + wave_.height + 1, width_));
}

void WaveformViewModel::addSelectionEdges(std::vector<PixelRect>& areas,
                                          const std::optional<std::pair<int, int>>& selection) const
{
    if (!selection)
        return;
    addBand(areas, columnsBand(selection->first, selection->first, 1, wave_.y, wave_.height, width_));
    addBand(areas, columnsBand(selection->second, selection->second, 1, wave_.y, wave_.height, width_));
}

void WaveformViewModel::addOverviewBands(std::vector<PixelRect>& areas, const PositionPicture& before,
                                         const PositionPicture& after) const
{
    if (strip_.height <= 0)
        return;
    if (before.overviewCursor != after.overviewCursor)
        addBand(areas, columnsBand(before.overviewCursor, after.overviewCursor, 2, strip_.y, strip_.height, width_));
    const PixelRect& was = before.overviewVisible;
    const PixelRect& is = after.overviewVisible;
    if (!(was == is)) {
        addBand(areas, columnsBand(was.x, is.x, 1, strip_.y, strip_.height, width_));
        addBand(areas, columnsBand(was.x + was.width, is.x + is.width, 1, strip_.y, strip_.height, width_));
    }
}

std::vector<PixelRect> WaveformViewModel::positionRepaints(const PositionPicture& before,
                                                           const PositionPicture& after) const
{
    std::vector<PixelRect> areas;
    if (before.cursor != after.cursor || before.labelTenths != after.labelTenths)
        addCursorBand(areas, before.cursor, after.cursor);
    // A selection's edges may move by a column where the picture does not.
    if (before.selection != after.selection) {
        addSelectionEdges(areas, before.selection);
        addSelectionEdges(areas, after.selection);
    }
    addOverviewBands(areas, before, after);
    return areas;
}

std::optional<WaveformViewModel::ScrollRepaint> WaveformViewModel::scrollRepaint(const PositionPicture& before,
                                                                                const PositionPicture& after) const
{
    const int shift = after.firstColumn - before.firstColumn;
    if (shift == 0 || std::abs(shift) > width_ / 4 || hover_ || selectionDrag_)
        return std::nullopt;
    // The rounded frames and the surround beside them stand still: the
    // wave area moves only between them.
    constexpr int frameReach = 8;
    const int left = frameReach + std::max(-shift, 0);
    const int right = width_ - frameReach - std::max(shift, 0);
    if (right <= left || wave_.height <= 0)
        return std::nullopt;
    ScrollRepaint scroll;
    scroll.shift = shift;
    scroll.moved = {left, wave_.y, right - left, wave_.height};
    scroll.fresh = {{0, wave_.y, left, wave_.height}, {right, wave_.y, width_ - right, wave_.height}};
    // The moved part shows the cursor, its label and the selection's edges
    // of before `shift` columns left of where they stood: they are painted
    // anew there and where they stand now.
    std::optional<std::pair<int, int>> movedSelection = before.selection;
    if (movedSelection) {
        movedSelection->first -= shift;
        movedSelection->second -= shift;
    }
    addCursorBand(scroll.fresh, before.cursor - shift, after.cursor);
    addSelectionEdges(scroll.fresh, movedSelection);
    addSelectionEdges(scroll.fresh, after.selection);
    addOverviewBands(scroll.fresh, before, after);
    return scroll;
}

int WaveformViewModel::labelLeft(int64_t cursor, int tw) const
{
    int left = toInt(cursor) - tw / 2 - 5;
    if (left < 0)
        left = 0;
    if (left + tw + 10 > wave_.width)
        left = wave_.width - (tw + 10);
    return left;
}

WaveformViewModel::Point WaveformViewModel::cursorLabel(int tw, int th) const
{
    return {labelLeft(cursorX(), tw), wave_.y + 3 - th};
}

bool WaveformViewModel::takeLabelTextWidth(int tw)
{
    if (tw <= labelTextWidth_)
        return false;
    // Unknown, the bound was 90 pixels to either side of the cursor.
    const bool cut = labelTextWidth_ > 0 || tw + 10 > 180;
    labelTextWidth_ = tw;
    return cut;
}

std::optional<WaveformViewModel::HoverLabel> WaveformViewModel::hoverLabel(int overviewWidth) const
{
    if (!hover_)
        return std::nullopt;
    const int x = pointerX_, y = pointerY_;
    // Beside the pointer; left of it near the right end, higher near the bottom.
    auto place = [&](int right, int bottom) {
        Point at{x + 10, y};
        if (x + 10 >= right - 59)
            at.x = x - 65;
        if (y >= bottom - 11)
            at.y = bottom - 12;
        return at;
    };
    if (insideWave(x, y))
        return HoverLabel{place(wave_.x + wave_.width, wave_.y + wave_.height), posToTime(x)};
    if (overviewWidth > 0 && x > strip_.x && x < strip_.x + overviewWidth && y > strip_.y
        && y < strip_.y + strip_.height)
        return HoverLabel{place(strip_.x + overviewWidth, strip_.y + strip_.height),
                          overviewTime(x, overviewWidth)};
    return std::nullopt;
}
