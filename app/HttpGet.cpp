/*
 * Performs one HTTP GET over a non-blocking socket, with waits that can time out or be cancelled.
 * A caller runs send first, which connects, writes the request and parses the response head, and
 * then calls read until it returns 0 or -1. Socket waits go through waitFor, which records in the
 * current state why it gave up. Once that state is no longer Open, read refuses to continue.
 */
#include "app/HttpGet.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Tested before each receive, so the head buffer can grow to at most 16384 + 4096 = 20480 bytes.
const size_t kMaxHeadBytes = 16 * 1024;

std::string lowerCase(std::string text)
{
    // The cast to unsigned char matters: std::tolower is undefined for negative values other than
    // EOF.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    // A trailing carriage return is cut as well. For a lone "\r" the search finds nothing, and
    // npos + 1 wraps to a length of 0, giving an empty string.
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// Owns the result of a lookup for its own lifetime. It may hold IPv4 and IPv6 addresses, and a
// null first means the lookup failed.
struct AddressList {
    addrinfo* first = nullptr;
    AddressList(const std::string& host, unsigned short port)
    {
        addrinfo hints{};
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;
        if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &first) != 0)
            first = nullptr;
    }
    ~AddressList()
    {
        if (first)
            freeaddrinfo(first);
    }
};

}  // namespace

HttpGet::HttpGet(Clock::time_point deadline, std::chrono::milliseconds waitTimeout, KeepGoing keepGoing)
    : deadline(deadline), waitTimeout(waitTimeout), keepGoing(std::move(keepGoing))
{
}

HttpGet::~HttpGet()
{
    if (socketFd >= 0)
        ::close(socketFd);
}

// Does the lookup only; no socket is opened and the state is left alone.
bool HttpGet::resolves(const std::string& host, unsigned short port)
{
    return AddressList(host, port).first != nullptr;
}

bool HttpGet::waitFor(short events)
{
    // The nearer limit counts: with a wait timeout of 3 s, 10 s before the deadline allows 3 s,
    // but 2 s before it allows only 2 s.
    const Clock::time_point waitEnd = std::min(deadline, Clock::now() + waitTimeout);
    for (;;) {
        // Asked before every slice and ahead of the time check, so a cancellation wins over a
        // timeout. An empty callback means no cancellation.
        if (keepGoing && !keepGoing()) {
            current = State::Cancelled;
            return false;
        }
        // The cast truncates, so less than one millisecond left counts as timed out.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(waitEnd - Clock::now()).count();
        if (left <= 0) {
            current = State::TimedOut;
            return false;
        }
        pollfd ready{socketFd, events, 0};
        const int n = ::poll(&ready, 1, static_cast<int>(std::min<long long>(left, kSliceMs)));
        // Errors and hang-ups also make poll return a positive count; the caller's next socket
        // call reveals which it was.
        if (n > 0)
            return true;
        if (n < 0 && errno != EINTR) {
            current = State::Failed;
            return false;
        }
    }
}

bool HttpGet::connectTo(const std::string& host, unsigned short port)
{
    AddressList addresses(host, port);
    // Addresses are tried in the order of the lookup until one connects.
    for (addrinfo* a = addresses.first; a; a = a->ai_next) {
        socketFd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (socketFd < 0)
            continue;
        if (::connect(socketFd, a->ai_addr, a->ai_addrlen) == 0)
            return true;
        if (errno == EINPROGRESS && waitFor(POLLOUT)) {
            // A writable socket only means that the attempt is over; SO_ERROR tells whether it
            // succeeded.
            int error = 0;
            socklen_t size = sizeof error;
            if (::getsockopt(socketFd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0)
                return true;
        }
        ::close(socketFd);
        socketFd = -1;
        if (current != State::Open)
            return false;  // out of time or cancelled: no further address
    }
    // Reached when the lookup gave no address or each one was refused.
    current = State::Failed;
    return false;
}

bool HttpGet::sendAll(const std::string& bytes)
{
    size_t sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL turns a connection closed by the peer into an error instead of a SIGPIPE,
        // which would by default end the process. The kernel may take only part: if 60 of 100
        // bytes go, the next round starts at byte 60.
        const ssize_t n = ::send(socketFd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            if (!waitFor(POLLOUT))
                return false;
            continue;
        }
        current = State::Failed;
        return false;
    }
    return true;
}

