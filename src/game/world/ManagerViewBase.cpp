/*
 * Fills in a manager's badge in the world and keeps it current. BindBadge subscribes to the
 * manager, the rank, the coins and a one-second timer, and each of these leads to a refresh that
 * reads anew only what its source can change. The hire flag, the booster's end and the coin
 * threshold are kept between refreshes, so one full refresh has to come first to fill them;
 * BindBadge ends with it.
 */
#include "game/world/ManagerViewBase.hpp"

#include <algorithm>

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

void ManagerViewBase::RefreshBadge() { Refresh(Reads::All); }

void ManagerViewBase::Refresh(Reads reads) {
    ManagerBase* manager = Manager();
    if (manager == nullptr) return;
    // The hire and the booster's start have their own events: a payout goes by the last ones read.
    if (reads != Reads::Coins) {
        _hired = manager->IsUnlocked();
        _boosterEnd = manager->BoosterFinishTime();
    }
    const bool hired = _hired;
    // The two containers are exact opposites, so one of them is shown whichever way the hire
    // stands.
    Show(unlockedContainer, hired);
    Show(lockedContainer, !hired);

    // The threshold is rebuilt only here. The other refreshes test the balance against the kept
    // one, so a change of rank or price has to arrive as Reads::All. With an unlock rank of 5, a
    // rank of 4 gives Never, however many coins there are.
    if (reads == Reads::All) {
        const auto& params = manager->Params();
        const bool rankReached =
            _experienceModule != nullptr && _experienceModule->Rank() >= params.unlockRank;
        _reminderFrom = rankReached && _currencyModule != nullptr ? CoinThreshold::From(params.hirePrice)
                                                                  : CoinThreshold::Never();
    }
    RefreshReminder();
    if (!hired) return;

    // One state feeds all the booster parts below, so the button, both times and both containers
    // agree on the same moment.
    const ManagerBase::BoosterState booster = manager->BoosterAt(_boosterEnd);
    activateBoosterButton.SetActive(booster.CanActivate());
    Show(cooldownContainer, booster.cooldown);
    WriteTime(cooldown, booster.cooldownLeft, _cooldownShown);
    WriteTime(boosterTimeLeft, booster.timeLeft, _boosterTimeShown);
    Show(activeBoosterContainer, booster.active);
}

// Skips formatting when the whole second has not moved: 4.9 s and 4.2 s left both count as 4, and
// a negative time counts as 0. The counters start at -1, so the first call writes even a zero.
void ManagerViewBase::WriteTime(const Handle<TextRenderer>& text, TimeSpan left, int64_t& shown) {
    // The text shows whole seconds, and nothing below zero: the same second is the same text.
    const int64_t second = std::max<int64_t>(0, left.Ticks()) / TimeSpan::kTicksPerSecond;
    if (second == shown) return;
    shown = second;
    Write(text, ToGameFormat(left, true));
}

void ManagerViewBase::RefreshReminder() {
    Show(reminderIcon, _currencyModule != nullptr && _reminderFrom.Covers(_currencyModule->Coins().Current()));
}

void ManagerViewBase::BindBadge() {
    ManagerBase* manager = Manager();
    // The flag is set only once a manager is found, so a call that came too early can be repeated,
    // while a second successful call does not subscribe twice.
    if (manager == nullptr || _bound) return;
    _bound = true;
    RefreshLevel();
    manager->OnLevelChanged.Subscribe(Life(), [this] { RefreshLevel(); });

    if (ITapButton* button = activateBoosterButton.Get()) {
        button->SetSoundCue(WorldFeedback::BoosterActivation);
        button->TapAction().Subscribe(Life(), [this] {
            // The manager is looked up again at each tap, not captured, so the handler keeps no
            // pointer to it.
            if (ManagerBase* m = Manager()) m->ActivateBooster();
        });
    }
    if (ITapButton* button = openWindowButton.Get())
        button->TapAction().Subscribe(Life(), [this] { RequestWindow(); });

    auto refresh = [this] { RefreshBadge(); };
    manager->OnBoosterStateChanged.Subscribe(Life(), refresh);
    manager->OnUnlocked.Subscribe(Life(), refresh);
    if (_experienceModule != nullptr) _experienceModule->OnRankChange.Subscribe(Life(), refresh);
    if (_currencyModule != nullptr)
        _currencyModule->Coins().OnCurrentAmountChange.Subscribe(Life(), [this] { Refresh(Reads::Coins); });
    // The booster's time and cooldown run with the clock; the rest waits for its events.
    Engine::Current().GetScheduler().Every(1.0, [this] { Refresh(Reads::Clock); }, TimeKind::Game, {}, Life());
    RefreshBadge();
}

}  // namespace pv
