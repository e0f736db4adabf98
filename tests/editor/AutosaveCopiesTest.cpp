/*
 * Checks how autosave copies are named, when one is due, and how a copy is written as a .txt and
 * .rtf pair. The naming and timing tests work on plain values, with written() standing for a
 * finished copy; the others use real files in a temporary folder. One rule runs through the
 * writing tests: a name that belongs to anybody else, in either half of the pair, is passed over
 * for the next number, while an instance may replace its own copies.
 */
#include "editor/AutosaveCopies.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// tm_year counts from 1900 and tm_mon from 0, so 109 and 5 mean June 2009. Only pass days that are
// Wednesdays, such as 3 or 10, because tm_wday is fixed.
std::tm wednesday3June2009(int day = 3)
{
    std::tm t{};
    t.tm_year = 109;
    t.tm_mon = 5;
    t.tm_mday = day;
    t.tm_wday = 3;
    t.tm_hour = 14;
    t.tm_min = 5;
    t.tm_sec = 9;
    return t;
}

TEST(AutosaveCopies, NamesTheCopyAfterTheTranscriptAndTheTime)
{
    // The folder and the extension are dropped, a blank becomes an underscore, and so does the
    // padding of a one-digit day, which gives "Jun__3".
    EXPECT_EQ(AutosaveCopies::baseName("/home/u/Interview 3.rtf", wednesday3June2009()),
              "autosave_Interview_3Wed_Jun__3_140509_2009");
    EXPECT_EQ(AutosaveCopies::baseName("", wednesday3June2009()), "autosave_Wed_Jun__3_140509_2009");
    EXPECT_EQ(AutosaveCopies::baseName("/x/Int.v2,b.rtf", wednesday3June2009(10)),
              "autosave_Intv2bWed_Jun_10_140509_2009");
    // The dot in the folder's name must not be taken for the start of an extension.
    EXPECT_EQ(AutosaveCopies::baseName("/x.y/noext", wednesday3June2009()), "autosave_noextWed_Jun__3_140509_2009");
}

TEST(AutosaveCopies, PathJoinsTheFolderAndTheName)
{
    // The current time makes the rest of the name unpredictable, so only its start is compared.
    const wxString path = AutosaveCopies::pathFor("/tmp/copies", "/a/b.rtf", std::time(nullptr));
    EXPECT_TRUE(path.StartsWith("/tmp/copies/autosave_b")) << path;
    EXPECT_TRUE(AutosaveCopies::pathFor("/tmp/copies/", "", 0).StartsWith("/tmp/copies/autosave_"));
    EXPECT_EQ(AutosaveCopies::pathFor("", "/a/b.rtf", 0), "");
}

TEST(AutosaveCopies, DueOnlyForAChangedTextWithNewContent)
{
    AutosaveCopies copies;
    // The first flag being false or the second being true is enough for NoModification, whatever
    // the content.
    EXPECT_EQ(copies.due(false, false, "{\\rtf1 a}"), AutosaveCopies::Due::NoModification);
    EXPECT_EQ(copies.due(true, true, "{\\rtf1 }"), AutosaveCopies::Due::NoModification);
    EXPECT_EQ(copies.due(true, false, "{\\rtf1 a}"), AutosaveCopies::Due::Write);
    // written() stores the content, and from then on due() compares against it: the same text is
    // not written twice, even though it still counts as modified.
    copies.written("{\\rtf1 a}", "/c/x.txt", "/c/x.rtf");
    EXPECT_EQ(copies.due(true, false, "{\\rtf1 a}"), AutosaveCopies::Due::NoChangeSinceLastCopy);
    EXPECT_EQ(copies.due(true, false, "{\\rtf1 ab}"), AutosaveCopies::Due::Write);
}

TEST(AutosaveCopies, RenderedOnlyAfterEditsSinceTheLastCopy)
{
    AutosaveCopies copies;
    EXPECT_TRUE(copies.editedSinceLastCopy()) << "a new text has no copies yet";
    copies.written("{\\rtf1 a}", "/c/x.txt", "/c/x.rtf");
    EXPECT_FALSE(copies.editedSinceLastCopy());
    copies.edited();
    EXPECT_TRUE(copies.editedSinceLastCopy());
    // The edits led back to the content of the last copy, so the mark is cleared without a new
    // file.
    copies.sameAsLastCopy();
    EXPECT_FALSE(copies.editedSinceLastCopy());
    copies.edited();
    copies.edited();
    copies.written("{\\rtf1 ab}", "/c/y.txt", "/c/y.rtf");
    EXPECT_FALSE(copies.editedSinceLastCopy());
}

