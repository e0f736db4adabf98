// The waveform view's model: areas, the time <-> pixel scale at each zoom,
// following playback, presses and drags, the played selection's end, and
// where the labels stand.
#include "playback/WaveformViewModel.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// An 800 x 160 view after a load: zoom 0.2, cursor in the middle.
WaveformViewModel loaded(int32_t length)
{
    // The size, zoom and length are set before centring because the cursor's offset is half of the
    // visible span: 800 pixels at 100 ms give 80000 ms, so the offset is 40000. Many numbers below
    // rest on that offset.
    WaveformViewModel model;
    model.recalcSize(800, 160);
    model.setZoomTenths(WaveformViewModel::loadedZoomTenths);
    model.setLength(length);
    model.centre();
    return model;
}

}  // namespace

TEST(WaveformViewModel, AreasOfTheView)
{
    WaveformViewModel model;
    model.recalcSize(800, 160);
    // The wave area ends at row 123 and the strip begins at row 130, so margins are left above,
    // between and beside them. The strip stops 140 pixels short of the right edge, 800 - 140 =
    // 660.
    EXPECT_EQ(model.waveArea(), (PixelRect{0, 12, 800, 111}));
    EXPECT_EQ(model.stripArea(), (PixelRect{0, 130, 660, 30}));
    // A view of 100 pixels would make the strip -40 wide; the width stops at 0, and a strip
    // without width contains no point, even in its own rows.
    model.recalcSize(100, 160);
    EXPECT_EQ(model.stripArea().width, 0) << "never negative";
    EXPECT_FALSE(model.insideStrip(50, 140));
}

TEST(WaveformViewModel, ScaleAtEachZoom)
{
    WaveformViewModel model = loaded(3600000);
    struct Case {
        int tenths, msPerPixel, pairsPerColumn;
        int32_t span;
    } cases[] = {{1, 50, 1, 40000}, {2, 100, 2, 80000}, {3, 150, 3, 120000}, {10, 500, 10, 400000}};
    // One tenth of zoom is worth 50 ms a pixel, and the span is the view's width times that: at
    // 0.3, 800 x 150 = 120000.
    for (const Case& c : cases) {
        model.setZoomTenths(c.tenths);
        EXPECT_EQ(model.msPerPixel(), c.msPerPixel);
        EXPECT_EQ(model.pairsPerColumn(), c.pairsPerColumn);
        EXPECT_EQ(model.visibleSpan(), c.span);
    }
    // Zoom is held to 1 through 10 tenths, so the scale can't become zero and out-of-range
    // requests land on the nearest limit.
    model.setZoomTenths(0);
    EXPECT_EQ(model.zoomTenths(), 1);
    model.setZoomTenths(11);
    EXPECT_EQ(model.zoomTenths(), 10);

    model.setZoomTenths(2);
    model.setCurTime(1000000, true);
    // Following puts the first visible time at 1000000 - 40000 = 960000, so the conversions are
    // checked against an origin other than zero.
    const int32_t first = model.firstVisible();
    EXPECT_EQ(model.posToTime(0), first);
    EXPECT_EQ(model.posToTime(37), first + 3700);
    EXPECT_EQ(model.xOfTime(first + 3799), 37) << "toward zero";
    // Division toward zero makes pixel 0 answer for times up to 99 ms before the view as well; -50
    // / 100 is 0, and only from -100 on does x turn negative.
    EXPECT_EQ(model.xOfTime(first - 50), 0);
    EXPECT_EQ(model.xOfTime(first - 150), -1);
}

