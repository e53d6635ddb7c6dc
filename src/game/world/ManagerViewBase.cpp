#include "game/world/ManagerViewBase.hpp"

#include "engine/Engine.hpp"
#include "game/economy/CurrencyModule.hpp"
#include "game/economy/ExperienceModule.hpp"
#include "game/economy/TimeSpanExtensions.hpp"
#include "game/world/ManagerBase.hpp"
#include "game/world/ViewHelpers.hpp"
#include "game/world/WorldFeedback.hpp"

namespace pv {
namespace {
using view::Show;
using view::Write;
}  // namespace

void ManagerViewBase::RefreshLevel() {
    ManagerBase* manager = Manager();
    if (manager == nullptr) return;
    Write(level, "Lvl: " + std::to_string(manager->Level()) + "/" + std::to_string(manager->MaxLevel()));
}

void ManagerViewBase::RefreshBadge() {
    ManagerBase* manager = Manager();
    if (manager == nullptr) return;
    const bool hired = manager->IsUnlocked();
    Show(unlockedContainer, hired);
    Show(lockedContainer, !hired);

    const auto& params = manager->Params();
    const bool rankReached = _experienceModule != nullptr && _experienceModule->Rank() >= params.unlockRank;
    const bool affordable =
        _currencyModule != nullptr && _currencyModule->Coins().Current() >= params.hirePrice;
    Show(reminderIcon, rankReached && affordable);
    if (!hired) return;

    activateBoosterButton.SetActive(manager->CanActivateBooster());
    Show(cooldownContainer, manager->HasCooldown());
    Write(cooldown, ToGameFormat(manager->CooldownLeft(), true));
    Write(boosterTimeLeft, ToGameFormat(manager->BoosterTimeLeft(), true));
    Show(activeBoosterContainer, manager->IsBoosterActive());
}

void ManagerViewBase::BindBadge() {
    ManagerBase* manager = Manager();
    if (manager == nullptr || _bound) return;
    _bound = true;
    RefreshLevel();
    manager->OnLevelChanged.Subscribe(Life(), [this] { RefreshLevel(); });

    if (ITapButton* button = activateBoosterButton.Get()) {
        button->SetSoundCue(WorldFeedback::BoosterActivation);
        button->TapAction().Subscribe(Life(), [this] {
            if (ManagerBase* m = Manager()) m->ActivateBooster();
        });
    }
    if (ITapButton* button = openWindowButton.Get())
        button->TapAction().Subscribe(Life(), [this] { RequestWindow(); });

    auto refresh = [this] { RefreshBadge(); };
    manager->OnBoosterStateChanged.Subscribe(Life(), refresh);
    manager->OnUnlocked.Subscribe(Life(), refresh);
    if (_experienceModule != nullptr) _experienceModule->OnRankChange.Subscribe(Life(), refresh);
    if (_currencyModule != nullptr) _currencyModule->Coins().OnCurrentAmountChange.Subscribe(Life(), refresh);
    Engine::Current().GetScheduler().Every(1.0, refresh, TimeKind::Game, {}, Life());
    RefreshBadge();
}

}  // namespace pv
