#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Component.hpp"
#include "engine/Event.hpp"
#include "engine/GameObject.hpp"
#include "engine/Handle.hpp"
#include "engine/Lifetime.hpp"
#include "engine/Scheduler.hpp"
#include "game/economy/INestsStage.hpp"
#include "game/economy/NestsMath.hpp"
#include "game/economy/StageParameters.hpp"

namespace pv {

class Bird;
class BirdsModule;
class CurrencyModule;
class ExperienceModule;
class Nest;
class QueuePosition;
class Reception;
class Sequence;
class StageManager;
class StageView;

// One floor of the school: its reception, nests, bus stop, nurse bird and manager. The same object
// serves every location and rebuilds its state from the loaded location's save keys and balance.
class Stage : public Component, public INestsStage {
public:
    // Remote variable: by location, then stage.
    static inline std::vector<std::vector<StageParameters>> _stagesParams;
    static inline ExperienceModule* _experienceModule = nullptr;
    static inline CurrencyModule* _currencyModule = nullptr;
    // Makes the nurse bird.
    static inline BirdsModule* _birdsModule = nullptr;

    // Level data.
    int index = 0;
    Handle<Reception> reception;
    Handle<StageManager> manager;
    Handle<GameObject> busStop;
    std::vector<Handle<QueuePosition>> busStopPositions;
    std::vector<Handle<Nest>> nests;
    Handle<GameObject> managerBirdSpawn;
    std::string managerBirdPrefab;
    std::string managerBirdIcon;

    // Raised by every write of the unlock flag, whatever the value.
    Event<> OnStageUnlock;
    Event<> OnNestPurchase;
    Event<> OnNestsLevelChange;
    Event<> OnNestsUpgradeMethodChange;

    // Created at every location load; null when the balance cannot serve this stage.
    NestsMath* GetNestsMath() const { return _nestsMath.get(); }
    Bird* Nurse() const;
    StageView* View() const;
    // The record of the current location; one that can never be unlocked, after one error line, when
    // the balance has no valid record.
    const StageParameters& BalanceParams() const;

    bool IsUnlocked() const;
    void SetIsUnlocked(bool unlocked);
    int StageIndex() const override { return index; }
    int PurchasedNests() const override;
    void SetPurchasedNests(int count);
    bool HasBeenRevealed() const;
    void SetHasBeenRevealed(bool revealed);
    int UnlockAdsCounter() const;
    void SetUnlockAdsCounter(int count);

    bool CanUnlockForCurrencies() const;
    bool CanUnlockForAds() const;
    bool CanUnlock() const { return CanUnlockForAds() || CanUnlockForCurrencies(); }
    bool CanUnlockForCoins() const;
    bool IsAnyBusStopPositionEmpty() const { return FirstEmptyBusStopPosition() != nullptr; }
    bool IsAnyBirdWaitingOnBusStop() const;
    QueuePosition* FirstEmptyBusStopPosition() const;
    // -1 when the place is not one of this stage's.
    int BusStopIndexOf(const QueuePosition& position) const;
    bool IsAnyNestAvailable() const;
    bool IsManagerHired() const;

    void Unlock();
    void IncrementAdsCounter();
    void PurchaseNest();
    // A served bird flies to a random free nest and starts its cycle there.
    void MoveBirdToNest(Bird& bird);
    // Closes the gaps of a queue toward its front, keeping the birds' order.
    void MoveQueue(const std::vector<Handle<QueuePosition>>& queuePositions, bool fromStart);
    // A new sequence at the manager's speed, kept current while it plays.
    Sequence& GetSyncedSequence(LifetimeRef owner = {});
    // With a hired manager: sends one finished nest's young bird to the bus stop.
    void NestsHandler();

    // Hooks.
    void OnLocationLoad();
    void OnLocationDestroy();

private:
    std::string Key(const char* suffix) const;

    std::unique_ptr<NestsMath> _nestsMath;
    Handle<Bird> _nurse;
    TimerId _nestsHandler = 0;
    mutable std::string _reportedBalance;
};

}  // namespace pv
