#include "game/sdk/LocalAdverts.hpp"

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/Engine.hpp"
#include "game/sdk/LocalSdk.hpp"
#include "game/sdk/MVXRewardedAds.hpp"

namespace pv {
namespace {

struct AdvertState {
    AdvertMode mode = AdvertMode::Instant;
    LocalAdverts::Presenter presenter;
    // Real seconds when the last full-screen advert ended; none yet.
    std::optional<double> lastEnded;
};

double RealNow() { return Engine::HasCurrent() ? Engine::Current().GetTime().RealTime() : 0.0; }

AdvertState& State() {
    static AdvertState state;
    return state;
}

}  // namespace

AdvertMode LocalAdverts::Mode() { return State().mode; }

void LocalAdverts::SetMode(AdvertMode mode) {
    const bool wasReady = MVXRewardedAds::IsReady();
    State().mode = mode;
    if (MVXRewardedAds::IsReady() != wasReady) MVXRewardedAds::ReadyEvent().Invoke(!wasReady);
}

bool LocalAdverts::ParseMode(const std::string& name, AdvertMode& out) {
    for (AdvertMode mode :
         {AdvertMode::Placeholder, AdvertMode::Instant, AdvertMode::Unavailable, AdvertMode::Failing}) {
        if (name == ModeName(mode)) {
            out = mode;
            return true;
        }
    }
    return false;
}

const char* LocalAdverts::ModeName(AdvertMode mode) {
    switch (mode) {
        case AdvertMode::Placeholder:
            return "placeholder";
        case AdvertMode::Instant:
            return "instant";
        case AdvertMode::Unavailable:
            return "unavailable";
        case AdvertMode::Failing:
            return "failing";
    }
    return "instant";
}

void LocalAdverts::SetPresenter(Presenter presenter) { State().presenter = std::move(presenter); }

bool LocalAdverts::HasPresenter() { return static_cast<bool>(State().presenter); }

void LocalAdverts::Play(const std::string& placement, bool rewarded, Done done) {
    MVXCore::PauseGameMusicEvent().Invoke(true);
    // The signal comes down once, whichever way the advert ends.
    auto finish = [done = std::move(done)](bool completed) {
        State().lastEnded = RealNow();
        MVXCore::PauseGameMusicEvent().Invoke(false);
        if (done) done(completed);
    };
    const AdvertMode mode = State().mode;
    if (mode == AdvertMode::Placeholder && State().presenter) {
        State().presenter(placement, rewarded, std::move(finish));
        return;
    }
    finish(mode != AdvertMode::Failing && mode != AdvertMode::Unavailable);
}

void LocalAdverts::ShowInterstitial(const std::string& placement) {
    const AdvertState& state = State();
    if (state.mode == AdvertMode::Unavailable) return;
    if (state.lastEnded && RealNow() - *state.lastEnded < InterstitialGapSeconds) {
        LocalSdk::Record("MVXInterstitials.Skipped",
                         placement + " (an advert ended less than " +
                             std::to_string(static_cast<int>(InterstitialGapSeconds)) + " s ago)");
        return;
    }
    Play(placement, false, {});
}

void LocalAdverts::ResetForTests() { State() = AdvertState{}; }

}  // namespace pv
