#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/Component.hpp"
#include "engine/DateTime.hpp"
#include "engine/Event.hpp"
#include "engine/Lifetime.hpp"
#include "engine/TimeSpan.hpp"
#include "game/core/SaveSlot.hpp"
#include "game/economy/ManagerParameters.hpp"

namespace pv {

class Sequence;

// What a stage manager and the school's pilot share: a level and a booster that speed up their place,
// and the hire that automates its taps. Level, hire and booster end live in the current location's
// save keys, so each location has its own managers and a booster runs on while the game is closed.
class ManagerBase : public Component {
public:
    Event<> OnBoosterStateChanged;
    Event<> OnLevelChanged;
    Event<> OnUnlocked;

    // Prices of the current location (and stage); one that cannot be hired or upgraded, after one
    // error line, when the balance has no valid record.
    const ManagerParameters& Params() const;

    int Level() const;
    // Saved, then OnLevelChanged.
    void SetLevel(int level);
    bool IsUnlocked() const;
    // Saved, then OnUnlocked.
    void SetIsUnlocked(bool unlocked);
    DateTime BoosterFinishTime() const;
    void SetBoosterFinishTime(DateTime finish);

    // The booster as of now, from one read of its end.
    struct BoosterState {
        bool active = false;
        bool cooldown = false;
        TimeSpan cooldownLeft;
        TimeSpan timeLeft;
        bool CanActivate() const { return !active && !cooldown; }
    };

    bool IsMaxed() const { return Level() >= MaxLevel(); }
    BoosterState Booster() const { return BoosterAt(BoosterFinishTime()); }
    // The same for a booster end read earlier.
    BoosterState BoosterAt(DateTime finish) const;
    bool IsBoosterActive() const;
    bool HasCooldown() const { return Booster().cooldown; }
    bool CanActivateBooster() const { return Booster().CanActivate(); }
    TimeSpan CooldownLeft() const { return Booster().cooldownLeft; }
    TimeSpan BoosterTimeLeft() const { return Booster().timeLeft; }
    // Infinite (unaffordable) past the end of the price list.
    double UpgradePrice() const;
    float BoosterDuration() const { return Tuning().boosterDuration; }
    float Cooldown() const { return Tuning().boosterCooldown; }

    // 0 at level 0, the maximum work speed at the highest level, linear between and clamped.
    float GetWorkSpeed(int level) const;
    float WorkSpeed() const { return GetWorkSpeed(Level()); }
    float NextWorkSpeed() const { return GetWorkSpeed(Level() + 1); }
    // Divides the times of the manager's place; hired or not.
    float SpeedMultiplier() const;

    void Upgrade();
    virtual void Unlock();
    void ActivateBooster();
    // Reports the end of a booster (within a second) through OnBoosterStateChanged.
    void RefreshState();

    // A new sequence whose time scale is SpeedMultiplier, kept current on every booster-state and
    // level change while the sequence lives.
    Sequence& CreateSyncedSequence(LifetimeRef owner = {});

    virtual int MaxLevel() const = 0;
    // "Stage3" or "FlyingSchool" in the upgrade event; "Stage" or "FlyingSchool" as booster placement.
    virtual std::string UpgradeEventName() const = 0;
    virtual std::string BoosterPlacement() const = 0;

    void Awake() override;

protected:
    struct ManagerTuning {
        float boosterCooldown = 0;
        float boosterDuration = 0;
        float boosterMultiplier = 0;
        float maxWorkSpeed = 0;
    };

    virtual ManagerTuning Tuning() const = 0;
    // "stage_3_" or "school_": the start of every save key.
    virtual std::string KeyPrefix() const = 0;
    // The record of the current location, or null with the reason in `problem`.
    virtual const ManagerParameters* FindParams(std::string& problem) const = 0;

private:
    static DateTime Now();
    // KeyPrefix() + name in a buffer this manager keeps, so its many reads per payout allocate
    // nothing. Valid until the next call.
    const std::string& KeyOf(std::string_view name) const;

    std::optional<bool> _lastBoosterState;
    mutable std::string _reported;
    mutable std::string _key;
    // The three keys read on every payout and every second, read through their kept entries.
    template <class T>
    T Read(SaveSlot<T>& slot, std::string_view name, T defaultValue) const;
    mutable SaveSlot<int> _levelSlot;
    mutable SaveSlot<bool> _unlockedSlot;
    mutable SaveSlot<DateTime> _boosterSlot;
};

}  // namespace pv
