#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace pv {

// The game binary as a child process, for tests that kill it, signal it or run two at once. Its
// stdout and stderr are gathered together.
class GameProcess {
public:
    // Starts PLUMVANE_BINARY with `args`. With `holdQuitSignals` the child starts with SIGINT, SIGTERM
    // and SIGHUP blocked, so a signal sent at once stays pending until the game installs its handlers:
    // the earliest moment a signal can reach it.
    explicit GameProcess(const std::vector<std::string>& args, bool holdQuitSignals = false);
    ~GameProcess();
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    pid_t Pid() const { return _pid; }
    void Signal(int signal);
    // Reads output until it holds `text` or `seconds` pass; true when found.
    bool WaitForOutput(const std::string& text, double seconds);
    // Waits for the end and reads the rest of the output. The exit code, or 128 + the signal number.
    int Wait(double seconds = 120);
    const std::string& Output() const { return _output; }

    // Runs to the end: the exit code, with the output in `output`.
    static int Run(const std::vector<std::string>& args, std::string& output, double seconds = 120);

private:
    // False at the end of the output.
    bool ReadSome(int timeoutMs);

    pid_t _pid = -1;
    int _out = -1;
    int _status = -1;
    std::string _output;
};

}  // namespace pv
