#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pv {

// A PNG of the screen to write once game time reaches `at`.
struct ScreenshotRequest {
    std::string file;
    double at = 0;
};

struct Options {
    bool headless = false;
    std::optional<double> seconds;  // end through the quit path after this much game time
    std::string dataDir;            // empty: the user's data folder
    std::optional<uint64_t> seed;
    double step = 1.0 / 60.0;  // seconds of game time per headless frame
    std::string script;        // a file of timed input (docs/script-format.md)
    std::vector<ScreenshotRequest> screenshots;
    int screenWidth = 0, screenHeight = 0;  // 0: the window picks; headless keeps the engine's 1080x1920
    bool bot = false;                       // the built-in player plays (docs/bot.md)
    // How adverts behave: "placeholder", "instant", "unavailable" or "failing"; empty: a placeholder
    // card in the window, instant headless.
    std::string ads;
    bool help = false;
    bool version = false;
    // "export-save" or "import-save" with its FILE: copies the save out or in, and plays nothing.
    std::string saveCommand;
    std::string saveFile;
    // The balance simulator's run: write what the built-in player did as JSON to this file at the end
    // (docs/simulator.md), and play as an active player or a casual one (a few short sessions a day).
    std::string record;
    std::string player = "active";
    // The data folder is thrown away after the run: its files are not waited onto the disk.
    bool scratchData = false;
    std::string shippedData;  // the folder of rcDefault.json and level.json; found by the app, not a flag
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the command line was understood
    bool Ok() const { return error.empty(); }
};

// A finite number, or a whole number without a sign, the whole text and nothing else.
bool ParseDouble(const std::string& text, double& out);
bool ParseUnsigned(const std::string& text, uint64_t& out);

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string Usage();

}  // namespace pv
