/*
 * Turns the words after "plumvane simulate" into a SimulateOptions, or into one error line meant
 * for the person at the terminal. ParseSimulateCommandLine walks the arguments from left to right
 * and stops at the first bad one, so when the error is set the options hold just what was read
 * before it and should not be used. ParseSeeds handles the two forms of --seeds. Rules for a
 * single option are checked where it is read; the one rule between two options is checked after
 * the loop.
 */
#include "app/SimulateOptions.hpp"

#include <cstdio>

#include "app/CommandLine.hpp"
#include "game/sdk/LocalAdverts.hpp"

namespace pv {
namespace {

// "4" is four seeds, 1 to 4; "3,7,11" is those three.
bool ParseSeeds(const std::string& text, std::vector<uint64_t>& seeds, std::string& error) {
    // Clearing first drops the default seeds 1 to 4, and lets a repeated --seeds replace the
    // earlier one instead of adding to it.
    seeds.clear();
    // The comma decides the form: "7" means seeds 1 to 7, while "7,9" means just those two.
    if (text.find(',') == std::string::npos) {
        uint64_t count = 0;
        if (!ParseUnsigned(text, count)) {
            error = "--seeds needs a count or a list such as 3,7,11, not '" + text + "'";
            return false;
        }
        if (count == 0) {
            error = "--seeds 0 runs nothing: give at least one seed";
            return false;
        }
        // The limit also bounds the loop below, which would otherwise fill memory for a huge
        // count.
        if (count > 256) {
            error = "--seeds " + text + " is more games than a report can use; give at most 256";
            return false;
        }
        for (uint64_t s = 1; s <= count; ++s) seeds.push_back(s);
        return true;
    }
    size_t start = 0;
    // The bound is <= and not <, so that a comma at the end still yields its empty last part: "3,"
    // is read as "3" and then "", and the empty part goes through the number check like the
    // others.
    while (start <= text.size()) {
        const size_t comma = text.find(',', start);
        const std::string part =
            text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        uint64_t seed = 0;
        if (!ParseUnsigned(part, seed)) {
            error = "--seeds needs whole numbers in its list, not '" + part + "' in '" + text + "'";
            return false;
        }
        // The parsed numbers are compared, not their text. A seed listed twice would play the same
        // game again and count it twice in the medians.
        for (uint64_t s : seeds)
            if (s == seed) {
                error = "--seeds lists " + part + " twice";
                return false;
            }
        seeds.push_back(seed);
        if (comma == std::string::npos) break;
        // For "3,7,11" start goes 0, 2, 4; at 4 no further comma is found, so the part runs to the
        // end of the text and the loop breaks.
        start = comma + 1;
    }
    return true;
}

}  // namespace

std::vector<std::string> SimulateOptions::Balances() const {
    // The result has two entries for --compare and one otherwise. That one may be the empty
    // string, which stands for the shipped balance, so callers must handle it as a choice and not
    // as a file name.
    if (!compare.empty()) return compare;
    return {balance};
}

std::string SimulateUsage() {
    char step[16];
    // The default is printed from the constant, so the help text cannot drift from the step in
    // use. %g needs at most 13 characters, so 16 are enough.
    std::snprintf(step, sizeof step, "%g", SimulateOptions::DefaultStep);
    return std::string(
               "usage: plumvane simulate [options]\n"
               "  the built-in player plays fresh games, one per seed and core, with no window, and a "
               "report\n"
               "  folder shows what the balance does to a player's day (docs/simulator.md)\n"
               "  --hours H           hours of each game (default 8; casual: hours of the device's clock)\n"
               "  --seeds N|A,B,...   N games with seeds 1 to N, or the seeds listed (default 4)\n"
               "  --balance FILE      play this balance instead of data/rcDefault.json (which is left "
               "alone)\n"
               "  --compare A B       play two balance files and put them side by side in the report\n"
               "  --player KIND       active (plays all along; the default) or casual (5-minute sessions "
               "every\n"
               "                      3 hours, the device clock jumping in between)\n"
               "  --ads MODE          the games' adverts: instant (every video watched; the default),\n"
               "                      unavailable (a player who watches none), failing or placeholder\n"
               "  --out DIR           the report folder (default ./simulation)\n"
               "  --step S            seconds of game time per frame (default ") +
           step +
           ", the coarsest exact step)\n"
           "  --jobs N            games at once (default: one per core)\n"
           "  --help              show this text\n";
}

// An option given twice takes its last value. --help does not end the parse: a mistake after it
// still sets the error, so a caller can see both at once.
SimulateParse ParseSimulateCommandLine(const std::vector<std::string>& args) {
    SimulateParse result;
    SimulateOptions& o = result.options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        std::string text;
        // Takes the next argument as the option's value and moves i past it, so the loop does not
        // read it as an option. `arg` still refers to the option itself, which keeps its name
        // right in later messages. An empty value counts as a missing one.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                result.error = arg + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--hours") {
            if (!value(text)) return result;
            if (!ParseDouble(text, o.hours) || o.hours < 0 || o.hours > 24 * 14) {
                result.error = "--hours needs a number of hours from 0 to 336, not '" + text + "'";
                return result;
            }
            // Zero passes the range check above and is refused here, to give a message that says
            // what to type instead.
            if (o.hours == 0) {
                result.error = "--hours 0 plays nothing: give a time above 0, such as --hours 0.5";
                return result;
            }
        } else if (arg == "--seeds") {
            // When value fails, the || stops before ParseSeeds runs, so the "needs a value"
            // message stays in place.
            if (!value(text) || !ParseSeeds(text, o.seeds, result.error)) return result;
        } else if (arg == "--balance") {
            if (!value(o.balance)) return result;
        } else if (arg == "--compare") {
            // Emptiness is tested before the first character is read. The '-' test catches a
            // forgotten second file: "--compare A.json --out dir" is refused here instead of
            // taking --out as a balance.
            if (i + 2 >= args.size() || args[i + 1].empty() || args[i + 2].empty() || args[i + 1][0] == '-' ||
                args[i + 2][0] == '-') {
                result.error = "--compare needs two balance files: --compare A.json B.json";
                return result;
            }
            o.compare = {args[i + 1], args[i + 2]};
            i += 2;
        } else if (arg == "--player") {
            if (!value(o.player)) return result;
            if (o.player != "active" && o.player != "casual") {
                result.error = "--player needs active or casual, not '" + o.player + "'";
                return result;
            }
        } else if (arg == "--ads") {
            if (!value(o.ads)) return result;
            // The parsed mode is thrown away: the call just checks the word, and the options keep
            // the text.
            AdvertMode mode;
            if (!LocalAdverts::ParseMode(o.ads, mode)) {
                result.error = "--ads needs instant, unavailable, failing or placeholder, not '" + o.ads + "'";
                return result;
            }
        } else if (arg == "--out") {
            if (!value(o.out)) return result;
        } else if (arg == "--step") {
            if (!value(text)) return result;
            if (!ParseDouble(text, o.step) || o.step <= 0 || o.step > 1) {
                result.error = "--step needs a number of seconds above 0 and at most 1, not '" + text + "'";
                return result;
            }
        } else if (arg == "--jobs") {
            if (!value(text)) return result;
            uint64_t jobs = 0;
            // 0 is refused although it is the field's default, where it means one game per core;
            // leaving the option out is the way to ask for that. The upper limit also makes the
            // cast to int below exact.
            if (!ParseUnsigned(text, jobs) || jobs < 1 || jobs > 256) {
                result.error = "--jobs needs a whole number from 1 to 256, not '" + text + "'";
                return result;
            }
            o.jobs = static_cast<int>(jobs);
        } else {
            result.error = "unknown option '" + arg + "' (plumvane simulate --help lists them)";
            return result;
        }
    }
    // Checked after the loop, so the order in which the two options were given makes no
    // difference.
    if (!o.compare.empty() && !o.balance.empty()) {
        result.error = "--balance and --compare do not go together: --compare names both balances";
        return result;
    }
    return result;
}

}  // namespace pv