bool HttpGet::readHead()
{
    std::string head;
    size_t end = std::string::npos;
    char block[4096];
    while ((end = head.find("\r\n\r\n")) == std::string::npos) {
        if (head.size() > kMaxHeadBytes || !waitFor(POLLIN)) {
            // A timeout or cancellation set by waitFor is kept; only an oversized head becomes
            // Failed here.
            if (current == State::Open)
                current = State::Failed;
            return false;
        }
        const ssize_t n = ::recv(socketFd, block, sizeof block, 0);
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        // Zero means the peer closed the connection before the head was complete.
        if (n <= 0) {
            current = State::Failed;
            return false;
        }
        head.append(block, static_cast<size_t>(n));
    }
    // A receive can run past the blank line, so the bytes after it are saved for read. This has to
    // precede the resize, which discards them.
    bodyStart = head.substr(end + 4);
    head.resize(end);

    // "HTTP/1.x NNN reason", then "Name: value" lines.
    const size_t lineEnd = head.find("\r\n");
    const std::string statusLine = head.substr(0, lineEnd);
    // The shortest accepted form is "HTTP/1.1 200", 12 characters with the space at index 8 and
    // the code from index 9.
    if (statusLine.compare(0, 5, "HTTP/") != 0 || statusLine.size() < 12 || statusLine[8] != ' ' ||
        !std::isdigit(static_cast<unsigned char>(statusLine[9]))) {
        current = State::Failed;
        return false;
    }
    statusCode = std::atoi(statusLine.c_str() + 9);
    // Here at stands on the line break before a header, hence the + 2. Lines without a colon are
    // skipped, and a repeated name keeps its last value.
    for (size_t at = lineEnd; at != std::string::npos && at < head.size();) {
        const size_t next = head.find("\r\n", at + 2);
        const std::string line = head.substr(at + 2, next == std::string::npos ? std::string::npos : next - at - 2);
        const size_t colon = line.find(':');
        if (colon != std::string::npos)
            headers[lowerCase(trimmed(line.substr(0, colon)))] = trimmed(line.substr(colon + 1));
        at = next;
    }
    return true;
}

bool HttpGet::send(const std::string& host, unsigned short port, const std::string& target,
                   const std::string& hostHeader)
{
    if (!connectTo(host, port))
        return false;
    // With HTTP/1.0 and Connection: close the server marks the end of the body by closing, which
    // is what read relies on.
    const std::string request = "GET " + target + " HTTP/1.0\r\nHost: " + hostHeader +
                                "\r\nUser-Agent: Mirel\r\nConnection: close\r\n\r\n";
    // True means a well-formed head arrived, whatever its status code.
    return sendAll(request) && readHead();
}

// Names match in any letter case. A missing header and an empty one both give an empty string.
std::string HttpGet::header(const std::string& name) const
{
    const auto found = headers.find(lowerCase(name));
    return found == headers.end() ? std::string() : found->second;
}

long HttpGet::read(char* into, size_t size)
{
    if (current != State::Open)
        return -1;
    if (!bodyStart.empty()) {
        // A small buffer empties the saved bytes in pieces: 1000 bytes read 400 at a time give
        // 400, 400 and 200 before the socket is used again.
        const size_t n = std::min(size, bodyStart.size());
        std::memcpy(into, bodyStart.data(), n);
        bodyStart.erase(0, n);
        return static_cast<long>(n);
    }
    while (!ended) {
        if (!waitFor(POLLIN))
            return -1;
        const ssize_t n = ::recv(socketFd, into, size, 0);
        if (n > 0)
            return static_cast<long>(n);
        // The end is remembered, so later calls return 0 without touching the socket.
        if (n == 0)
            ended = true;
        else if (errno != EAGAIN && errno != EINTR) {
            current = State::Failed;
            return -1;
        }
    }
    return 0;
}
