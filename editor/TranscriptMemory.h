// How much memory a transcript takes once read into the editor, and how
// much the machine can give: a file that would need more is refused before
// it is read, instead of the program running out of memory on the way.
#pragma once

#include <cstdint>
#include <string>

namespace TranscriptMemory {

// What the editor holds per paragraph (the paragraph, its text run and a
// line, each with its full set of attributes) and per byte of the file (the
// text in four bytes a character, further runs, lines and measures), as
// measured on long transcripts; rounded up.
constexpr uint64_t bytesPerParagraph = 3200;
constexpr uint64_t bytesPerFileByte = 12;

// The least a file of this size can need: the bytes read and their text.
uint64_t leastNeed(uint64_t fileBytes);
// The need of a file whose bytes are known: RTF counts its paragraph ends,
// plain text its line ends.
uint64_t need(const std::string& bytes, bool rtf);
uint64_t paragraphEnds(const std::string& bytes, bool rtf);

// The longest paragraph the editor takes, in bytes of the file: the
// toolkit measures a paragraph's text as one piece, and one of 20 MB held
// the window for good. Files with a longer one are refused before they are
// read into the editor.
constexpr uint64_t longestParagraphBytes = 12u << 20;
// The bytes of the file's longest paragraph: between two paragraph ends
// (RTF's \par, \cell and \row; a line end in plain text).
uint64_t longestParagraph(const std::string& bytes, bool rtf);

// What a transcript may take: three quarters of the memory the system has
// available, and no more than the process's own limits (its address space,
// its control group) leave, counted from the given meminfo, cgroup and
// status texts (empty: no such limit).
uint64_t budget(const std::string& meminfo, const std::string& cgroupMax, const std::string& cgroupCurrent,
                uint64_t addressSpaceLimit, uint64_t addressSpaceUsed);
// The same for this machine and process now, no more than the limit below.
uint64_t budgetNow();
// A lower limit for budgetNow, in bytes (0: none), for trials of the guard
// without gigabytes.
void limitBudget(uint64_t bytes);

// The memory the process really holds now (its resident set); 0 when the
// system does not tell. A load stops when it has grown by more than its
// budget, whatever its counts promised.
uint64_t residentBytes();

// "about 6,100 MB are needed, 4,000 MB are free"
std::string tooLargeDetail(uint64_t need, uint64_t budget);

}  // namespace TranscriptMemory
