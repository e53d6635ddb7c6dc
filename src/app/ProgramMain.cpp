#include "app/ProgramMain.hpp"

#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.hpp"
#include "app/Simulator.hpp"
#include "backends/posix/ChildProcess.hpp"
#include "backends/posix/QuitSignals.hpp"

namespace pv {
namespace {

constexpr const char* WindowProgram = "plumvane-window";

// Replaces this process with the window's program, when it is there; returns only if it is not.
void HandToWindow(char** argv, std::string& why) {
    const std::string self = ChildProcess::SelfPath();
    const size_t slash = self.find_last_of('/');
    if (slash == std::string::npos) {
        why = "the program's own folder is unknown";
        return;
    }
    const std::string program = self.substr(0, slash + 1) + WindowProgram;
    std::vector<std::string> args;
    args.push_back(program);
    for (char** a = argv + 1; *a != nullptr; ++a) args.push_back(*a);
    why = ChildProcess::Replace(args);
}

}  // namespace

int ProgramMain(int argc, char** argv, DesktopRunner desktop) {
    // First: a quit signal at any later moment goes through the quit path.
    InstallQuitSignals();
    // The log is read as it is written (a terminal, a pipe, a test waiting for a line): one line, one write.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "simulate")
        return RunSimulate(std::vector<std::string>(args.begin() + 1, args.end()),
                           argc > 0 ? argv[0] : "plumvane");
    ParseResult parsed = ParseCommandLine(args);
    if (!parsed.Ok()) {
        std::fprintf(stderr, "plumvane: %s\n\n%s", parsed.error.c_str(), Usage().c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::fputs(Usage().c_str(), stdout);
        return 0;
    }
    if (parsed.options.version) {
        std::printf("plumvane %s\n", PLUMVANE_VERSION);
        return 0;
    }
    const bool needsWindow = !parsed.options.headless || !parsed.options.screenshots.empty();
    if (needsWindow && desktop == nullptr && parsed.options.saveCommand.empty()) {
        std::string why;
        HandToWindow(argv, why);
        std::fprintf(stderr, "plumvane: the window's program %s cannot start: %s\n", WindowProgram,
                     why.c_str());
    }
    parsed.options.shippedData = FindShippedData(argc > 0 ? argv[0] : "plumvane");
    return RunApp(parsed.options, desktop);
}

}  // namespace pv
