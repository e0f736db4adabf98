// The update dialog and the start-up's update step against a local server:
// the question is answered by a modal-dialog hook, the installer is the
// stand-in program.
#include "TestHttpServer.h"
#include "UpdateFixtures.h"
#include "app/LanguageTexts.h"
#include "app/PreferenceManager.h"
#include "app/UpdateDlg.h"
#include "support/DialogCatcher.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/stopwatch.h>

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <thread>

namespace {

// Takes the place of the active log target for as long as it lives and keeps the messages in
// order. The target it replaced is put back on destruction, so catchers have to end in the reverse
// order of their creation.
class LogCatcher : public wxLog {
public:
    LogCatcher() { previous = wxLog::SetActiveTarget(this); }
    ~LogCatcher() override { wxLog::SetActiveTarget(previous); }
    // Compares whole lines, so a message that merely contains the text is not found.
    bool has(const wxString& line) const { return lines.Index(line) != wxNOT_FOUND; }
    wxArrayString lines;

protected:
    void DoLogRecord(wxLogLevel, const wxString& message, const wxLogRecordInfo&) override
    {
        lines.Add(message);
    }

private:
    wxLog* previous;
};

// The dialog works with the global preferences, so the fixture points these at its own objects
// before it makes the dialog and restores them after the dialog is gone. The settings live in a
// temporary folder and hold the public half of a fresh key, so whatever signedInstaller() returns
// passes the signature check.
class UpdateDialogTest : public testing::Test {
protected:
    UpdateDialogTest() : settings(folder.file("prefs.pref")), texts("lang")
    {
        settings.Add("PREFERENCE_PATH", folder.path());
        settings.Add("PROXY", "");
        settings.Add("UPDATE_PUBLIC_KEY", key.publicHex());
        applyInterfaceTexts(texts, "en");
        savedSettings = mainPrefs;
        savedTexts = languagePrefs;
        mainPrefs = &settings;
        languagePrefs = &texts;
        dialog = new UpdateDlg("");
        dialog->setTimeout(1);
    }
    ~UpdateDialogTest() override
    {
        // Destroy() only schedules the deletion of a top-level window. The events pumped next let
        // it happen while the globals still point to this fixture's preferences.
        dialog->Destroy();
        mireltest::pumpFor(20);
        mainPrefs = savedSettings;
        languagePrefs = savedTexts;
    }

    // Serves the version reply and then the installer.
    void serve(const std::string& versionReply, const HttpReply& download)
    {
        // The handler copies both replies, since it runs on the server's thread long after this
        // call has returned. A server from an earlier call is replaced, and as the new one has
        // another port, the preference below is set each time.
        server = std::make_unique<TestHttpServer>([=](const std::string& target) {
            // True only when the target starts with "/?v=", the version question; any other target
            // gets the installer.
            if (target.rfind("/?v=", 0) == 0)
                return HttpReply{"200 OK", versionReply};
            return download;
        });
        settings.ChangePref("UPDATE_SERVER", server->address());
    }
    HttpReply signedInstaller(const std::string& payload) { return HttpReply{"200 OK", key.sign(payload)}; }
    wxString installerFile() { return folder.file("update/MirelUpdate.exe"); }

