/*
 * Keeps a copy of a drawn picture on a surface similar to the window's, from which the window can
 * be painted. update refreshes the changed parts, moveColumns shifts columns within the copy, and
 * show puts it on the window. Between calls the copy and its scratch surface exist together or not
 * at all. Where a step cannot be done both are dropped: show then returns false, and a later
 * update builds the copy anew.
 */
#include "app/ScreenPicture.h"

#include "app/Drawing.h"

#include <cairo.h>

namespace {

void clipTo(cairo_t* cairo, const wxRegion& region)
{
    for (wxRegionIterator part(region); part; ++part)
        cairo_rectangle(cairo, part.GetX(), part.GetY(), part.GetW(), part.GetH());
    cairo_clip(cairo);
}

// Copies the area of `from` that lies at (x, y) to the area of `to` at
// (toX, toY).
void copyArea(cairo_surface_t* from, int x, int y, cairo_surface_t* to, int toX, int toY, int width,
              int height)
{
    cairo_t* cairo = cairo_create(to);
    cairo_set_operator(cairo, CAIRO_OPERATOR_SOURCE);
    // The offset places the source's origin: with x = 30 and toX = 0 it lies at -30, so column 30
    // lands on column 0.
    cairo_set_source_surface(cairo, from, toX - x, toY - y);
    cairo_rectangle(cairo, toX, toY, width, height);
    cairo_fill(cairo);
    cairo_destroy(cairo);
}

}  // namespace

ScreenPicture::~ScreenPicture()
{
    drop();
}

bool ScreenPicture::holds(const wxSize& size) const
{
    return copy && copySize == size;
}

void ScreenPicture::drop()
{
    if (copy)
        cairo_surface_destroy(copy);
    if (scratch)
        cairo_surface_destroy(scratch);
    copy = scratch = nullptr;
    copySize = wxSize();
}

void ScreenPicture::makeFor(wxDC& windowPaint, const wxSize& size)
{
    drop();
    cairo_t* window = cairoOf(windowPaint);
    if (!window || size.x <= 0 || size.y <= 0)
        return;
    cairo_surface_t* target = cairo_get_target(window);
    copy = cairo_surface_create_similar(target, CAIRO_CONTENT_COLOR, size.x, size.y);
    scratch = cairo_surface_create_similar(target, CAIRO_CONTENT_COLOR, size.x, size.y);
    // Cairo reports a failed creation through the surface's status, not a null pointer.
    if (cairo_surface_status(copy) != CAIRO_STATUS_SUCCESS || cairo_surface_status(scratch) != CAIRO_STATUS_SUCCESS) {
        drop();
        return;
    }
    copySize = size;
}

void ScreenPicture::update(wxDC& windowPaint, wxDC& picture, const wxRegion& changed)
{
    const wxSize size = picture.GetSize();
    // Taken before makeFor, after which holds would be true: a new copy has no picture yet and is
    // painted whole, whatever the region says.
    const bool fresh = !holds(size);
    if (fresh)
        makeFor(windowPaint, size);
    cairo_t* from = cairoOf(picture);
    if (!copy || !from) {
        drop();
        return;
    }
    if (!fresh && changed.IsEmpty())
        return;
    cairo_surface_t* source = cairo_get_target(from);
    cairo_surface_flush(source);
    cairo_t* cairo = cairo_create(copy);
    if (!fresh)
        clipTo(cairo, changed);
    cairo_set_operator(cairo, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cairo, source, 0, 0);
    cairo_paint(cairo);
    cairo_destroy(cairo);
}

void ScreenPicture::moveColumns(const wxRect& area, int shift)
{
    if (!copy)
        return;
    const wxRect shown = area.Intersect(wxRect(copySize));
    // Both the area and the columns it is filled from must lie inside the copy.
    if (shown != area || !wxRect(copySize).Contains(wxRect(area.x + shift, area.y, area.width, area.height))) {
        drop();
        return;
    }
    // The two areas may overlap within one surface, so the pixels go through scratch. With area.x
    // = 0 and shift = 10, column 10 ends up at column 0.
    copyArea(copy, area.x + shift, area.y, scratch, 0, 0, area.width, area.height);
    copyArea(scratch, 0, 0, copy, area.x, area.y, area.width, area.height);
}

bool ScreenPicture::show(wxDC& windowPaint) const
{
    cairo_t* window = copy ? cairoOf(windowPaint) : nullptr;
    if (!window)
        return false;
    cairo_save(window);
    cairo_set_operator(window, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(window, copy, 0, 0);
    cairo_rectangle(window, 0, 0, copySize.x, copySize.y);
    cairo_fill(window);
    cairo_restore(window);
    return true;
}
