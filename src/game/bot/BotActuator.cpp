#include "game/bot/BotActuator.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/Camera.hpp"
#include "engine/Engine.hpp"
#include "engine/TapPoint.hpp"
#include "engine/Transform.hpp"
#include "game/bot/BotRankUp.hpp"
#include "game/bot/BotWorld.hpp"
#include "game/economy/Currency.hpp"
#include "game/economy/ExperienceModule.hpp"
#include "game/economy/NestsMath.hpp"
#include "game/economy/ReceptionMath.hpp"
#include "game/interface/scroll/StageScroll.hpp"
#include "game/interface/windows/BirdDrawWindow.hpp"
#include "game/world/BirdsModule.hpp"
#include "game/world/ManagerViewBase.hpp"
#include "game/world/Map.hpp"
#include "game/world/Nest.hpp"
#include "game/world/Reception.hpp"
#include "game/world/SchoolManager.hpp"
#include "game/world/Stage.hpp"
#include "game/world/StageManager.hpp"
#include "game/world/StageView.hpp"

namespace pv {

void BotActuator::Tap(const GameObject& object) {
    const std::optional<Vector2> point = TapPoint::Of(_engine.GetWorld(), _engine.GetScreen(), object);
    if (point) TapAt(*point);
}

void BotActuator::TapAt(Vector2 screen) {
    Input& input = _engine.GetInput();
    input.QueueFingerDown(Finger, screen);
    input.QueueFingerUp(Finger, screen);
}

bool BotActuator::Scroll(const GameObject& target) {
    const std::vector<StageScroll*> scrolls = _engine.GetWorld().FindAllObjectsOfType<StageScroll>(false);
    StageScroll* scroll = scrolls.empty() ? nullptr : scrolls.front();
    if (scroll == nullptr || scroll->ScrollLock()) return false;
    const Camera* view = scroll->GetScrollCamera();
    const Camera* main = scroll->GetMainCamera();
    if (view == nullptr || main == nullptr) return false;
    const float at = view->GetTransform().LocalPosition().y;
    const float wanted = std::clamp(target.GetTransform().Position().y, scroll->scrollAreaBottomY,
                                    std::max(scroll->scrollAreaBottomY, scroll->scrollAreaTopY));
    const float reach = main->OrthographicSize();
    const float move = std::clamp(wanted - at, -reach, reach);
    if (std::fabs(move) < 0.5f) return false;
    // The view follows the finger, so the finger goes the other way, across the middle of the screen.
    const Vector2 from = main->WorldToScreenPoint({0.0f, move * 0.5f}, _engine.GetScreen());
    const Vector2 to = main->WorldToScreenPoint({0.0f, -move * 0.5f}, _engine.GetScreen());
    Input& input = _engine.GetInput();
    input.QueueFingerDown(Finger, from);
    input.QueueFingerMove(Finger, to);
    input.QueueFingerUp(Finger, to);
    return true;
}

bool BotActuator::DragMap(const Map& map, const GameObject& target) {
    const Camera* view = map.mapCamera.Get();
    if (view == nullptr || !map.IsEnabled()) return false;
    const Vector2 at = view->GetTransform().Position().XY();
    // At most nine tenths of the frame a drag, so both ends of it stay on the screen.
    const float reachX = 0.9f * view->OrthographicSize() * view->Aspect(_engine.GetScreen());
    const float reachY = 0.9f * view->OrthographicSize();
    const Vector2 wanted = target.GetTransform().Position().XY() - at;
    const Vector2 move{std::clamp(wanted.x, -reachX, reachX), std::clamp(wanted.y, -reachY, reachY)};
    if (std::fabs(move.x) < 0.5f && std::fabs(move.y) < 0.5f) return false;
    const Vector2 from = view->WorldToScreenPoint(at + move * 0.5f, _engine.GetScreen());
    const Vector2 to = view->WorldToScreenPoint(at - move * 0.5f, _engine.GetScreen());
    Input& input = _engine.GetInput();
    input.QueueFingerDown(Finger, from);
    input.QueueFingerMove(Finger, to);
    input.QueueFingerUp(Finger, to);
    return true;
}

bool BotActuator::TapIfReached(const GameObject& object) {
    if (!_world.Reaches(object)) return false;
    Tap(object);
    return true;
}

bool BotActuator::TapButton(const GameObject* button) {
    // A price button on screen is pressed like a person would; the purchase lands on the next frame.
    return button != nullptr && TapIfReached(*button);
}

bool BotActuator::PressOrBringIntoView(const GameObject& button) {
    // A price button that is not on offer cannot be pressed; one off screen is scrolled to first.
    if (TapButton(&button)) return true;
    if (button.ActiveInHierarchy() && _world.ReachesByScrolling(button)) Scroll(button);
    return false;
}

bool BotActuator::Spend(double price) {
    Currency* coins = _world.Coins();
    return coins != nullptr && std::isfinite(price) && coins->Spend(price);
}

// The egg is bought the way the reception window's bird button buys it: the price is spent and the
// draw opens for the desk; the draw itself is played by taps (BotWorld::FindDrawTap). A stage's first
// bird needs no purchase: buying the stage opened the draw already.
bool BotActuator::DrawKind(int index) {
    Stage* stage = _world.StageAt(index);
    Reception* desk = stage != nullptr ? stage->reception.Get() : nullptr;
    BirdDrawWindow* draw = _world.DrawWindow();
    const ReceptionMath* math = desk != nullptr ? desk->MathParams() : nullptr;
    if (math == nullptr || draw == nullptr || !stage->IsUnlocked() || desk->UnlockedAllBirds() ||
        draw->IsOpen() || desk->UnlockedBirdsCount() == 0)
        return false;
    if (!Spend(math->NextBirdPrice())) return false;
    draw->Select(*desk);
    return true;
}

bool BotActuator::Perform(const BotAction& action) {
    Stage* stage = action.target >= 0 ? _world.StageAt(action.target) : nullptr;
    ManagerBase* manager = action.target < 0  ? static_cast<ManagerBase*>(_world.Pilot())
                           : stage != nullptr ? static_cast<ManagerBase*>(stage->manager.Get())
                                              : nullptr;
    // The upgrade windows: the offer's level count is noted before spending, since spending changes
    // what the offer would be.
    auto upgrade = [this](UpgradableElementMath* math) {
        if (math == nullptr || math->IsMaxed()) return false;
        const UpgradeInfo offer = math->GetUpgradeInformation();
        if (offer.levels <= 0 || !Spend(offer.price)) return false;
        math->Upgrade(offer.levels);
        return true;
    };
    switch (action.kind) {
        case BotActionKind::None:
            return false;
        case BotActionKind::ClaimRank: {
            // The rank-up window takes the claim (Bot taps it there); a window closed unclaimed comes
            // back with a tap on the HUD's rank badge. With the window on its way there is nothing to tap.
            ExperienceModule* ranks = _world.Ranks();
            if (ranks == nullptr || !ranks->IsWaitingForClaim()) return false;
            GameObject* badge = BotRankUp(_world).Badge();
            return badge == nullptr || TapButton(badge);
        }
        case BotActionKind::ActivateBooster: {
            // Where the level has no manager window: the booster's button on the manager's badge.
            if (manager == nullptr || !manager->IsUnlocked() || !manager->CanActivateBooster()) return false;
            const ManagerViewBase* badge = manager->GetGameObject().GetComponent<ManagerViewBase>();
            const GameObject* button = badge != nullptr ? badge->activateBoosterButton.Object() : nullptr;
            return button != nullptr && PressOrBringIntoView(*button);
        }
        case BotActionKind::UnlockStage:
            if (stage == nullptr || stage->IsUnlocked() || !stage->CanUnlockForCurrencies()) return false;
            if (StageView* view = stage->View();
                view != nullptr && view->coinsPurchaseButton.Object() != nullptr)
                return PressOrBringIntoView(*view->coinsPurchaseButton.Object());
            if (!Spend(stage->BalanceParams().coinsPrice)) return false;
            stage->Unlock();
            return true;
        case BotActionKind::DrawKind:
            return DrawKind(action.target);
        case BotActionKind::BuyNest: {
            NestsMath* math = stage != nullptr ? stage->GetNestsMath() : nullptr;
            if (math == nullptr || !stage->IsUnlocked() ||
                stage->PurchasedNests() + 1 >= static_cast<int>(stage->nests.size()))
                return false;
            const int next = stage->PurchasedNests() + 1;
            if (Nest* nest = stage->nests[static_cast<size_t>(next)].Get();
                nest != nullptr && nest->purchaseButton.Object() != nullptr)
                return PressOrBringIntoView(*nest->purchaseButton.Object());
            if (!Spend(math->NestNestPrice())) return false;
            stage->PurchaseNest();
            return true;
        }
        case BotActionKind::UpgradeNests:
            return stage != nullptr && stage->IsUnlocked() && upgrade(stage->GetNestsMath());
        case BotActionKind::UpgradeDesk: {
            Reception* desk = stage != nullptr ? stage->reception.Get() : nullptr;
            return desk != nullptr && stage->IsUnlocked() && upgrade(desk->MathParams());
        }
        case BotActionKind::UpgradeSchool:
            return upgrade(_world.SchoolMath());
        // Hired and upgraded only in the manager windows (BotManagerErrand); a level without them
        // offers no way to buy them.
        case BotActionKind::HireManager:
        case BotActionKind::UpgradeManager:
            return false;
        // Only through their windows (BotRewardErrand).
        case BotActionKind::StartMission:
        case BotActionKind::ClaimMission:
        case BotActionKind::GlobalBooster:
            return false;
        // Only on the map (BotMapErrand).
        case BotActionKind::BuyLocation:
            return false;
    }
    return false;
}

}  // namespace pv