TEST(WaveformViewModel, FollowingKeepsTheCursorAtItsOffset)
{
    WaveformViewModel model = loaded(600000);
    EXPECT_EQ(model.cursorOffset(), 40000);
    struct Case {
        int32_t time, first;
        int64_t cursorX;
    } cases[] = {
        {100000, 60000, 400}, {590000, 520000, 700}, {10000, 0, 100}, {600000, 520000, 800},
    };
    // The first visible time is the time less 40000, held between 0 and 600000 - 80000 = 520000.
    // For 590000 the wish is 550000, so the view stops at 520000 and the cursor moves to (590000 -
    // 520000) / 100 = 700. At the very end x is 800, one past the last pixel.
    for (const Case& c : cases) {
        EXPECT_TRUE(model.setCurTime(c.time, true).repaint);
        EXPECT_EQ(model.firstVisible(), c.first) << c.time;
        EXPECT_EQ(model.cursorX(), c.cursorX) << c.time;
    }
    EXPECT_FALSE(model.setCurTime(600000, true).repaint) << "the same time paints nothing";
    EXPECT_FALSE(model.setCurTime(1000, false).repaint) << "nor does any time without a picture";

    // Here the length less the span is 30000 - 80000 = -50000, so the lower limit of 0 has to win
    // over the upper one.
    WaveformViewModel shortOne = loaded(30000);
    shortOne.setCurTime(29000, true);
    EXPECT_EQ(shortOne.firstVisible(), 0) << "shorter than the span";
}

TEST(WaveformViewModel, APositionRepaintsOnlyWhatItChangesInThePicture)
{
    // Zoom 0.2: a column is 100 ms; an hour's wave picture, overview 660 px.
    WaveformViewModel model = loaded(3600000);
    const int picture = 36000, overview = 660;
    model.setCurTime(100000, true);
    // The reference for all cases: first visible 60000, thus column 600, and label tenth 1000.
    const WaveformViewModel::PositionPicture at = model.positionPicture(picture, overview);
    struct Case {
        int32_t time;
        bool same;
        const char* why;
    } cases[] = {
        {100040, true, "same column, same tenth"},
        {100099, true, "still the same tenth"},
        {100100, false, "the next column and tenth"},
        {99999, false, "a tenth back"},
        {105500, false, "scrolled"},
    };
    // The cases run one after another on the same model, but each is compared with the first
    // picture, not with the case before it. 100099 still gives column 600 and tenth 1000, while
    // 99999 falls to tenth 999.
    for (const Case& c : cases) {
        model.setCurTime(c.time, true);
        EXPECT_EQ(model.positionPicture(picture, overview) == at, c.same) << c.why;
    }

    // At the end the view stands still and only the cursor moves.
    model.setCurTime(3590000, true);
    const WaveformViewModel::PositionPicture nearEnd = model.positionPicture(picture, overview);
    // The view is already at its last position, 3600000 - 80000 = 3520000, so 400 ms more are 4
    // columns for the cursor and 4 tenths for the label.
    model.setCurTime(3590400, true);
    const WaveformViewModel::PositionPicture later = model.positionPicture(picture, overview);
    EXPECT_EQ(later.firstColumn, nearEnd.firstColumn);
    EXPECT_EQ(later.cursor, nearEnd.cursor + 4);
    EXPECT_EQ(later.labelTenths, nearEnd.labelTenths + 4);
}