    mireltest::TempDir folder;
    SigningKey key;
    PreferenceManager settings, texts;
    PreferenceManager *savedSettings, *savedTexts;
    UpdateDlg* dialog;
    std::unique_ptr<TestHttpServer> server;
    // Being a member, it is in place before the constructor's body makes the dialog. Tests that
    // look for a line after several rounds clear the list first.
    LogCatcher log;
};

TEST_F(UpdateDialogTest, AnswersAndQuestionLeadToTheirResults)
{
    const std::string payload(30000, 'i');
    // The targets show how far each case may go: only a Yes to the question leads to the second
    // request. The last case has the right beginning but an identifier with blanks and options in
    // it, so it fails before the user is asked.
    const struct {
        const char* name;
        std::string versionReply;
        int answer;
        int result;
        size_t questions;
        std::vector<std::string> targets;
    } cases[] = {
        {"new version, yes", "NEW VERSION: 5300", wxID_YES, UPDATE_DOWNLOADED, 1,
         {"/?v=5200", "/?u=5300"}},
        {"new version, no", "NEW VERSION: 5300", wxID_NO, UPDATE_DECLINED, 1, {"/?v=5200"}},
        {"no update", "You have the newest version", wxID_YES, UPDATE_NONE, 0, {"/?v=5200"}},
        {"lower case", "new version: 5300", wxID_YES, UPDATE_NONE, 0, {"/?v=5200"}},
        {"hostile identifier", "NEW VERSION: 5300 /S /D=/tmp", wxID_YES, UPDATE_CHECK_FAILED, 0,
         {"/?v=5200"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        serve(c.versionReply, signedInstaller(payload));
        // The first case leaves an installer behind; removed here, it cannot be mistaken for the
        // result of a later one.
        wxRemoveFile(installerFile());
        log.lines.clear();
        mireltest::DialogCatcher catcher(c.answer);
        EXPECT_EQ(dialog->getUpdate("5200"), c.result);
        EXPECT_EQ(server->targets(), c.targets);
        // An assertion, because the first entry is read below and an empty list would have none.
        ASSERT_EQ(catcher.seen.size(), c.questions);
        if (c.questions) {
            EXPECT_EQ(catcher.seen[0].message, "An Update is available - want to install? ");
            EXPECT_EQ(catcher.seen[0].caption, "Question");
            EXPECT_TRUE(catcher.seen[0].style & wxICON_QUESTION);
            EXPECT_TRUE(catcher.seen[0].style & wxYES_NO);
        }
        // The file exists exactly when the result says that it was downloaded, in both directions.
        EXPECT_EQ(wxFileExists(installerFile()), c.result == UPDATE_DOWNLOADED);
        EXPECT_FALSE(dialog->IsShown());
        EXPECT_EQ(log.has("NEW VERSION AVAILABLE"), c.questions > 0);
    }
}

TEST_F(UpdateDialogTest, DownloadShowsProgressToTheEnd)
{
    // After the download the file must hold the 100000 bytes alone, without the signature sent
    // along with them.
    serve("NEW VERSION: 5300", signedInstaller(std::string(100000, 'i')));
    mireltest::DialogCatcher catcher(wxID_YES);
    wxStopWatch watch;
    EXPECT_EQ(dialog->getUpdate("5200"), UPDATE_DOWNLOADED);
    EXPECT_EQ(dialog->shownPercent(), 100);
    EXPECT_GE(watch.Time(), 500);  // the first picture stands for half a second
    EXPECT_EQ(mireltest::readBytes(installerFile()), std::string(100000, 'i'));
}

// A download that trickles can be cancelled from the dialog: the start-up
// goes on without a message, and nothing downloaded stays.
TEST_F(UpdateDialogTest, TricklingDownloadIsCancelledWithItsButton)
{
    // With the signature 100064 bytes are sent, at 50 ms each well over an hour. The download's
    // deadline is 30 seconds, so an end within the 8 seconds allowed below can only come from the
    // button.
    HttpReply trickle = signedInstaller(std::string(100000, 'i'));
    trickle.bodyByteMs = 50;
    serve("NEW VERSION: 5300", trickle);
    dialog->setDeadlines(10, 30);
    auto* cancel = dynamic_cast<wxButton*>(dialog->FindWindow(wxID_CANCEL));
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->GetLabel(), "Cancel");
    // Clicked for real by another X client once the download has begun:
    // the dialog is the only window of this process on the screen, and its
    // button sits at the middle of its foot (a window manager may have given
    // the dialog another height than it asked for).
    const int buttonFromFoot = 8 + cancel->GetSize().y / 2;
    const wxString partial = installerFile() + ".part";
    std::atomic<bool> pressed{false};
    // A second thread is needed because runUpdateStep() does not return until the download ends.
    // It gives up after 20 seconds, so the join cannot wait for good.
    std::thread presser([&] {
        for (wxStopWatch watch; watch.Time() < 20000; wxMilliSleep(20)) {
            // The partial file is the sign that the download has begun; a click before that would
            // miss what is tested.
            if (!wxFileExists(partial))
                continue;
            std::string window = mireltest::commandOutput("xdotool search --onlyvisible --pid " + std::to_string(getpid()));
            // The search prints one window id a line; the first is taken.
            window = window.substr(0, window.find('\n'));
            int width = 0, height = 0;
            const std::string geometry = mireltest::commandOutput("xdotool getwindowgeometry --shell " + window);
            // A window that is not found yet, or whose size cannot be read, is no failure: the
            // loop sleeps 20 ms and tries again.
            if (window.empty() ||
                sscanf(geometry.c_str(), "WINDOW=%*d X=%*d Y=%*d WIDTH=%d HEIGHT=%d", &width, &height) != 2)
                continue;
            mireltest::commandOutput("xdotool mousemove --window " + window + " " + std::to_string(width / 2) + " " +
                                     std::to_string(height - buttonFromFoot) + " click 1");
            pressed = true;
            return;
        }
    });
    mireltest::DialogCatcher catcher(wxID_YES);
    wxStopWatch watch;
    EXPECT_FALSE(runUpdateStep(*dialog, folder.path()));
    // Read before the join, so that time spent waiting for the other thread is not counted.
    const long took = watch.Time();
    // Must come before the ASSERT below: that one returns from the test on failure, and destroying
    // a thread that is not joined ends the whole program.
    presser.join();
    ASSERT_TRUE(pressed) << "the download did not begin";
    EXPECT_LT(took, 8000);
    EXPECT_EQ(catcher.seen.size(), 1u) << "the question only: no message after a cancel";
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_FALSE(wxFileExists(partial));
    EXPECT_FALSE(wxFileExists(installerFile()));
}

TEST_F(UpdateDialogTest, NoServerNoAnswerNoCheck)
{
    const struct {
        const char* name;
        HttpReply versionReply;
        long atMostMs;
    } cases[] = {
        {"error status", HttpReply{"500 Internal Server Error", "NEW VERSION: 5300"}, 15000},
        {"silence", [] { HttpReply r; r.silent = true; return r; }(), 15000},
        // A byte every 300 ms would take half a minute: the check's deadline
        // ends it.
        {"trickle", [] { HttpReply r{"200 OK", "NEW VERSION: 5300"}; r.headByteMs = 300; return r; }(), 6000},
    };
    // Two seconds for the check. The error status needs neither limit, as its answer comes at
    // once.
    dialog->setDeadlines(2, 30);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestHttpServer quiet([&](const std::string&) { return c.versionReply; });
        settings.ChangePref("UPDATE_SERVER", quiet.address());
        mireltest::DialogCatcher catcher(wxID_YES);
        wxStopWatch watch;
        EXPECT_EQ(dialog->getUpdate("5200"), UPDATE_CHECK_FAILED);
        EXPECT_LT(watch.Time(), c.atMostMs);
        EXPECT_TRUE(catcher.seen.empty());
    }
    // With no server set there is nobody to ask: the step ends quickly and without a dialog, and
    // still logs its closing line.
    settings.ChangePref("UPDATE_SERVER", "");
    mireltest::DialogCatcher catcher(wxID_YES);
    wxStopWatch watch;
    EXPECT_FALSE(runUpdateStep(*dialog, folder.path()));
    EXPECT_LT(watch.Time(), 5000);
    EXPECT_TRUE(catcher.seen.empty());
    EXPECT_EQ(log.lines.Last(), "UPDATE-CHECK PASSED");
}

// Without a usable key no installer could be checked, so the user is not
// asked a question whose Yes would lead nowhere: the message to update by
// hand comes at once, and nothing is downloaded.
TEST_F(UpdateDialogTest, UncheckedOrBrokenInstallerIsNeverRunAndTheUserIsTold)
{
    SigningKey stranger;
    const std::string payload = fakeInstallerBytes();
    const wxString goodKey = key.publicHex();
    // The first two fail the download's checks. The third is signed with the right key and passes
    // them, but names an interpreter that does not exist, so it fails only when it is started. The
    // last three have no usable key and stop before the question.
    const struct {
        const char* name;
        HttpReply download;
        wxString key;
        bool asked;
    } cases[] = {
        {"truncated", [&] { HttpReply r = signedInstaller(payload); r.cutAfter = 1000; return r; }(), goodKey, true},
        {"bad signature", HttpReply{"200 OK", stranger.sign(payload)}, goodKey, true},
        {"not a program", signedInstaller("#!/nonexistent/interpreter\n"), goodKey, true},
        {"no key", signedInstaller(payload), "", false},
        {"not a key", signedInstaller(payload), "not a key", false},
        {"a short key", signedInstaller(payload), "00ff", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        serve("NEW VERSION: 5300", c.download);
        // Set in every round, since the cases share one fixture and the key of the round before
        // would still be there.
        settings.ChangePref("UPDATE_PUBLIC_KEY", c.key);
        wxRemoveFile(installerFile());
        mireltest::DialogCatcher catcher(wxID_YES);
        log.lines.clear();
        EXPECT_FALSE(runUpdateStep(*dialog, folder.path()));
        // Question and message when the user was asked, otherwise the message alone; so the last
        // dialog is the message in either case.
        ASSERT_EQ(catcher.seen.size(), c.asked ? 2u : 1u);
        const auto& told = catcher.seen.back();
        EXPECT_EQ(told.message,
                  "Cant start update-Installer. Please replace the current version with the newer "
                  "one from our website.");
        EXPECT_EQ(told.caption, "");
        EXPECT_TRUE(told.style & wxSTAY_ON_TOP);
        EXPECT_FALSE(told.style & wxYES_NO);
        if (!c.asked) {
            // Only the version was asked for, and no installer was requested. The step sends the
            // version the build defines, not the "5200" that other tests pass to getUpdate()
            // themselves.
            EXPECT_EQ(server->targets(), std::vector<std::string>{std::string("/?v=") + MIREL_VERSION});
            EXPECT_FALSE(wxFileExists(installerFile()));
        }
        EXPECT_TRUE(log.has("NEW VERSION AVAILABLE"));
        EXPECT_EQ(log.lines.Last(), "UPDATE-CHECK PASSED");
    }
}

TEST_F(UpdateDialogTest, VerifiedInstallerIsStartedAndSeenRunning)
{
    const wxString out = folder.file("arguments.txt");
    // Set before the step, because the installer inherits it when it is started; once that has
    // happened, the child has its own copy and the variable can be removed.
    setenv("MIREL_FAKE_INSTALLER_OUT", out.utf8_str().data(), 1);
    serve("NEW VERSION: 5300", signedInstaller(fakeInstallerBytes()));
    mireltest::DialogCatcher catcher(wxID_YES);
    // The folder comes back in the installer's last argument with a slash added: "/D=/opt/mirel/".
    EXPECT_TRUE(runUpdateStep(*dialog, "/opt/mirel"));
    unsetenv("MIREL_FAKE_INSTALLER_OUT");
    // The version the build defines is the one the server is told.
    EXPECT_EQ(server->targets(), (std::vector<std::string>{std::string("/?v=") + MIREL_VERSION, "/?u=5300"}));
    EXPECT_EQ(catcher.seen.size(), 1u);  // the question only
    EXPECT_EQ(log.lines.Last(), "UPDATE-CHECK PASSED");
    // The child writes its arguments a line at a time: wait for all three.
    const std::string arguments = "/S\n/Update\n/D=/opt/mirel/\n";
    // Waits with events being handled, unlike the plain sleep in the tests without a window.
    mireltest::pumpUntil([&] { return mireltest::readBytes(out) == arguments; }, 3000);
    EXPECT_EQ(mireltest::readBytes(out), arguments);

    // The stand-in waits to be ended; the toolkit reaps it.
    kill(std::stoi(mireltest::readBytes(out + ".pid")), SIGTERM);
}

}  // namespace
