// One plain HTTP/1.0 GET request on a socket that never blocks: every wait
// (connecting, the reply's head, each piece of the body) is cut short by a
// time-out for that wait and by one deadline for the whole request, and the
// caller is asked every few milliseconds whether to go on, so a server that
// trickles its reply a byte at a time cannot hold the program.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <string>

class HttpGet {
public:
    using Clock = std::chrono::steady_clock;
    // Asked at least every kSliceMs while the request waits; false cancels.
    using KeepGoing = std::function<bool()>;
    static constexpr int kSliceMs = 20;

    enum class State { Open, Failed, TimedOut, Cancelled };

    HttpGet(Clock::time_point deadline, std::chrono::milliseconds waitTimeout, KeepGoing keepGoing);
    ~HttpGet();
    HttpGet(const HttpGet&) = delete;
    HttpGet& operator=(const HttpGet&) = delete;

    // Whether the host's name resolves (it is looked up, not connected to).
    static bool resolves(const std::string& host, unsigned short port);

    // Connects, sends "GET <target>" with the Host header and reads the
    // reply's head. False when any of it fails; state() says why.
    bool send(const std::string& host, unsigned short port, const std::string& target,
              const std::string& hostHeader);

    int status() const { return statusCode; }
    // The header's value ("" when absent); names are compared without case.
    std::string header(const std::string& name) const;

    // Reads up to size bytes of the body: their count, 0 at its end, -1 when
    // the request failed, timed out or was cancelled meanwhile.
    long read(char* into, size_t size);

    State state() const { return current; }

private:
    bool connectTo(const std::string& host, unsigned short port);
    bool sendAll(const std::string& bytes);
    bool readHead();
    // Waits until the socket is ready for the events; false (state set) on
    // time-out, deadline or cancel.
    bool waitFor(short events);

    Clock::time_point deadline;
    std::chrono::milliseconds waitTimeout;
    KeepGoing keepGoing;
    int socketFd = -1;
    State current = State::Open;
    int statusCode = 0;
    std::map<std::string, std::string> headers;  // names in lower case
    std::string bodyStart;                      // body bytes read with the head
    bool ended = false;
};
