#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pv {

struct Options {
    bool headless = false;
    std::optional<double> seconds;  // end through the quit path after this much game time
    std::string dataDir;            // empty: the user's data folder
    std::optional<uint64_t> seed;
    double step = 1.0 / 60.0;  // seconds of game time per headless frame
    bool help = false;
    bool version = false;
    std::string shippedData;  // the folder of rcDefault.json and level.json; found by the app, not a flag
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the command line was understood
    bool Ok() const { return error.empty(); }
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string Usage();

}  // namespace pv
