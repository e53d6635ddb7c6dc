#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/DateTime.hpp"
#include "engine/Subscription.hpp"
#include "game/bot/BotAction.hpp"

namespace pv {

class Bot;
class Engine;

// What one run of the built-in player did, for the balance simulator: purchases with their times and
// prices, and once a game minute the coins, income, rank, location and where the birds are. It costs a
// comparison a frame; everything else happens once a minute or at a purchase.
class SimulationRecorder {
public:
    struct Settings {
        std::string player = "active";
        double noIncomeMinutes = 10;    // no coin earned by a desk or the school for this long: stalled
        double noPurchaseMinutes = 90;  // nothing bought for this long: stalled on a price
    };

    // A purchase as the report lists it. Times are minutes: of play, and of the device's clock (a
    // casual player's clock runs on between sessions).
    struct Purchase {
        double minute = 0, clockMinute = 0;
        std::string kind;  // BotActionName
        int target = -1;
        double price = 0;
        int location = 0;
    };
    struct Sample {
        double minute = 0, clockMinute = 0;
        double coins = 0, earned = 0, income = 0;  // balance, earned so far, earned in the last minute
        int rank = 1, location = 0, stages = 0;
        // Birds of the current location by where they are (the bottleneck view).
        int desk = 0, nests = 0, bus = 0, school = 0;
    };
    struct RankUp {
        double minute = 0, clockMinute = 0;
        int location = 0, rank = 1;
    };

    // A rewarded video watched to the end, by its placement ("offlineBonus", "airship", "globalBooster").
    struct Reward {
        double minute = 0, clockMinute = 0;
        std::string placement;
    };

    SimulationRecorder(Engine& engine, Bot& bot, Settings settings);
    ~SimulationRecorder();
    SimulationRecorder(const SimulationRecorder&) = delete;
    SimulationRecorder& operator=(const SimulationRecorder&) = delete;

    void AfterFrame();
    // The run has stalled: it is not worth playing on.
    bool Stalled() const { return !_stall.empty(); }
    const std::string& StallReason() const { return _stall; }
    // A balance value the game refused (its log line), or any other error line of the run.
    const std::vector<std::string>& Problems() const { return _problems; }

    const std::vector<Sample>& Samples() const { return _samples; }
    const std::vector<Purchase>& Purchases() const { return _purchases; }
    // The run as one JSON document (docs/simulator.md).
    std::string Json() const;

private:
    void Begin();
    void TakeSample();
    void CheckStall(const Sample& sample);
    double ClockMinute() const;
    double Minute() const;

    Engine& _engine;
    Bot& _bot;
    Settings _settings;
    bool _begun = false;
    DateTime _clockStart;
    double _nextSample = 60;
    double _earnedAtBegin = 0, _earnedAtSample = 0;
    double _lastIncomeMinute = 0;  // the economy's own earning, rewards left out
    double _experience = -1;
    int _experienceRank = 0;
    int _rank = 1, _location = 0;
    Subscription _rankWatch;
    int _sink = 0;
    std::string _stall;
    std::vector<std::string> _problems;
    std::vector<Sample> _samples;
    std::vector<Purchase> _purchases;
    std::vector<RankUp> _rankUps;
    std::map<std::string, int> _free;
    std::vector<Reward> _rewards;
};

}  // namespace pv
