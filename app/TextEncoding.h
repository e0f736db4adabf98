// Decoding the bytes of text files that people may have written with any
// editor.
#pragma once

#include <string>
#include <wx/string.h>

// A byte-order mark picks the encoding (UTF-8, UTF-16 or UTF-32, either byte
// order), else UTF-8. UTF-8 with a few broken bytes (no more than it has
// characters of several bytes) stays UTF-8, each broken byte read as the
// replacement character U+FFFD, and replaced (when given) tells how many
// there were. Other bytes that are no valid UTF-8 are read as Windows-1252
// (what editors of the Western code page write: “ ” € – are its bytes 0x80 to
// 0x9F), the five bytes that code page leaves undefined as Latin-1. So a file
// written in another encoding keeps its text instead of reading as empty.
wxString decodeText(const std::string& bytes, size_t* replaced = nullptr);

// The character of a byte in Windows-1252, the five bytes that code page
// leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) as Latin-1.
char32_t windows1252Char(unsigned char byte);
