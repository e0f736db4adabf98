#include "editor/AutosaveCopies.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace {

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
    EXPECT_EQ(AutosaveCopies::baseName("/home/u/Interview 3.rtf", wednesday3June2009()),
              "autosave_Interview_3Wed_Jun__3_140509_2009");
    EXPECT_EQ(AutosaveCopies::baseName("", wednesday3June2009()), "autosave_Wed_Jun__3_140509_2009");
    EXPECT_EQ(AutosaveCopies::baseName("/x/Int.v2,b.rtf", wednesday3June2009(10)),
              "autosave_Intv2bWed_Jun_10_140509_2009");
    EXPECT_EQ(AutosaveCopies::baseName("/x.y/noext", wednesday3June2009()), "autosave_noextWed_Jun__3_140509_2009");
}

TEST(AutosaveCopies, PathJoinsTheFolderAndTheName)
{
    const wxString path = AutosaveCopies::pathFor("/tmp/copies", "/a/b.rtf", std::time(nullptr));
    EXPECT_TRUE(path.StartsWith("/tmp/copies/autosave_b")) << path;
    EXPECT_TRUE(AutosaveCopies::pathFor("/tmp/copies/", "", 0).StartsWith("/tmp/copies/autosave_"));
    EXPECT_EQ(AutosaveCopies::pathFor("", "/a/b.rtf", 0), "");
}

TEST(AutosaveCopies, DueOnlyForAChangedTextWithNewContent)
{
    AutosaveCopies copies;
    EXPECT_EQ(copies.due(false, false, "{\\rtf1 a}"), AutosaveCopies::Due::NoModification);
    EXPECT_EQ(copies.due(true, true, "{\\rtf1 }"), AutosaveCopies::Due::NoModification);
    EXPECT_EQ(copies.due(true, false, "{\\rtf1 a}"), AutosaveCopies::Due::Write);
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
    copies.sameAsLastCopy();
    EXPECT_FALSE(copies.editedSinceLastCopy());
    copies.edited();
    copies.edited();
    copies.written("{\\rtf1 ab}", "/c/y.txt", "/c/y.rtf");
    EXPECT_FALSE(copies.editedSinceLastCopy());
}

TEST(AutosaveCopies, NeverWritesOverTheUsersFileOrAForeignOne)
{
    mireltest::TempDir dir;
    const wxString user = dir.file("talk.rtf");
    const wxString foreign = dir.file("autosave_talkWed_Jun__3_140509_2009.rtf");
    ASSERT_TRUE(mireltest::writeBytes(user, "{\\rtf1 mine}"));
    ASSERT_TRUE(mireltest::writeBytes(foreign, "someone else's"));
    ASSERT_EQ(::symlink(user.utf8_str(), dir.file("link.rtf").utf8_str()), 0);

    AutosaveCopies copies;
    EXPECT_FALSE(copies.mayWrite(user, user));
    EXPECT_FALSE(copies.mayWrite(dir.file("link.rtf"), user));
    EXPECT_FALSE(copies.mayWrite(dir.path() + "/./talk.rtf", user));
    EXPECT_FALSE(copies.mayWrite(foreign, user));
    EXPECT_TRUE(copies.mayWrite(dir.file("new.rtf"), user));
    EXPECT_FALSE(copies.mayWrite("", user));

    // The pair written last may be replaced by copies of the same second.
    copies.written("x", dir.file("new.txt"), foreign);
    EXPECT_TRUE(copies.mayWrite(foreign, user));
}

TEST(AutosaveCopies, SameFileComparesFilesNotSpellings)
{
    mireltest::TempDir dir;
    ASSERT_TRUE(mireltest::writeBytes(dir.file("a"), "x"));
    ASSERT_TRUE(mireltest::writeBytes(dir.file("b"), "x"));
    EXPECT_TRUE(sameFile(dir.file("a"), dir.path() + "//a"));
    EXPECT_FALSE(sameFile(dir.file("a"), dir.file("b")));
    EXPECT_TRUE(sameFile(dir.file("missing"), dir.path() + "/x/../missing"));
    EXPECT_FALSE(sameFile("", ""));
}

}  // namespace
