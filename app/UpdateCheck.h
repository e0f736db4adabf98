// The update protocol without any window: asking the update server for a
// newer version, downloading its installer, checking the installer's
// signature and starting it.
//
// Two plain HTTP GET requests to the server of the setting UPDATE_SERVER:
// "/?v=<version>" answers "NEW VERSION: <identifier>" when an update exists,
// and "/?u=<identifier>" gives the installer. The installer file ends with a
// detached Ed25519 signature (64 bytes) of everything before it, made with
// the key whose public half is the setting UPDATE_PUBLIC_KEY.
#pragma once

#include <functional>
#include <vector>
#include <wx/string.h>

// Results of the update check (UpdateDlg::getUpdate).
enum UpdateResult {
    UPDATE_DOWNLOADED = 0,        // a verified installer is ready to start
    UPDATE_NONE = 2,              // the server knows no newer version
    UPDATE_DECLINED = 3,          // the user did not want the update
    UPDATE_CHECK_FAILED = 4,      // no server, no answer or no usable answer
    UPDATE_DOWNLOAD_FAILED = 5,   // the installer could not be had or checked
};

struct UpdateConnection {
    wxString server;  // host:port (port 80 when left out); empty: no check
    wxString proxy;   // an HTTP proxy as host:port; unusable values mean none
    long timeoutSeconds = 5;  // for connecting and for each wait for data
    // For the whole version request, so that a server that trickles its
    // answer cannot hold the start-up, and for the whole download.
    long checkSeconds = 10;
    long downloadSeconds = 600;
    // Asked every few milliseconds while a request waits; false cancels it.
    std::function<bool()> keepGoing;
};

enum class VersionAnswer { Failed, NoUpdate, NewVersion };

// Only such identifiers go into a request: 1 to 32 of [0-9A-Za-z._-].
bool isValidUpdateId(const wxString& id);

// Reads the version reply: "NEW VERSION: " followed by a valid identifier
// (and nothing more than line breaks or blanks at the end) is an update
// (identifier set); an announcement with any other identifier is refused
// (Failed); every other text means no update.
VersionAnswer parseVersionReply(const wxString& body, wxString& identifier);

// Sends the version request and reads its reply.
VersionAnswer askForNewVersion(const UpdateConnection& connection, const wxString& version,
                               wxString& identifier);

// Bytes received so far and the reply's total length.
using DownloadProgress = std::function<void(long long received, long long total)>;

// Downloads "/?u=<identifier>" into the file. True only when the server
// answered 200 with a length and exactly that many bytes arrived within the
// download's deadline, and nobody cancelled.
bool downloadFile(const UpdateConnection& connection, const wxString& identifier,
                  const wxString& path, const DownloadProgress& progress);

// The 32-byte public key from its hex text; false when it is not one.
bool decodePublicKey(const wxString& hex, std::vector<unsigned char>& key);

// Checks the signature in the file's last 64 bytes against the key and, when
// it holds, cuts it off so that the file is the bare installer.
bool verifySignedFile(const wxString& path, const std::vector<unsigned char>& key);

// Name of the installer in the update folder.
extern const char* const INSTALLER_NAME;

// Downloads the installer into the folder under a temporary name, checks its
// signature and only then renames it to INSTALLER_NAME and makes it
// executable. Returns the installer's path, or "" after deleting whatever
// was downloaded (the reason is logged). An older installer in the folder is
// deleted first in every case.
wxString fetchInstaller(const UpdateConnection& connection, const wxString& identifier,
                        const wxString& publicKeyHex, const wxString& folder,
                        const DownloadProgress& progress);

// The installer's argument list: itself, the silent-update switches and the
// program folder with a trailing separator.
std::vector<wxString> installerArguments(const wxString& installer, const wxString& programFolder);

// Starts the installer as a separate process without a shell; its process
// id, 0 when it could not be started.
long startInstaller(const wxString& installer, const wxString& programFolder);

// Whether our child process has not ended (an ended child does not count,
// even before it is reaped).
bool isChildRunning(long pid);

// Whether the started installer still runs after the settling time; one
// that failed to start or gave up at once does not count.
bool installerRuns(long pid, int settleMs = 500);
