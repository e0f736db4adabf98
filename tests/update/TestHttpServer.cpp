/*
 * Answers HTTP requests on a loopback port from one thread, a connection at a time: serve()
 * accepts, answer() reads the head, notes the target, asks the handler and sends its reply through
 * sendPaced(). The handler runs on that thread while targets() is called from the test's, so the
 * list of targets is kept under a mutex. Each loop here also looks at the stopping flag, which
 * lets the destructor join the thread even in the middle of a slow or silent answer.
 */
#include "TestHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

TestHttpServer::TestHttpServer(Handler handler) : handler(std::move(handler))
{
    listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port; getsockname() below reads back which one it was.
    address.sin_port = 0;
    socklen_t size = sizeof address;
    if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        listen(listener, 8) != 0 ||
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        return;
    port_ = ntohs(address.sin_port);
    // Started last, when the socket and port are settled. After a failure above, no thread runs
    // and port() stays 0.
    thread = std::thread([this] { serve(); });
}

TestHttpServer::~TestHttpServer()
{
    stopping = true;
    if (thread.joinable())
        thread.join();
    // Closed only after the join, because the thread polls this socket.
    if (listener >= 0)
        close(listener);
}

std::string TestHttpServer::address() const
{
    return "127.0.0.1:" + std::to_string(port_);
}

std::vector<std::string> TestHttpServer::targets()
{
    std::lock_guard<std::mutex> guard(lock);
    return seen;
}

void TestHttpServer::serve()
{
    while (!stopping) {
        pollfd waiting{listener, POLLIN, 0};
        if (poll(&waiting, 1, 50) <= 0)
            continue;
        const int client = accept(listener, nullptr, nullptr);
        if (client < 0)
            continue;
        answer(client);
        close(client);
    }
}

void TestHttpServer::answer(int client)
{
    std::string request;
    char buffer[4096];
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (request.find("\r\n\r\n") == std::string::npos && !stopping &&
           std::chrono::steady_clock::now() < deadline) {
        pollfd waiting{client, POLLIN, 0};
        if (poll(&waiting, 1, 50) <= 0)
            continue;
        const ssize_t got = recv(client, buffer, sizeof buffer, 0);
        if (got <= 0)
            return;
        request.append(buffer, static_cast<size_t>(got));
    }
    // "GET <target> HTTP/1.x"
    const size_t start = request.find(' ') + 1;
    // In "GET /?v=5200 HTTP/1.1" the target starts at 4 and the next blank is at 12, which gives
    // the 8 characters "/?v=5200".
    const std::string target = request.substr(start, request.find(' ', start) - start);
    {
        std::lock_guard<std::mutex> guard(lock);
        seen.push_back(target);
    }
    const HttpReply reply = handler(target);
    if (reply.silent) {
        while (!stopping)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return;
    }
    std::string head = "HTTP/1.0 " + reply.status + "\r\n";
    if (reply.withLength)
        head += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
    head += "Content-Type: application/octet-stream\r\n\r\n";
    std::string body = reply.body;
    // The length announced above is that of the whole body, so the client can tell that bytes are
    // lacking.
    if (reply.cutAfter >= 0 && static_cast<size_t>(reply.cutAfter) < body.size())
        body.resize(static_cast<size_t>(reply.cutAfter));
    if (sendPaced(client, head, reply.headByteMs))
        sendPaced(client, body, reply.bodyByteMs);
}

bool TestHttpServer::sendPaced(int client, const std::string& bytes, int byteMs)
{
    size_t sent = 0;
    while (sent < bytes.size() && !stopping) {
        if (byteMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(byteMs));
        const size_t piece = byteMs > 0 ? 1 : bytes.size() - sent;
        // MSG_NOSIGNAL turns a client that has gone into an error here; otherwise SIGPIPE would
        // end the whole test program.
        const ssize_t n = send(client, bytes.data() + sent, piece, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += static_cast<size_t>(n);
    }
    return sent == bytes.size();
}
