/*
 * Starts child processes with posix_spawn and collects them with waitpid. Start builds the
 * argument and environment arrays and returns a process id; the child must be collected later by
 * WaitAny, which takes whichever child ends first. Run does both steps for one child and waits for
 * just that id. Replace starts no child: on success it does not return.
 */
#include "backends/posix/ChildProcess.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

extern char** environ;

namespace pv {

int ChildProcess::Start(const std::vector<std::string>& argv,
                        const std::vector<std::pair<std::string, std::string>>& extraEnv,
                        const std::string& outputFile, std::string& why) {
    if (argv.empty()) {
        why = "nothing to start";
        return -1;
    }
    // An inherited entry is dropped when extraEnv names the same variable, so the child sees one
    // value. With SEED given, "SEED=1" goes but "SEEDS=2" stays, as the "=" is compared too.
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        bool replaced = false;
        for (const auto& [name, value] : extraEnv)
            if (entry.compare(0, name.size() + 1, name + "=") == 0) replaced = true;
        if (!replaced) env.push_back(entry);
    }
    for (const auto& [name, value] : extraEnv) env.push_back(name + "=" + value);
    // These pointers refer into the strings of argv and env, so env must be complete here and stay
    // unchanged until the spawn.
    std::vector<char*> args, envp;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!outputFile.empty()) {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputFile.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Runs after the open above, so errors share the output's file offset and neither
        // overwrites the other.
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    }
    pid_t pid = -1;
#ifdef __EMSCRIPTEN__
    // The browser and node builds start no programs.
    const int rc = ENOSYS;
#else
    const bool search = argv[0].find('/') == std::string::npos;
    const int rc = search ? posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data())
                          : posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data());
#endif
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        // posix_spawn returns its error code, so the text comes from rc and not from errno.
        why = std::strerror(rc);
        return -1;
    }
    return pid;
}

ChildProcess::Exit ChildProcess::WaitAny() {
    Exit exit;
    int status = 0;
    const pid_t pid = waitpid(-1, &status, 0);
    exit.interrupted = pid < 0 && errno == EINTR;
    exit.pid = pid;
    // A child ended by SIGTERM (15) gives 143.
    if (pid > 0) exit.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return exit;
}

// kill with 0 or a negative id would signal a whole group of processes, so the -1 of a failed
// Start is ignored.
void ChildProcess::Stop(int pid) {
    if (pid > 0) kill(pid, SIGTERM);
}

ChildProcess::Exit ChildProcess::Run(const std::vector<std::string>& argv, const std::string& outputFile,
                                     std::string& why) {
    Exit exit;
    exit.pid = Start(argv, {}, outputFile, why);
    if (exit.pid < 0) return exit;
    int status = 0;
    pid_t got;
    do {
        got = waitpid(exit.pid, &status, 0);
    } while (got < 0 && errno == EINTR);
    if (got == exit.pid) exit.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return exit;
}

std::string ChildProcess::Replace(const std::vector<std::string>& argv) {
    if (argv.empty()) return "nothing to start";
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // execv comes back only on failure, so the line after it needs no check.
    execv(args[0], args.data());
    return argv[0] + ": " + std::strerror(errno);
}

std::string ChildProcess::SelfPath() {
    char path[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return {};
    path[n] = '\0';
    return path;
}

}  // namespace pv
