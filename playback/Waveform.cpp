#include "playback/Waveform.h"

#include "app/Drawing.h"
#include "app/Ids.h"
#include "app/Message.h"
#include "app/MessageNames.h"
#include "app/PreferenceManager.h"
#include "app/images.h"
#include "playback/WaveformLoaderThread.h"

#include <algorithm>
#include <cstdint>

#include <wx/dcmemory.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>

#include <cairo.h>
#include <cmath>
#include <cstring>

namespace {

const wxColour overviewPeaks(100, 100, 100);

wxBitmap* pictureOf(const wxImage* image)
{
    return image ? new wxBitmap(*image) : new wxBitmap();
}

// Moves into the area the pixels of the dc's bitmap that lie `shift` columns
// right of it (left for a negative shift), in place: a copy of the part that
// moves, and turning the bitmap into a picture for the toolkit and back,
// cost more than the move itself. False when the dc does not draw into
// pixels in memory.
bool moveColumnsInto(wxMemoryDC& dc, const wxRect& area, int shift)
{
    cairo_t* cairo = cairoOf(dc);
    cairo_surface_t* surface = cairo ? cairo_get_target(cairo) : nullptr;
    if (!surface || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE)
        return false;
    const cairo_format_t format = cairo_image_surface_get_format(surface);
    if (format != CAIRO_FORMAT_RGB24 && format != CAIRO_FORMAT_ARGB32)
        return false;
    const int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
    if (area.x < 0 || area.y < 0 || area.GetRight() + shift >= width || area.GetBottom() >= height
        || area.x + shift < 0)
        return false;
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    constexpr int pixelBytes = 4;
    for (int y = area.y; y <= area.GetBottom(); ++y) {
        unsigned char* row = data + static_cast<ptrdiff_t>(y) * stride;
        std::memmove(row + area.x * pixelBytes, row + (area.x + shift) * pixelBytes,
                     static_cast<size_t>(area.width) * pixelBytes);
    }
    cairo_surface_mark_dirty_rectangle(surface, area.x, area.y, area.width, area.height);
    return true;
}

}  // namespace

Waveform::Waveform(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size)
    : MouseSavePanel(parent, -1, pos, size), parentPanel(parent), messageId(id)
{
    // Every pixel is painted by the view itself: no background erasing.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(MIREL_EVT_MESSAGE, &Waveform::onLoadFinished, this, ID_WAVEFORM_LOADED);
    busy = new Loader(this);

    SetMinSize(wxSize(-1, viewHeight));
    SetMaxSize(wxSize(-1, viewHeight));
    SetSize(wxSize(GetSize().GetWidth(), viewHeight));
    recalcSize();

    zoomInButton = new BitmapButton(this, ID_WAVE_ZOOM_IN, wxDefaultPosition, wxDefaultSize,
                                    pictureOf(images ? images->zoom_in_grey : nullptr),
                                    pictureOf(images ? images->zoom_in_grey_active : nullptr),
                                    false, false, wxNullColour);
    zoomInButton->SetToolTip(interfaceText("TOOLTIP_WAVE_PLUS"));
    zoomOutButton = new BitmapButton(this, ID_WAVE_ZOOM_OUT, wxDefaultPosition, wxDefaultSize,
                                     pictureOf(images ? images->zoom_out_grey : nullptr),
                                     pictureOf(images ? images->zoom_out_grey_active : nullptr),
                                     false, false, wxNullColour);
    zoomOutButton->SetToolTip(interfaceText("TOOLTIP_WAVE_MINUS"));

    // The buttons stand right of the overview strip and left of the 90 pixel
    // wide length label.
    auto* column = new wxBoxSizer(wxVERTICAL);
    zoomButtonsOffset = column->AddSpacer(0);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(zoomInButton, 0, 0, 0);
    row->Add(zoomOutButton, 0, wxRIGHT, 90);
    column->Add(row, 0, wxALIGN_RIGHT);
    SetSizer(column);
    placeZoomButtons();

    Bind(wxEVT_BUTTON, &Waveform::onZoomCommand, this, ID_WAVE_ZOOM_IN);
    Bind(wxEVT_BUTTON, &Waveform::onZoomCommand, this, ID_WAVE_ZOOM_OUT);
    Bind(wxEVT_PAINT, &Waveform::OnPaint, this);
    Bind(wxEVT_ERASE_BACKGROUND, &Waveform::OnErase, this);
    Bind(wxEVT_LEFT_DOWN, &Waveform::OnClick, this);
    // A quick second press arrives as a double click: it is a press too.
    Bind(wxEVT_LEFT_DCLICK, &Waveform::OnClick, this);
    Bind(wxEVT_LEFT_UP, &Waveform::OnMouseUp, this);
    Bind(wxEVT_SIZE, &Waveform::OnSize, this);
    Bind(wxEVT_MOTION, &Waveform::OnMotion, this);
    // Replaces the base panel's leave handler: the press flag stays set.
    Bind(wxEVT_LEAVE_WINDOW, &Waveform::OnMouseLeave, this);
    Bind(wxEVT_ENTER_WINDOW, &Waveform::OnMouseEnter, this);
}

