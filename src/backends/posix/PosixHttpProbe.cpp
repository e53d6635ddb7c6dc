/*
 * Sends a small GET request over a plain socket and reads just enough of the answer to get its
 * status code. Get starts a worker thread that runs Fetch: parse the address, connect, send, read,
 * with one deadline shared by the socket waits. The worker puts its answer in _finished under the
 * mutex, and Poll later takes it out and runs the callback on the caller's thread. Poll must
 * therefore be called regularly, or no answer is delivered and ended threads stay unjoined.
 */
#include "backends/posix/PosixHttpProbe.hpp"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>

namespace pv {
namespace {

using Clock = std::chrono::steady_clock;

struct Address {
    std::string host, port = "80", path = "/";
};

bool ParseAddress(const std::string& url, Address& out, std::string& error) {
    const std::string scheme = "http://";
    if (url.rfind(scheme, 0) != 0) {
        error = "only http:// addresses can be checked";
        return false;
    }
    std::string rest = url.substr(scheme.size());
    const auto slash = rest.find('/');
    std::string authority = rest.substr(0, slash);
    if (slash != std::string::npos) out.path = rest.substr(slash);
    const auto colon = authority.rfind(':');
    // A bracketed IPv6 host has colons of its own that separate no port, so it skips this step.
    // "[::1]" then loses its brackets below, as getaddrinfo expects the bare address.
    if (colon != std::string::npos && authority.find(']') == std::string::npos) {
        out.port = authority.substr(colon + 1);
        authority = authority.substr(0, colon);
    }
    if (!authority.empty() && authority.front() == '[' && authority.back() == ']')
        authority = authority.substr(1, authority.size() - 2);
    out.host = authority;
    // Both parts go into the request text as they are, where a blank or line break would split the
    // request line or a header.
    for (char c : out.path + out.host)
        if (static_cast<unsigned char>(c) <= ' ') {
            error = "the address holds blanks or control characters";
            return false;
        }
    if (out.host.empty() || out.port.empty() ||
        out.port.find_first_not_of("0123456789") != std::string::npos) {
        error = "the address has no host or a bad port";
        return false;
    }
    return true;
}

// Closes the descriptor on every way out of a function, which the early returns and `continue`
// steps below rely on.
struct Socket {
    int fd = -1;
    ~Socket() {
        if (fd >= 0) close(fd);
    }
};

// Clamped at 0 because poll takes a negative timeout as "wait without end". After the deadline, 0
// still lets poll report a socket that is ready.
int MillisLeft(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// True also covers an error or hang-up on the socket, which the caller learns from its next call
// on it. After a signal the wait resumes with the time that is left, not the full timeout.
bool WaitFor(int fd, short events, Clock::time_point deadline) {
    pollfd p{fd, events, 0};
    for (;;) {
        const int r = ::poll(&p, 1, MillisLeft(deadline));
        if (r > 0) return true;
        if (r == 0) return false;
        if (errno != EINTR) return false;
    }
}

// Connects without blocking past the deadline; the socket stays non-blocking.
bool Connect(const Address& address, Clock::time_point deadline, Socket& out, std::string& error) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int rc = getaddrinfo(address.host.c_str(), address.port.c_str(), &hints, &found);
    if (rc != 0) {
        error = std::string("no such host (") + gai_strerror(rc) + ")";
        return false;
    }
    // Frees the whole list on each return, so `found` may be walked but must not be freed by hand.
    std::unique_ptr<addrinfo, void (*)(addrinfo*)> list(found, freeaddrinfo);
    // Stays as the message if no socket can be made; otherwise the last address that failed
    // replaces it.
    error = "no address of the host answers";
    for (addrinfo* a = found; a != nullptr; a = a->ai_next) {
        Socket s;
        s.fd = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (s.fd < 0) continue;
        fcntl(s.fd, F_SETFL, fcntl(s.fd, F_GETFL) | O_NONBLOCK);
        if (connect(s.fd, a->ai_addr, a->ai_addrlen) != 0) {
            if (errno != EINPROGRESS) {
                error = std::string("connection failed (") + std::strerror(errno) + ")";
                continue;
            }
            if (!WaitFor(s.fd, POLLOUT, deadline)) {
                error = "timed out while connecting";
                continue;
            }
            // A socket becomes writable when connecting fails as well as when it succeeds, so
            // SO_ERROR tells the two apart.
            int soError = 0;
            socklen_t len = sizeof soError;
            getsockopt(s.fd, SOL_SOCKET, SO_ERROR, &soError, &len);
            if (soError != 0) {
                error = std::string("connection failed (") + std::strerror(soError) + ")";
                continue;
            }
        }
        // Hands the descriptor to the caller; `s` gets the caller's -1 and so closes nothing.
        std::swap(out.fd, s.fd);
        return true;
    }
    return false;
}

}  // namespace

HttpAnswer PosixHttpProbe::Fetch(const std::string& url, double timeoutSeconds) {
    HttpAnswer answer;
    Address address;
    if (!ParseAddress(url, address, answer.error)) return answer;
    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                             std::chrono::duration<double>(timeoutSeconds));
    Socket s;
    if (!Connect(address, deadline, s, answer.error)) return answer;

