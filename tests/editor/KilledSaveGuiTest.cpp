// A save killed at any moment (kill -9, a crash, a power cut of the
// process) leaves the transcript either as it was or completely new.
#include "EditorFixture.h"
#include "app/Util.h"
#include "editor/FileHandlers.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <dirent.h>
#include <sys/stat.h>
#include <csignal>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

using namespace editortest;

namespace {

std::unique_ptr<wxRichTextBuffer> bigTranscript(const wxString& word)
{
    std::vector<Paragraph> paragraphs;
    for (int p = 0; p < 1500; ++p) {
        wxString body;
        for (int w = 0; w < 20; ++w)
            body << " " << word << w;
        paragraphs.push_back({{"Person 1: ", style("Times New Roman", 12, true)},
                              {timeToString(p * 7200, "#HH:MM:SS-m#"), style("Arial", 12, false, false, false, wxColour(128, 128, 128))},
                              {body, style("Arial", 12)}});
    }
    return makeDocument(paragraphs);
}

// The names in the folder with the size and inode of each file.
using FolderState = std::vector<std::string>;

FolderState folderState(const wxString& folder)
{
    FolderState state;
    DIR* dir = ::opendir(folder.utf8_str());
    if (!dir)
        return state;
    while (dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        struct stat info;
        const std::string full = std::string(folder.utf8_str()) + "/" + name;
        if (name != "." && name != ".." && ::stat(full.c_str(), &info) == 0)
            state.push_back(name + ":" + std::to_string(info.st_size) + ":" + std::to_string(info.st_ino));
    }
    ::closedir(dir);
    std::sort(state.begin(), state.end());
    return state;
}

// A killed save cannot remove its temporary file.
void removeLeftovers(const wxString& folder)
{
    for (const std::string& entry : folderState(folder)) {
        const std::string name = entry.substr(0, entry.find(':'));
        if (name != "transcript.rtf")
            ::unlink((std::string(folder.utf8_str()) + "/" + name).c_str());
    }
}

TEST(KilledSave, LeavesTheOldFileWholeOrTheNewOne)
{
    installFileHandlers();
    mireltest::TempDir dir;
    const wxString path = dir.file("transcript.rtf");
    auto first = bigTranscript("erste");
    auto second = bigTranscript("zweite");
    std::string firstBytes, secondBytes;
    ASSERT_TRUE(saveBufferToFile(*second, path));
    secondBytes = mireltest::readBytes(path);
    ASSERT_TRUE(saveBufferToFile(*first, path));
    firstBytes = mireltest::readBytes(path);
    ASSERT_GT(firstBytes.size(), 300000u);
    ASSERT_NE(firstBytes, secondBytes);

    // The child saves the other version again and again and reports each
    // finished save. Even rounds kill it the moment anything shows in the
    // folder (a temporary file, a changed transcript), odd rounds at a
    // random time after its first finished save.
    std::mt19937 random(16);
    int sawFirst = 0, sawSecond = 0;
    for (int round = 0; round < 10; ++round) {
        const FolderState before = folderState(dir.path());
        const bool holdsFirst = mireltest::readBytes(path) == firstBytes;
        int saved[2];
        ASSERT_EQ(::pipe(saved), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(saved[0]);
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while (std::chrono::steady_clock::now() < end && saveBufferToFile(holdsFirst ? *second : *first, path))
                if (::write(saved[1], "s", 1) != 1)
                    break;
            ::_exit(0);
        }
        ::close(saved[1]);
        if (round % 2 == 0) {
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (folderState(dir.path()) == before && std::chrono::steady_clock::now() < giveUp)
                ;
        } else {
            char done;
            ASSERT_EQ(::read(saved[0], &done, 1), 1);
            ::usleep(std::uniform_int_distribution<int>(0, 100000)(random));
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(saved[0]);
        ASSERT_TRUE(WIFSIGNALED(status));

        const std::string now = mireltest::readBytes(path);
        const bool whole = now == firstBytes || now == secondBytes;
        ASSERT_TRUE(whole) << "round " << round << ": " << now.size() << " bytes";
        (now == firstBytes ? sawFirst : sawSecond) += 1;
        removeLeftovers(dir.path());
    }
    // The kills came at different points: both versions were left.
    EXPECT_GT(sawFirst, 0);
    EXPECT_GT(sawSecond, 0);
}

}  // namespace
