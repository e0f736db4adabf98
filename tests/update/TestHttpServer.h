// A small HTTP server on 127.0.0.1 for the update tests: a real listening
// socket served by a thread. Each request is answered by the handler, which
// may also keep silent or cut the body short.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct HttpReply {
    std::string status = "200 OK";
    std::string body;
    bool withLength = true;
    bool silent = false;     // read the request and never answer
    long long cutAfter = -1; // close after this many body bytes (length still announced)
    int headByteMs = 0;      // a pause before each byte of the head...
    int bodyByteMs = 0;      // ... and of the body: a server that trickles
};

class TestHttpServer {
public:
    using Handler = std::function<HttpReply(const std::string& target)>;

    explicit TestHttpServer(Handler handler);
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    int port() const { return port_; }
    // "127.0.0.1:<port>"
    std::string address() const;
    // The request targets seen so far ("/?v=5200" or, through a proxy, the
    // whole URL).
    std::vector<std::string> targets();

private:
    void serve();
    void answer(int client);
    // Sends the bytes, one at a time after each pause when byteMs is set;
    // false when the client went away.
    bool sendPaced(int client, const std::string& bytes, int byteMs);

    Handler handler;
    int listener = -1;
    int port_ = 0;
    std::atomic<bool> stopping{false};
    std::mutex lock;
    std::vector<std::string> seen;
    std::thread thread;
};
