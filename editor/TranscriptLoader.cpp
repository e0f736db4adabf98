#include "editor/TranscriptLoader.h"

#include "editor/LayoutDC.h"
#include "editor/RTFHandler.h"
#include "editor/TranscriptMemory.h"

#include <wx/ffile.h>
#include <wx/mstream.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/timer.h>

#include <algorithm>
#include <chrono>

namespace {

// The shares of the progress figure: reading the file, building its
// paragraphs, laying them out.
constexpr int readShare = 10;
constexpr int parseShare = 50;
// A share of the layout takes about this long, so paints and keys keep
// flowing meanwhile.
constexpr double shareMs = 50;

// A colour of its own: colours share their data by a count that is not
// safe between threads, and the worker copies the style again and again.
wxColour ownColour(const wxColour& colour)
{
    return colour.IsOk() ? wxColour(colour.Red(), colour.Green(), colour.Blue(), colour.Alpha()) : wxColour();
}

wxRichTextAttr ownCopy(const wxRichTextAttr& style)
{
    wxRichTextAttr copy(style);
    if (style.HasTextColour())
        copy.SetTextColour(ownColour(style.GetTextColour()));
    if (style.HasBackgroundColour())
        copy.SetBackgroundColour(ownColour(style.GetBackgroundColour()));
    if (style.GetUnderlineColour().IsOk())
        copy.SetFontUnderlined(style.GetUnderlineType(), ownColour(style.GetUnderlineColour()));
    return copy;
}

}  // namespace

TranscriptLoader::TranscriptLoader(wxRichTextCtrl& control, TextMeasures* measures, Host& host)
    : control(control), measures(measures), host(host)
{
}

TranscriptLoader::~TranscriptLoader()
{
    // The editor goes: nobody is told any more.
    whenDone = nullptr;
    cancelled = true;
    joinWorker();
    delete shareTimer;
}

void TranscriptLoader::start(const wxString& file, wxRichTextFileHandler* fileHandler, const wxRichTextAttr& basic,
                             Done onDone)
{
    if (loading)
        return;
    joinWorker();
    path = file;
    handler = fileHandler;
    rtf = dynamic_cast<wxRichTextRTFHandler*>(fileHandler) != nullptr;
    whenDone = std::move(onDone);
    cancelled = false;
    done = 0;
    ++serial;
    workerOutcome = Outcome::Read;
    cutShort = false;
    workerDetail.clear();
    memoryBudget = TranscriptMemory::budgetNow();
    residentAtStart = TranscriptMemory::residentBytes();
    read = std::make_unique<wxRichTextBuffer>();
    read->SetBasicStyle(ownCopy(basic));
    laidOut = std::make_unique<wxRichTextBuffer>();
    laidOut->SetBasicStyle(basic);
    laidOut->SetFontScale(control.GetBuffer().GetFontScale());
    laidOut->DeleteChildren();
    loading = true;
    host.loadBegins();

    if (CreateThread(wxTHREAD_JOINABLE) == wxTHREAD_NO_ERROR && GetThread() &&
        GetThread()->Run() == wxTHREAD_NO_ERROR) {
        threadStarted = true;
        return;
    }
    // Without a thread the file is read here, the window held meanwhile.
    Entry();
    parsed();
}

wxThread::ExitCode TranscriptLoader::Entry()
{
    std::string bytes;
    if (readBytes(bytes)) {
        const uint64_t need = TranscriptMemory::need(bytes, rtf);
        const uint64_t longest = TranscriptMemory::longestParagraph(bytes, rtf);
        if (longest > TranscriptMemory::longestParagraphBytes) {
            workerOutcome = Outcome::Unreadable;
            workerDetail = wxString::Format(
                "one paragraph of it runs for %llu MB without a paragraph end, and the editor takes paragraphs "
                "of up to %llu MB: split it into paragraphs in another program first",
                static_cast<unsigned long long>((longest + (1 << 20) - 1) >> 20),
                static_cast<unsigned long long>(TranscriptMemory::longestParagraphBytes >> 20));
        } else if (need > memoryBudget) {
            workerOutcome = Outcome::TooLarge;
            workerDetail = TranscriptMemory::tooLargeDetail(need, memoryBudget);
        } else if (!parse(bytes) && workerOutcome == Outcome::Read) {
            workerOutcome = Outcome::Unreadable;
            workerDetail = "the file is no " + handler->GetName() + " document or is damaged";
        }
    }
    if (cancelled)
        workerOutcome = Outcome::Cancelled;
    if (threadStarted) {
        const long mine = serial;
        control.CallAfter([this, mine] {
            if (mine == serial && loading)
                parsed();
        });
    }
    return nullptr;
}

