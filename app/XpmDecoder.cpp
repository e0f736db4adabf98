/*
 * Decodes an XPM in two passes over its strings: the colour lines fill a table indexed by pixel
 * code, then the codes of each row are looked up there and written as RGB bytes. Any deviation
 * from the narrow form ends this fast path before the caller's image is touched, and decodeXpm
 * then hands the same data to the toolkit.
 */
#include "app/XpmDecoder.h"

#include "app/PlainUtil.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

struct Header {
    int width = 0;
    int height = 0;
    int colours = 0;
    int charsPerPixel = 0;
};

// Text after the fourth number is ignored.
bool readHeader(const char* line, Header& header)
{
    return std::sscanf(line, "%d %d %d %d", &header.width, &header.height, &header.colours,
                       &header.charsPerPixel) == 4 &&
           header.width > 0 && header.height > 0 && header.colours > 0 &&
           (header.charsPerPixel == 1 || header.charsPerPixel == 2);
}

// The table index of a pixel code of one or two characters.
int codeIndex(const char* code, int charsPerPixel)
{
    // Unsigned, since a plain char above 127 can be negative and would index before the table. The
    // two characters " ." give 32 * 256 + 46 = 8238.
    const auto first = static_cast<unsigned char>(code[0]);
    return charsPerPixel == 1 ? first : first * 256 + static_cast<unsigned char>(code[1]);
}

// "<code> c #RRGGBB" into the table; false for any other form of line.
bool readColour(const char* line, int charsPerPixel, std::vector<long>& table)
{
    // Code, " c #" and six digits: ". c #FF00CC" has 1 + 10 = 11 characters. The length is tested
    // first, so the later reads stay inside the string.
    if (std::strlen(line) != static_cast<size_t>(charsPerPixel) + 10 ||
        std::strncmp(line + charsPerPixel, " c #", 4) != 0)
        return false;
    long rgb = 0;
    for (const char* digit = line + charsPerPixel + 4; *digit; ++digit) {
        const int value = hexDigitValue(static_cast<unsigned char>(*digit));
        if (value < 0)
            return false;
        rgb = rgb * 16 + value;
    }
    table[codeIndex(line, charsPerPixel)] = rgb;
    return true;
}

// The pixels; false when a row is short or holds an unknown code.
bool readRows(const char* const* rows, const Header& header, const std::vector<long>& table, unsigned char* rgb)
{
    const size_t rowLength = static_cast<size_t>(header.width) * header.charsPerPixel;
    for (int y = 0; y < header.height; ++y) {
        const char* row = rows[y];
        // A longer row passes; its surplus is not read.
        if (!row || std::strlen(row) < rowLength)
            return false;
        for (int x = 0; x < header.width; ++x, row += header.charsPerPixel, rgb += 3) {
            const long colour = table[codeIndex(row, header.charsPerPixel)];
            // -1 marks a code without a colour line; black is 0 and valid.
            if (colour < 0)
                return false;
            rgb[0] = static_cast<unsigned char>(colour >> 16);
            rgb[1] = static_cast<unsigned char>(colour >> 8);
            rgb[2] = static_cast<unsigned char>(colour);
        }
    }
    return true;
}

}  // namespace

bool readGeneratedXpm(const char* const* xpm, wxImage& image)
{
    Header header;
    if (!xpm || !xpm[0] || !readHeader(xpm[0], header))
        return false;
    // Sized for every possible index, at most 255 * 256 + 255 = 65535, so the lookups need no
    // range check.
    std::vector<long> table(header.charsPerPixel == 1 ? 256 : 65536, -1);
    for (int i = 1; i <= header.colours; ++i)
        if (!xpm[i] || !readColour(xpm[i], header.charsPerPixel, table))
            return false;
    // The image takes the buffer over and frees it with free().
    auto* rgb = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(header.width) * header.height * 3));
    if (!rgb)
        return false;
    if (!readRows(xpm + header.colours + 1, header, table, rgb)) {
        // The buffer stays ours until a wxImage is made from it.
        std::free(rgb);
        return false;
    }
    image = wxImage(header.width, header.height, rgb);
    return true;
}

wxImage decodeXpm(const char* const* xpm)
{
    wxImage image;
    if (!readGeneratedXpm(xpm, image))
        image = wxImage(xpm);
    return image;
}
