/*
 * Keeps one process-wide advert mode and one card callback, and turns each advert request into a
 * result. Play raises the pause signal, then either hands the ending to the card or ends the
 * advert itself from the mode. Changing the mode can also change whether rewarded videos are
 * ready, which listeners hear through the ready event.
 */
#include "game/sdk/LocalAdverts.hpp"

#include <memory>
#include <string>
#include <utility>

#include "game/sdk/LocalSdk.hpp"
#include "game/sdk/MVXRewardedAds.hpp"

namespace pv {
namespace {

struct AdvertState {
    AdvertMode mode = AdvertMode::Instant;
    LocalAdverts::Presenter presenter;
};

AdvertState& State() {
    static AdvertState state;
    return state;
}

}  // namespace

AdvertMode LocalAdverts::Mode() { return State().mode; }

void LocalAdverts::SetMode(AdvertMode mode) {
    const bool wasReady = MVXRewardedAds::IsReady();
    State().mode = mode;
    // Fires only on a real change: Instant to Unavailable sends false, while Instant to Failing
    // sends nothing, as both count as ready.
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
    // `out` keeps its old value when no name matches.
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
        // The signal drops before `done` runs, so whatever the caller does next starts with the
        // pause already lifted.
        MVXCore::PauseGameMusicEvent().Invoke(false);
        if (done) done(completed);
    };
    const AdvertMode mode = State().mode;
    if (mode == AdvertMode::Placeholder && State().presenter) {
        State().presenter(placement, rewarded, std::move(finish));
        return;
    }
    // Reached with no card to wait for, so `done` runs before Play returns. Placeholder mode
    // without a card ends here as completed.
    finish(mode != AdvertMode::Failing && mode != AdvertMode::Unavailable);
}

void LocalAdverts::ResetForTests() { State() = AdvertState{}; }

}  // namespace pv