TEST(WaveformViewModel, ACursorMoveRepaintsItsLabelWhereverItStands)
{
    // A 600-s recording, 800 px: the view stands still near either end.
    WaveformViewModel model = loaded(600000);
    const int picture = 6000, overview = 660, tw = 60, th = 13;
    // The answer is true only when a text is wider than the widest one known so far, which calls
    // for more repainting than the earlier bound allowed.
    EXPECT_FALSE(model.takeLabelTextWidth(tw)) << "the first width only narrows the bound";
    EXPECT_FALSE(model.takeLabelTextWidth(tw - 4)) << "a narrower text keeps it";
    // The label's plate and the pointer under it, for the model's place now,
    // within the view.
    const auto labelArea = [&] {
        // The plate is 10 pixels wider than its text, and the pointer reaches 4 pixels left of the
        // cursor and 4 right of it; the end is exclusive, hence + 5. With the cursor at 0 the span
        // is 0 to 70, clipped on the left.
        const WaveformViewModel::Point at = model.cursorLabel(tw, th);
        const int cursor = static_cast<int>(model.cursorX());
        return std::make_pair(std::max(std::min(at.x, cursor - 4), 0), std::min(std::max(at.x + tw + 10, cursor + 5), 800));
    };
    const auto covered = [](const std::vector<PixelRect>& areas, std::pair<int, int> span) {
        // One rectangle must hold the whole span and start at the top row, where the label stands.
        // Two rectangles that only cover it together don't count.
        for (const PixelRect& area : areas)
            if (area.x <= span.first && area.x + area.width >= span.second && area.y == 0)
                return true;
        return false;
    };
    struct Case {
        int32_t from, to;
        const char* where;
    } cases[] = {
        {0, 400, "at the start, the label held at the left edge"},
        {1500, 2300, "leaving the left edge"},
        {598000, 599900, "at the end, the label held at the right edge"},
    };
    for (const Case& c : cases) {
        model.setCurTime(c.from, true);
        // The old span and the old picture must be taken before the time changes, since both are
        // read from the model's present state.
        const auto was = labelArea();
        const WaveformViewModel::PositionPicture before = model.positionPicture(picture, overview);
        model.setCurTime(c.to, true);
        const auto is = labelArea();
        const std::vector<PixelRect> areas = model.positionRepaints(before, model.positionPicture(picture, overview));
        EXPECT_TRUE(covered(areas, was)) << c.where << ": where the label stood";
        EXPECT_TRUE(covered(areas, is)) << c.where << ": where it stands";
        // The union of both spans has to lie in a single rectangle, so no stale strip is left
        // between the old and the new place.
        EXPECT_TRUE(covered(areas, {std::min(was.first, is.first), std::max(was.second, is.second)}))
            << c.where << ": the played part between";
    }
    // 68 exceeds the known 60, so the repaint bound has to grow.
    EXPECT_TRUE(model.takeLabelTextWidth(tw + 8)) << "a wider text than any before";
}

TEST(WaveformViewModel, PressesInTheWaveAreaAndInTheStripRow)
{
    WaveformViewModel model = loaded(660000);
    model.setCurTime(300000, true);  // first visible 260000
    ASSERT_EQ(model.firstVisible(), 260000);

    // The wave area and the margins around it: a seek to the time there.
    for (int y : {5, 60, 125}) {
        auto answer = model.press(123, y, false, 660);
        ASSERT_TRUE(answer.seek) << y;
        EXPECT_EQ(*answer.seek, 272300);
        EXPECT_FALSE(answer.centre);
        EXPECT_EQ(model.cursorOffset(), 12300) << "the cursor stays where it was pressed";
    }

    // The strip's row: the time scaled by the overview's width, also right
    // of the strip (beyond the length, posted as it is).
    auto strip = model.press(330, 140, false, 660);
    ASSERT_TRUE(strip.seek);
    EXPECT_EQ(*strip.seek, 330000);
    EXPECT_TRUE(strip.centre);
    auto right = model.press(770, 140, false, 660);
    EXPECT_EQ(*right.seek, 770000);

    // With Ctrl: only look elsewhere.
    auto look = model.press(66, 140, true, 660);
    EXPECT_FALSE(look.seek);
    EXPECT_TRUE(look.repaint);
    EXPECT_TRUE(model.userScrolled());
    EXPECT_EQ(model.firstVisible(), 66000 - 12300);
    // While the user has scrolled, new times move only the cursor; a press in the wave area gives
    // the view back to playback.
    model.setCurTime(300040, true);
    EXPECT_EQ(model.firstVisible(), 66000 - 12300) << "playback does not move it";
    EXPECT_TRUE(model.press(10, 60, false, 660).seek);
    EXPECT_FALSE(model.userScrolled()) << "until the next press in the wave area";

    // The overview's width is the divisor for the strip's time, so a width of 0 must be answered
    // before any scaling.
    EXPECT_FALSE(model.press(330, 140, false, 0).seek) << "no overview yet: nothing to go to";
}

