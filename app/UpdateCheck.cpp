/*
 * Asks the update server for a newer version, fetches its installer, checks the signature and
 * starts it. The identifier that askForNewVersion takes from the reply goes to fetchInstaller,
 * which downloads to a ".part" file, verifies it, cuts the signature off and only then gives it
 * the final name. startInstaller runs that path and returns a process id, which installerRuns
 * watches for a moment to see whether the child survives its start. The network steps share
 * Request, which sends one GET directly or through the proxy.
 */
#include "app/UpdateCheck.h"

#include "app/HttpGet.h"

#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <sodium.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

const char* const INSTALLER_NAME = "MirelUpdate.exe";

namespace {

const wxString NEW_VERSION_PREFIX = "NEW VERSION: ";
// Bounds what readAll collects for a version reply, so a server that keeps sending cannot fill the
// memory.
const size_t MAX_VERSION_REPLY = 64 * 1024;
// The whole installer is held in memory for its signature check.
const long long MAX_INSTALLER_BYTES = 512LL * 1024 * 1024;
const size_t BLOCK_SIZE = 8192;

// Splits at the last colon: "host:8080" gives "host" and 8080. Without a colon the port is 80, or
// the text is refused when portRequired is set. host may already be changed when the result is
// false, so use the outputs only after true.
bool splitHostPort(const wxString& text, wxString& host, unsigned short& port, bool portRequired)
{
    host = text.BeforeLast(':');
    wxString portText = text.AfterLast(':');
    if (!text.Contains(":")) {
        if (portRequired)
            return false;
        host = text;
        portText = "80";
    }
    unsigned long number = 0;
    if (host.empty() || !portText.ToULong(&number) || number == 0 || number > 65535)
        return false;
    port = static_cast<unsigned short>(number);
    return true;
}

// Unreserved characters pass, everything else is percent-encoded.
wxString encodeQueryValue(const wxString& value)
{
    wxString encoded;
    const wxScopedCharBuffer utf8 = value.utf8_str();
    // Works on the UTF-8 bytes, not the characters, so "ä" becomes "%C3%A4" and a blank "%20". The
    // cast to unsigned char matters: isalnum is undefined for the negative values a plain char can
    // have.
    for (const char* p = utf8.data(); *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~')
            encoded += wxUniChar(c);
        else
            encoded += wxString::Format("%%%02X", c);
    }
    return encoded;
}

// One GET request, through the proxy when it names a host that resolves
// and a port, as the proxy setting always did. Its reply is usable when
// get() is not null: the server answered with a status below 400.
class Request {
public:
    // Sends the request at once; an early return leaves usable false, so get() is null. The end
    // time is fixed before the proxy's name is looked up, so that lookup uses up part of
    // wholeSeconds.
    Request(const UpdateConnection& connection, const wxString& query, long wholeSeconds)
        : http(HttpGet::Clock::now() + std::chrono::seconds(wholeSeconds),
               std::chrono::seconds(connection.timeoutSeconds), connection.keepGoing)
    {
        wxString host;
        unsigned short port = 0;
        if (!splitHostPort(connection.server, host, port, false))
            return;
        wxString proxyHost;
        unsigned short proxyPort = 0;
        // A proxy text that is empty, has no port or names a host that does not resolve means a
        // direct connection, not a failure.
        const bool viaProxy = splitHostPort(connection.proxy, proxyHost, proxyPort, true) &&
                              HttpGet::resolves(utf8(proxyHost), proxyPort);
        // The Host header names the port only when it is not 80: "host:80" is sent as "host",
        // "host:8080" as it stands.
        const std::string hostHeader = utf8(port == 80 ? host : connection.server);
        // A proxy needs the absolute URL to know where to forward the request; the server itself
        // gets only the path and query.
        const bool sent = viaProxy
            ? http.send(utf8(proxyHost), proxyPort, "http://" + utf8(connection.server + query), hostHeader)
            : http.send(utf8(host), port, utf8(query), hostHeader);
        usable = sent && http.status() < 400;
    }

    HttpGet* get() { return usable ? &http : nullptr; }
    int status() const { return http.status(); }
    wxString header(const wxString& name) const { return wxString::FromUTF8(http.header(utf8(name))); }

private:
    static std::string utf8(const wxString& text) { return std::string(text.utf8_str().data()); }

