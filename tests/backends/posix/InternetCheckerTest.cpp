/*
 * Drives the connection checker end to end over real sockets: a small server thread on the
 * loopback address gives scripted answers, and the checker asks it through the POSIX probe. The
 * fixture puts a settings file into an in-memory file system, installs the probe and then steps
 * the engine while real time passes too, because requests run on the machine's clock and the
 * checking interval on the game's. Checker, probe and resources are process-wide state, so they
 * are reset around the tests. Results are read from the checker's status, the captured log and the
 * server's count of accepted connections.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "backends/posix/PosixHttpProbe.hpp"
#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/MemoryFileSystem.hpp"
#include "engine/Resources.hpp"
#include "game/services/InternetChecker.hpp"

namespace pv {
namespace {

// A server on 127.0.0.1 that answers every request the way the test says: a status, garbage, or
// nothing at all (it holds the connection open).
class LocalServer {
public:
    // NoContent is the answer the tests expect to count as connected. Portal must give
    // WalledGarden, while Garbage and Hang must both end as NoDNSConnection.
    enum class Mode { NoContent, Portal, Garbage, Hang };

    LocalServer() {
        _socket = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free port, so runs side by side do not collide;
        // getsockname below reads back which one it chose.
        address.sin_port = 0;
        bind(_socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(_socket, 8);
        socklen_t length = sizeof address;
        getsockname(_socket, reinterpret_cast<sockaddr*>(&address), &length);
        _port = ntohs(address.sin_port);
        // Started last: Serve needs the listening socket, and Url needs the port read above.
        _thread = std::thread([this] { Serve(); });
    }
    // An idle Serve notices _stop within about 20 ms, its poll timeout. The join comes before the
    // close so that the thread cannot poll a descriptor that is already closed.
    ~LocalServer() {
        _stop = true;
        _thread.join();
        close(_socket);
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(_port) + "/generate_204"; }
    void SetMode(Mode mode) { _mode = mode; }
    int Requests() const { return _requests; }

private:
    // Handles one connection at a time on the server's own thread. It polls before accepting,
    // since a blocking accept would keep it from looking at _stop.
    void Serve() {
        std::vector<int> held;
        while (!_stop) {
            pollfd p{_socket, POLLIN, 0};
            // Zero is a timeout and a negative result an error; both go back to the test of _stop.
            if (poll(&p, 1, 20) <= 0) continue;
            const int client = accept(_socket, nullptr, nullptr);
            if (client < 0) continue;
            // Counted at accept, before the mode is looked at, so a request left hanging counts as
            // well.
            ++_requests;
            char buffer[1024];
            (void)recv(client, buffer, sizeof buffer, 0);
            std::string answer;
            switch (_mode.load()) {
                case Mode::NoContent:
                    answer = "HTTP/1.1 204 No Content\r\nContent-Length: 0\r\n\r\n";
                    break;
                case Mode::Portal:
                    answer = "HTTP/1.1 302 Found\r\nLocation: http://portal/\r\nContent-Length: 0\r\n\r\n";
                    break;
                case Mode::Garbage:
                    answer = "\x16\x03\x01 not a web server at all\r\n";
                    break;
                case Mode::Hang:
                    // Keeps the connection open and unanswered. The continue belongs to the while
                    // loop, so it skips the send and the close; the held sockets are closed once
                    // the loop ends.
                    held.push_back(client);
                    continue;
            }
            (void)send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
            close(client);
        }
        for (int c : held) close(c);
    }

    int _socket = -1;
    int _port = 0;
    // The test's thread and the server's thread both touch these three, hence the atomics.
    std::atomic<bool> _stop{false};
    std::atomic<Mode> _mode{Mode::NoContent};
    std::atomic<int> _requests{0};
    std::thread _thread;
};

// The checker with the address of the test's choosing in its settings file, and a real probe.
class InternetCheckerTest : public ::testing::Test {
protected:
    void SetUp() override { InternetChecker::ResetForTests(); }
    // The probe and the file system are members of the fixture and die right after this, so the
    // process-wide users of them are reset first.
    void TearDown() override {
        InternetChecker::ResetForTests();
        HttpProbe::Install(nullptr);
        Resources::Reset();
    }
    void Configure(const std::string& settings) {
        files.CreateDirectories("/data/KelvaneModules/InternetChecker");
        files.Put("/data/KelvaneModules/InternetChecker/Settings.json", settings);
        Resources::Configure(files, "/data");
        HttpProbe::Install(&probe);
    }
    // Frames of 0.1 s of the game's real time, until the status is `wanted` or `wallSeconds` of the
    // machine's time have passed (the requests run on the machine's clock).
    bool RunUntil(InternetChecker::Status wanted, double wallSeconds) {
        // Each turn is 0.1 s of game time for at least 5 ms of real time, so a 10 s interval takes
        // about 100 turns, half a second or a little more.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
        while (std::chrono::steady_clock::now() < deadline) {
            if (InternetChecker::CurrentStatus() == wanted) return true;
            engine.Step(0.1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // One last look, because the final step may have brought the status.
        return InternetChecker::CurrentStatus() == wanted;
    }
    void RunFor(double seconds) {
        for (double t = 0; t < seconds; t += 0.1) {
            engine.Step(0.1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    LogCapture logs;
    Engine engine{1};
    MemoryFileSystem files;
    PosixHttpProbe probe;
};

// Each change of status is logged once; an unchanged status logs nothing; the checks come every 10 s.
TEST_F(InternetCheckerTest, LogsEachChangeOfReachabilityOnce) {
    LocalServer server;
    server.SetMode(LocalServer::Mode::Portal);
    Configure("{\"checkAddress\": \"" + server.Url() + "\"}");
    InternetChecker::CheckConnection();
    ASSERT_TRUE(RunUntil(InternetChecker::Status::WalledGarden, 3)) << "an answer that is not 204";
    EXPECT_FALSE(InternetChecker::IsConnected());
    EXPECT_EQ(logs.Count("[InternetChecker] Is connected: False"), 1);

    RunFor(10.5);
    EXPECT_GE(server.Requests(), 2) << "checked again after 10 seconds";
    // The text stops before True or False, so a repeated line of either kind would raise the
    // count.
    EXPECT_EQ(logs.Count("[InternetChecker] Is connected:"), 1) << "the same status again says nothing";

    server.SetMode(LocalServer::Mode::NoContent);
    ASSERT_TRUE(RunUntil(InternetChecker::Status::Connected, 5)) << "at the next check";
    EXPECT_TRUE(InternetChecker::IsConnected());
    EXPECT_EQ(logs.Count("[InternetChecker] Is connected: True"), 1);

    server.SetMode(LocalServer::Mode::Garbage);
    ASSERT_TRUE(RunUntil(InternetChecker::Status::NoDNSConnection, 5)) << "garbage is no connection";
    EXPECT_TRUE(logs.Contains("the answer is not HTTP"));
}

// A server that never answers costs one request's timeout, not a pile of requests, and no server at
// all is no connection.
TEST_F(InternetCheckerTest, AHangingOrMissingServerIsNoConnection) {
    LocalServer server;
    server.SetMode(LocalServer::Mode::Hang);
    Configure("{\"checkAddress\": \"" + server.Url() + "\"}");
    InternetChecker::CheckConnection();
    // The second call comes while the first request may still be open, and must not start another.
    InternetChecker::CheckConnection();
    // The wait must be longer than the request's own timeout, which is what ends it. Game time can
    // pass several checking intervals meanwhile, so the count below also shows that an open
    // request holds back the next check.
    ASSERT_TRUE(RunUntil(InternetChecker::Status::NoDNSConnection, 8));
    EXPECT_EQ(server.Requests(), 1) << "one request at a time";
    EXPECT_TRUE(logs.Contains("timed out waiting for an answer"));
    EXPECT_EQ(logs.Count("[InternetChecker] Is connected: False"), 1);

    // Relies on nothing listening on port 1 of the loopback address, so the connection is refused.
    HttpAnswer none = PosixHttpProbe::Fetch("http://127.0.0.1:1/generate_204", 2);
    EXPECT_FALSE(none.answered);
    EXPECT_NE(none.error.find("connection failed"), std::string::npos) << none.error;
}

// With no address set nothing is asked and the status stays pending; the settings file's mistakes
// are named.
TEST_F(InternetCheckerTest, WithoutAnAddressNothingLeavesTheMachine) {
    const struct {
        const char* settings;
        const char* line;
    } cases[] = {
        {"{\"checkAddress\": \"\"}", "[InternetChecker] No check address is set"},
        {"{\"checkAddress\": 42}",
         "checkAddress in /data/KelvaneModules/InternetChecker/Settings.json is not a text"},
        {"not json", "Settings.json is not a JSON object"},
        {"{\"checkAddress\": \"https://example.invalid/\"}", "only http:// addresses can be checked"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings);
        // Without the reset and the cleared log, an earlier case could leave its state or its
        // lines to this one.
        InternetChecker::ResetForTests();
        logs.Clear();
        Configure(c.settings);
        InternetChecker::CheckConnection();
        InternetChecker::CheckConnection();
        RunFor(1);
        EXPECT_TRUE(logs.Contains(c.line));
        // Together with the line above this means exactly once, despite two calls and a second of
        // frames.
        EXPECT_LE(logs.Count(c.line), 1) << "said once";
        EXPECT_EQ(InternetChecker::CurrentStatus(), InternetChecker::Status::PendingCheck);
    }
}

}  // namespace
}  // namespace pv
