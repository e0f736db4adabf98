#include "editor/RTFReader.h"

#include "app/Util.h"

#include <wx/log.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>
#include <set>

namespace {

const wxUniChar lineBreakChar = 29;
const wxUniChar replacementChar = 0xFFFD;

bool isLetter(int c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(int c)
{
    return c >= '0' && c <= '9';
}

// Ends of the word that follows the tag for a stored time: the characters
// that end the word without being part of it.
bool endsStampTag(int c)
{
    return c < 0 || c == ' ' || c == '{' || c == '}' || c == '\\' || c == ';' || c == '(' || c == ')'
        || c == '\r' || c == '\n' || c == 29;
}

int32_t saturatedAdd(int64_t value)
{
    return static_cast<int32_t>(std::min<int64_t>(value, INT32_MAX));
}

// The leading decimal digits of a piece of a field word; 0 when it does not
// begin with a digit.
int64_t leadingNumber(const std::string& piece)
{
    int64_t value = 0;
    for (char c : piece) {
        if (!isDigit(c))
            break;
        value = std::min<int64_t>(value * 10 + (c - '0'), INT32_MAX);
    }
    return value;
}

// The character words of RTF: quotes, dashes, spaces of fixed widths, the
// bullet, and the invisible joiners and direction marks.
struct CharacterWord {
    const char* name;
    unsigned code;
};
const CharacterWord characterWords[] = {
    {"lquote", 0x2018}, {"rquote", 0x2019}, {"ldblquote", 0x201C}, {"rdblquote", 0x201D},
    {"bullet", 0x2022}, {"emdash", 0x2014}, {"endash", 0x2013}, {"enspace", 0x2002},
    {"emspace", 0x2003}, {"qmspace", 0x2005}, {"zwj", 0x200D}, {"zwnj", 0x200C},
    {"ltrmark", 0x200E}, {"rtlmark", 0x200F}, {"zwbo", 0x200B}, {"zwnbo", 0xFEFF},
};

// Groups whose content is never document text: pictures and embedded
// objects (hexadecimal or binary data), page furniture (headers, footers,
// footnotes and their separators), the stand-in text that word processors
// write for readers that do not know nested tables, and tables the reader
// does not use.
const char* const skippedGroups[] = {
    "info", "stylesheet", "pict", "nonshppict", "object", "objdata", "header", "headerl",
    "headerr", "headerf", "footer", "footerl", "footerr", "footerf", "footnote", "ftnsep",
    "ftnsepc", "ftncn", "aftnsep", "aftnsepc", "aftncn", "nonesttables", "listtable",
    "listoverridetable", "revtbl", "rsidtbl", "xmlnstbl", "themedata", "colorschememapping",
    "latentstyles", "datastore", "generator", "pgdsctbl",
};

bool isBlank(const wxString& text)
{
    return text.find_first_not_of(" \t") == wxString::npos;
}

const char* const underlineOn[] = {"ul", "uld", "uldb", "ulw", "uldash", "ulwave", "ulth"};

template <size_t N>
bool oneOf(const std::string& name, const char* const (&list)[N])
{
    return std::any_of(std::begin(list), std::end(list), [&](const char* item) { return name == item; });
}

}  // namespace

wxString RTFReader::hexChar(unsigned byte, int codePage)
{
    hexBytes.use(codePage > 0 ? codePage : documentCodePage);
    return hexBytes.add(static_cast<unsigned char>(byte));
}

// The code page of the current group's font, else the document's.
int RTFReader::currentCodePage() const
{
    return groups.back().codePage;
}

int RTFReader::codePageOfFont(int number) const
{
    auto it = fontCodePages.find(number);
    return it == fontCodePages.end() ? 0 : it->second;
}

wxRichTextAttr RTFReader::defaultCharacterStyle(wxRichTextAttr base) const
{
    base.SetFontSize(12);
    base.SetFontFamily(wxFONTFAMILY_SWISS);
    base.SetFontStyle(wxFONTSTYLE_NORMAL);
    base.SetFontWeight(wxFONTWEIGHT_LIGHT);
    base.SetFontUnderlined(false);
    base.SetFontFaceName(wxString());
    base.SetTextColour(wxColour(0, 0, 0));
    return base;
}

bool RTFReader::read(const std::string& bytes, wxRichTextBuffer& target)
{
    const size_t afterMark = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    const size_t start = bytes.find_first_not_of(" \t\r\n", afterMark);
    if (start == std::string::npos || bytes.compare(start, 5, "{\\rtf") != 0)
        return false;

    buffer = &target;
    begin = bytes.data();
    nextReport = begin + progressStep;
    pos = bytes.data() + start;
    end = bytes.data() + bytes.size();
    target.ResetAndClearCommands();
    target.DeleteChildren();
    const wxRichTextAttr basic = defaultCharacterStyle(target.GetBasicStyle());
    target.SetBasicStyle(basic);
    styles.assign(1, basic);
    groups.assign(1, Group());
    cutShort = false;

    while (!atEnd()) {
        if (pos >= nextReport && !goesOn())
            return false;
        const int c = static_cast<unsigned char>(*pos++);
        if (c == '\\') {
            if (nextIsEscapedChar()) {
                const char next = *pos++;
                groupJustOpened = false;
                hexBytes.reset();
                if (!takeFallback())
                    addChar(wxUniChar(next));
                continue;
            }
            handleWord(readTag());
        } else if (c == '{' || c == '}') {
            // A Unicode character's fallback never reaches past a brace.
            fallbackLeft = 0;
            hexBytes.reset();
            if (c == '{') {
                push();
                groupJustOpened = true;
            } else {
                flush();
                endListText();
                pop();
                groupJustOpened = false;
            }
        } else if (c >= 32 || c == '\t') {
            // A tab of the file is a tab, as \tab is; other control
            // characters (line ends among them) are not text.
            groupJustOpened = false;
            if (takeFallback())
                continue;
            // A double-byte character's trail byte may stand as itself.
            if (hexBytes.waiting())
                addText(hexBytes.add(static_cast<unsigned char>(c)));
            else
                addChar(wxUniChar(c));
        }
    }
    cutShort = cutShort || styles.size() > 1 || overflowDepth > 0;
    finish();
    return true;
}

// The next bytes are the control word, whole.
bool RTFReader::nextIsWord(const char* name) const
{
    const size_t length = std::strlen(name);
    if (static_cast<size_t>(end - pos) < length + 1 || pos[0] != '\\' || std::strncmp(pos + 1, name, length) != 0)
        return false;
    return pos + 1 + length == end || !isLetter(static_cast<unsigned char>(pos[1 + length]));
}

// Reports the progress; false when the read is to stop.
bool RTFReader::goesOn()
{
    nextReport = pos + progressStep;
    return !onProgress || onProgress(static_cast<size_t>(pos - begin), static_cast<size_t>(end - begin));
}

bool RTFReader::nextIsEscapedChar() const
{
    const int next = peek();
    return next == '\\' || next == '{' || next == '}' || next == '\t';
}

// One control word, the backslash already read: a hexadecimal escape, a
// one-character control symbol, or letters with an optional signed number
// and an optional blank that belongs to the word. A backslash at the end of
// a line (LF, CR LF or CR) ends the paragraph, as \par does.
RTFReader::Word RTFReader::readTag()
{
    Word word;
    if (atEnd())
        return word;
    const int first = peek();
    if (first == '\n' || first == '\r') {
        ++pos;
        if (first == '\r' && peek() == '\n')
            ++pos;
        word.kind = Word::Control;
        word.name = "par";
        return word;
    }
    if (first == '\'') {
        ++pos;
        readHexOrStampTag(word);
        return word;
    }
    if (!isLetter(first)) {
        ++pos;
        word.kind = Word::Symbol;
        word.symbol = static_cast<char>(first);
        return word;
    }
    word.kind = Word::Control;
    bool tooLong = false;
    while (isLetter(peek())) {
        if (word.name.size() < maxWordLength)
            word.name += static_cast<char>(std::tolower(*pos));
        else
            tooLong = true;
        ++pos;
    }
    readNumber(word);
    if (peek() == ' ')
        ++pos;
    if (tooLong)
        word.kind = Word::None;
    return word;
}

void RTFReader::readNumber(Word& word)
{
    bool negative = false;
    if (peek() == '-' && pos + 1 < end && isDigit(pos[1])) {
        negative = true;
        ++pos;
    }
    int64_t value = 0;
    while (isDigit(peek())) {
        word.hasNumber = true;
        value = std::min<int64_t>(value * 10 + (*pos - '0'), int64_t(INT32_MAX) + 1);
        ++pos;
    }
    if (negative)
        value = -value;
    word.number = static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// \'xx, and the tag \'a4<ms>rest by which some programs store a time.
void RTFReader::readHexOrStampTag(Word& word)
{
    const int high = hexDigitValue(peek());
    if (high < 0)
        return;
    ++pos;
    const int low = hexDigitValue(peek());
    if (low < 0)
        return;
    ++pos;
    word.kind = Word::Hex;
    word.byte = static_cast<unsigned>(high * 16 + low);
    if (word.byte != 0xA4 || peek() != '<')
        return;

    std::string tag;
    while (!endsStampTag(peek()) && tag.size() < maxStampTagLength)
        tag += *pos++;
    if (peek() == ' ')
        ++pos;
    const size_t close = tag.find('>');
    if (close == std::string::npos) {
        word.extra = wxString::FromUTF8(tag) + " ";
        return;
    }
    int64_t ms = 0;
    for (size_t i = 1; i < close && isDigit(tag[i]); ++i)
        ms = std::min<int64_t>(ms * 10 + (tag[i] - '0'), INT32_MAX);
    word.kind = Word::StampTag;
    word.ms = static_cast<int32_t>(ms);
    word.extra = wxString::FromUTF8(tag.substr(close + 1));
}

// Hexadecimal escapes and control symbols count as one character of the
// fallback after a Unicode escape; control words end it.
bool RTFReader::isFallbackChar(const Word& word)
{
    return word.kind == Word::Hex || (word.kind == Word::Symbol && word.symbol != '*');
}

bool RTFReader::takeFallback()
{
    if (fallbackLeft <= 0)
        return false;
    --fallbackLeft;
    return true;
}

void RTFReader::handleWord(const Word& word)
{
    const bool opensGroup = groupJustOpened;
    groupJustOpened = false;
    if (word.kind != Word::Hex)
        hexBytes.reset();
    if (isFallbackChar(word) && takeFallback()) {
        addText(word.extra);
        return;
    }
    fallbackLeft = 0;

    switch (word.kind) {
    case Word::None:
        return;
    case Word::Hex:
        addText(hexChar(word.byte, currentCodePage()));
        addText(word.extra);
        return;
    case Word::StampTag:
        addText(timeToString(word.ms, "(H:MM:SS.m)") + word.extra);
        return;
    case Word::Symbol:
        if (word.symbol == '~')
            addChar(0x00A0);
        else if (word.symbol == '_')
            addChar(0x2011);
        else if (word.symbol == '-')
            addChar(0x00AD);  // the optional hyphen
        else if (word.symbol == '*') {
            flush();
            // The Unicode form of a \upr pair is text, read on as such.
            if (nextIsWord("ud"))
                return;
            if (nextIsWord("pn"))
                readNumbering();
            else
                skipGroup();
            pop();
        }
        return;
    case Word::Control:
        break;
    }
    if (word.isNumbered("u")) {
        // A number that is no character leaves its fallback to be read.
        if (handleUnicode(word.number))
            fallbackLeft = groups.back().fallbackLength;
    } else if (word.isNumbered("uc")) {
        groups.back().fallbackLength = std::clamp<int32_t>(word.number, 0, 16);
    } else if (word.is("par")) {
        endParagraph(Ended::ByPar, opensGroup);
    } else if (word.is("cell") || word.is("nestcell")) {
        endParagraph(Ended::ByCell, false);
    } else if (word.is("pard")) {
        resetParagraph(opensGroup);
    } else if (word.is("listtext") || word.is("pntext")) {
        beginListText();
    } else {
        handleCharacterWord(word);
    }
}

void RTFReader::handleCharacterWord(const Word& word)
{
    if (word.is("tab")) {
        addChar('\t');
    } else if (word.is("line")) {
        addChar(lineBreakChar);
    } else if (word.is("bin")) {
        skipBinary(word.number);
    } else if (handleSymbolWord(word)) {
    } else if (word.is("chftn")) {
        // A footnote's mark in the text shows its number; the footnote's
        // own text is skipped with its group.
        addText(wxString::Format("%d", ++footnotes));
    } else {
        handleStyleWord(word);
    }
}

bool RTFReader::handleSymbolWord(const Word& word)
{
    wxString text;
    if (!handleSymbolWordInto(word, text))
        return false;
    addText(text);
    return true;
}

bool RTFReader::handleSymbolWordInto(const Word& word, wxString& text)
{
    if (word.kind != Word::Control || word.hasNumber)
        return false;
    for (const CharacterWord& symbol : characterWords) {
        if (word.name == symbol.name) {
            text += wxUniChar(symbol.code);
            return true;
        }
    }
    return false;
}

// Words that change the character style, or read a group; others are
// ignored.
void RTFReader::handleStyleWord(const Word& word)
{
    const std::string& name = word.name;
    if (word.isNumbered("deff")) {
        defaultFont = word.number;
    } else if (word.is("fonttbl")) {
        flush();
        readFontTable();
        pop();
        // The default font applies outside the table's group.
        if (defaultFont >= 0) {
            auto it = fonts.find(defaultFont);
            styleForChange().SetFontFaceName(it == fonts.end() ? wxString() : it->second);
            groups.back().codePage = codePageOfFont(defaultFont);
        }
    } else if (word.is("colortbl")) {
        flush();
        readColourTable();
        pop();
    } else if (word.is("plain")) {
        wxRichTextAttr& style = styleForChange();
        style = defaultCharacterStyle(style);
        // The document's default font, when it names one, is what plain
        // text is set in.
        auto it = fonts.find(defaultFont);
        if (it != fonts.end())
            style.SetFontFaceName(it->second);
        groups.back().codePage = codePageOfFont(defaultFont);
        groups.back().hidden = false;
    } else if (word.isNumbered("ansicpg")) {
        documentCodePage = std::max<int32_t>(word.number, 0);
    } else if (word.is("mac")) {
        documentCodePage = 10000;  // Mac Roman
    } else if (word.is("pc")) {
        documentCodePage = 437;
    } else if (word.is("pca")) {
        documentCodePage = 850;
    } else if (word.is("upr")) {
        skipAnsiForm();
    } else if (word.is("v")) {
        groups.back().hidden = !(word.hasNumber && word.number == 0);
    } else if (word.is("field")) {
        flush();
        readField();
    } else if (word.isNumbered("cf")) {
        if (word.number >= 0 && static_cast<size_t>(word.number) < colours.size())
            styleForChange().SetTextColour(colours[word.number]);
    } else if (word.isNumbered("fs")) {
        styleForChange().SetFontSize(std::clamp(word.number / 2, minPointSize, maxPointSize));
    } else if (word.isNumbered("f")) {
        auto it = fonts.find(word.number);
        if (it != fonts.end())
            styleForChange().SetFontFaceName(it->second);
        groups.back().codePage = codePageOfFont(word.number);
    } else if (oneOf(name, underlineOn) || name == "ulnone") {
        const bool on = name != "ulnone" && !(word.hasNumber && word.number == 0);
        styleForChange().SetFontUnderlined(on);
        ensureParagraph();
    } else if (word.is("b")) {
        const bool on = !(word.hasNumber && word.number == 0);
        styleForChange().SetFontWeight(on ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL);
        ensureParagraph();
    } else if (word.is("i")) {
        const bool on = !(word.hasNumber && word.number == 0);
        styleForChange().SetFontStyle(on ? wxFONTSTYLE_ITALIC : wxFONTSTYLE_NORMAL);
        ensureParagraph();
    } else if (word.kind == Word::Control && oneOf(name, skippedGroups)) {
        flush();
        skipGroup();
        pop();
    }
}

// A UTF-16 code unit; a surrogate pair is joined into one character and a
// surrogate without its partner becomes the replacement character. False
// for a number outside the 16-bit range.
bool RTFReader::handleUnicode(int32_t number)
{
    wxLogVerbose("UNICODE_CHAR: %d => %d", number, number);
    if (number < 0)
        number += 65536;
    if (number < 0 || number > 0xFFFF)
        return false;
    if (groups.back().hidden)
        return true;
    const unsigned unit = static_cast<unsigned>(number);
    if (RTFCodePage::isSymbolPrivateUse(unit) && RTFCodePage::isSymbol(currentCodePage())) {
        addText(symbolFontChar(unit));
    } else if (unit >= 0xD800 && unit <= 0xDBFF) {
        if (highSurrogate)
            pending += replacementChar;
        highSurrogate = unit;
    } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
        if (highSurrogate)
            pending += wxUniChar(0x10000 + ((highSurrogate - 0xD800) << 10) + (unit - 0xDC00));
        else
            pending += replacementChar;
        highSurrogate = 0;
    } else {
        addChar(wxUniChar(unit));
    }
    return true;
}

// A symbol font's private-use character (as other programs store its
// bytes) reads as its byte does.
wxString RTFReader::symbolFontChar(unsigned unit)
{
    return hexChar(unit - 0xF000, currentCodePage());
}

// \upr holds a text twice, its ANSI form in the first group and its
// Unicode form in the {\*\ud} group after it: the ANSI form goes.
void RTFReader::skipAnsiForm()
{
    flush();
    while (peek() == ' ' || peek() == '\r' || peek() == '\n')
        ++pos;
    if (peek() != '{')
        return;
    ++pos;
    push();
    skipGroup();
    pop();
}

// Walks the bytes up to and including the closing brace of the current
// group. Control words go to onWord (false stops the walk), characters to
// onChar (escaped ones flagged), braces to onBrace with the depth inside the
// group (an opening brace for which it returns false was consumed by it).
// Binary data is skipped, so it never counts as braces or text.
template <class OnWord, class OnChar, class OnBrace>
void RTFReader::walkGroup(OnWord onWord, OnChar onChar, OnBrace onBrace)
{
    int depth = 0;
    while (!atEnd() && depth >= 0) {
        const int c = static_cast<unsigned char>(*pos++);
        if (c == '\\') {
            if (nextIsEscapedChar()) {
                onChar(static_cast<unsigned char>(*pos++), true);
                continue;
            }
            const Word word = readTag();
            if (word.is("bin"))
                skipBinary(word.number);
            else if (!onWord(word))
                return;
        } else if (c == '{') {
            if (onBrace(true, depth))
                ++depth;
        } else if (c == '}') {
            --depth;
            onBrace(false, depth);
        } else {
            onChar(c, false);
        }
    }
    // The document ended before the group's closing brace.
    if (depth >= 0)
        cutShort = true;
}

// Font table: each entry's number (\fN) and its face name up to ";". Escaped
// characters belong to the name; groups inside an entry (alternative names,
// font classification data) do not.
void RTFReader::readFontTable()
{
    fonts.clear();
    fontCodePages.clear();
    int number = 0;
    wxString name;
    // Fonts whose \cpg names their code page, which holds over their
    // character set's.
    std::set<int> ownCodePage;
    // Characters after a Unicode escape still to drop, and how many follow
    // each escape in the current entry.
    int fallback = 0;
    int fallbackLength = groups.back().fallbackLength;
    walkGroup(
        [&](const Word& word) {
            if (isFallbackChar(word) && fallback > 0) {
                --fallback;
                return true;
            }
            fallback = 0;
            if (word.kind != Word::Hex)
                hexBytes.reset();
            if (word.isNumbered("f")) {
                number = word.number;
            } else if (word.isNumbered("fcharset")) {
                if (!ownCodePage.count(number))
                    fontCodePages[number] = RTFCodePage::ofCharset(word.number);
            } else if (word.isNumbered("cpg") && word.number > 0) {
                fontCodePages[number] = word.number;
                ownCodePage.insert(number);
            } else if (word.kind == Word::Hex) {
                name += hexChar(word.byte, codePageOfFont(number));
            } else if (word.isNumbered("uc")) {
                fallbackLength = std::clamp<int32_t>(word.number, 0, 16);
            } else if (word.isNumbered("u") && word.number > 0 && word.number <= 0xFFFF) {
                name += wxUniChar(word.number);
                fallback = fallbackLength;
            }
            return true;
        },
        [&](int c, bool escaped) {
            if (c == ';' && !escaped) {
                // The Symbol font shows Greek letters and signs, other
                // symbol fonts their own pictures. (A font of that name
                // without the symbol character set, as the program writes
                // it, holds the text that its bytes name.)
                if (codePageOfFont(number) == RTFCodePage::symbol && !ownCodePage.count(number)
                    && wxString(name).Trim(true).Trim(false).IsSameAs("Symbol", false))
                    fontCodePages[number] = RTFCodePage::symbolFace;
                fonts[number] = name;
                name.clear();
                fallback = 0;
            } else if (c >= 32 && fallback > 0) {
                --fallback;
            } else if (c >= 32) {
                name += wxUniChar(c);
            }
        },
        [&](bool open, int depth) {
            fallback = 0;
            if (!open) {
                name.clear();
                fallbackLength = groups.back().fallbackLength;
                return true;
            }
            if (depth < 1)
                return true;
            skipGroup();
            return false;
        });
}

void RTFReader::readColourTable()
{
    colours.clear();
    int red = -1, green = -1, blue = -1;
    if (peek() == ';') {
        ++pos;
        colours.push_back(buffer->GetBasicStyle().GetTextColour());
    }
    walkGroup(
        [&](const Word& word) {
            const int value = std::clamp<int32_t>(word.number, 0, 255);
            if (word.isNumbered("red"))
                red = value;
            else if (word.isNumbered("green"))
                green = value;
            else if (word.isNumbered("blue"))
                blue = value;
            if (red >= 0 && green >= 0 && blue >= 0) {
                colours.emplace_back(red, green, blue);
                red = green = blue = -1;
            }
            return true;
        },
        [](int, bool) {}, [](bool, int) { return true; });
}

// Where the time such as 01:02:03-4 begins in a word of a hyperlink field
// (after a quote, say); npos when the word holds none.
size_t RTFReader::stampStart(const std::string& word) const
{
    auto digits = [&](size_t& at) {
        size_t n = 0;
        while (n < 2 && at < word.size() && isDigit(word[at])) {
            ++at;
            ++n;
        }
        return n > 0;
    };
    for (size_t start = 0; start < word.size(); ++start) {
        size_t at = start;
        if (digits(at) && at < word.size() && word[at++] == ':' && digits(at) && at < word.size()
            && word[at++] == ':' && digits(at) && at < word.size() && word[at++] == '-' && digits(at))
            return start;
    }
    return std::string::npos;
}

wxString RTFReader::stampOfWord(const std::string& word) const
{
    int64_t parts[4] = {0, 0, 0, 0};
    size_t piece = 0;
    size_t from = 0;
    while (piece < 4 && from <= word.size()) {
        const size_t cut = word.find_first_of(":-", from);
        const size_t to = cut == std::string::npos ? word.size() : cut;
        parts[piece++] = leadingNumber(word.substr(from, to - from));
        if (cut == std::string::npos)
            break;
        from = cut + 1;
    }
    const int64_t ms = parts[0] * 3600000 + parts[1] * 60000 + parts[2] * 1000 + parts[3] * 100;
    return timeToString(saturatedAdd(ms), "#HH:MM:SS-m#");
}

// A field: a hyperlink whose words hold a time becomes that time stamp, and
// its displayed text is dropped; any other field keeps its displayed text,
// which the main loop then reads with its styles.
void RTFReader::readField()
{
    wxString result;
    std::string word;
    bool hyperlink = false;
    bool keepsResult = false;
    auto completeWord = [&]() {
        if (wxString(word).IsSameAs("hyperlink", false)) {
            hyperlink = true;
        } else if (const size_t start = hyperlink ? stampStart(word) : std::string::npos;
                   start != std::string::npos) {
            result += stampOfWord(word.substr(start));
            wxLogMessage("%s", "HYPERLINK FOUND - CONVERT " + wxString::FromUTF8(word) + " TO " + result);
        }
        word.clear();
    };
    int openGroups = 0;
    walkGroup(
        [&](const Word& tag) {
            word.clear();
            if (!tag.is("fldrslt"))
                return true;
            if (result.empty()) {
                keepsResult = true;
                return false;
            }
            hyperlink = false;  // the displayed text repeats the time
            return true;
        },
        [&](int c, bool escaped) {
            if (c == ' ' && !escaped)
                completeWord();
            else if (word.size() < maxFieldWordLength)
                word += static_cast<char>(c);
        },
        [&](bool open, int depth) {
            if (open)
                word.clear();
            else
                completeWord();
            openGroups = open ? depth + 1 : depth;
            return true;
        });
    if (keepsResult) {
        // The main loop reads the displayed text; it needs a style for each
        // group that is still open inside the field.
        for (int i = 0; i < openGroups; ++i)
            push();
        return;
    }
    if (atEnd())
        completeWord();
    addText(result);
    flush();
    pop();
}

// The numbering of a list item in the form of older word processors
// ({\*\pn ...}): a bullet, or a number with the texts before and after it,
// counted on from the item before when that has the same numbering. It
// gives the item its marker where the writer left the item's list-number
// text empty (or wrote none), as some do.
void RTFReader::readNumbering()
{
    Numbering numbering;
    wxString* text = nullptr;
    int textDepth = -1;
    int depth = 0;
    walkGroup(
        [&](const Word& word) {
            if (word.is("pnlvlblt"))
                numbering.kind = Numbering::Bullet;
            else if (word.is("pnlvlbody") || (word.is("pnlvl") && word.hasNumber))
                numbering.kind = Numbering::Number;
            else if (word.is("pnlvlcont"))
                numbering.kind = Numbering::None;
            else if (word.isNumbered("pnstart"))
                numbering.start = word.number;
            else if (word.isNumbered("pnf"))
                numbering.codePage = codePageOfFont(word.number);
            else if (word.is("pnucrm") || word.is("pnlcrm") || word.is("pnucltr") || word.is("pnlcltr") || word.is("pndec"))
                numbering.format = word.name;
            else if (word.is("pntxtb") || word.is("pntxta")) {
                text = word.is("pntxtb") ? &numbering.before : &numbering.after;
                textDepth = depth;
            } else if (text && word.kind == Word::Hex)
                *text += hexChar(word.byte, numbering.codePage);
            else if (text && word.isNumbered("u") && word.number > 0 && word.number <= 0xFFFF)
                *text += RTFCodePage::isSymbolPrivateUse(word.number) && RTFCodePage::isSymbol(numbering.codePage)
                             ? hexChar(word.number - 0xF000, numbering.codePage)
                             : wxString(wxUniChar(static_cast<unsigned>(word.number)));
            else if (text && handleSymbolWordInto(word, *text)) {
            }
            return true;
        },
        [&](int c, bool) {
            if (text && c >= 32 && text->length() < maxWordLength)
                *text += wxUniChar(static_cast<unsigned>(c));
        },
        [&](bool open, int at) {
            depth = open ? at + 1 : at;
            if (!open && depth <= textDepth) {
                text = nullptr;
                textDepth = -1;
            }
            return true;
        });
    applyNumbering(numbering);
}

void RTFReader::applyNumbering(const Numbering& numbering)
{
    paragraphNumbered = true;
    if (numbering.kind == Numbering::None)
        return;
    const bool continues = lastNumbering.kind == numbering.kind && lastNumbering.format == numbering.format
                           && lastNumbering.start == numbering.start && lastNumbering.before == numbering.before
                           && lastNumbering.after == numbering.after;
    const int32_t number = continues ? saturatedAdd(int64_t(lastNumber) + 1) : numbering.start;
    lastNumbering = numbering;
    lastNumber = number;
    const bool noMarkerYet = !paragraph || ended != Ended::No || paragraph->GetChildCount() == 0;
    if (!noMarkerYet && !(listMarkerOnly && paragraphIsBlank()))
        return;
    if (!noMarkerYet)
        paragraph->DeleteChildren();
    wxString marker = numbering.before;
    if (numbering.kind == Numbering::Number)
        marker += numberText(number, numbering.format);
    addText(marker + numbering.after + "\t");
}

bool RTFReader::paragraphIsBlank() const
{
    for (wxRichTextObjectList::compatibility_iterator node = paragraph->GetChildren().GetFirst(); node;
         node = node->GetNext()) {
        auto* run = dynamic_cast<wxRichTextPlainText*>(node->GetData());
        if (run && run->GetText().find_first_not_of(" \t") != wxString::npos)
            return false;
    }
    return true;
}

// A list item's number in the numbering's format: decimal, Roman or letters.
wxString RTFReader::numberText(int32_t number, const std::string& format)
{
    if (format == "pnucltr" || format == "pnlcltr") {
        wxString letters;
        for (int64_t n = std::max<int32_t>(number, 1); n > 0; n = (n - 1) / 26)
            letters.insert(0, 1, wxUniChar(static_cast<unsigned>((format == "pnucltr" ? 'A' : 'a') + (n - 1) % 26)));
        return letters;
    }
    if ((format == "pnucrm" || format == "pnlcrm") && number > 0 && number < 4000) {
        static const struct {
            int value;
            const char* upper;
            const char* lower;
        } numerals[] = {{1000, "M", "m"}, {900, "CM", "cm"}, {500, "D", "d"}, {400, "CD", "cd"}, {100, "C", "c"},
                        {90, "XC", "xc"}, {50, "L", "l"},    {40, "XL", "xl"}, {10, "X", "x"},   {9, "IX", "ix"},
                        {5, "V", "v"},    {4, "IV", "iv"},   {1, "I", "i"}};
        wxString roman;
        for (const auto& numeral : numerals)
            for (; number >= numeral.value; number -= numeral.value)
                roman += format == "pnucrm" ? numeral.upper : numeral.lower;
        return roman;
    }
    return wxString::Format("%d", number);
}

// Reads up to and including the closing brace of the current group.
void RTFReader::skipGroup()
{
    walkGroup([](const Word&) { return true; }, [](int, bool) {}, [](bool, int) { return true; });
}

void RTFReader::skipBinary(int32_t count)
{
    if (count <= 0)
        return;
    pos += std::min<size_t>(static_cast<size_t>(count), static_cast<size_t>(end - pos));
}

void RTFReader::push()
{
    if (styles.size() < maxStyleDepth) {
        styles.push_back(styles.back());
        groups.push_back(groups.back());
    } else {
        ++overflowDepth;
    }
}

void RTFReader::pop()
{
    if (overflowDepth > 0) {
        --overflowDepth;
    } else if (styles.size() > 1) {
        styles.pop_back();
        groups.pop_back();
    }
}

// The current style, after the text collected with it so far has been
// written.
wxRichTextAttr& RTFReader::styleForChange()
{
    flush();
    return styles.back();
}

void RTFReader::ensureParagraph()
{
    if (paragraph)
        return;
    newParagraph();
    autoParagraph = true;
}

void RTFReader::newParagraph()
{
    flush();
    appendParagraph();
}

void RTFReader::appendParagraph()
{
    wxRichTextAttr style = styles.back();
    paragraph = new wxRichTextParagraph(buffer, &style);
    buffer->AppendChild(paragraph);
    autoParagraph = false;
    ended = Ended::No;
    listMarkerOnly = false;
}

// \par and a table cell's end. Other programs end each paragraph with \par,
// so the next paragraph begins with the next text and a document's last \par
// adds no empty paragraph; a \par that opens a group (the form the program
// writes, one group per paragraph) begins its paragraph at once.
void RTFReader::endParagraph(Ended by, bool opensGroup)
{
    flush();
    if (!paragraphNumbered)
        lastNumbering = Numbering();
    paragraphNumbered = false;
    if (!paragraph) {
        appendParagraph();
        if (by == Ended::ByCell)
            ended = by;
        return;
    }
    if (ended != Ended::No) {
        // The \par of a cell's last paragraph has ended the cell already.
        if (by == Ended::ByCell && ended == Ended::ByPar) {
            ended = by;
            return;
        }
        appendParagraph();  // an empty paragraph, or an empty cell
        ended = by;
        return;
    }
    if (by == Ended::ByPar && autoParagraph && paragraph->GetChildCount() == 0) {
        autoParagraph = false;
        return;
    }
    autoParagraph = false;
    if (opensGroup && by == Ended::ByPar)
        appendParagraph();
    else
        ended = by;
}

// \pard: it begins the first paragraph, and after text it begins a new one;
// where a paragraph has not yet had text (a list item's number, a table
// cell), it changes nothing but that the paragraph is one of the document,
// and where one has just ended, the next begins with its text. A \pard
// that opens a group after a paragraph's end (the form the program writes,
// one group per paragraph) begins its paragraph at once, so a paragraph of
// blanks keeps them.
void RTFReader::resetParagraph(bool opensGroup)
{
    flush();
    if (!paragraph) {
        appendParagraph();
    } else if (ended == Ended::No && paragraph->GetChildCount() > 0 && !listMarkerOnly) {
        ended = Ended::ByPar;
    } else if (ended == Ended::No) {
        autoParagraph = false;
    } else if (ended == Ended::ByPar && opensGroup) {
        appendParagraph();
    }
}

// The group of a list item's number or bullet (\listtext, \pntext), which
// word processors write before the \pard of the item's paragraph: the
// marker begins the paragraph, and that \pard does not end it.
void RTFReader::beginListText()
{
    flush();
    listMarkerBegins = !paragraph || ended != Ended::No || paragraph->GetChildCount() == 0;
    listTextDepth = styles.size() + overflowDepth;
}

void RTFReader::endListText()
{
    if (listTextDepth == 0 || styles.size() + overflowDepth != listTextDepth)
        return;
    listMarkerOnly = listMarkerBegins && paragraph && ended == Ended::No;
    listTextDepth = 0;
}

void RTFReader::addChar(wxUniChar ch)
{
    if (highSurrogate) {
        pending += replacementChar;
        highSurrogate = 0;
    }
    const unsigned code = ch.GetValue();
    if ((code < 32 && code != '\t' && ch != lineBreakChar) || groups.back().hidden)
        return;
    pending += ch;
}

void RTFReader::addText(const wxString& text)
{
    for (wxUniChar ch : text)
        addChar(ch);
}

// Writes the collected text as one run of the current style into the
// current paragraph. Text before the first paragraph word begins the first
// paragraph, and text after a paragraph's end the next one; blanks and tabs
// alone (between the groups of a document's head, say) begin none.
void RTFReader::flush()
{
    if (highSurrogate) {
        pending += replacementChar;
        highSurrogate = 0;
    }
    if (pending.empty())
        return;
    if (!paragraph || ended != Ended::No) {
        if (isBlank(pending)) {
            pending.clear();
            return;
        }
        appendParagraph();
    }
    wxRichTextAttr style = styles.back();
    paragraph->AppendChild(new wxRichTextPlainText(pending, paragraph, &style));
    pending.clear();
    if (listTextDepth == 0)
        listMarkerOnly = false;
}

// Every paragraph gets at least an empty run, and the buffer at least one
// paragraph, so positions in the document always have a paragraph and run.
void RTFReader::finish()
{
    flush();
    if (buffer->GetChildCount() == 0)
        newParagraph();
    for (wxRichTextObjectList::compatibility_iterator node = buffer->GetChildren().GetFirst(); node;
         node = node->GetNext()) {
        wxRichTextParagraph* para = dynamic_cast<wxRichTextParagraph*>(node->GetData());
        if (para && para->GetChildCount() == 0) {
            wxRichTextAttr style = para->GetAttributes();
            para->AppendChild(new wxRichTextPlainText(wxString(), para, &style));
        }
    }
    buffer->UpdateRanges();
    buffer->Invalidate(wxRICHTEXT_ALL);
    fonts.clear();
    fontCodePages.clear();
    colours.clear();
    styles.clear();
    groups.clear();
}
