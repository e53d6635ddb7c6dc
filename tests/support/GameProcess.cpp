/*
 * Forks the game with its stdout and stderr on one pipe and collects what it writes. WaitForOutput
 * and Wait both pull from the pipe through ReadSome, so output builds up only while one of them
 * runs. A negative status means the child has not been reaped, and guards against signalling a
 * process id that is no longer ours.
 */
#include "support/GameProcess.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace pv {

GameProcess::GameProcess(const std::vector<std::string>& args, bool holdQuitSignals) {
    int pipeFds[2];
    // The process id stays -1 here, so Signal does nothing and Wait returns -1.
    if (::pipe(pipeFds) != 0) return;
    // PLUMVANE_GAME_BINARY runs another build (a release one for a long storm).
    const char* binary = std::getenv("PLUMVANE_GAME_BINARY");
    std::vector<std::string> argv{binary != nullptr && binary[0] != '\0' ? binary : PLUMVANE_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> raw;
    // These pointers aim into the strings of argv, so argv must not change after this.
    for (std::string& a : argv) raw.push_back(a.data());
    raw.push_back(nullptr);
    // Blocked before the fork, so not even the first instant of the child can take one by default.
    sigset_t quit, old;
    sigemptyset(&quit);
    sigaddset(&quit, SIGINT);
    sigaddset(&quit, SIGTERM);
    sigaddset(&quit, SIGHUP);
    if (holdQuitSignals) ::sigprocmask(SIG_BLOCK, &quit, &old);
    _pid = ::fork();
    if (_pid == 0) {
        ::dup2(pipeFds[1], 1);
        ::dup2(pipeFds[1], 2);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        // A signal mask survives fork and exec, so a block inherited from the test runner is
        // lifted here.
        if (!holdQuitSignals) ::sigprocmask(SIG_UNBLOCK, &quit, nullptr);
        ::execv(raw[0], raw.data());
        ::_exit(127);
    }
    if (holdQuitSignals) ::sigprocmask(SIG_SETMASK, &old, nullptr);
    ::close(pipeFds[1]);
    _out = pipeFds[0];
}

GameProcess::~GameProcess() {
    if (_pid > 0 && _status < 0) {
        ::kill(_pid, SIGKILL);
        Wait(10);
    }
    if (_out >= 0) ::close(_out);
}

void GameProcess::Signal(int signal) {
    if (_pid > 0 && _status < 0) ::kill(_pid, signal);
}

bool GameProcess::ReadSome(int timeoutMs) {
    if (_out < 0) return false;
    pollfd p{_out, POLLIN, 0};
    // A timeout also returns true: it means "not at the end yet", and callers keep their own
    // deadlines.
    if (::poll(&p, 1, timeoutMs) <= 0) return true;
    char buffer[8192];
    ssize_t n = ::read(_out, buffer, sizeof buffer);
    if (n <= 0) {
        ::close(_out);
        _out = -1;
        return false;
    }
    _output.append(buffer, static_cast<size_t>(n));
    return true;
}

bool GameProcess::WaitForOutput(const std::string& text, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (_output.find(text) == std::string::npos) {
        // The whole output is searched each time, so text split across two reads is still found.
        if (std::chrono::steady_clock::now() > end || !ReadSome(20))
            return _output.find(text) != std::string::npos;
    }
    return true;
}

int GameProcess::Wait(double seconds) {
    if (_pid <= 0) return -1;
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // Draining comes before reaping, because a child facing a full pipe would block and never
    // exit.
    while (ReadSome(20) && std::chrono::steady_clock::now() < end) {
    }
    if (_status < 0) {
        int status = 0;
        // Output can end before the process does, so the exit is polled against the same deadline.
        while (::waitpid(_pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > end) {
                ::kill(_pid, SIGKILL);
                ::waitpid(_pid, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // Exit code 3 gives 3; a child killed by SIGKILL, signal 9, gives 137.
        _status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    return _status;
}

int GameProcess::Run(const std::vector<std::string>& args, std::string& output, double seconds) {
    GameProcess game(args);
    int code = game.Wait(seconds);
    output = game.Output();
    return code;
}

}  // namespace pv
