/*
 * Tests the decisions around opening and saving a transcript without any window. Most tests pass
 * plain values or path strings to TranscriptFiles and compare the answer, so the files they name
 * need not exist. The last two build real pipes, links, a socket and an unreadable file in a
 * temporary folder, because those answers depend on what the system finds at the path.
 */
#include "editor/TranscriptFiles.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/filename.h>

#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Saved = TranscriptFiles::Saved;
using Answer = TranscriptFiles::Answer;
using Next = TranscriptFiles::Next;

TEST(TranscriptFiles, OpenTextGoesOnlyWhenSavedOrGivenUp)
{
    // The save result counts only after the answer Save: Discard replaces the text even with a
    // cancelled save, and Cancel keeps it even with a written one.
    EXPECT_EQ(TranscriptFiles::afterQuestion(Answer::Discard, Saved::Cancelled), Next::Replace);
    EXPECT_EQ(TranscriptFiles::afterQuestion(Answer::Cancel, Saved::Written), Next::Keep);
    EXPECT_EQ(TranscriptFiles::afterQuestion(Answer::Save, Saved::Written), Next::Replace);
    // A pending save has neither succeeded nor failed, so the open text may not be replaced yet.
    EXPECT_EQ(TranscriptFiles::afterQuestion(Answer::Save, Saved::Pending), Next::WaitForRtfSave);
    for (Saved notWritten : {Saved::Cancelled, Saved::Refused, Saved::Failed, Saved::Busy})
        EXPECT_EQ(TranscriptFiles::afterQuestion(Answer::Save, notWritten), Next::Keep);
}

TEST(TranscriptFiles, AsksOnlyForAChangedText)
{
    EXPECT_TRUE(TranscriptFiles::asksAboutChanges(true, false));
    // The second flag silences the question even though the text has changed.
    EXPECT_FALSE(TranscriptFiles::asksAboutChanges(true, true));
    EXPECT_FALSE(TranscriptFiles::asksAboutChanges(false, false));
}

TEST(TranscriptFiles, NamesAndTypes)
{
    EXPECT_EQ(TranscriptFiles::extension("/a.b/c.RTF"), "RTF");
    // Only the last part of the path is looked at, so the dot in the folder's name gives no
    // extension.
    EXPECT_EQ(TranscriptFiles::extension("/a.b/c"), "");
    EXPECT_EQ(TranscriptFiles::extension("/a/c."), "");
    // extension() keeps the case as typed, but isRtf() and isExport() ignore it.
    EXPECT_TRUE(TranscriptFiles::isRtf("/a/x.RTF"));
    EXPECT_FALSE(TranscriptFiles::isRtf("/a.rtf/x.txt"));
    EXPECT_TRUE(TranscriptFiles::isExport("/a/x.Srt"));
    EXPECT_FALSE(TranscriptFiles::isExport("/a/x.rtf"));
    EXPECT_EQ(TranscriptFiles::proposedName("talk.mp3"), "talk");
    // Only the last extension is dropped, so "talk.2.mp3" keeps its ".2". A name without an
    // extension gives no proposal at all.
    EXPECT_EQ(TranscriptFiles::proposedName("talk.2.mp3"), "talk.2");
    EXPECT_EQ(TranscriptFiles::proposedName("talk"), "");
    EXPECT_EQ(TranscriptFiles::mediaFileName("/media/talk.mp3"), "talk.mp3");
    EXPECT_EQ(TranscriptFiles::mediaFileName("talk.mp3"), "talk.mp3");
}

TEST(TranscriptFiles, TypedNameGetsTheChosenTypesExtension)
{
    const std::vector<wxString> saved = {"rtf", "txt", "xml", "srt"};
    EXPECT_EQ(TranscriptFiles::withExtension("/a/Interview", "rtf", saved), "/a/Interview.rtf");
    // Only an extension from the saved list counts as one. The "5" of "Interview 3.5" is not in
    // it, so ".txt" is added behind it.
    EXPECT_EQ(TranscriptFiles::withExtension("/a/Interview 3.5", "txt", saved), "/a/Interview 3.5.txt");
    EXPECT_EQ(TranscriptFiles::withExtension("/a/x.TXT", "rtf", saved), "/a/x.TXT");
    // A listed extension that was typed wins over the chosen type, in any case of letters.
    EXPECT_EQ(TranscriptFiles::withExtension("/a/x.srt", "rtf", saved), "/a/x.srt");
    EXPECT_EQ(TranscriptFiles::withExtension("", "rtf", saved), "");
}

TEST(TranscriptFiles, ExtensionSupportedByTheOpenFilter)
{
    const wxString filter = "RTF files (*.rtf)|*.rtf|Text files (*.txt)|*.txt|XML files (*.xml)|*.xml";
    // The beginning of a pattern's extension is enough: "t" fits "*.txt" and "r" fits "*.rtf".
    for (const char* yes : {"rtf", "txt", "xml", "t", "x", "r", ""})
        EXPECT_TRUE(TranscriptFiles::extSupported(yes, filter)) << yes;
    // Case counts here, and the "RTF" in the filter's label does not make it a supported
    // extension.
    for (const char* no : {"srt", "RTF", "mp3"})
        EXPECT_FALSE(TranscriptFiles::extSupported(no, filter)) << no;
}

