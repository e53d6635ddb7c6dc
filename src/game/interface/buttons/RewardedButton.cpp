/*
 * Turns a tap into a rewarded video chosen by placement name. SetCallback stores the name and the
 * reward, OnEnable reports the impression and starts following video readiness, and OnTap hands
 * the reward to the SDKManager function listed for that name. SetCallback therefore has to come
 * before the object is enabled, or the impression carries the old placement.
 */
#include "game/interface/buttons/RewardedButton.hpp"

#include <utility>

#include "engine/GameObject.hpp"
#include "engine/SpriteRenderer.hpp"
#include "game/core/RemoteConfigModule.hpp"
#include "game/sdk/MVXRewardedAds.hpp"
#include "game/services/SDKManager.hpp"

namespace pv {

RewardedButton::RewardedButton()
    : _callbacks{{"globalBooster", &SDKManager::ShowGlobalBoosterRewarded},
                 {"chooseBird", &SDKManager::ShowChooseBirdRewarded},
                 {"rankUpRv", &SDKManager::ShowRankUpRewarded},
                 {"stageCounter", &SDKManager::ShowStageCounterRewarded},
                 {"airship", &SDKManager::ShowAirshipRewarded},
                 {"offlineBonus", &SDKManager::ShowOfflineBonusRewarded}} {}

void RewardedButton::SetCallback(std::string placement, std::function<void()> onSuccess) {
    _placement = std::move(placement);
    _onSuccessCallback = std::move(onSuccess);
}

// The active sprite is taken once, before the first swap; read later, it could be the inactive
// picture.
SpriteRenderer* RewardedButton::Renderer() {
    if (_renderer == nullptr) _renderer = GetGameObject().GetComponent<SpriteRenderer>();
    if (_renderer != nullptr && !_activeSpriteTaken) {
        _activeSprite = _renderer->Sprite();
        _activeSpriteTaken = true;
    }
    return _renderer;
}

void RewardedButton::SetRewardedButtonState(bool isRvReady) {
    if (SpriteRenderer* renderer = Renderer())
        renderer->SetSprite(isRvReady || inactiveSprite.empty() ? _activeSprite : inactiveSprite);
    _canTap = isRvReady;
}

void RewardedButton::SetCanTap(bool canTap) { _canTap = canTap && MVXRewardedAds::IsReady(); }

void RewardedButton::OnEnable() {
    // The level is built before the game runs; only a button shown in play is an impression.
    if (RemoteConfigModule::IsInitialized()) SDKManager::RvImpressionEvent(_placement);
    _ready = MVXRewardedAds::ReadyEvent().Subscribe([this](bool ready) { SetRewardedButtonState(ready); });
    // Readiness may have changed while the subscription was dropped, so the current state is
    // applied at once.
    SetRewardedButtonState(MVXRewardedAds::IsReady());
}

void RewardedButton::OnDisable() { _ready = Subscription(); }

void RewardedButton::OnTap() {
    if (!_canTap) return;
    Button2D::OnTap();
    // A placement absent from the table, such as the default "reward", gets the base tap handling
    // but plays nothing.
    auto it = _callbacks.find(_placement);
    if (it == _callbacks.end()) return;
    // The reward may outlive the tap: the advert ends later in placeholder mode.
    it->second(_onSuccessCallback);
}

}  // namespace pv