Waveform::~Waveform()
{
    busy->Stop();
    stopLoader();
    delete busy;
}

wxString Waveform::interfaceText(const char* key)
{
    return text(key);
}

void Waveform::recalcSize()
{
    const wxSize size = GetClientSize();
    const int oldWidth = model.width(), oldWaveHeight = model.waveArea().height;
    model.recalcSize(size.GetWidth(), size.GetHeight());
    // Each layout of the window sends a size event, most of them at the same
    // size: only a new one goes into the log.
    if (model.width() == oldWidth && model.waveArea().height == oldWaveHeight)
        return;
    wxLogMessage("recalc Waveformsize: %d %d => %d %d %d %d ", size.GetWidth(), size.GetHeight(),
                 model.width(), model.waveArea().height, model.stripArea().width,
                 WaveformViewModel::stripHeight);
}

void Waveform::placeZoomButtons()
{
    const PixelRect& strip = model.stripArea();
    zoomButtonsOffset->AssignSpacer(wxSize(0, std::max(strip.y + (strip.height - 22) / 2, 0)));
}

bool Waveform::setViewHeight(int height)
{
    height = std::clamp(height, SMALLEST_HEIGHT, FULL_HEIGHT);
    if (height == viewHeight)
        return false;
    viewHeight = height;
    SetMinSize(wxSize(-1, viewHeight));
    SetMaxSize(wxSize(-1, viewHeight));
    // The panels around take their sizes from the view's.
    InvalidateBestSize();
    return true;
}

void Waveform::stopLoader()
{
    // Stopped (the decode aborted, the thread joined) before it is deleted.
    if (loader)
        loader->stop();
    delete loader;
    loader = nullptr;
}

void Waveform::post(const wxString& text, int32_t time)
{
    postMessage(parentPanel ? parentPanel->GetEventHandler() : nullptr, messageId, text, time);
}

void Waveform::loadWaveform(const wxString& mediaPath)
{
    loadedPath = mediaPath;
    lengthKnown = false;
    startLoad(true);
}

void Waveform::startLoad(bool useCache)
{
    shown = WaveformPeaks();
    shownFromCache = false;
    soundless = false;
    peaksMade = true;
    recalcSize();
    busy->Start(250);
    model.deselect();
    loadState = 0;
    stopLoader();
    loader = new WaveformLoaderThread(this, loadedPath, useCache);
    // When the thread cannot start, the loading display stays until the
    // next load.
    loader->start();
}

void Waveform::onLoadFinished(wxCommandEvent& event)
{
    wxLogMessage("WAVEFORM loaded");
    // A message of a loader that has been replaced finds the new one
    // unfinished (or none) and is dropped.
    if (!loader || !loader->isFinished())
        return;
    const wxString text = event.GetString();
    if (text != msg::kNoWaveform && text != msg::kWaveformLoaded)
        return;
    loader->stop();

    // The loader's own outcome decides, not the text of a message that may
    // have been queued by a loader replaced in the meantime.
    if (loader->failed()) {
        // A recording without sound is no fault: the view says so in place
        // of a waveform, with no box at every open.
        soundless = loader->error() == PEAKRA_ERROR_NO_AUDIO;
        loadState = -1;
        busy->Stop();
        stopLoader();
        Refresh();
        if (!soundless)
            wxMessageBox(interfaceText("WAVEFORM_LOAD_ERROR"), "", wxOK | wxCENTRE | wxSTAY_ON_TOP,
                         nullptr);
        return;
    }

    shown = WaveformPeaks();
    int maximum = 0;
    loader->getWaveform(shown.channel1, shown.channel2, maximum);
    shown.maximum = maximum;
    shownFromCache = loader->fromCache();
    stopLoader();
    if (cachedPeaksMisfit())
        return;
    wxLogMessage("Samples: %d %d %d", static_cast<int>(shown.channel1.size()),
                 static_cast<int>(shown.channel2.size()), shown.maximum);

    model.setZoomTenths(WaveformViewModel::loadedZoomTenths);
    model.setCursorOffset(model.visibleSpan() / 2);
    recalcSize();
    wxLogMessage("make SliderBitmap");
    makeWaveformBitmap(overviewBitmap, overviewPeaks, true, model.stripArea().height,
                       model.stripArea().width);
    wxLogMessage("make WaveformBitmap");
    makeWavePicture();
    wxLogMessage("WF_BITMAP_SIZE: %d %d", wavePictureColumns,
                 wavePictureColumns > 0 ? model.waveArea().height : 0);
    loadState = 100;
    busy->Stop();
    centerMarcPos();
    wxLogMessage("WAVEFORM loaded - done");
}

