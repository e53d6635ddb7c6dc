/*
 * Ties the shared upgrade button to the nests of one stage. GetStage decides which stage that is,
 * and the math, the subscriptions and the window go through it, so they agree on the same one.
 */
#include "game/interface/buttons/OpenNestsUpgradeButton.hpp"

#include "game/interface/windows/InterfaceModule.hpp"
#include "game/interface/windows/NestsUpgradeWindow.hpp"
#include "game/world/Stage.hpp"

namespace pv {

Stage* OpenNestsUpgradeButton::GetStage() const {
    if (Stage* s = stage.Get()) return s;
    return GetGameObject().GetComponentInParent<Stage>();
}

UpgradableElementMath* OpenNestsUpgradeButton::Math() const {
    const Stage* s = GetStage();
    return s != nullptr ? s->GetNestsMath() : nullptr;
}

// Runs once, at game ready, so the stage has to be reachable by then for the button to follow its
// level.
void OpenNestsUpgradeButton::BindElement() {
    Stage* s = GetStage();
    if (s == nullptr) return;
    s->OnNestsLevelChange.Subscribe(Life(), [this] {
        UpdateLevel();
        UpdateAvailability();
    });
    s->OnNestsUpgradeMethodChange.Subscribe(Life(), [this] { UpdateAvailability(); });
}

void OpenNestsUpgradeButton::OpenUpgrades() {
    NestsUpgradeWindow* window = _interfaceModule != nullptr
                                     ? _interfaceModule->Find<NestsUpgradeWindow>("NestsUpgradeWindow")
                                     : nullptr;
    if (window == nullptr || GetStage() == nullptr) return;
    // The window is told its stage before it opens, so that it does not come up with the stage of
    // an earlier tap.
    window->SetCurrentStage(GetStage());
    window->Open();
}

}  // namespace pv