    HttpGet http;
    bool usable = false;
};

// Reads up to the limit; false when the request failed before the end.
bool readAll(HttpGet& in, std::string& into, size_t limit)
{
    char block[BLOCK_SIZE];
    // The limit is tested before each read, so the result can pass it by up to one block less a
    // byte. A longer body is cut there and still counts as success.
    while (into.size() < limit) {
        const long got = in.read(block, sizeof block);
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        into.append(block, static_cast<size_t>(got));
    }
    return true;
}

bool parseLength(const wxString& text, long long& length)
{
    // Eighteen digits always fit a long long, so the conversion cannot overflow. The digit test
    // below also refuses signs and blanks, so the length is never negative.
    if (text.empty() || text.length() > 18)
        return false;
    for (wxUniChar c : text)
        if (c < '0' || c > '9')
            return false;
    return text.ToLongLong(&length);
}

void removeIfThere(const wxString& path)
{
    if (wxFileExists(path))
        wxRemoveFile(path);
}

bool ensureSodium()
{
    // The static runs sodium_init once, on the first call. It returns 1 when the library was
    // already initialised, which is as good as 0; only a negative result is a failure.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

}  // namespace

// Accepts 1 to 32 ASCII letters, digits, dots, underscores and hyphens: "1.4.2-b" passes, "1/4"
// does not. Both the parsed reply and the argument of downloadFile go through it.
bool isValidUpdateId(const wxString& id)
{
    if (id.empty() || id.length() > 32)
        return false;
    for (wxUniChar c : id) {
        const bool allowed = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
                             (c >= 'a' && c <= 'z') || c == '.' || c == '_' || c == '-';
        if (!allowed)
            return false;
    }
    return true;
}

// A reply without the prefix means no update, while one with the prefix and a bad identifier is a
// failure. identifier is written only for NewVersion. For example, "NEW VERSION: 1.4\r\n" gives
// "1.4".
VersionAnswer parseVersionReply(const wxString& body, wxString& identifier)
{
    wxString rest;
    if (!body.StartsWith(NEW_VERSION_PREFIX, &rest))
        return VersionAnswer::NoUpdate;
    // A server's answer often ends in a line break or blanks; they are no
    // part of the identifier.
    const size_t end = rest.find_last_not_of(" \t\r\n");
    // When only blanks follow the prefix, everything is erased, and the empty identifier is then
    // refused.
    rest.erase(end == wxString::npos ? 0 : end + 1);
    if (!isValidUpdateId(rest)) {
        wxLogMessage("Update refused: the server's version identifier is not acceptable");
        return VersionAnswer::Failed;
    }
    identifier = rest;
    return VersionAnswer::NewVersion;
}

VersionAnswer askForNewVersion(const UpdateConnection& connection, const wxString& version,
                               wxString& identifier)
{
    Request request(connection, "/?v=" + encodeQueryValue(version), connection.checkSeconds);
    if (!request.get())
        return VersionAnswer::Failed;
    std::string body;
    if (!readAll(*request.get(), body, MAX_VERSION_REPLY))
        return VersionAnswer::Failed;
    // FromUTF8 gives an empty string for bytes that are not valid UTF-8, so such a reply reads as
    // NoUpdate rather than Failed.
    return parseVersionReply(wxString::FromUTF8(body.data(), body.size()), identifier);
}

// Writes the reply's body to path and succeeds only when exactly the announced number of bytes
// arrived. After a failure an incomplete file may remain; fetchInstaller removes it.
bool downloadFile(const UpdateConnection& connection, const wxString& identifier,
                  const wxString& path, const DownloadProgress& progress)
{
    if (!isValidUpdateId(identifier))
        return false;
    Request request(connection, "/?u=" + encodeQueryValue(identifier), connection.downloadSeconds);
    HttpGet* in = request.get();
    long long total = 0;
    // Request accepts any status below 400, but a redirect or a partial answer is no installer, so
    // only 200 will do. The length must be known beforehand, as it ends the loop and is the total
    // given to progress. Nothing is written to disk before these tests pass.
    if (!in || request.status() != 200 || !parseLength(request.header("Content-Length"), total) ||
        total > MAX_INSTALLER_BYTES) {
        wxLogMessage("Update download refused: status %d, length \"%s\"", request.status(),
                     request.header("Content-Length"));
        return false;
    }
    wxFFile file(path, "wb");
    if (!file.IsOpened())
        return false;
    long long received = 0;
    char block[BLOCK_SIZE];
    while (received < total) {
        const long got = in->read(block, sizeof block);
        if (got <= 0)
            break;
        if (file.Write(block, static_cast<size_t>(got)) != static_cast<size_t>(got))
            return false;
        received += got;
        if (progress)
            progress(received, total);
    }
    // Close flushes the buffered bytes, so a full disk may show only here. received can also
    // exceed total when the last block brings more than was announced, and that is refused too.
    if (!file.Close() || received != total) {
        wxLogMessage("Update download incomplete: %lld of %lld bytes", received, total);
        return false;
    }
    return true;
}

// The key is 32 bytes, so the text must be 64 hex digits once blanks at the ends are stripped. key
// is resized before decoding and holds a usable key only when the result is true.
bool decodePublicKey(const wxString& hex, std::vector<unsigned char>& key)
{
    const std::string text(hex.Strip(wxString::both).utf8_str().data());
    if (text.size() != 2 * crypto_sign_PUBLICKEYBYTES)
        return false;
    key.assign(crypto_sign_PUBLICKEYBYTES, 0);
    size_t length = 0;
    return sodium_hex2bin(key.data(), key.size(), text.data(), text.size(), nullptr, &length,
                          nullptr) == 0 &&
           length == crypto_sign_PUBLICKEYBYTES;
}

// The file is the payload followed by a 64-byte Ed25519 signature over it: of 1,000,064 bytes, the
// first 1,000,000 are signed. Success shortens the file to the payload, so a second call on the
// same file would take its last bytes for a signature and fail.
bool verifySignedFile(const wxString& path, const std::vector<unsigned char>& key)
{
    if (!ensureSodium() || key.size() != crypto_sign_PUBLICKEYBYTES)
        return false;
    std::string bytes;
    {
        wxFFile file(path, "rb");
        if (!file.IsOpened())
            return false;
        const wxFileOffset size = file.Length();
        // A file no longer than a signature has no payload; refusing it also keeps the subtraction
        // below from wrapping. An error from Length is negative and is caught here as well.
        if (size <= static_cast<wxFileOffset>(crypto_sign_BYTES) || size > MAX_INSTALLER_BYTES)
            return false;
        bytes.resize(static_cast<size_t>(size));
        if (file.Read(bytes.data(), bytes.size()) != bytes.size())
            return false;
    }
    const size_t payload = bytes.size() - crypto_sign_BYTES;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    if (crypto_sign_verify_detached(data + payload, data, payload, key.data()) != 0)
        return false;
    std::error_code error;
    // The block above has closed the file before it is resized. The cut comes after the check, so
    // a file that fails it is left unchanged for the caller to delete.
    std::filesystem::resize_file(std::string(path.utf8_str().data()), payload, error);
    return !error;
}

// Returns the installer's path, or an empty string after any failure. The steps must keep their
// order: the final name is given only after the signature holds.
wxString fetchInstaller(const UpdateConnection& connection, const wxString& identifier,
                        const wxString& publicKeyHex, const wxString& folder,
                        const DownloadProgress& progress)
{
    const wxString installer = folder + "/" + INSTALLER_NAME;
    const wxString partial = installer + ".part";
    // Leftovers of an earlier run go first, so that an old installer is not found under the final
    // name when this run fails.
    removeIfThere(installer);
    removeIfThere(partial);

    std::vector<unsigned char> key;
    if (!decodePublicKey(publicKeyHex, key)) {
        wxLogMessage("Update not installed: no usable key in UPDATE_PUBLIC_KEY to check it");
        return wxString();
    }
    if (!downloadFile(connection, identifier, partial, progress)) {
        wxLogMessage("Update not installed: the download failed");
        removeIfThere(partial);
        return wxString();
    }
    if (!verifySignedFile(partial, key)) {
        wxLogMessage("Update not installed: the installer's signature does not hold; deleted");
        removeIfThere(partial);
        return wxString();
    }
    const std::string partialPath(partial.utf8_str().data());
    // The owner needs the execute permission to start the file. It is set before the rename, so
    // the file is ready to run when it appears under its final name.
    if (chmod(partialPath.c_str(), 0700) != 0 || !wxRenameFile(partial, installer)) {
        wxLogMessage("Update not installed: the installer could not be put in place");
        removeIfThere(partial);
        return wxString();
    }
    return installer;
}

std::vector<wxString> installerArguments(const wxString& installer, const wxString& programFolder)
{
    return {installer, "/S", "/Update", "/D=" + programFolder + "/"};
}

long startInstaller(const wxString& installer, const wxString& programFolder)
{
    const std::vector<wxString> arguments = installerArguments(installer, programFolder);
    std::vector<const wchar_t*> argv;
    // argv holds pointers into the strings of arguments, so that vector must stay alive and
    // unchanged until wxExecute returns. The null added below marks the end of the list.
    for (const wxString& argument : arguments)
        argv.push_back(argument.wc_str());
    argv.push_back(nullptr);
    // An asynchronous start returns the process id without waiting for the program to end, or 0
    // when it could not be started; isChildRunning takes 0 as not running.
    return wxExecute(argv.data(), wxEXEC_ASYNC);
}

bool isChildRunning(long pid)
{
    if (pid <= 0)
        return false;
    // With WNOHANG, waitid also succeeds when the child has not ended, and si_pid is then 0.
    // Zeroing info first makes the test below reliable. A pid that is no child of this process, or
    // one already reaped, makes waitid fail and counts as not running.
    siginfo_t info{};
    // WNOWAIT leaves an ended child to whoever reaps it.
    if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0)
        return false;
    return info.si_pid == 0;
}

// Looks twice, settleMs apart, to catch an installer that starts and ends at once: with 500, a
// child that exits after 100 ms gives false. The calling thread is blocked for the pause.
bool installerRuns(long pid, int settleMs)
{
    if (!isChildRunning(pid))
        return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(settleMs));
    return isChildRunning(pid);
}
