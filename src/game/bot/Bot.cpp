#include "game/bot/Bot.hpp"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "game/core/SaveModule.hpp"
#include "game/economy/Currency.hpp"
#include "game/economy/ExperienceModule.hpp"
#include "game/interface/windows/BirdDrawWindow.hpp"
#include "game/world/RoadCensus.hpp"
#include "game/world/Stage.hpp"

namespace pv {

Bot::Bot(Engine& engine, BotSettings settings)
    : _engine(engine),
      _world(engine),
      _actuator(engine, _world),
      _policy(settings.policy),
      _clock(settings.clock) {}

Bot::~Bot() = default;

void Bot::Meter(double now) {
    const Currency* coins = _world.Coins();
    if (coins == nullptr) return;
    const int location = SaveModule::CurrentLocationId();
    if (location != _meteredLocation) {
        _income.Restart();
        _meteredLocation = location;
    }
    _income.Note(now, coins->Current());
    // Every few minutes, what is really earned beside what the model believes: a run's log then
    // shows where the model drifts.
    if (now >= _nextIncomeLine) {
        _nextIncomeLine = now + IncomeLineSeconds;
        const BotObservation seen = Look(now);
        char line[128];
        std::snprintf(line, sizeof line, "[Bot] earning %.3g a minute (the model: %.3g) at %.1f min",
                      seen.earnedPerSecond * 60, _policy.IncomePerSecond(seen) * 60, now / 60.0);
        Log::Info(line);
    }
}

BotObservation Bot::Look(double now) const {
    BotObservation seen = _world.Observe();
    seen.earnedPerSecond = _income.PerSecond(now);
    return seen;
}

bool Bot::Shop(double now) {
    BotObservation seen = Look(now);
    // Between visits to the booster window the booster is out of mind, so the rest of the shop goes on.
    if (now < _nextBoosterVisit) seen.booster.present = false;
    BotAction action = _policy.Choose(seen);
    // The missions' button may be out of sight (the tutorial slides it in later): the rest of the shop
    // goes on meanwhile.
    if ((action.kind == BotActionKind::StartMission || action.kind == BotActionKind::ClaimMission) &&
        !BotRewardErrand::Possible(action, _world)) {
        seen.mission.present = false;
        action = _policy.Choose(seen);
    }
    if (!action) return false;
    // While the tutorial runs, its steps lead into the windows (and hold some of their buttons back):
    // the bot buys there only where the hand leads it, and buys on the world's own buttons meanwhile.
    if (_tutorial.Running() && (BotRewardErrand::Handles(action.kind) || BotMapErrand::Handles(action.kind) ||
                                BotErrand::Possible(action, _world)))
        return false;
    // Missions and the booster go through their windows too.
    if (BotRewardErrand::Handles(action.kind)) {
        if (!BotRewardErrand::Possible(action, _world)) return false;
        if (action.kind == BotActionKind::GlobalBooster) _nextBoosterVisit = now + BoosterPause;
        _rewardErrand = std::make_unique<BotRewardErrand>(action);
        return true;
    }
    // A location is bought on the map, through its tile's price button.
    if (BotMapErrand::Handles(action.kind)) {
        if (!BotMapErrand::Possible(action, _world)) return false;
        _mapErrand = std::make_unique<BotMapErrand>(action);
        return true;
    }
    // What has a window is bought through it, one tap at a time.
    if (BotErrand::Possible(action, _world)) {
        // A bird waiting for a finger is served first; the window can wait a moment, not for ever.
        if (_world.BirdWaits() && _deferredShops < MaxDeferredShops) {
            ++_deferredShops;
            return false;
        }
        _deferredShops = 0;
        BotErrand::Hooks hooks;
        hooks.bought = [this](const BotAction& done) {
            ++_stats.windowPurchases;
            Record(done);
        };
        hooks.again = [this](const BotAction& done) {
            return _policy.WorthAnother(Look(_engine.GetTime().GameTime()), done);
        };
        _errand = std::make_unique<BotErrand>(action, std::move(hooks));
        _errandStart = _engine.GetTime().GameTime();
        ++_stats.windowVisits;
        return true;
    }
    if (!_actuator.Perform(action)) {
        ++_stats.failed;
        return false;
    }
    Record(action);
    return true;
}

void Bot::Record(const BotAction& action) {
    ++_stats.purchases;
    ++_stats.done[action.kind];
    if (_listener) _listener(action);
    if (action.price > 0) {
        // With the minute of play, so a run's log reads as its pacing.
        char line[96];
        std::snprintf(line, sizeof line, " for %.0f at %.1f min", action.price,
                      _engine.GetTime().GameTime() / 60.0);
        Log::Info("[Bot] " + action.Describe() + line);
    }
}

void Bot::RunErrand(double now) {
    bool tapped = false;
    const BotErrand::Status status = _errand->Step(_world, _actuator, now, tapped);
    if (status == BotErrand::Status::Busy) return;
    if (status == BotErrand::Status::Failed) ++_stats.failed;
    _stats.windowSeconds += now - _errandStart;
    _errand.reset();
}

void Bot::RunMapErrand(double now) {
    bool tapped = false;
    const BotMapErrand::Status status = _mapErrand->Step(_world, _actuator, now, tapped);
    if (tapped) ++_stats.taps;
    if (status == BotMapErrand::Status::Busy) return;
    if (status == BotMapErrand::Status::Done)
        Record(_mapErrand->Action());
    else
        ++_stats.failed;
    _mapErrand.reset();
}

int64_t Bot::NextLook() const { return _clock.NextLook(); }

void Bot::RunRewardErrand(double now) {
    bool tapped = false;
    BotAction done;
    const BotRewardErrand::Status status = _rewardErrand->Step(_world, _actuator, now, tapped, done);
    if (done) Record(done);
    if (status == BotRewardErrand::Status::Busy) return;
    if (status == BotRewardErrand::Status::Failed) {
        ++_stats.failed;
        if (_rewardErrand->Action().kind == BotActionKind::GlobalBooster)
            _nextBoosterVisit = now + BoosterPauseAfterFailure;
    }
    _rewardErrand.reset();
}

void Bot::BeforeFrame() {
    const int64_t nowNanos = _engine.GetTime().GameNanos();
    if (!_clock.LookDue(nowNanos)) return;
    // A look that finds nothing to do still waits for the next one, so the player acts at the same
    // moments of game time at any frame rate.
    _clock.Looked(nowNanos);
    WatchEarnings();
    if (!_world.Ready()) return;
    const double now = _engine.GetTime().GameTime();
    Meter(now);
    // The bird draw comes in front of everything, a purchase's window included: a person plays it
    // through, one tap at a time, before going on. So are the airship's prize and the offline bonus
    // (the egg, then the video), which may come in front of the draw itself.
    const bool prizeInFront = _rewards.WindowInFront();
    // What the tutorial's hand led to is the player's too, for a recorder; it is counted apart.
    for (const BotAction& led : _tutorial.LedThrough()) {
        ++_stats.led[led.kind];
        if (_listener) _listener(led);
    }
    // The first-time tutorial leads, its bird draws included: its hand is followed where it points.
    if (!prizeInFront && !_rankUp.IsShowing() && _tutorial.HandPoint()) {
        if (const std::optional<Vector2> hand = _tutorial.HandToTap(now)) {
            _actuator.TapAt(*hand);
            _tutorial.Tapped();
            ++_stats.taps;
            _strayWindowSince = -1;
        }
        return;
    }
    if (const BirdDrawWindow* draw = _world.DrawWindow();
        prizeInFront || (draw != nullptr && draw->IsOpen())) {
        if (const GameObject* target = prizeInFront ? _rewards.FindWindowTap() : _world.FindDrawTap()) {
            _actuator.Tap(*target);
            ++_stats.taps;
        }
        _strayWindowSince = -1;
        return;
    }
    // A rank-up, the rating card after it or a new school's pack is answered first, by taps.
    if (_rankUp.IsShowing()) {
        if (GameObject* target = _rankUp.FindTap()) {
            _actuator.Tap(*target);
            ++_stats.taps;
            if (_rankUp.IsClaim(*target)) ++_stats.done[BotActionKind::ClaimRank];
        }
        _strayWindowSince = -1;
        return;
    }
    // While the tutorial's overlay takes the taps, nothing but its hand is touched.
    if (_tutorial.HoldsTheScreen()) return;
    if (_errand) {
        RunErrand(now);
        return;
    }
    if (_rewardErrand) {
        RunRewardErrand(now);
        return;
    }
    if (_mapErrand) {
        RunMapErrand(now);
        return;
    }
    // A window left open (one the game opened, or an errand gave up on) is closed with the back key
    // after a moment, as a person would who has nothing to do in it.
    if (_world.AnyWindowOpen()) {
        if (_strayWindowSince < 0) _strayWindowSince = now;
        if (now - _strayWindowSince > StrayWindowSeconds) _engine.GetInput().QueueBackKeyReleased();
        return;
    }
    _strayWindowSince = -1;
    if (_clock.ShopDue(now)) {
        _clock.Shopped(now);
        if (Shop(now)) return;  // one action a look
    }
    if (const GameObject* ship = _rewards.FindAirshipTap()) {
        _actuator.Tap(*ship);
        ++_stats.taps;
    } else if (const GameObject* target = _world.FindTap()) {
        _actuator.Tap(*target);
        ++_stats.taps;
    } else if (const GameObject* away = _world.FindOutOfReach()) {
        // Nothing to tap on screen but work waits elsewhere: bring it into view.
        _actuator.Scroll(*away);
    }
}

void Bot::WatchEarnings() {
    if (_balanceWatch.Active()) return;
    Currency* coins = _world.Coins();
    if (coins == nullptr) return;
    _income.Note(_engine.GetTime().GameTime(), coins->Current());
    _balanceWatch = coins->OnCurrentAmountChange.Subscribe(
        [this, coins] { _income.Note(_engine.GetTime().GameTime(), coins->Current()); });
}

BotSummary Bot::Summary() const {
    BotSummary s;
    s.seconds = std::llround(_engine.GetTime().GameTime());
    if (const Currency* coins = _world.Coins()) {
        // A balance past the range of a whole number reads as its largest value.
        const double balance = std::floor(coins->Current());
        s.coins = balance >= 9.2e18 ? INT64_MAX : balance > 0 ? static_cast<int64_t>(balance) : 0;
    }
    if (const ExperienceModule* ranks = _world.Ranks()) s.rank = ranks->Rank();
    s.location = SaveModule::CurrentLocationId();
    for (const Stage* stage : _world.Stages()) s.stages += stage->IsUnlocked() ? 1 : 0;
    const RoadCount count = RoadCensus::Count();
    s.served = count.served;
    s.graduates = count.graduates;
    s.onRoad = count.onRoad;
    s.missions = _stats.Count(BotActionKind::ClaimMission);
    const double earned = _income.Earned();
    s.earned = earned >= 9.2e18 ? INT64_MAX : static_cast<int64_t>(std::floor(earned));
    return s;
}

}  // namespace pv
