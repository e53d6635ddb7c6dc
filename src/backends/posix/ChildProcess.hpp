#pragma once

#include <string>
#include <utility>
#include <vector>

namespace pv {

// Programs started directly with an argument vector (never through a shell), for the balance simulator's
// games and its plotting step.
class ChildProcess {
public:
    struct Exit {
        int pid = -1;
        int status = -1;           // the exit status, or 128 + the signal that ended it
        bool interrupted = false;  // a signal came while waiting: no child has ended yet
    };

    // Starts argv[0] (looked up on PATH when it has no slash) with the environment plus `extraEnv`, its
    // output and errors written to `outputFile` (empty: inherited). Returns the process id, or -1 with
    // `why` set.
    static int Start(const std::vector<std::string>& argv,
                     const std::vector<std::pair<std::string, std::string>>& extraEnv,
                     const std::string& outputFile, std::string& why);
    // Waits for any child started here to end, or for a signal to interrupt the wait.
    static Exit WaitAny();
    // Asks a child to end through its quit path.
    static void Stop(int pid);
    // Starts and waits for it.
    static Exit Run(const std::vector<std::string>& argv, const std::string& outputFile, std::string& why);

    // Replaces this process with argv[0] (a path); returns why it could not.
    static std::string Replace(const std::vector<std::string>& argv);
    // The path of the running executable.
    static std::string SelfPath();
};

}  // namespace pv
