/*
 * Keeps a manager's level, unlock flag and booster in the save and derives prices and speeds from
 * them. A booster is stored only as its finish time; whether it runs is worked out against the
 * engine clock at each question. Setters save first and then raise their event, so listeners that
 * read back get the new state. Since the end of a booster raises nothing by itself, a timer
 * started in Awake() watches for it, and synced sequences follow these events.
 */
#include "game/world/ManagerBase.hpp"

#include <algorithm>
#include <limits>

#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/Sequence.hpp"
#include "engine/SequenceHandle.hpp"
#include "engine/TweenManager.hpp"
#include "game/core/SaveModule.hpp"
#include "game/services/SDKManager.hpp"

namespace pv {

const ManagerParameters& ManagerBase::Params() const {
    // Out of reach: never hireable, never upgradable.
    static const ManagerParameters unreachable{
        std::numeric_limits<int>::max(), std::numeric_limits<double>::infinity(), {}};
    std::string problem;
    const ManagerParameters* record = FindParams(problem);
    if (record != nullptr) return *record;
    // The same problem is logged once, though this getter may be asked often; a different problem
    // is logged again.
    if (problem != _reported) {
        _reported = problem;
        Log::Error("[Manager] " + UpgradeEventName() + " cannot be hired or upgraded: " + problem);
    }
    return unreachable;
}

// Checked against the key of the moment: a stage manager's key waits for its stage.
template <class T>
T ManagerBase::Read(SaveSlot<T>& slot, std::string_view name, T defaultValue) const {
    // The reference points at the buffer that KeyOf() rewrites, so it must be used before another
    // key is built.
    const std::string& key = KeyOf(name);
    if (!slot.Bound() || slot.Key() != key) slot.Bind(key, false);
    return slot.Load(std::move(defaultValue));
}

// A saved level below 1 reads as 1, which keeps the price index from going negative.
int ManagerBase::Level() const { return std::max(1, Read(_levelSlot, "manager_level", 1)); }

void ManagerBase::SetLevel(int level) {
    SaveModule::SaveValue<int>(KeyOf("manager_level"), level, false);
    OnLevelChanged.Invoke();
}

bool ManagerBase::IsUnlocked() const { return Read(_unlockedSlot, "manager_is_unlocked", false); }

void ManagerBase::SetIsUnlocked(bool unlocked) {
    SaveModule::SaveValue<bool>(KeyOf("manager_is_unlocked"), unlocked, false);
    OnUnlocked.Invoke();
}

DateTime ManagerBase::BoosterFinishTime() const {
    // The default lies far in the past, so a manager with no saved booster counts as inactive.
    return Read(_boosterSlot, "booster_time", DateTime::MinValue());
}

void ManagerBase::SetBoosterFinishTime(DateTime finish) {
    SaveModule::SaveValue<DateTime>(KeyOf("booster_time"), finish, false);
}

const std::string& ManagerBase::KeyOf(std::string_view name) const {
    _key = KeyPrefix();
    _key += name;
    return _key;
}

DateTime ManagerBase::Now() { return Engine::Current().Clock().Now(); }

bool ManagerBase::IsBoosterActive() const { return BoosterFinishTime() > Now(); }

// One reading of the clock serves all the fields, so they agree. With a finish at 100 s and a
// cooldown of 30 s: at 90 s it is active with 10 s left, at 110 s it cools down with 20 s left and
// timeLeft is -10, and at 130 s it is neither.
ManagerBase::BoosterState ManagerBase::BoosterAt(DateTime finish) const {
    const DateTime now = Now();
    const DateTime cooled = finish.AddSeconds(Cooldown());
    BoosterState state;
    state.active = finish > now;
    state.cooldown = !state.active && cooled > now;
    state.cooldownLeft = TimeSpan::FromSeconds(cooled.SecondsSince(now));
    state.timeLeft = TimeSpan::FromSeconds(finish.SecondsSince(now));
    return state;
}

double ManagerBase::UpgradePrice() const {
    const auto& prices = Params().upgradePrices;
    // Level 1 pays the first price. With 3 prices, level 4 gives index 3, past the end, and the
    // infinite price means no further upgrade.
    const int index = Level() - 1;
    if (index < 0 || static_cast<size_t>(index) >= prices.size())
        return std::numeric_limits<double>::infinity();
    return prices[static_cast<size_t>(index)];
}

float ManagerBase::GetWorkSpeed(int level) const {
    const int maxLevel = MaxLevel();
    if (maxLevel <= 0) return 0.0f;
    // Level 5 of 20 gives a quarter of the top work speed; levels above the maximum are held at
    // the full value.
    const float fraction = std::clamp(static_cast<float>(level) / static_cast<float>(maxLevel), 0.0f, 1.0f);
    return Tuning().maxWorkSpeed * fraction;
}

float ManagerBase::SpeedMultiplier() const {
    // The work speed is added, not multiplied: a booster of 2 and a work speed of 0.5 give 2.5, or
    // 1.5 without the booster.
    return (IsBoosterActive() ? Tuning().boosterMultiplier : 1.0f) + WorkSpeed();
}

// Price and level limit are not checked here; the caller settles both first.
void ManagerBase::Upgrade() {
    SetLevel(Level() + 1);
    SDKManager::ManagerUpgrade(UpgradeEventName(), Level());
}

void ManagerBase::Unlock() { SetIsUnlocked(true); }

void ManagerBase::ActivateBooster() {
    SetBoosterFinishTime(Now().AddSeconds(BoosterDuration()));
    // Remembered before the event, so the next RefreshState() sees no change and does not announce
    // the same start twice.
    _lastBoosterState = IsBoosterActive();
    SDKManager::BoosterActivate(BoosterPlacement());
    OnBoosterStateChanged.Invoke();
}

void ManagerBase::RefreshState() {
    const bool active = IsBoosterActive();
    // The first look only remembers: the state is read once the save and the location are ready.
    if (_lastBoosterState.has_value() && *_lastBoosterState != active) OnBoosterStateChanged.Invoke();
    _lastBoosterState = active;
}

Sequence& ManagerBase::CreateSyncedSequence(LifetimeRef owner) {
    Sequence& sequence = Engine::Current().Tweens().CreateSequence(std::move(owner));
    // Set at once, because the subscriptions below only act on later changes.
    sequence.SetTimeScale(SpeedMultiplier());
    SequenceHandle handle(sequence);
    Handle<ManagerBase> self(this);
    // Both sides are held by handle, since the sequence and the manager can end independently.
    // Subscribing with the sequence's life ties the callbacks to it and not to the manager.
    auto sync = [handle, self] {
        if (ManagerBase* manager = self.Get()) handle.SetTimeScale(manager->SpeedMultiplier());
    };
    OnBoosterStateChanged.Subscribe(sequence.Life(), sync);
    OnLevelChanged.Subscribe(sequence.Life(), sync);
    return sequence;
}

void ManagerBase::Awake() {
    // With one check a second, the end of a booster may be announced up to about a second late.
    Engine::Current().GetScheduler().Every(
        1.0, [this] { RefreshState(); }, TimeKind::Game, {}, Life());
}

}  // namespace pv