bool TranscriptLoader::readBytes(std::string& bytes)
{
    wxFFile file(path, "rb");
    const wxFileOffset length = file.IsOpened() ? file.Length() : -1;
    if (length < 0) {
        workerOutcome = Outcome::Unreadable;
        workerDetail = "the file cannot be read";
        return false;
    }
    bytes.resize(static_cast<size_t>(length));
    size_t got = 0;
    const size_t chunk = 1 << 20;
    while (got < bytes.size() && !stopped()) {
        const size_t n = file.Read(&bytes[got], std::min(chunk, bytes.size() - got));
        if (n == 0)
            break;
        got += n;
        done = static_cast<int>(readShare * got / bytes.size());
    }
    if (stopped())
        return false;
    if (got != bytes.size() || file.Error()) {
        workerOutcome = Outcome::Unreadable;
        workerDetail = "the file cannot be read to its end";
        return false;
    }
    return true;
}

uint64_t TranscriptLoader::grownSinceStart() const
{
    const uint64_t now = TranscriptMemory::residentBytes();
    return now > residentAtStart ? now - residentAtStart : 0;
}

bool TranscriptLoader::parse(const std::string& bytes)
{
    if (!rtf) {
        wxMemoryInputStream stream(bytes.data(), bytes.size());
        return handler->LoadFile(read.get(), stream);
    }
    wxRichTextBuffer& buffer = *read;
    const uint64_t budget = memoryBudget;
    auto* rtfHandler = static_cast<wxRichTextRTFHandler*>(handler);
    const bool parsedWhole = rtfHandler->readBytes(bytes, buffer, [&](size_t at, size_t total) {
        done = readShare + static_cast<int>(parseShare * static_cast<double>(at) / std::max<size_t>(total, 1));
        // A file whose text takes more than its paragraph ends promised
        // stops before the memory runs out; so does one whose runs, styles
        // or lines take more than counted, by the memory really taken.
        const uint64_t counted = buffer.GetChildCount() * TranscriptMemory::bytesPerParagraph +
                                 TranscriptMemory::leastNeed(at);
        const uint64_t taken = std::max(counted, grownSinceStart());
        if (taken > budget) {
            workerOutcome = Outcome::TooLarge;
            workerDetail = TranscriptMemory::tooLargeDetail(taken * total / std::max<size_t>(at, 1), budget);
            return false;
        }
        return !stopped();
    });
    cutShort = parsedWhole && rtfHandler->readEndedEarly;
    return parsedWhole;
}

void TranscriptLoader::parsed()
{
    joinWorker();
    if (workerOutcome != Outcome::Read) {
        end(workerOutcome, workerDetail);
        return;
    }
    paragraphs = read->GetChildCount();
    moved = 0;
    share = 50;
    widest = height = bottom = 0;
    if (!shareTimer) {
        shareTimer = new wxTimer();
        shareTimer->Bind(wxEVT_TIMER, [this](wxTimerEvent&) { layOutShare(); });
    }
    // The scroll bar that the text will need takes its room first, so the
    // text is laid out once, at the width it is shown in.
    host.makeRoomForLongText();
    shareTimer->StartOnce(40);
}

void TranscriptLoader::layOutAgain()
{
    wxRichTextObjectList& laid = laidOut->GetChildren();
    while (!laid.IsEmpty()) {
        wxRichTextObject* paragraph = laid.GetLast()->GetData();
        laid.Erase(laid.GetLast());
        read->GetChildren().Insert(paragraph);
        paragraph->SetParent(read.get());
    }
    moved = 0;
    widest = height = bottom = 0;
}