TEST(TranscriptFiles, SubRipWriteIsAnExport)
{
    const auto exported = TranscriptFiles::afterWrite("/a/x.srt", true);
    EXPECT_FALSE(exported.becomesPath || exported.clearsModified || exported.entersRecent);
    const auto saved = TranscriptFiles::afterWrite("/a/x.rtf", true);
    EXPECT_TRUE(saved.becomesPath && saved.clearsModified && saved.entersRecent);
    // After a failed write the path is still taken over, but the text stays modified and the file
    // does not enter the recent list.
    const auto failed = TranscriptFiles::afterWrite("/a/x.rtf", false);
    EXPECT_TRUE(failed.becomesPath);
    EXPECT_FALSE(failed.clearsModified || failed.entersRecent);
}

TEST(TranscriptFiles, WhatIsThereWhenItIsNoFile)
{
    mireltest::TempDir dir;
    ASSERT_TRUE(mireltest::writeBytes(dir.file("plain.rtf"), "{\\rtf1 x}"));
    ASSERT_TRUE(wxFileName::Mkdir(dir.file("folder.rtf")));
    // Nothing writes to this pipe, so a check that opened it for reading in the usual blocking way
    // would hang here.
    ASSERT_EQ(::mkfifo(dir.file("pipe.rtf").utf8_str(), 0600), 0);
    // Links are followed: this one must be reported as the pipe it points to.
    ASSERT_EQ(::symlink(dir.file("pipe.rtf").utf8_str(), dir.file("link.rtf").utf8_str()), 0);
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = mireltest::utf8(dir.file("socket.rtf"));
    // sun_path is a small fixed array. The strict comparison leaves room for the closing zero that
    // strcpy writes, so a long temporary path stops the test instead of overrunning it.
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, socketPath.c_str());
    // bind() is what creates the socket's entry in the folder; nothing has to listen on it.
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    const struct {
        wxString path;
        const char* key;
    } cases[] = {
        {dir.file("plain.rtf"), nullptr},
        {dir.file("missing.rtf"), nullptr},
        {wxString(), nullptr},
        {dir.file("folder.rtf"), "ERROR_TRANSCRIPT_IS_FOLDER"},
        {dir.file("pipe.rtf"), "ERROR_TRANSCRIPT_IS_PIPE"},
        {dir.file("link.rtf"), "ERROR_TRANSCRIPT_IS_PIPE"},
        {"/dev/null", "ERROR_TRANSCRIPT_IS_DEVICE"},
        {dir.file("socket.rtf"), "ERROR_TRANSCRIPT_IS_DEVICE"},
    };
    for (const auto& c : cases) {
        const char* key = TranscriptFiles::notAFileKey(c.path);
        // Compares the texts, not the pointers, and accepts nullptr on both sides, which stands
        // for no objection to the path.
        EXPECT_STREQ(key, c.key) << c.path;
    }
    ::close(listener);
}

// What the user is told of a file that cannot be opened: each reason in
// its own words. The no-permission case runs in a child without root's
// rights, as the tests run as root.
TEST(TranscriptFiles, SaysWhyAFileCannotBeOpened)
{
    mireltest::TempDir dir;
    ASSERT_TRUE(mireltest::writeBytes(dir.file("plain.rtf"), "{\\rtf1 x}"));
    // A link may point to a name that does not exist yet, so the circle can be closed by the next
    // line.
    ASSERT_EQ(::symlink(dir.file("b.rtf").utf8_str(), dir.file("a.rtf").utf8_str()), 0);
    ASSERT_EQ(::symlink(dir.file("a.rtf").utf8_str(), dir.file("b.rtf").utf8_str()), 0);
    const struct {
        wxString path;
        const char* says;  // a part of the reason; "" for none
    } cases[] = {
        {dir.file("plain.rtf"), ""},
        {dir.file("missing.rtf"), "does not exist"},
        {dir.file("a.rtf"), "symbolic links that point round in a circle"},
    };
    for (const auto& c : cases) {
        const wxString why = TranscriptFiles::whyNotOpened(c.path);
        if (*c.says)
            EXPECT_NE(why.Find(c.says), wxNOT_FOUND) << c.path << ": " << why;
        else
            EXPECT_TRUE(why.empty()) << c.path << ": " << why;
    }

    const wxString secret = dir.file("secret.rtf");
    ASSERT_TRUE(mireltest::writeBytes(secret, "{\\rtf1 x}"));
    ASSERT_EQ(::chmod(secret.utf8_str(), 0600), 0);
    // Others may pass through the folder, so the refusal comes from the file's own 0600 and not
    // from the folder.
    ASSERT_EQ(::chmod(dir.path().utf8_str(), 0755), 0);
    // Rights given up with setuid() do not come back, so only a child process does it and the
    // later tests keep theirs.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group goes first: once the user is no longer root, setgid() to another group would
        // be refused.
        const bool dropped = ::getuid() != 0 || (::setgid(65534) == 0 && ::setuid(65534) == 0);
        // The result leaves the child as its exit code. _exit() skips destructors and exit
        // handlers, so the child does not clean up what the parent still uses.
        const wxString why = TranscriptFiles::whyNotOpened(secret);
        ::_exit(!dropped ? 2 : why.Find("no permission") != wxNOT_FOUND ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The exit code has a meaning only if the child ended by itself and not through a signal.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2: the child kept its rights; 1: another reason was given";
}

}  // namespace
