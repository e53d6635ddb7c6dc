#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/bot/BotClock.hpp"

namespace pv {

// `plumvane simulate`: the balance simulator's command line (docs/simulator.md).
struct SimulateOptions {
    // The default step: the built-in player's look interval. Frames end at its looks anyway, so a
    // coarser step adds no frame, and a finer one plays no closer to 1/60 s (docs/headless-step.md).
    static constexpr double DefaultStep = BotClock::Settings{}.tapInterval;

    double hours = 8;
    std::vector<uint64_t> seeds{1, 2, 3, 4};
    std::string balance;               // empty: the shipped data/rcDefault.json
    std::vector<std::string> compare;  // two balance files, run side by side
    std::string player = "active";
    // The games' adverts: instant (every video watched at once, the headless default) or unavailable
    // (a player who watches none), as the game's own --ads.
    std::string ads = "instant";
    std::string out = "simulation";
    double step = DefaultStep;
    int jobs = 0;  // 0: one game per core
    bool help = false;

    // The balances to run: the one (shipped or --balance), or the two of --compare.
    std::vector<std::string> Balances() const;
};

struct SimulateParse {
    SimulateOptions options;
    std::string error;
    bool Ok() const { return error.empty(); }
};

// The arguments after "simulate".
SimulateParse ParseSimulateCommandLine(const std::vector<std::string>& args);
std::string SimulateUsage();

}  // namespace pv