void TranscriptLoader::layOutShare()
{
    if (!loading || cancelled)
        return;
    const auto began = std::chrono::steady_clock::now();
    // The lines of the layout take memory too.
    if (const uint64_t grown = grownSinceStart(); grown > memoryBudget) {
        end(Outcome::TooLarge, TranscriptMemory::tooLargeDetail(grown, memoryBudget));
        return;
    }
    wxRect space(control.GetUnscaledSize(control.GetClientSize()));
    space.width = std::max(space.width, 10);
    space.height = std::max(space.height, 10);
    // The window has another width now (the user sized it): all anew.
    if (laidOut->GetChildCount() > 0 && space.width != laidWidth)
        layOutAgain();
    laidWidth = space.width;
    // The share is laid out in a buffer of its own, as the start of a text,
    // and then moved down below the paragraphs before it: laid out together
    // with them, every share would walk the whole text again.
    wxRichTextBuffer batch;
    batch.SetBasicStyle(laidOut->GetBasicStyle());
    batch.SetFontScale(laidOut->GetFontScale());
    batch.DeleteChildren();
    wxRichTextObjectList& waiting = read->GetChildren();
    for (size_t n = 0; n < share && !waiting.IsEmpty(); ++n, ++moved) {
        wxRichTextObject* paragraph = waiting.GetFirst()->GetData();
        waiting.Erase(waiting.GetFirst());
        batch.AppendChild(paragraph);
    }
    batch.UpdateRanges();
    batch.Invalidate(wxRICHTEXT_ALL);

    // One context for the whole layout: a new one loads its fonts anew.
    if (!layoutDC) {
        layoutDC = std::make_unique<LayoutDC>(&control, measures);
        layoutDC->SetFont(control.GetFont());
        layoutDC->SetUserScale(control.GetScale(), control.GetScale());
    }
    wxDC& dc = *layoutDC;
    wxRichTextDrawingContext context(&batch);
    batch.Layout(dc, context, space, space, wxRICHTEXT_FIXED_WIDTH | wxRICHTEXT_VARIABLE_HEIGHT);

    wxRichTextObjectList& laid = batch.GetChildren();
    const int top = laid.IsEmpty() ? 0 : laid.GetFirst()->GetData()->GetPosition().y;
    const int shift = laidOut->GetChildCount() == 0 ? 0 : bottom - top;
    while (!laid.IsEmpty()) {
        wxRichTextObject* paragraph = laid.GetFirst()->GetData();
        laid.Erase(laid.GetFirst());
        paragraph->Move(paragraph->GetPosition() + wxPoint(0, shift));
        bottom = paragraph->GetPosition().y + paragraph->GetCachedSize().y;
        laidOut->AppendChild(paragraph);
    }
    widest = std::max(widest, batch.GetCachedSize().x);
    height = batch.GetCachedSize().y + shift;
    done = readShare + parseShare + static_cast<int>((100 - readShare - parseShare) * moved / std::max<size_t>(paragraphs, 1));

    if (waiting.IsEmpty()) {
        laidOut->UpdateRanges();
        laidOut->SetPosition(batch.GetPosition());
        laidOut->SetCachedSize(wxSize(widest, height));
        host.takeLoadedText(*laidOut, laidWidth);
        end(cutShort ? Outcome::ReadCutShort : Outcome::Read, wxString());
        return;
    }
    // The next share takes about as long.
    const double took = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
    // The next share takes about as long; it grows by half at most, so the
    // figure moves on steadily.
    const size_t next = static_cast<size_t>(share * shareMs / std::max(took, 1.0));
    share = std::clamp<size_t>(next, std::max<size_t>(share / 2, 10), std::min<size_t>(share * 3 / 2, 20000));
    control.Refresh(false);
    shareTimer->StartOnce(1);
}

void TranscriptLoader::cancel()
{
    if (!loading)
        return;
    cancelled = true;
    joinWorker();
    end(Outcome::Cancelled, wxString());
}

void TranscriptLoader::end(Outcome outcome, const wxString& detail)
{
    if (shareTimer)
        shareTimer->Stop();
    read.reset();
    laidOut.reset();
    layoutDC.reset();
    loading = false;
    done = 0;
    host.loadEnds();
    Done tell = std::move(whenDone);
    whenDone = nullptr;
    if (tell)
        tell(outcome, detail);
}

void TranscriptLoader::joinWorker()
{
    if (threadStarted && GetThread())
        GetThread()->Wait();
    threadStarted = false;
}
