/*
 * Copies a rectangle of the X root window into a wxImage pixel by pixel, and saves images as PNG
 * files in a folder fixed at build time.
 */
#include "ScreenGrab.h"

#include <wx/filename.h>

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace mireltest {

wxImage grabScreen(const wxRect& area)
{
    Display* display = gdk_x11_display_get_xdisplay(gdk_display_get_default());
    // Sends the requests still queued on GDK's connection and waits for the server to process
    // them, so that earlier drawing is in the picture.
    XSync(display, False);
    XImage* shot = XGetImage(display, DefaultRootWindow(display), area.x, area.y, area.width,
                             area.height, AllPlanes, ZPixmap);
    if (!shot)
        return wxImage();
    wxImage image(area.width, area.height);
    for (int y = 0; y < area.height; ++y)
        for (int x = 0; x < area.width; ++x) {
            const unsigned long p = XGetPixel(shot, x, y);
            // Expects red, green and blue in the low 24 bits: 0x336699 becomes 0x33, 0x66, 0x99.
            image.SetRGB(x, y, (p >> 16) & 0xff, (p >> 8) & 0xff, p & 0xff);
        }
    XDestroyImage(shot);
    return image;
}

wxString screensFolder()
{
    return MIREL_SCREENS_DIR;
}

bool saveScreen(const wxImage& image, const wxString& name)
{
    wxFileName::Mkdir(screensFolder(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    return image.SaveFile(screensFolder() + "/" + name, wxBITMAP_TYPE_PNG);
}

}  // namespace mireltest