TEST(WaveformViewModel, DraggedSelectionPlaysOnceToItsEnd)
{
    WaveformViewModel model = loaded(600000);
    model.setCurTime(40000, true);  // first 0
    // Pressed at x 300, the main window seeks there; dragged to the left.
    model.press(300, 60, false, 660);
    // The drag starts from the current time, not from the pointer, so the seek's time has to
    // arrive before the first motion for the start to be 30000.
    model.setCurTime(30000, true);
    EXPECT_EQ(model.motion(250, 60, true), WaveformViewModel::MotionAnswer::redraw);
    EXPECT_EQ(model.motion(200, 60, true), WaveformViewModel::MotionAnswer::redraw);
    model.release();
    // Start is where the drag began and end is where it stopped, so a drag to the left leaves
    // start greater than end.
    EXPECT_EQ(model.selectionStart(), 30000);
    EXPECT_EQ(model.selectionEnd(), 20000);
    EXPECT_FALSE(model.selectionDrag());

    // Played from its left end: once past the later end, back to the start.
    model.setCurTime(20000, true);
    // The bounds are sorted for playing: the later one, 30000, ends the run, reaching it exactly
    // is enough, and the answer carries the earlier one, 20000, as the place to go back to.
    EXPECT_FALSE(model.setCurTime(29960, true).selectionPlayed);
    auto end = model.setCurTime(30000, true);
    ASSERT_TRUE(end.selectionPlayed);
    EXPECT_EQ(*end.selectionPlayed, 20000);
    EXPECT_FALSE(model.setCurTime(20000, true).selectionPlayed) << "the seek back";
    EXPECT_EQ(model.selectionStart(), 30000) << "the selection stays";

    // Ctrl keeps a whole selection on a press; a plain press clears it.
    model.press(10, 60, true, 660);
    EXPECT_EQ(model.selectionEnd(), 20000);
    model.press(10, 60, false, 660);
    EXPECT_EQ(model.selectionStart(), -1);
    EXPECT_EQ(model.selectionEnd(), -1);

    // A held motion in the wave area begins a selection drag even without a press before it;
    // deselecting must end that drag too, or the next motion would carry it on.
    model.motion(100, 60, true);
    model.motion(150, 60, true);
    model.deselect();
    EXPECT_EQ(model.selectionStart(), -1);
    EXPECT_FALSE(model.selectionDrag());

    // The pointer's last place is remembered, so a motion to the same point needs no work, and one
    // without the button only refreshes the hover display.
    EXPECT_EQ(model.motion(150, 60, false), WaveformViewModel::MotionAnswer::nothing) << "not moved";
    EXPECT_EQ(model.motion(151, 60, false), WaveformViewModel::MotionAnswer::refresh);
    EXPECT_EQ(model.motion(151, 5, true), WaveformViewModel::MotionAnswer::nothing) << "margin";
}

