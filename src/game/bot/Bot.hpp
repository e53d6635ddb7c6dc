#pragma once

#include <functional>
#include <map>
#include <memory>

#include "engine/Subscription.hpp"
#include "game/bot/BotAction.hpp"
#include "game/bot/BotActuator.hpp"
#include "game/bot/BotClock.hpp"
#include "game/bot/BotErrand.hpp"
#include "game/bot/BotIncomeMeter.hpp"
#include "game/bot/BotMapErrand.hpp"
#include "game/bot/BotPolicy.hpp"
#include "game/bot/BotRankUp.hpp"
#include "game/bot/BotRewardErrand.hpp"
#include "game/bot/BotRewards.hpp"
#include "game/bot/BotSummary.hpp"
#include "game/bot/BotTutorial.hpp"
#include "game/bot/BotWorld.hpp"

namespace pv {

class Engine;

struct BotSettings {
    BotClock::Settings clock;
    BotPolicySettings policy;
};

// What the built-in player has done in this run.
struct BotStats {
    int taps = 0;
    int purchases = 0;         // every action of the policy that went through, claims and boosters included
    int failed = 0;            // actions the game turned down (the offer had changed)
    int windowVisits = 0;      // openings of a window to buy in it
    int windowPurchases = 0;   // purchases made with a window's price button
    double windowSeconds = 0;  // game time spent with such a window open
    std::map<BotActionKind, int> done;
    // What the first-time tutorial's hand led the bot to buy (not counted in `done`).
    std::map<BotActionKind, int> led;

    int Count(BotActionKind kind) const {
        const auto it = done.find(kind);
        return it == done.end() ? 0 : it->second;
    }
    // Bought on its own or led by the tutorial.
    int CountAll(BotActionKind kind) const {
        const auto it = led.find(kind);
        return Count(kind) + (it == led.end() ? 0 : it->second);
    }
};

// A built-in player: plays the game through its buttons and taps as an attentive person would. Call
// BeforeFrame before every Engine::Step. The parts are separate so a simulator can reuse them: the
// clock says when to act, the policy what to buy, the world what there is, the actuator does it.
class Bot {
public:
    static constexpr double StrayWindowSeconds = 3.0;
    // Looks at the shop that put off a window for a waiting bird, at most this many in a row.
    static constexpr int MaxDeferredShops = 8;
    // How often the log reports the income really earned beside the model's.
    static constexpr double IncomeLineSeconds = 300;
    // Game seconds between visits to the booster window, and after one that added no time.
    static constexpr double BoosterPause = 15.0;
    static constexpr double BoosterPauseAfterFailure = 120.0;

    explicit Bot(Engine& engine, BotSettings settings = {});
    ~Bot();
    Bot(const Bot&) = delete;
    Bot& operator=(const Bot&) = delete;

    // Looks, and acts, when a look is due (see BotClock).
    void BeforeFrame();
    // Game nanoseconds of the next look: a host stepping frames coarser than the looks ends one there.
    int64_t NextLook() const;

    // The run so far, for the summary line.
    BotSummary Summary() const;
    const BotStats& Stats() const { return _stats; }
    // Every rise of the coin balance since the first look.
    double Earned() const { return _income.Earned(); }
    const BotPolicy& Policy() const { return _policy; }
    BotWorld& World() { return _world; }
    // Told of every action that went through, as it is counted (the balance simulator records them).
    void SetActionListener(std::function<void(const BotAction&)> listener) {
        _listener = std::move(listener);
    }

private:
    bool Shop(double now);
    // The balance's rises, for the income the player really has; a new location starts afresh.
    void Meter(double now);
    // What the policy decides from: the world, and the income really earned.
    BotObservation Look(double now) const;
    void Record(const BotAction& action);
    // The errand under way: one step when a tap is due.
    void RunErrand(double now);
    void RunRewardErrand(double now);
    void RunMapErrand(double now);

    std::unique_ptr<BotErrand> _errand;
    std::unique_ptr<BotRewardErrand> _rewardErrand;
    std::unique_ptr<BotMapErrand> _mapErrand;
    double _nextBoosterVisit = 0;
    double _errandStart = 0;
    int _deferredShops = 0;
    // Since when a window has been open that no errand of ours opened.
    double _strayWindowSince = -1;

    Engine& _engine;
    BotWorld _world;
    BotActuator _actuator;
    BotRankUp _rankUp{_world};
    BotPolicy _policy;
    BotRewards _rewards{_world};
    BotTutorial _tutorial{_engine};
    BotClock _clock;
    BotStats _stats;
    BotIncomeMeter _income;
    int _meteredLocation = -1;
    double _nextIncomeLine = IncomeLineSeconds;
    std::function<void(const BotAction&)> _listener;
    // Every change of the coin balance goes to the income meter, from the first look on.
    void WatchEarnings();
    Subscription _balanceWatch;
};

}  // namespace pv
