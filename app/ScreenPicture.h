// A copy of a window's picture kept where the window's pixels live: on X11
// a pixmap in the X server. The window paints its picture in the program's
// memory, sends only the parts that changed, and moves the copy there when
// its content scrolls; a paint then copies from the copy to the window
// without sending any pixels. Without a paint target to match, it keeps
// nothing and the caller draws its picture as before.
#pragma once

#include <wx/dc.h>
#include <wx/gdicmn.h>
#include <wx/region.h>

typedef struct _cairo_surface cairo_surface_t;

class ScreenPicture {
public:
    ScreenPicture() = default;
    ~ScreenPicture();
    ScreenPicture(const ScreenPicture&) = delete;
    ScreenPicture& operator=(const ScreenPicture&) = delete;

    // The copy is of that size and holds the picture but for what was
    // changed since it was last brought up to date.
    bool holds(const wxSize& size) const;
    // Forgets the copy: the next update sends all of the picture.
    void drop();

    // Brings the copy up to date with the picture in the memory dc, where
    // the region changed (all of it for a new copy), the copy being made
    // like the window's paint target.
    void update(wxDC& windowPaint, wxDC& picture, const wxRegion& changed);
    // Moves the area's content of the copy: it shows what stood `shift`
    // columns right of it (left for a negative shift), as the picture was
    // moved in memory.
    void moveColumns(const wxRect& area, int shift);
    // Copies the copy to the window; false when there is none to copy.
    bool show(wxDC& windowPaint) const;

private:
    void makeFor(wxDC& windowPaint, const wxSize& size);

    cairo_surface_t* copy = nullptr;
    // What a moved area passes through: a surface may not be copied onto
    // itself.
    cairo_surface_t* scratch = nullptr;
    wxSize copySize;
};
