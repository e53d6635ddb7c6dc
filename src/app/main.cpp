#include <cstdio>
#include <string>
#include <vector>

#include "app/App.hpp"
#include "app/CommandLine.hpp"
#include "app/Simulator.hpp"
#include "backends/posix/QuitSignals.hpp"

int main(int argc, char** argv) {
    // First: a quit signal at any later moment goes through the quit path.
    pv::InstallQuitSignals();
    // The log is read as it is written (a terminal, a pipe, a test waiting for a line): one line, one write.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "simulate")
        return pv::RunSimulate(std::vector<std::string>(args.begin() + 1, args.end()),
                               argc > 0 ? argv[0] : "plumvane");
    pv::ParseResult parsed = pv::ParseCommandLine(args);
    if (!parsed.Ok()) {
        std::fprintf(stderr, "plumvane: %s\n\n%s", parsed.error.c_str(), pv::Usage().c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::fputs(pv::Usage().c_str(), stdout);
        return 0;
    }
    if (parsed.options.version) {
        std::printf("plumvane %s\n", PLUMVANE_VERSION);
        return 0;
    }
    parsed.options.shippedData = pv::FindShippedData(argc > 0 ? argv[0] : "plumvane");
    return pv::RunApp(parsed.options);
}