void Waveform::setMaxTime(int32_t ms)
{
    model.setLength(ms);
    lengthKnown = ms > 0;
    if (loadState == 100 && cachedPeaksMisfit())
        return;
    Refresh();
}

bool Waveform::cachedPeaksMisfit()
{
    // A cache of another length is never drawn: the file is decoded anew,
    // which rewrites its cache.
    if (!shownFromCache || !lengthKnown || waveformFitsLength(shown, model.length()))
        return false;
    wxLogMessage("the waveform cache does not fit the length %d", model.length());
    startLoad(false);
    return true;
}

void Waveform::setCurTime(int32_t ms)
{
    takeTime(ms, WaveformViewModel::Move::playback);
}

void Waveform::seekTo(int32_t ms)
{
    takeTime(ms, WaveformViewModel::Move::seek);
}

void Waveform::takeTime(int32_t ms, WaveformViewModel::Move move)
{
    const int overviewWidth = overviewBitmap.IsOk() ? overviewBitmap.GetWidth() : 0;
    const WaveformViewModel::PositionPicture before = model.positionPicture(wavePictureColumns, overviewWidth);
    const WaveformViewModel::TimeAnswer answer = model.setCurTime(ms, haveWavePicture(), move);
    if (answer.repaint && model.selectionDrag())
        redraw();
    else if (answer.repaint)
        refreshPosition(before, model.positionPicture(wavePictureColumns, overviewWidth));
    if (answer.selectionPlayed) {
        post(msg::kValueChangedByUser, *answer.selectionPlayed);
        post(msg::kPause, *answer.selectionPlayed);
    }
}

void Waveform::refreshPosition(const WaveformViewModel::PositionPicture& before,
                               const WaveformViewModel::PositionPicture& after)
{
    // Most positions change nothing that shows: the picture moves by whole
    // columns of 50 to 500 ms, the label by tenths of a second.
    if (before == after)
        return;
    if (before.firstColumn != after.firstColumn) {
        // The wave scrolled under the cursor: what the picture showed moves
        // with it, or, where it cannot, all of the view is painted anew.
        if (!scrollPicture(before, after))
            Refresh(false);
        return;
    }
    for (const PixelRect& area : model.positionRepaints(before, after))
        RefreshRect(wxRect(area.x, area.y, area.width, area.height), false);
}

bool Waveform::pictureCurrent() const
{
    const bool loaded = haveWavePicture() && loadState == 100 && !busy->IsRunning();
    return loaded && picture.IsOk() && picture.GetSize() == GetClientSize() && pictureStale.IsEmpty()
        && !pendingMove;
}

bool Waveform::scrollPicture(const WaveformViewModel::PositionPicture& before,
                             const WaveformViewModel::PositionPicture& after)
{
    const std::optional<WaveformViewModel::ScrollRepaint> scroll = model.scrollRepaint(before, after);
    if (!scroll || !pictureCurrent())
        return false;
    const wxRect moved(scroll->moved.x, scroll->moved.y, scroll->moved.width, scroll->moved.height);
    // Moved at the paint, where the picture has its dc anyway.
    pendingMove = ColumnMove{moved, scroll->shift};
    for (const PixelRect& area : scroll->fresh)
        RefreshRect(wxRect(area.x, area.y, area.width, area.height), false);
    // The moved part needs no painting, only to reach the screen.
    MouseSavePanel::Refresh(false, &moved);
    return true;
}