    const std::string request = "GET " + address.path + " HTTP/1.1\r\nHost: " + address.host +
                                "\r\nUser-Agent: plumvane\r\nConnection: close\r\n\r\n";
    std::size_t sent = 0;
    // send may take part of the request, so `sent` marks where the next pass goes on.
    while (sent < request.size()) {
        if (!WaitFor(s.fd, POLLOUT, deadline)) {
            answer.error = "timed out while sending";
            return answer;
        }
        // MSG_NOSIGNAL turns a closed connection into an error return; without it SIGPIPE could
        // end the whole process.
        const ssize_t n = send(s.fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
        if (n <= 0) {
            answer.error = "the connection closed while sending";
            return answer;
        }
        sent += static_cast<std::size_t>(n);
    }

    // Only the status line matters; a line longer than this is not HTTP.
    std::string head;
    while (head.find("\r\n") == std::string::npos && head.size() < 256) {
        if (!WaitFor(s.fd, POLLIN, deadline)) {
            answer.error = "timed out waiting for an answer";
            return answer;
        }
        char buffer[256];
        const ssize_t n = recv(s.fd, buffer, sizeof buffer, 0);
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
        // The other side closed or the read failed; whatever has arrived by now is still judged
        // below.
        if (n <= 0) break;
        head.append(buffer, static_cast<std::size_t>(n));
    }
    const std::string line = head.substr(0, head.find("\r\n"));
    // "HTTP/1.1 204 No Content"
    if (line.size() >= 12 && line.rfind("HTTP/1.", 0) == 0 && line[8] == ' ' &&
        line.find_first_not_of("0123456789", 9) == 12 && (line.size() == 12 || line[12] == ' ')) {
        answer.answered = true;
        // Characters 9 to 11 have just been checked to be digits, so stoi cannot throw here.
        answer.status = std::stoi(line.substr(9, 3));
        return answer;
    }
    answer.error = "the answer is not HTTP";
    return answer;
}

// The flag is shared between the thread and its _workers entry, because the entry may move as the
// vector grows or shrinks. The thread uses `this`, so the probe must outlive it.
void PosixHttpProbe::Get(const std::string& url, double timeoutSeconds, Done done) {
    auto finished = std::make_shared<std::atomic<bool>>(false);
    std::thread thread([this, url, timeoutSeconds, finished, done = std::move(done)]() mutable {
        HttpAnswer answer = Fetch(url, timeoutSeconds);
        std::lock_guard<std::mutex> lock(_mutex);
        _finished.emplace_back(std::move(done), std::move(answer));
        // Set as the last step, so a join after seeing it waits only for the thread to leave.
        finished->store(true);
    });
    _workers.push_back({std::move(thread), std::move(finished)});
}

void PosixHttpProbe::Poll() {
    std::deque<std::pair<Done, HttpAnswer>> finished;
    {
        // The lock covers only the swap. Callbacks run without it, so a slow one holds up no
        // worker, and answers that arrive meanwhile wait for the next Poll.
        std::lock_guard<std::mutex> lock(_mutex);
        finished.swap(_finished);
    }
    for (auto& [done, answer] : finished)
        if (done) done(answer);
    // Workers that have handed in their answer are joined, so a long run keeps no dead threads.
    for (std::size_t i = 0; i < _workers.size();) {
        if (_workers[i].finished->load()) {
            _workers[i].thread.join();
            // The next worker moves into slot i, so i advances only when nothing is erased.
            _workers.erase(_workers.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

// The join must finish before the mutex and queue are destroyed, as workers still write to them.
// Answers not yet polled are dropped without their callback.
PosixHttpProbe::~PosixHttpProbe() {
    for (Worker& worker : _workers)
        if (worker.thread.joinable()) worker.thread.join();
}

}  // namespace pv
