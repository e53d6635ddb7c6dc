/*
 * Works out what a finger should tap to get through a rank-up and the screens around it, without
 * doing the tapping. The rank-up window is looked up afresh on each call, while the rating card
 * and the stage celebration come from one search whose handles are shared by the queries. A null
 * from the tap queries means there is nothing to press at this moment, not that the rank-up is
 * over.
 */
#include "game/bot/BotRankUp.hpp"

#include <vector>

#include "engine/GameObject.hpp"
#include "game/bot/BotWorld.hpp"
#include "game/interface/buttons/ActionButton.hpp"
#include "game/interface/buttons/RewardedButton.hpp"
#include "game/interface/windows/InterfaceModule.hpp"
#include "game/interface/windows/RankUpWindow.hpp"
#include "game/interface/windows/RatingCard.hpp"
#include "game/interface/windows/UnlockStageWindow.hpp"

namespace pv {
namespace {

bool Active(const Component* component) {
    return component != nullptr && component->GetGameObject().ActiveInHierarchy();
}

}  // namespace

RankUpWindow* BotRankUp::Window() const {
    const InterfaceModule* windows = _world.Windows();
    return windows != nullptr ? windows->Get<RankUpWindow>() : nullptr;
}

// Runs its search once, on the first call with the world ready, and keeps the result even if
// nothing turned up. Calls before that leave the handles empty and try again later.
void BotRankUp::Find() const {
    if (_found || !_world.Ready()) return;
    _found = true;
    if (std::vector<RatingCard*> cards = _world.FindAll<RatingCard>(); !cards.empty())
        _card = Handle(cards.front());
    if (std::vector<UnlockStageWindow*> packs = _world.FindAll<UnlockStageWindow>(); !packs.empty())
        _celebration = Handle(packs.front());
}

bool BotRankUp::IsShowing() const {
    Find();
    const RankUpWindow* window = Window();
    // In front only: a window opened over it is the bot's to finish first.
    return (window != nullptr && window->IsVisible()) || Active(_card.Get()) || Active(_celebration.Get());
}

GameObject* BotRankUp::FindTap() const {
    Find();
    auto reachable = [this](Component* button) -> GameObject* {
        if (button == nullptr) return nullptr;
        GameObject& object = button->GetGameObject();
        return object.ActiveInHierarchy() && _world.Reaches(object) ? &object : nullptr;
    };
    // The order decides: an active card answers alone, then the celebration, then the window. If
    // the card's button is out of reach the result is null, with no fall through to what lies
    // behind.
    if (RatingCard* card = _card.Get(); Active(card)) return reachable(card->dismissButton.Get());
    if (UnlockStageWindow* pack = _celebration.Get(); Active(pack))
        return pack->IsTapLocked() ? nullptr : reachable(pack->vegetableToUnlock.Get());
    RankUpWindow* window = Window();
    if (window == nullptr || !window->IsVisible() || !window->ButtonsEnabled()) return nullptr;
    // A tappable video is preferred to the base claim, and while it is merely out of reach the
    // base button is not offered instead.
    if (RewardedButton* video = window->rewardedButton.Get(); video != nullptr && video->CanTap())
        return reachable(video);
    return reachable(window->claimBaseButton.Get());
}

// Compares object identity, so both ways of claiming count, while the card's and celebration's
// buttons do not.
bool BotRankUp::IsClaim(const GameObject& object) const {
    const RankUpWindow* window = Window();
    if (window == nullptr) return false;
    const RewardedButton* video = window->rewardedButton.Get();
    const ActionButton* claim = window->claimBaseButton.Get();
    return (video != nullptr && &video->GetGameObject() == &object) ||
           (claim != nullptr && &claim->GetGameObject() == &object);
}

GameObject* BotRankUp::Badge() const {
    const RankUpWindow* window = Window();
    // The window on its way or up already takes the claim.
    if (window == nullptr || window->IsWaiting() || window->IsOpen()) return nullptr;
    // Unlike FindTap, this does not check that the badge is active or within reach.
    ActionButton* badge = window->reopenButton.Get();
    return badge != nullptr ? &badge->GetGameObject() : nullptr;
}

}  // namespace pv