void Waveform::movePicture(wxMemoryDC& canvas, const ColumnMove& move)
{
    if (!moveColumnsInto(canvas, move.area, move.shift)) {
        canvas.SelectObject(wxNullBitmap);
        const wxBitmap shown =
            picture.GetSubBitmap(wxRect(move.area.x + move.shift, move.area.y, move.area.width, move.area.height));
        canvas.SelectObject(picture);
        canvas.DrawBitmap(shown, move.area.GetPosition(), false);
    }
    screenCopy.moveColumns(move.area, move.shift);
}

void Waveform::Refresh(bool eraseBackground, const wxRect* rect)
{
    pictureStale.Union(rect ? *rect : wxRect(GetClientSize()));
    if (!rect)
        pendingMove.reset();  // all of it is painted anew
    MouseSavePanel::Refresh(eraseBackground, rect);
}

void Waveform::deselect()
{
    model.deselect();
    // Not repainted now, but the next paint must not show the selection.
    pictureStale.Union(wxRect(GetClientSize()));
}

void Waveform::centerMarcPos()
{
    model.centre();
    redraw();
}

void Waveform::zoomIn()
{
    doZoom((model.zoomTenths() - 1) / 10.0);
}

void Waveform::zoomOut()
{
    doZoom((model.zoomTenths() + 1) / 10.0);
}

void Waveform::doZoom(double zoom)
{
    wxLogMessage("WAVEFORM::doZoom");
    model.setZoomTenths(static_cast<int>(std::lround(zoom * 10)));
    const int stripHeight = model.stripArea().height;
    recalcSize();
    if (peaksMade && model.stripArea().height != stripHeight)
        makeWaveformBitmap(overviewBitmap, overviewPeaks, true, model.stripArea().height,
                           model.stripArea().width);
    makeWavePicture();
    centerMarcPos();
    Layout();
}

void Waveform::onZoomCommand(wxCommandEvent& event)
{
    if (event.GetId() == ID_WAVE_ZOOM_IN)
        zoomIn();
    else if (event.GetId() == ID_WAVE_ZOOM_OUT)
        zoomOut();
}

void Waveform::OnClick(wxMouseEvent& event)
{
    OnMSDownClick(event);
    const int overviewWidth = overviewBitmap.IsOk() ? overviewBitmap.GetWidth() : 0;
    const WaveformViewModel::PressAnswer answer =
        model.press(event.GetX(), event.GetY(), event.ControlDown(), overviewWidth);
    if (answer.seek)
        post(msg::kValueChangedByUser, *answer.seek);
    if (answer.centre)
        centerMarcPos();
    else if (answer.repaint)
        redraw();
    else
        Refresh();  // a cleared selection goes at once
}

void Waveform::OnMouseUp(wxMouseEvent&)
{
    if (pressedInside)
        model.release();
}

void Waveform::OnMotion(wxMouseEvent& event)
{
    const bool dragging = pressedInside && event.ButtonIsDown(wxMOUSE_BTN_ANY);
    switch (model.motion(event.GetX(), event.GetY(), dragging)) {
    case WaveformViewModel::MotionAnswer::redraw:
        redraw();
        break;
    case WaveformViewModel::MotionAnswer::refresh:
        Refresh();
        break;
    case WaveformViewModel::MotionAnswer::nothing:
        break;
    }
}

void Waveform::OnMouseEnter(wxMouseEvent&)
{
    model.setHover(true);
    Refresh();
}

void Waveform::OnMouseLeave(wxMouseEvent&)
{
    model.setHover(false);
    Refresh();
}

void Waveform::OnSize(wxSizeEvent&)
{
    const int waveHeight = model.waveArea().height;
    recalcSize();
    if (peaksMade) {
        // The overview's width follows the view's; the wave picture depends
        // only on the wave area's height.
        makeWaveformBitmap(overviewBitmap, overviewPeaks, true, model.stripArea().height,
                           model.stripArea().width);
        if (model.waveArea().height != waveHeight)
            makeWavePicture();
    }
    // Painted with the rest of the window: painting here at once would paint
    // the whole window, the editor with a long text too, at every step of
    // the main window's layout, which sizes this view many times over.
    model.centre();
    Refresh(false);
    placeZoomButtons();
    Layout();
}
