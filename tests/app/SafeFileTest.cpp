#include "app/SafeFile.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filename.h>

#include <sys/stat.h>
#include <unistd.h>

using mireltest::TempDir;

namespace {

// Names in the folder, so a left-over temporary file shows.
std::vector<std::string> namesIn(const wxString& folder)
{
    std::vector<std::string> names;
    wxDir dir(folder);
    wxString name;
    for (bool more = dir.GetFirst(&name); more; more = dir.GetNext(&name))
        names.push_back(name.ToStdString());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(SafeFile, WritesNewAndReplacesOldKeepingItsMode)
{
    TempDir dir;
    const wxString path = dir.file("a.rtf");
    wxString error;
    ASSERT_TRUE(safeWriteFile(path, "first", &error)) << error;
    EXPECT_EQ(mireltest::readBytes(path), "first");
    ASSERT_EQ(::chmod(path.fn_str(), 0640), 0);
    ASSERT_TRUE(safeWriteFile(path, std::string("second\0x", 8), &error)) << error;
    EXPECT_EQ(mireltest::readBytes(path), std::string("second\0x", 8));
    struct stat info;
    ASSERT_EQ(::stat(path.fn_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"a.rtf"});
}

TEST(SafeFile, FolderThatIsAFileFailsWithAReason)
{
    TempDir dir;
    ASSERT_TRUE(mireltest::writeBytes(dir.file("notafolder"), "old"));
    wxString error;
    EXPECT_FALSE(safeWriteFile(dir.file("notafolder") + "/t.txt", "new", &error));
    EXPECT_TRUE(error.Contains("notafolder")) << error;
    EXPECT_EQ(mireltest::readBytes(dir.file("notafolder")), "old");
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"notafolder"});
}

TEST(SafeFile, FailedReplaceLeavesTheOldEntryAndNoTemporaryFile)
{
    // A folder in the target's place cannot be replaced by a file.
    TempDir dir;
    const wxString target = dir.file("t.rtf");
    ASSERT_TRUE(wxFileName::Mkdir(target));
    ASSERT_TRUE(mireltest::writeBytes(target + "/inside", "kept"));
    wxString error;
    EXPECT_FALSE(safeWriteFile(target, "new", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(mireltest::readBytes(target + "/inside"), "kept");
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"t.rtf"});
}

TEST(SafeFile, EmptyPathFails)
{
    wxString error;
    EXPECT_FALSE(safeWriteFile("", "x", &error));
    EXPECT_FALSE(error.empty());
}

TEST(SafeFile, LinkStaysAndItsFileIsReplaced)
{
    TempDir dir;
    const wxString real = dir.file("real.txt");
    const wxString link = dir.file("link.txt");
    ASSERT_TRUE(mireltest::writeBytes(real, "old"));
    ASSERT_EQ(::symlink(real.fn_str(), link.fn_str()), 0);
    ASSERT_TRUE(safeWriteFile(link, "new"));
    struct stat info;
    ASSERT_EQ(::lstat(link.fn_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ(mireltest::readBytes(real), "new");
}

}  // namespace
