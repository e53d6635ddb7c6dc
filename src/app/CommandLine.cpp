/*
 * Turns the program's arguments into Options in one pass from left to right, checking each value
 * as it is read. The first mistake ends the pass with a message in `error`, so the options count
 * only when Ok() is true. ParseDouble and ParseUnsigned accept a text only if the number reaches
 * its very end, and ParseSize builds on the latter. Nothing is opened or run here: file names are
 * stored as given.
 */
#include "app/CommandLine.hpp"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "game/sdk/LocalAdverts.hpp"

namespace pv {

// `out` is written only on success, so a caller's default survives a refused text. The end check
// turns away "5s", where strtod would stop after the 5, and the finite check turns away "inf" and
// "nan", which strtod accepts.
bool ParseDouble(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so an old value would
    // look like a failure here.
    errno = 0;
    double value = std::strtod(text.c_str(), &end);
    if (errno != 0 || end != text.c_str() + text.size() || !std::isfinite(value)) return false;
    out = value;
    return true;
}

bool ParseUnsigned(const std::string& text, uint64_t& out) {
    // strtoull takes "-1" and wraps it round to the largest value, so a leading sign is refused
    // before it is called.
    if (text.empty() || text[0] == '-' || text[0] == '+') return false;
    char* end = nullptr;
    errno = 0;
    unsigned long long value = std::strtoull(text.c_str(), &end, 10);
    if (errno != 0 || end != text.c_str() + text.size()) return false;
    out = value;
    return true;
}

namespace {

// "720x1280": both sides from 1 to 16384.
bool ParseSize(const std::string& text, int& width, int& height) {
    // Splits at the first x: "720x1280" gives 720 and 1280. In "720x1280x2" the second part is
    // "1280x2", which ParseUnsigned refuses, as it does an empty side.
    const size_t x = text.find('x');
    uint64_t w = 0, h = 0;
    if (x == std::string::npos || !ParseUnsigned(text.substr(0, x), w) ||
        !ParseUnsigned(text.substr(x + 1), h))
        return false;
    // The range is checked while the sides are still 64 bits wide, so the casts to int below
    // cannot cut a large number down to one that fits.
    if (w < 1 || h < 1 || w > 16384 || h > 16384) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

}  // namespace

// This text is kept by hand beside ParseCommandLine: a new option, default or limit there has to
// be written here as well.
std::string Usage() {
    return "usage: plumvane [options]\n"
           "       plumvane export-save FILE   copy the save to FILE (with --data-dir DIR: that folder's)\n"
           "       plumvane import-save FILE   check FILE and make it the save; the old one becomes the "
           "backup\n"
           "  --headless          run with no window, as fast as the machine allows, printing the log\n"
           "  --seconds N         end through the quit path after N seconds of game time\n"
           "  --data-dir DIR      keep the save, the preferences and the event log in DIR\n"
           "                      (default: $XDG_DATA_HOME/plumvane, else ~/.local/share/plumvane)\n"
           "  --seed S            fix the random generator (a whole number)\n"
           "  --step S            seconds of game time per headless frame (default 1/60, at most 1)\n"
           "  --script FILE       feed timed taps, drags and keys from FILE (see docs/script-format.md)\n"
           "  --screenshot FILE --at T\n"
           "                      write a PNG of the screen at T seconds of game time (repeatable);\n"
           "                      with no display use --headless or SDL_VIDEODRIVER=offscreen\n"
           "  --bot               let the built-in player play; ends with a summary line (see docs/bot.md)\n"
           "  --ads MODE          how adverts behave: placeholder (a stand-in card; the window's default),\n"
           "                      instant (watched at once; the headless default), unavailable (never\n"
           "                      ready) or failing (ready, but never rewarded)\n"
           "  --screen WxH        the window's size in pixels (headless: the screen's, default 1080x1920)\n"
           "  --record FILE       with --bot: write what the run did as JSON to FILE (docs/simulator.md)\n"
           "  --player KIND       with --bot: active (the default) or casual (a few short sessions a day,\n"
           "                      the device clock jumping in between)\n"
           "  --scratch-data      the data folder is thrown away after the run: saves are written whole\n"
           "                      but not waited onto the disk (the simulator's games)\n"
           "  --help              show this text\n"
           "  --version           show the version\n";
}

// `args` starts at the first real argument, without the program's name. An option given twice
// keeps its last value, except --screenshot, which adds one request each time. --help and
// --version only set their flags and do not end the pass, so a mistake after them is still
// reported.
ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult result;
    Options& o = result.options;
    size_t first = 0;
    // A save command is known only as the very first argument; further on, the same word is an
    // unknown option.
    if (!args.empty() && (args[0] == "export-save" || args[0] == "import-save")) {
        // A leading dash means an option stands where the file should be, as in "export-save
        // --data-dir DIR".
        if (args.size() < 2 || args[1].empty() || args[1][0] == '-') {
            result.error = args[0] + " needs a file: plumvane " + args[0] + " FILE";
            return result;
        }
        o.saveCommand = args[0];
        o.saveFile = args[1];
        // Options may still follow the file, so that --data-dir can name the folder whose save is
        // meant.
        first = 2;
    }
    for (size_t i = first; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the next argument as it stands and moves `i` onto it, so the loop does not read it
        // as an option. "--seconds -5" therefore gets as far as the range check and its own
        // message. `arg` was bound before the move and still names the option.
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= args.size()) {
                result.error = arg + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string text;
        if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--bot") {
            o.bot = true;
        } else if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--version") {
            o.version = true;
        } else if (arg == "--seconds") {
            if (!value(text)) return result;
            double seconds = 0;
            if (!ParseDouble(text, seconds) || seconds < 0) {
                result.error = "--seconds needs a number of seconds of at least 0, not '" + text + "'";
                return result;
            }
            // 0 is a real limit, unlike an unset one: AppHost::Running is then false from the
            // start, and the run goes to its quit path without a frame.
            o.seconds = seconds;
        } else if (arg == "--data-dir") {
            if (!value(text)) return result;
            if (text.empty()) {
                result.error = "--data-dir needs a folder";
                return result;
            }
            o.dataDir = text;
        } else if (arg == "--seed") {
            if (!value(text)) return result;
            uint64_t seed = 0;
            if (!ParseUnsigned(text, seed)) {
                result.error = "--seed needs a whole number of at least 0, not '" + text + "'";
                return result;
            }
            // Kept as an optional so that 0 is a seed like any other; AppHost::Start takes one
            // from the clock only when none is set.
            o.seed = seed;
        } else if (arg == "--step") {
            if (!value(text)) return result;
            double step = 0;
            // A step of 0 would never move game time on, so a headless run would not reach its
            // --seconds.
            if (!ParseDouble(text, step) || step <= 0 || step > 1) {
                result.error = "--step needs a number of seconds above 0 and at most 1, not '" + text + "'";
                return result;
            }
            o.step = step;
        } else if (arg == "--script") {
            if (!value(text)) return result;
            if (text.empty()) {
                result.error = "--script needs a file";
                return result;
            }
            o.script = text;
        } else if (arg == "--screenshot") {
            if (!value(text)) return result;
            if (text.empty()) {
                result.error = "--screenshot needs a file name";
                return result;
            }
            // The time has to be the very next argument, which ties each --at to its own file when
            // there are several screenshots.
            if (i + 1 >= args.size() || args[i + 1] != "--at") {
                result.error =
                    "--screenshot " + text + " needs its time after it: --screenshot " + text + " --at T";
                return result;
            }
            // Moves onto --at itself; the ++i below then moves onto its value.
            i += 1;
            if (i + 1 >= args.size()) {
                result.error = "--at needs a value";
                return result;
            }
            const std::string at = args[++i];
            double seconds = 0;
            if (!ParseDouble(at, seconds) || seconds < 0) {
                result.error = "--at needs a number of seconds of at least 0, not '" + at + "'";
                return result;
            }
            o.screenshots.push_back({text, seconds});
        } else if (arg == "--at") {
            // Reached only by an --at that no --screenshot has taken with it.
            result.error = "--at belongs after --screenshot FILE";
            return result;
        } else if (arg == "--ads") {
            if (!value(text)) return result;
            // The mode is parsed only to check the word. The text is what is stored, and
            // AppHost::Start parses it again.
            AdvertMode mode;
            if (!LocalAdverts::ParseMode(text, mode)) {
                result.error = "--ads needs placeholder, instant, unavailable or failing, not '" + text + "'";
                return result;
            }
            o.ads = text;
        } else if (arg == "--record") {
            if (!value(text)) return result;
            if (text.empty()) {
                result.error = "--record needs a file";
                return result;
            }
            o.record = text;
        } else if (arg == "--scratch-data") {
            o.scratchData = true;
        } else if (arg == "--player") {
            if (!value(text)) return result;
            if (text != "active" && text != "casual") {
                result.error = "--player needs active or casual, not '" + text + "'";
                return result;
            }
            o.player = text;
        } else if (arg == "--screen") {
            if (!value(text)) return result;
            if (!ParseSize(text, o.screenWidth, o.screenHeight)) {
                result.error = "--screen needs a size in pixels such as 720x1280, not '" + text + "'";
                return result;
            }
        } else {
            result.error = "unknown option '" + arg + "'";
            return result;
        }
    }
    return result;
}

}  // namespace pv
