#pragma once

#include <vector>

#include "game/bot/BotAction.hpp"
#include "game/bot/BotObservation.hpp"

namespace pv {

// How the built-in player values a purchase. The numbers describe a person, not the game.
struct BotPolicySettings {
    float tapDelay = 0.7f;      // seconds from a bird waiting to the player's tap
    float nestOverhead = 2.5f;  // a nest's flight in and hop out, seconds
    float traineeTaps = 0.5f;   // trainees sent off per second without a pilot, between other taps
    int backlogBirds = 10;      // a waiting list this long keeps the school busy whatever the stages send
    double saveSeconds = 60;    // income the player is willing to wait for a better buy
    // A stage or the next location is saved for when it costs at most this much of the income really
    // earned: a person does not sit for long with nothing to buy.
    double stageSeconds = 300;
    double locationSeconds = 300;
    // In an upgrade window, the same upgrade is bought again while it is worth at least this share of
    // the best buy: a person does not close one window to open another for a few percent.
    double windowLoyalty = 0.5;
};

// What to buy next: pure, it reads an observation and names one action, so a simulator can drive it
// with a model of the economy instead of the game.
//
// The rule: claim a waiting rank-up, claim or start the mission, keep the global booster running and
// start ready manager boosters first (they are free); then follow a location's opening purchases in
// the order the tutorial teaches them (a fresh location earns nothing before its first stage and
// bird); then save for a stage's missing manager, the next location (once every stage here is open)
// or the next stage when it costs at most a set stretch of the income the player really has, buying
// meanwhile only what pays for itself before the goal would be reached; otherwise buy what adds the
// most income per coin, waiting for it when it is no more than `saveSeconds` of income away.
class BotPolicy {
public:
    explicit BotPolicy(BotPolicySettings settings = {}) : _settings(settings) {}

    // None while saving or when nothing is worth buying.
    BotAction Choose(const BotObservation& o) const;

    // The model: coins a second from every stage's desk and the school's graduates, as many birds as
    // the slowest of the desks, the nests, the bus and the school let through, times the global
    // booster while it runs.
    double IncomePerSecond(const BotObservation& o) const;
    // The income goals are measured against: the model, but never more than the player has really
    // earned lately (the model leaves out waits it cannot see).
    double ReachIncome(const BotObservation& o) const;
    // Graduates a second the school can turn out: training and departures, whatever it is sent.
    double SchoolCapacity(const BotObservation& o) const;
    // Added income per second per coin; 0 for what the model does not value. A hire is also valued
    // together with the manager's first upgrade, which only a hired manager can take.
    double Value(const BotObservation& o, const BotAction& a) const;
    // Every purchase the game offers now, affordable or not.
    std::vector<BotAction> Candidates(const BotObservation& o) const;
    // The observation as it would be right after the purchase.
    static BotObservation Apply(const BotObservation& o, const BotAction& a);
    // Whether a player who has just bought `done` in its window buys it once more before closing.
    bool WorthAnother(const BotObservation& o, const BotAction& done) const;
    // The next opening purchase of the current location not yet made, if the rank allows it now.
    static BotAction NextInOrder(const BotObservation& o);

    const BotPolicySettings& Settings() const { return _settings; }

private:
    BotPolicySettings _settings;
};

}  // namespace pv