TEST(WaveformViewModel, OnlyPlaybackCrossingASelectionsEndFromInsideEndsIt)
{
    using Move = WaveformViewModel::Move;
    // A kept selection from 20 s to 30 s, played once: paused at its start.
    auto played = [] {
        // Each case gets a model of its own. The view starts at 0 because 20000 - 40000 is held
        // there, so x 250 and 300 stand for 25000 and 30000.
        WaveformViewModel model = loaded(600000);
        model.setCurTime(20000, true, Move::seek);  // the press
        model.motion(250, 60, true);
        model.motion(300, 60, true);
        model.release();
        EXPECT_EQ(model.selectionStart(), 20000);
        EXPECT_EQ(model.selectionEnd(), 30000);
        model.setCurTime(25000, true);
        EXPECT_TRUE(model.setCurTime(30040, true).selectionPlayed);
        // The seek back puts the time inside the selection again, which makes the next crossing
        // count as a new run.
        EXPECT_FALSE(model.setCurTime(20000, true, Move::seek).selectionPlayed);
        return model;
    };
    struct Case {
        const char* what;
        std::vector<std::pair<int32_t, Move>> moves;  // the last one is checked
        bool ends;
    };
    // What decides is the time before the report and the kind of move: the previous time must lie
    // inside, before the later end, and the move must be playback. From 30000 to 30040 the run
    // began on the end itself, so nothing ends.
    const Case cases[] = {
        {"a seek past the end", {{35000, Move::seek}}, false},
        {"playback after a seek past the end", {{120000, Move::seek}, {120040, Move::playback}}, false},
        {"a seek exactly to the end, then playback", {{30000, Move::seek}, {30040, Move::playback}}, false},
        {"a step past the end from inside", {{26000, Move::playback}, {-1, Move::playback}, {31000, Move::playback}}, false},
        {"playback from inside across the end", {{29960, Move::playback}, {30000, Move::playback}}, true},
        {"playback from a seek inside", {{27000, Move::seek}, {30080, Move::playback}}, true},
        {"playback that comes in from before it", {{10000, Move::seek}, {20040, Move::playback}, {30040, Move::playback}}, true},
    };
    for (const Case& c : cases) {
        WaveformViewModel model = played();
        WaveformViewModel::TimeAnswer answer;
        for (const auto& [time, move] : c.moves) {
            // A negative time is a marker in the table for announcing a step. The jump that
            // follows, 26000 to 31000, then isn't taken for a crossing although it arrives as
            // playback.
            if (time < 0)
                model.stepComing();
            else
                answer = model.setCurTime(time, true, move);
        }
        EXPECT_EQ(answer.selectionPlayed.has_value(), c.ends) << c.what;
        EXPECT_EQ(model.selectionEnd(), 30000) << c.what << ": the selection stays";
    }

    // Once per run: a second report past the end before the seek back lands.
    WaveformViewModel model = played();
    // The second report starts from 30010, already past the end, so it crosses nothing and can't
    // ask for a second seek.
    model.setCurTime(29990, true);
    EXPECT_TRUE(model.setCurTime(30010, true).selectionPlayed);
    EXPECT_FALSE(model.setCurTime(30050, true).selectionPlayed);
}

TEST(WaveformViewModel, DraggingInTheStripScrollsTheView)
{
    WaveformViewModel model = loaded(660000);
    // Dragging in the strip looks elsewhere as a Ctrl press does: 330 is 330000, less the offset
    // of 40000, and playback stops leading the view.
    EXPECT_EQ(model.motion(330, 140, true), WaveformViewModel::MotionAnswer::redraw);
    EXPECT_TRUE(model.userScrolled());
    EXPECT_EQ(model.firstVisible(), 330000 - 40000);
}

TEST(WaveformViewModel, AHeldDragScrollsAtTheEdgesWhilePlaying)
{
    WaveformViewModel model = loaded(600000);
    model.setCurTime(300000, true);
    model.motion(400, 60, true);  // selection drag on
    const int32_t first = model.firstVisible();

    // Near the left edge each new time shifts the view back by 20 ms instead of following
    // playback, which would have moved it 40 ms forward.
    model.motion(5, 60, true);
    model.setCurTime(300040, true);
    EXPECT_EQ(model.firstVisible(), first - 20) << "2 x 10 pixels per second at zoom 0.2";
    // The pointer hasn't moved, but the time under it has, so the selection's end is taken again
    // after the scroll: 259980 + 500 = 260480.
    EXPECT_EQ(model.selectionEnd(), model.posToTime(5));

    // The right edge scrolls the same 20 ms forward, which brings the view back to where it began.
    model.motion(795, 60, true);
    model.setCurTime(300080, true);
    EXPECT_EQ(model.firstVisible(), first);

    model.motion(795, 5, true);  // above the wave area
    EXPECT_TRUE(model.setCurTime(300120, true).repaint);
    EXPECT_EQ(model.firstVisible(), first) << "only with the pointer inside the wave area";
}

