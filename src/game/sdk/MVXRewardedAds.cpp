/*
 * Puts a readiness check and result records around LocalAdverts, whose mode alone decides whether
 * a video is ready.
 */
#include "game/sdk/MVXRewardedAds.hpp"

#include <utility>

#include "game/sdk/LocalAdverts.hpp"
#include "game/sdk/LocalSdk.hpp"

namespace pv {
bool MVXRewardedAds::IsReady() { return LocalAdverts::Mode() != AdvertMode::Unavailable; }

void MVXRewardedAds::Show(const std::string& placement, std::function<void(bool)> result) {
    LocalSdk::Record("MVXRewardedAds.Show", placement);
    if (!IsReady()) {
        // Refused requests still answer the caller, at once and with false, but record no result.
        if (result) result(false);
        return;
    }
    // Holds its own copy of the placement, because a card may end the advert after Show has
    // returned.
    LocalAdverts::Play(placement, true, [placement, result = std::move(result)](bool completed) {
        LocalSdk::Record("MVXRewardedAds.Result", placement + (completed ? " earned" : " not earned"));
        if (result) result(completed);
    });
}

Event<bool>& MVXRewardedAds::ReadyEvent() {
    static Event<bool> event;
    return event;
}

}  // namespace pv
