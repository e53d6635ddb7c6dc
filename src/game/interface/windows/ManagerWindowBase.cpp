/*
 * Fills a manager window from the manager that the derived class returns from Shown(), and turns
 * button presses into hire, upgrade and booster calls. LoadData rewrites the view from the
 * manager's current state, so the timer, the followed events and the frame after a purchase can
 * call it in any order. Purchases also stamp the frame number, which keeps the price buttons
 * disabled until Update sees a later frame. BindButtons is needed once, and Follow whenever the
 * shown manager changes.
 */
#include "game/interface/windows/ManagerWindowBase.hpp"

#include <cmath>

#include "engine/Engine.hpp"
#include "game/economy/ExperienceModule.hpp"
#include "game/economy/TimeSpanExtensions.hpp"
#include "game/interface/buttons/ActionButton.hpp"
#include "game/interface/buttons/CurrencyButton.hpp"
#include "game/interface/windows/GeneralFloatText.hpp"
#include "game/world/ManagerBase.hpp"
#include "game/world/ViewHelpers.hpp"
#include "game/world/WorldFeedback.hpp"

namespace pv {
namespace {

using view::Show;
using view::Write;

// The block a button sits in: shown and hidden as a whole.
template <class B>
void ShowParent(const Handle<B>& button, bool shown) {
    if (B* b = button.Get())
        if (GameObject* block = b->GetGameObject().Parent()) block->SetActive(shown);
}

// Takes a fraction, not a percentage: 0.25 is formatted from 25.
std::string Percent(float share) { return GeneralFloatText(share * 100.0f) + "%"; }

}  // namespace

ActionButton* ManagerWindowBase::ExitButton() const { return exitButton.Get(); }
CurrencyButton* ManagerWindowBase::HireButton() const { return hireButton.Get(); }
CurrencyButton* ManagerWindowBase::UpgradeButton() const { return upgradeButton.Get(); }
ActionButton* ManagerWindowBase::BoosterButton() const { return activateBoosterButton.Get(); }

// A missing manager or experience module counts as not allowed, so the hire block stays hidden
// then.
bool ManagerWindowBase::CanUnlock() const {
    const ManagerBase* manager = Shown();
    return manager != nullptr && _experienceModule != nullptr &&
           _experienceModule->Rank() >= manager->Params().unlockRank;
}

void ManagerWindowBase::BindButtons() {
    // A second pass would subscribe the handlers again, and one purchase could then upgrade twice.
    if (_bound) return;
    _bound = true;
    if (ActionButton* exit = exitButton.Get()) exit->OnTapAction.Subscribe(Life(), [this] { Close(); });
    if (CurrencyButton* hire = hireButton.Get())
        hire->OnSuccessfulPurchase.Subscribe(Life(), [this] {
            // The frame is stamped before the manager changes, because its events may run LoadData
            // at once; that refresh then finds Settling() true and leaves the buttons disabled.
            Settle();
            // The button only paid: the manager is hired here (a stage's also asks for its advert).
            if (ManagerBase* manager = Shown(); manager != nullptr && !manager->IsUnlocked())
                manager->Unlock();
        });
    if (CurrencyButton* upgrade = upgradeButton.Get())
        upgrade->OnSuccessfulPurchase.Subscribe(Life(), [this] {
            Settle();
            // The manager is looked up when the purchase lands, not when the button is bound, so
            // the upgrade goes to the one shown at that moment.
            if (ManagerBase* manager = Shown(); manager != nullptr && !manager->IsMaxed()) manager->Upgrade();
        });
    if (ActionButton* booster = activateBoosterButton.Get()) {
        booster->SetSound(WorldFeedback::BoosterActivation);
        booster->OnTapAction.Subscribe(Life(), [this] {
            // A second finger in the same frame must not start it again from the top.
            if (ManagerBase* manager = Shown(); manager != nullptr && manager->CanActivateBooster())
                manager->ActivateBooster();
        });
    }
    // Keeps the remaining-time texts counting between manager events; LoadData itself returns
    // early while the window is not in front.
    Engine::Current().GetScheduler().Every(
        1.0, [this] { LoadData(); }, TimeKind::Game, {}, Life());
}

void ManagerWindowBase::Follow(ManagerBase* manager) {
    // The old subscriptions go before the null test, so Follow(nullptr) simply stops following.
    _levelChanged.Unsubscribe();
    _unlocked.Unsubscribe();
    _boosterChanged.Unsubscribe();
    if (manager == nullptr) return;
    _levelChanged = manager->OnLevelChanged.Subscribe([this] { LoadData(); });
    _unlocked = manager->OnUnlocked.Subscribe([this] { LoadData(); });
    _boosterChanged = manager->OnBoosterStateChanged.Subscribe([this] { LoadData(); });
}

void ManagerWindowBase::Settle() {
    _purchaseFrame = Engine::Current().GetTime().FrameCount();
    for (const Handle<CurrencyButton>* button : {&hireButton, &upgradeButton})
        if (CurrencyButton* b = button->Get()) b->SetIsDisabled(true);
}

bool ManagerWindowBase::Settling() const {
    // The value -1 means that no purchase is waiting to settle.
    return _purchaseFrame >= 0 && _purchaseFrame == Engine::Current().GetTime().FrameCount();
}

void ManagerWindowBase::Update(float) {
    // A purchase in frame 100 is still settling throughout that frame; the first Update in a later
    // frame clears the stamp and reloads, which sets the buttons' disabled state afresh.
    if (_purchaseFrame < 0 || Settling()) return;
    _purchaseFrame = -1;
    LoadData();
}

void ManagerWindowBase::LoadData() {
    ManagerBase* manager = Shown();
    if (!IsVisible() || manager == nullptr) return;
    Write(header, Title(*manager));
    const bool hired = manager->IsUnlocked();
    Show(unlockedContainer, hired);
    Show(lockedContainer, !hired);

    const ManagerParameters& params = manager->Params();
    // The rank line and the hire block exclude each other: with an unlock rank of 5, rank 4 shows
    // the line and rank 5 shows the block.
    const bool canUnlock = CanUnlock();
    if (TextRenderer* rank = unlockRank.Get()) {
        rank->SetText("Hire Manager at <color=yellow> Rank " + std::to_string(params.unlockRank));
        rank->GetGameObject().SetActive(!canUnlock);
    }
    ShowParent(hireButton, canUnlock);
    const bool settling = Settling();
    if (CurrencyButton* hire = hireButton.Get()) {
        hire->SetPurchasePrice(params.hirePrice);
        hire->SetIsDisabled(settling || hired);
    }
    // Called before the return for an unhired manager, so a derived window's own part is filled in
    // both states.
    LoadOwnData(*manager);
    if (!hired) return;

    // Three booster states share this area: ready shows the button's block, while running and
    // cooling down both show the icon and the state text, told apart by IsBoosterActive().
    const bool ready = manager->CanActivateBooster();
    ShowParent(activateBoosterButton, ready);
    if (SpriteRenderer* icon = activeBoosterIcon.Get()) {
        icon->GetGameObject().SetActive(!ready);
        const auto sprite = boosterIcons.find(manager->IsBoosterActive());
        // A state without an entry in the table keeps the icon's present sprite.
        if (sprite != boosterIcons.end()) icon->SetSprite(sprite->second);
    }
    Write(boosterDuration, "Time: " + GeneralFloatText(manager->BoosterDuration()) + "s");
    Write(boosterCooldown, "Cooldown: " + GeneralFloatText(manager->Cooldown()) + "s");
    if (TextRenderer* state = activeBoosterState.Get()) {
        state->GetGameObject().SetActive(!ready);
        state->SetText(manager->IsBoosterActive()
                           ? "Time: " + ToGameFormat(manager->BoosterTimeLeft(), true)
                           : "Cooldown: " + ToGameFormat(manager->CooldownLeft(), true));
    }

    const bool maxed = manager->IsMaxed();
    if (CurrencyButton* upgrade = upgradeButton.Get()) upgrade->GetGameObject().SetActive(!maxed);
    Write(level, "Level: " + std::to_string(manager->Level()) + "/" + std::to_string(manager->MaxLevel()));
    const float speed = manager->GetWorkSpeed(manager->Level());
    if (maxed) {
        Write(workSpeedBonus, Percent(speed));
        return;
    }
    // The maxed case has returned by now, so the level after the last is not asked for. A speed of
    // 0.5 with 0.75 next reads as 50 percent plus a green 25.
    const float next = manager->GetWorkSpeed(manager->Level() + 1);
    Write(workSpeedBonus, Percent(speed) + " <color=green>+" + Percent(next - speed));
    if (CurrencyButton* upgrade = upgradeButton.Get()) {
        // A price list shorter than the levels leaves the next level unpriced: not for sale.
        const double price = manager->UpgradePrice();
        if (std::isfinite(price)) upgrade->SetPurchasePrice(price);
        // This also lifts the disabling done by Settle, once the refresh comes in a later frame.
        upgrade->SetIsDisabled(settling || !std::isfinite(price));
    }
}

}  // namespace pv