TEST(WaveformViewModel, PaintedGeometry)
{
    WaveformViewModel model = loaded(660000);
    // Picture narrower than the wave area: from column 0, its last column left out.
    EXPECT_EQ(model.sourceColumn(300), 0);
    // For a picture of 300 columns 299 are used, and an empty one must give 0 rather than -1.
    EXPECT_EQ(model.sourceWidth(300), 299);
    EXPECT_EQ(model.sourceWidth(0), 0);
    // Wider: the columns at the first visible time, up to the end.
    model.setCurTime(300000, true);
    // First visible 260000 is column 2600. A picture of 3000 columns has too few after that, so
    // the start is pulled back to 3000 - 800 = 2200.
    EXPECT_EQ(model.sourceColumn(6000), 2600);
    EXPECT_EQ(model.sourceColumn(3000), 2200);
    EXPECT_EQ(model.sourceWidth(6000), 800);

    // The strip, at a tenth of the picture's scale: the visible part.
    EXPECT_EQ(model.overviewVisible(6600, 660), (PixelRect{260, 130, 80, 30}));
    EXPECT_EQ(model.overviewVisible(660000, 660).width, 3) << "never narrower than 3";
    EXPECT_EQ(model.overviewCursor(660), 300);
    EXPECT_EQ(model.overviewTime(165, 660), 165000);

    // Selection columns, sorted; none when all of it is out of view.
    model.motion(100, 60, true);
    model.motion(50, 60, true);
    auto columns = model.selectionColumns();
    ASSERT_TRUE(columns);
    EXPECT_EQ(columns->first, 50);
    EXPECT_EQ(columns->second, 400);
    // The drag has to end first, as a held one would extend the selection with the time. The view
    // then begins at 550000, beyond the selection's 265000 to 300000.
    model.release();
    model.setCurTime(590000, true);
    EXPECT_FALSE(model.selectionColumns()) << "both ends left of the view";
}

TEST(WaveformViewModel, LabelsStayInsideAndFlipAtTheEdges)
{
    WaveformViewModel model = loaded(600000);
    const int tw = 60, th = 13;
    model.setCurTime(0, true);
    // Centred on the cursor the plate would begin at -35; it is held at 0, and at the far end at
    // 800 - 70 = 730. Its text reaches 3 rows into the wave area.
    EXPECT_EQ(model.cursorLabel(tw, th).x, 0);
    EXPECT_EQ(model.cursorLabel(tw, th).y, 12 + 3 - th);
    model.setCurTime(600000, true);
    EXPECT_EQ(model.cursorLabel(tw, th).x, 800 - (tw + 10));
    model.setCurTime(300000, true);
    EXPECT_EQ(model.cursorLabel(tw, th).x, 400 - tw / 2 - 5);

    EXPECT_FALSE(model.hoverLabel(660)) << "pointer not over the view";
    model.setHover(true);
    struct Case {
        int x, y, labelX, labelY;
    } cases[] = {
        {100, 50, 110, 50},   {730, 50, 740, 50},   {731, 50, 666, 50},   {731, 112, 666, 111},
        {100, 140, 110, 140}, {600, 150, 535, 148},
    };
    // The label stands 10 pixels right of the pointer while 60 pixels of text fit: 730 + 70 = 800
    // fits, 731 doesn't and flips to 731 - 65 = 666. In the strip the limit is 660, so 600 flips
    // to 535. Near the bottom y is held at 111 or 148.
    for (const Case& c : cases) {
        model.motion(c.x, c.y, false);
        auto label = model.hoverLabel(660);
        ASSERT_TRUE(label) << c.x << "," << c.y;
        EXPECT_EQ(label->at.x, c.labelX) << c.x << "," << c.y;
        EXPECT_EQ(label->at.y, c.labelY) << c.x << "," << c.y;
    }
    // In the strip the label's time follows the overview's scale, about 909 ms a pixel here, not
    // the wave area's 100.
    model.motion(100, 140, false);
    EXPECT_EQ(model.hoverLabel(660)->time, model.overviewTime(100, 660));
    // A press in this part of the row still seeks, but no label is shown for it.
    model.motion(700, 140, false);
    EXPECT_FALSE(model.hoverLabel(660)) << "right of the overview";
}