// Names in the folder, sorted, dangling links among them.
std::vector<std::string> namesIn(const wxString& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(mireltest::utf8(folder)))
        names.push_back(entry.path().filename().string());
    // directory_iterator gives entries in no fixed order, and the callers compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(AutosaveCopies, NeverWritesOverTheUsersFileOrAForeignOne)
{
    mireltest::TempDir dir;
    const wxString base = dir.file("autosave_talkWed_Jun__3_140509_2009");
    const wxString user = base + ".rtf";
    ASSERT_TRUE(mireltest::writeBytes(user, "{\\rtf1 mine}"));
    // Each of these blocks a number through one half of the pair only: _2 by its .txt, _3 by its
    // .rtf. The link at _4 points nowhere, so a check that follows links would wrongly find that
    // name free.
    ASSERT_TRUE(mireltest::writeBytes(base + "_2.txt", "someone else's"));
    ASSERT_TRUE(mireltest::writeBytes(base + "_3.rtf", "someone else's too"));
    ASSERT_EQ(::symlink("/nowhere", (base + "_4.txt").utf8_str()), 0);

    AutosaveCopies copies;
    wxString error;
    ASSERT_TRUE(copies.write(base, user, "text", "{\\rtf1 copy}", &error)) << error;
    EXPECT_EQ(copies.lastRtfCopy(), base + "_5.rtf");
    EXPECT_EQ(mireltest::readBytes(base + "_5.txt"), "text");
    EXPECT_EQ(mireltest::readBytes(base + "_5.rtf"), "{\\rtf1 copy}");
    EXPECT_EQ(mireltest::readBytes(user), "{\\rtf1 mine}");
    EXPECT_EQ(mireltest::readBytes(base + "_2.txt"), "someone else's");
    EXPECT_EQ(mireltest::readBytes(base + "_3.rtf"), "someone else's too");
    // The four entries made above and the two files of the new pair.
    EXPECT_EQ(namesIn(dir.path()).size(), 6u) << "nothing made at the names passed over";
    EXPECT_FALSE(copies.write("", user, "t", "r", &error));
    EXPECT_FALSE(copies.write(dir.file("gone/autosave_x"), user, "t", "r", &error));
    EXPECT_TRUE(error.Contains("gone")) << error;
}

// Two instances on one configuration folder, writing copies of untitled
// texts in the same second: each pair under a name of its own, and later
// copies of that second replace only the instance's own.
TEST(AutosaveCopies, EveryInstanceWritesUnderANameOfItsOwn)
{
    mireltest::TempDir dir;
    const wxString base = dir.file("autosave_Wed_Jun__3_140509_2009");
    AutosaveCopies first, second;
    ASSERT_TRUE(first.write(base, "", "one", "{one}"));
    ASSERT_TRUE(second.write(base, "", "two", "{two}"));
    // The same base name again: each instance returns to the name it took before, so no third pair
    // appears.
    ASSERT_TRUE(first.write(base, "", "one again", "{one again}"));
    ASSERT_TRUE(second.write(base, "", "two again", "{two again}"));
    EXPECT_EQ(namesIn(dir.path()),
              (std::vector<std::string>{"autosave_Wed_Jun__3_140509_2009.rtf", "autosave_Wed_Jun__3_140509_2009.txt",
                                        "autosave_Wed_Jun__3_140509_2009_2.rtf",
                                        "autosave_Wed_Jun__3_140509_2009_2.txt"}));
    EXPECT_EQ(mireltest::readBytes(base + ".txt"), "one again");
    EXPECT_EQ(mireltest::readBytes(base + "_2.rtf"), "{two again}");

    // Many writing at the very same moment, each in its own process.
    const int writers = 8;
    // The children report on the first pipe that they are running, then block on the second until
    // the parent lets them all go at once.
    int ready[2], go[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(go), 0);
    const wxString raced = dir.file("autosave_raced");
    std::vector<pid_t> children;
    for (int i = 0; i < writers; ++i) {
        const pid_t child = ::fork();
        if (child == 0) {
            char byte = 0;
            (void)!::write(ready[1], "r", 1);
            (void)!::read(go[0], &byte, 1);
            AutosaveCopies copies;
            // The child's number is its text, so the files show who wrote them. _exit() ends the
            // child without running the parent's exit handlers or the remaining tests.
            const std::string mine = std::to_string(i);
            ::_exit(copies.write(raced, "", mine, "{" + mine + "}") ? 0 : 1);
        }
        children.push_back(child);
    }
    for (int i = 0; i < writers; ++i) {
        char byte = 0;
        ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    }
    // One byte for each child, sent in a single write, so that all of them are released together.
    const std::string start(writers, 'g');
    ASSERT_EQ(::write(go[1], start.data(), start.size()), static_cast<ssize_t>(start.size()));
    for (const pid_t child : children) {
        int status = -1;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // The names must be the plain one and _2 to _8. Matching halves show that a pair comes from a
    // single writer, and eight different texts show that no writer replaced another's.
    std::set<std::string> texts;
    for (int n = 1; n <= writers; ++n) {
        const wxString name = n == 1 ? raced : raced + wxString::Format("_%d", n);
        const std::string text = mireltest::readBytes(name + ".txt");
        EXPECT_EQ(mireltest::readBytes(name + ".rtf"), "{" + text + "}") << name;
        texts.insert(text);
    }
    EXPECT_EQ(texts.size(), static_cast<size_t>(writers)) << "a copy was written over another";
    for (int fd : {ready[0], ready[1], go[0], go[1]})
        ::close(fd);
}

TEST(AutosaveCopies, SameFileComparesFilesNotSpellings)
{
    mireltest::TempDir dir;
    ASSERT_TRUE(mireltest::writeBytes(dir.file("a"), "x"));
    ASSERT_TRUE(mireltest::writeBytes(dir.file("b"), "x"));
    EXPECT_TRUE(sameFile(dir.file("a"), dir.path() + "//a"));
    EXPECT_FALSE(sameFile(dir.file("a"), dir.file("b")));
    // Neither file exists, so there is nothing on disk to compare and the tidied paths decide. Two
    // empty paths are not the same file.
    EXPECT_TRUE(sameFile(dir.file("missing"), dir.path() + "/x/../missing"));
    EXPECT_FALSE(sameFile("", ""));
}

}  // namespace
