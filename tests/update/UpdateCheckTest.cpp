// The update protocol against a real local server, without any window.
#include "TestHttpServer.h"
#include "UpdateFixtures.h"
#include "app/UpdateCheck.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

namespace {

// Waits without an event loop (none runs in these tests).
bool waitFor(const std::function<bool()>& condition, int timeoutMs)
{
    wxStopWatch watch;
    while (!condition()) {
        // The condition is tried before the clock is read, so it is tested at least once even with
        // a time-out of 0.
        if (watch.Time() > timeoutMs)
            return false;
        wxMilliSleep(5);
    }
    return true;
}

// Points only at the given server: the proxy, the deadlines and the cancel callback keep their
// defaults until a test sets them.
UpdateConnection connectionTo(const TestHttpServer& server, long timeout = 5)
{
    UpdateConnection connection;
    connection.server = server.address();
    connection.timeoutSeconds = timeout;
    return connection;
}

// The identifier becomes part of the request target ("/?u=5300"), so a blank, a line break, an
// ampersand or a percent sign in it could change the request. Such text is refused as a whole, not
// cleaned up.
TEST(UpdateId, OnlyPlainIdentifiersAreAccepted)
{
    const struct {
        const char* id;
        bool valid;
    } cases[] = {
        {"5300", true},
        {"5.3.0-beta_1", true},
        {"abcdefghijklmnopqrstuvwxyz012345", true},   // 32
        {"abcdefghijklmnopqrstuvwxyz0123456", false}, // 33
        {"", false},
        {"53 00", false},
        {"../5300", false},
        {"5300\r\nHost: elsewhere", false},
        {"5300%0d%0a", false},
        {"5300&v=1", false},
        {"5300\n", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isValidUpdateId(wxString::FromUTF8(c.id)), c.valid) << c.id;
    // A letter outside ASCII is refused too, though it is a letter to Unicode.
    EXPECT_FALSE(isValidUpdateId(wxString::FromUTF8("53\xc3\xbc")));
}

// Three outcomes are told apart. A body that does not begin with exactly "NEW VERSION: " means no
// update, whatever else it says. One that does, but goes on with an unusable identifier, is a
// failure. The identifier is filled in only for a new version and is otherwise expected to be
// empty.
TEST(UpdateReply, OnlyTheExactAnnouncementIsAnUpdate)
{
    const struct {
        const char* body;
        VersionAnswer answer;
        const char* identifier;
    } cases[] = {
        {"NEW VERSION: 5300", VersionAnswer::NewVersion, "5300"},
        {"new version: 5300", VersionAnswer::NoUpdate, ""},
        {"NEW VERSION:5300", VersionAnswer::NoUpdate, ""},
        {"", VersionAnswer::NoUpdate, ""},
        {"<html><body>It works</body></html>", VersionAnswer::NoUpdate, ""},
        {"NEW VERSION: ", VersionAnswer::Failed, ""},
        {"NEW VERSION: 5300/../../etc", VersionAnswer::Failed, ""},
        {"NEW VERSION: 5300\r\nX-Evil: 1", VersionAnswer::Failed, ""},
        // Line breaks and blanks at the end are no part of the identifier;
        // anywhere else they still refuse it.
        {"NEW VERSION: 5300\n", VersionAnswer::NewVersion, "5300"},
        {"NEW VERSION: 5300 \t\r\n\r\n", VersionAnswer::NewVersion, "5300"},
        {"NEW VERSION: 5300   ", VersionAnswer::NewVersion, "5300"},
        {"NEW VERSION:  5300", VersionAnswer::Failed, ""},
        {"NEW VERSION: 53 00\n", VersionAnswer::Failed, ""},
        {"NEW VERSION: \r\n", VersionAnswer::Failed, ""},
        {"NEW VERSION: 5300\n\n<html>", VersionAnswer::Failed, ""},
    };
    for (const auto& c : cases) {
        wxString identifier;
        EXPECT_EQ(parseVersionReply(c.body, identifier), c.answer) << c.body;
        EXPECT_EQ(identifier, c.identifier) << c.body;
    }
}

TEST(UpdateRequest, AsksWithTheVersionAndReadsTheAnswer)
{
    TestHttpServer server([](const std::string&) { return HttpReply{"200 OK", "NEW VERSION: 5300\r\n"}; });
    wxString identifier;
    EXPECT_EQ(askForNewVersion(connectionTo(server), "5200", identifier), VersionAnswer::NewVersion);
    EXPECT_EQ(identifier, "5300");
    // The whole list is compared, so a second request for the same question would fail the test as
    // well.
    EXPECT_EQ(server.targets(), std::vector<std::string>{"/?v=5200"});
}

TEST(UpdateRequest, FailuresOfTheRequestAreFailures)
{
    // The body announces a version in the right form, so only the status can make the check fail.
    for (const char* status : {"500 Internal Server Error", "404 Not Found"}) {
        TestHttpServer server([&](const std::string&) { return HttpReply{status, "NEW VERSION: 5300"}; });
        wxString identifier;
        EXPECT_EQ(askForNewVersion(connectionTo(server), "5200", identifier), VersionAnswer::Failed)
            << status;
    }
    int closedPort = 0;
    {
        // Lives just long enough to be given a port. Once it is destroyed its socket is closed,
        // and a connection to that port finds nobody listening.
        TestHttpServer gone([](const std::string&) { return HttpReply{}; });
        closedPort = gone.port();
    }
    UpdateConnection nobody;
    nobody.server = wxString::Format("127.0.0.1:%d", closedPort);
    wxString identifier;
    EXPECT_EQ(askForNewVersion(nobody, "5200", identifier), VersionAnswer::Failed);
    // A connection left at its defaults has no server to ask, which is a failure as well.
    EXPECT_EQ(askForNewVersion(UpdateConnection{}, "5200", identifier), VersionAnswer::Failed);
}

TEST(UpdateRequest, SilentServerTimesOut)
{
    // The server takes the request and then holds the connection open without a byte until it is
    // destroyed, so the client has to give up by itself.
    TestHttpServer server([](const std::string&) {
        HttpReply reply;
        reply.silent = true;
        return reply;
    });
    wxStopWatch watch;
    wxString identifier;
    EXPECT_EQ(askForNewVersion(connectionTo(server, 1), "5200", identifier), VersionAnswer::Failed);
    // Without the time-out the silent server would hold the request for good.
    EXPECT_LT(watch.Time(), 15000);
}

// A server that sends a byte now and then never lets a wait for data run
// out: the whole request has its own deadline.
TEST(UpdateRequest, TricklingServerIsCutOffAtTheDeadline)
{
    // The head is 79 bytes long, so at 100 ms a byte it takes about 7.9 seconds, which is beyond
    // the upper limit below. The gaps of 100 ms stay far under the one-second time-out, so only
    // the two-second deadline for the whole check can end the request in time.
    TestHttpServer server([](const std::string&) {
        HttpReply reply{"200 OK", "NEW VERSION: 5300"};
        reply.headByteMs = 100;
        return reply;
    });
    UpdateConnection connection = connectionTo(server, 1);
    connection.checkSeconds = 2;
    wxStopWatch watch;
    wxString identifier;
    EXPECT_EQ(askForNewVersion(connection, "5200", identifier), VersionAnswer::Failed);
    // A little under two seconds, to leave room for timer rounding; ending much sooner would mean
    // that something other than the deadline stopped the request.
    EXPECT_GE(watch.Time(), 1900);
    EXPECT_LT(watch.Time(), 6000);
}

TEST(UpdateRequest, ProxyIsUsedOnlyWhenItCanBe)
{
    // The two servers announce different versions, so the identifier shows which of them answered.
    TestHttpServer origin([](const std::string&) { return HttpReply{"200 OK", "NEW VERSION: 5300"}; });
    TestHttpServer proxy([](const std::string&) { return HttpReply{"200 OK", "NEW VERSION: 5301"}; });
    const struct {
        std::string proxy;
        const char* identifier;
    } cases[] = {
        {proxy.address(), "5301"},
        {"nocolon", "5300"},
        {"no-such-host.invalid:3128", "5300"},
        {"", "5300"},
    };
    // A proxy without a port, one whose host cannot be found and an empty one must not stop the
    // check: in these cases the origin is asked directly.
    for (const auto& c : cases) {
        UpdateConnection connection = connectionTo(origin);
        connection.proxy = c.proxy;
        wxString identifier;
        EXPECT_EQ(askForNewVersion(connection, "5200", identifier), VersionAnswer::NewVersion) << c.proxy;
        EXPECT_EQ(identifier, c.identifier) << c.proxy;
    }
    // A proxy is sent the whole URL, the origin only path and query. Of the four cases one goes
    // through the proxy, and the other three reach the origin.
    EXPECT_EQ(proxy.targets(), std::vector<std::string>{"http://" + origin.address() + "/?v=5200"});
    EXPECT_EQ(origin.targets().size(), 3u);
}

// Each fetch() runs against a server of its own and leaves what it saw in targets, lastReceived
// and lastTotal, which the next call overwrites. The folder and the key stay the same for the
// whole test, so files left by one fetch would be seen by the next.
class InstallerDownload : public testing::Test {
protected:
    // Serves the installer as the handler's reply says; counts requests.
    wxString fetch(const std::function<HttpReply()>& reply, const wxString& keyHex)
    {
        TestHttpServer server([&](const std::string&) { return reply(); });
        const wxString path = fetchInstaller(connectionTo(server, 2), "5300", keyHex, folder.path(),
                                             [&](long long received, long long total) {
                                                 lastReceived = received;
                                                 lastTotal = total;
                                             });
        // Copied out here because the server ends with this call.
        targets = server.targets();
        return path;
    }
    HttpReply signedReply() const { return HttpReply{"200 OK", key.sign(payload)}; }

    mireltest::TempDir folder;
    SigningKey key;
    // 20009 bytes; with the 64 bytes of the signature that sign() appends, 20073 are sent.
    std::string payload = std::string(20000, 'x') + "installer";
    std::vector<std::string> targets;
    long long lastReceived = 0, lastTotal = 0;
};

TEST_F(InstallerDownload, SignedCompleteInstallerIsPutInPlace)
{
    const wxString path = fetch([&] { return signedReply(); }, key.publicHex());
    ASSERT_EQ(path, folder.file(INSTALLER_NAME));
    EXPECT_EQ(targets, std::vector<std::string>{"/?u=5300"});
    EXPECT_EQ(mireltest::readBytes(path), payload);  // the signature is cut off
    struct stat info {};
    ASSERT_EQ(stat(path.utf8_str().data(), &info), 0);
    // The installer has to be executable to be started, and nobody but its owner may read, change
    // or run it.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    // The download is written under the ".part" name, which must be gone once the installer is in
    // place.
    EXPECT_FALSE(wxFileExists(path + ".part"));
    // Progress counts what is transferred, signature included: 20009 + 64 = 20073, although the
    // finished file holds only the 20009.
    EXPECT_EQ(lastTotal, static_cast<long long>(payload.size() + 64));
    EXPECT_EQ(lastReceived, lastTotal);
}

TEST_F(InstallerDownload, AnythingLessIsDeletedAndNeverUsed)
{
    SigningKey stranger;
    // Each case spoils one thing and leaves the rest valid, so a case that passes wrongly points
    // to the check that is lacking. The last two expect no request at all: without a usable key
    // the download is not even begun.
    const struct {
        const char* name;
        std::function<HttpReply()> reply;
        wxString keyHex;
        size_t requests;
    } cases[] = {
        {"truncated", [&] { HttpReply r = signedReply(); r.cutAfter = 5000; return r; },
         key.publicHex(), 1},
        {"error status", [&] { HttpReply r = signedReply(); r.status = "404 Not Found"; return r; },
         key.publicHex(), 1},
        {"no length", [&] { HttpReply r = signedReply(); r.withLength = false; return r; },
         key.publicHex(), 1},
        {"signed by another key", [&] { return HttpReply{"200 OK", stranger.sign(payload)}; },
         key.publicHex(), 1},
        {"changed after signing",
         [&] { HttpReply r = signedReply(); r.body[100] = 'y'; return r; }, key.publicHex(), 1},
        {"shorter than a signature", [&] { return HttpReply{"200 OK", "tiny"}; }, key.publicHex(), 1},
        {"no key", [&] { return signedReply(); }, "", 0},
        {"key that is no key", [&] { return signedReply(); }, "abcd", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Put back before every case, so its absence afterwards shows that this very call removed
        // it. An older file left in place could be taken for the new one.
        ASSERT_TRUE(mireltest::writeBytes(folder.file(INSTALLER_NAME), "an older installer"));
        EXPECT_EQ(fetch(c.reply, c.keyHex), "");
        EXPECT_EQ(targets.size(), c.requests);
        EXPECT_FALSE(wxFileExists(folder.file(INSTALLER_NAME)));
        EXPECT_FALSE(wxFileExists(folder.file(wxString(INSTALLER_NAME) + ".part")));
    }
}

// A download that trickles ends at its deadline or when the user cancels
// it, and leaves nothing behind.
TEST_F(InstallerDownload, TricklingDownloadEndsAtTheDeadlineOrOnCancel)
{
    const struct {
        const char* name;
        long downloadSeconds;
        int cancelAfterMs;  // 0: never
        long atLeastMs, atMostMs;
    } cases[] = {
        {"deadline", 2, 0, 1900, 6000},
        {"cancelled", 600, 300, 250, 3000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // At 50 ms a byte the 20073 bytes would take over 16 minutes, yet no gap comes near the
        // one-second time-out. Only the deadline or the cancel can end it.
        TestHttpServer server([&](const std::string&) {
            HttpReply reply = signedReply();
            reply.bodyByteMs = 50;
            return reply;
        });
        UpdateConnection connection = connectionTo(server, 1);
        connection.downloadSeconds = c.downloadSeconds;
        wxStopWatch watch;
        // The watch is started just before and read at each call: in the second case the answer
        // turns to false after 300 ms, long before the 600-second deadline. With 0 it stays true,
        // and the deadline decides.
        connection.keepGoing = [&] { return c.cancelAfterMs == 0 || watch.Time() < c.cancelAfterMs; };
        // Both cases share this member; without the reset the first one's count would satisfy the
        // check that the second had begun.
        lastReceived = 0;
        const wxString path = fetchInstaller(connection, "5300", key.publicHex(), folder.path(),
                                             [&](long long received, long long) { lastReceived = received; });
        EXPECT_EQ(path, "");
        EXPECT_GE(watch.Time(), c.atLeastMs);
        EXPECT_LT(watch.Time(), c.atMostMs);
        EXPECT_GT(lastReceived, 0) << "the download had begun";
        EXPECT_FALSE(wxFileExists(folder.file(INSTALLER_NAME)));
        EXPECT_FALSE(wxFileExists(folder.file(wxString(INSTALLER_NAME) + ".part")));
    }
}

// The length check stands on its own, before any signature is looked at.
TEST_F(InstallerDownload, ShortDownloadIsAFailure)
{
    TestHttpServer server([&](const std::string&) {
        HttpReply reply = signedReply();
        reply.cutAfter = 10000;
        return reply;
    });
    // Called directly, with no key involved: 10000 of the announced 20073 bytes arrive, and that
    // alone is a failure. No progress callback is given.
    EXPECT_FALSE(downloadFile(connectionTo(server, 2), "5300", folder.file("part"), nullptr));
    // This identifier is refused before anything is sent, so the server has still seen a single
    // request.
    EXPECT_FALSE(downloadFile(connectionTo(server, 2), "../x", folder.file("part"), nullptr));
    EXPECT_EQ(server.targets().size(), 1u);
}

TEST(InstallerStart, ArgumentsAreKeptWholeAndTheChildIsWatched)
{
    mireltest::TempDir place;
    // The blank in the name is deliberate: if the arguments went through a shell or were split
    // again, "/D=" would arrive in two pieces.
    const wxString folder = place.file("program folder");
    ASSERT_TRUE(wxMkdir(folder));
    const wxString out = place.file("arguments.txt");
    // The child inherits the environment, so this has to be set before it is started.
    setenv("MIREL_FAKE_INSTALLER_OUT", out.utf8_str().data(), 1);

    const long pid = startInstaller(FAKE_INSTALLER_PATH, folder);
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(installerRuns(pid, 100));
    // The child writes its arguments a line at a time: wait for all three.
    const std::string arguments = "/S\n/Update\n/D=" + std::string(folder.utf8_str()) + "/\n";
    // The result is not looked at, because the comparison that follows shows the actual text when
    // the wait runs out.
    waitFor([&] { return mireltest::readBytes(out) == arguments; }, 3000);
    EXPECT_EQ(mireltest::readBytes(out), arguments);

    kill(static_cast<pid_t>(pid), SIGTERM);
    EXPECT_TRUE(waitFor([&] { return !isChildRunning(pid); }, 3000));
    // Collects the child if that has not been done yet; WNOHANG keeps the call from blocking.
    waitpid(static_cast<pid_t>(pid), nullptr, WNOHANG);
    unsetenv("MIREL_FAKE_INSTALLER_OUT");

    // A program that is not there may show as no process id or as a child that soon ends; either
    // is accepted, as long as it does not count as running.
    const long missing = startInstaller(place.file("no such installer"), folder);
    EXPECT_FALSE(missing > 0 && installerRuns(missing, 300));
}

}  // namespace
