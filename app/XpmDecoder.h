// Reads the XPM pictures that tools/make-images.py writes: a header
// "width height colours chars-per-pixel", one "<code> c #RRGGBB" line per
// colour, then the rows. A table lookup per pixel makes it many times faster
// than the toolkit's general XPM reader, which the start-up waited for.
#pragma once

#include <wx/image.h>

// The picture in that form; false for any other XPM form (named colours,
// "None", other keys) and for a short row or an unknown code.
bool readGeneratedXpm(const char* const* xpm, wxImage& image);

// The picture: read as above, or else by the toolkit's reader.
wxImage decodeXpm(const char* const* xpm);
