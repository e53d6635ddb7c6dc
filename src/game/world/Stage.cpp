/*
 * Holds a stage's saved progress, its unlock rules and the movement of birds between desk, nests
 * and bus stop. Progress is read from and written to the save under keys built from the stage
 * index, and the setters for unlocking and nests raise events after saving. The desk hands over a
 * served bird through MoveBirdToNest and then closes the gap with MoveQueue. Loading a location
 * creates the nest balance, the nurse and a one-second timer that clears finished nests for a
 * hired manager; destroying it removes the nurse and the timer.
 */
#include "game/world/Stage.hpp"

#include <limits>

#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/Sequence.hpp"
#include "engine/TweenManager.hpp"
#include "game/core/SaveModule.hpp"
#include "game/economy/BalanceValidation.hpp"
#include "game/economy/CurrencyModule.hpp"
#include "game/economy/ExperienceModule.hpp"
#include "game/services/SDKManager.hpp"
#include "game/world/Bird.hpp"
#include "game/world/BirdsModule.hpp"
#include "game/world/Nest.hpp"
#include "game/world/QueuePosition.hpp"
#include "game/world/StageManager.hpp"
#include "game/world/StageView.hpp"

namespace pv {

// Index 0 with suffix "nests" gives "stage_0_nests". The format and the index are part of the
// save, so changing either loses progress.
std::string Stage::Key(const char* suffix) const { return "stage_" + std::to_string(index) + "_" + suffix; }

Bird* Stage::Nurse() const {
    Bird* nurse = _nurse.Get();
    return nurse != nullptr && !nurse->IsDestroyed() ? nurse : nullptr;
}

StageView* Stage::View() const { return GetGameObject().GetComponent<StageView>(); }

// Never fails: when the record is missing or invalid, callers get a static one whose values keep
// the stage locked. They can therefore compare ranks and prices without a null test.
const StageParameters& Stage::BalanceParams() const {
    // Out of reach: no rank is high enough, no advert counts, no balance pays for it.
    static const StageParameters unreachable{std::numeric_limits<int>::max(), std::numeric_limits<int>::max(),
                                             0, std::numeric_limits<double>::infinity(), 0};
    const int location = SaveModule::CurrentLocationId();
    std::string problem;
    const auto* stages = BalanceValidation::Entry(_stagesParams, location, "stages_params", problem);
    const StageParameters* record = nullptr;
    if (stages != nullptr) {
        const std::string path = "stages_params[" + std::to_string(location) + "]";
        record = BalanceValidation::Entry(*stages, index, path, problem);
        if (record != nullptr) {
            const std::string invalid = record->Validate();
            if (!invalid.empty()) {
                // For location 1 and index 2 the text begins "stages_params[1][2].", which points
                // to the faulty entry.
                problem = path + "[" + std::to_string(index) + "]." + invalid;
                record = nullptr;
            }
        }
    }
    if (record != nullptr) return *record;
    // The unlock checks call this repeatedly, so the same problem is logged once and only a
    // different text is logged again.
    if (problem != _reportedBalance) {
        _reportedBalance = problem;
        Log::Error("[Stage] Stage " + std::to_string(index + 1) + " cannot be unlocked: " + problem);
    }
    return unreachable;
}

bool Stage::IsUnlocked() const { return SaveModule::LoadValue<bool>(Key("is_unlocked"), false, false); }

// The event follows the save, so listeners that ask IsUnlocked see the new value. It is raised on
// every call, even when the value did not change.
void Stage::SetIsUnlocked(bool unlocked) {
    SaveModule::SaveValue<bool>(Key("is_unlocked"), unlocked, false);
    OnStageUnlock.Invoke();
}

int Stage::PurchasedNests() const { return SaveModule::LoadValue<int>(Key("nests"), 0, false); }

void Stage::SetPurchasedNests(int count) {
    SaveModule::SaveValue<int>(Key("nests"), count, false);
    OnNestPurchase.Invoke();
}

bool Stage::HasBeenRevealed() const {
    // The first stage counts as revealed in a new save; the others start hidden.
    return SaveModule::LoadValue<bool>(Key("revealed"), index == 0, false);
}

void Stage::SetHasBeenRevealed(bool revealed) {
    SaveModule::SaveValue<bool>(Key("revealed"), revealed, false);
}

int Stage::UnlockAdsCounter() const {
    return SaveModule::LoadValue<int>(Key("unlock_ads_counter"), 0, false);
}

void Stage::SetUnlockAdsCounter(int count) {
    SaveModule::SaveValue<int>(Key("unlock_ads_counter"), count, false);
}

bool Stage::CanUnlockForCurrencies() const {
    return _experienceModule != nullptr && _experienceModule->Rank() >= BalanceParams().unlockRank;
}

bool Stage::CanUnlockForAds() const {
    const StageParameters& params = BalanceParams();
    return _experienceModule != nullptr && _experienceModule->Rank() >= params.adUnlockRank &&
           params.adsAmount > 0;
}

// The rank must be reached and the balance must exceed the price: at a price of 100, 100 coins are
// not enough and 101 are.
bool Stage::CanUnlockForCoins() const {
    return CanUnlockForCurrencies() && _currencyModule != nullptr &&
           _currencyModule->Coins().Current() > BalanceParams().coinsPrice;
}

// A bird still walking to its place owns it already, so ownership alone does not count as waiting.
bool Stage::IsAnyBirdWaitingOnBusStop() const {
    for (const auto& handle : busStopPositions)
        if (const QueuePosition* p = handle.Get())
            if (!p->IsEmpty() && p->Arrived()) return true;
    return false;
}

QueuePosition* Stage::FirstEmptyBusStopPosition() const {
    for (const auto& handle : busStopPositions)
        if (QueuePosition* p = handle.Get())
            if (p->IsEmpty()) return p;
    return nullptr;
}

// Compares addresses, so only the very object listed for this stage matches; anything else gives
// -1.
int Stage::BusStopIndexOf(const QueuePosition& position) const {
    for (std::size_t i = 0; i < busStopPositions.size(); ++i)
        if (busStopPositions[i].Get() == &position) return static_cast<int>(i);
    return -1;
}

bool Stage::IsAnyNestAvailable() const {
    for (const auto& handle : nests)
        if (const Nest* nest = handle.Get())
            if (nest->IsAvailable()) return true;
    return false;
}

bool Stage::IsManagerHired() const {
    const StageManager* m = manager.Get();
    return m != nullptr && m->IsUnlocked();
}

// Neither checks the conditions nor takes payment; the caller has to do both first.
void Stage::Unlock() {
    SetIsUnlocked(true);
    SDKManager::StageUnlocked(index + 1);
}

void Stage::IncrementAdsCounter() {
    SetUnlockAdsCounter(UnlockAdsCounter() + 1);
    // Compared after the new count is saved: with 3 adverts required, the third call unlocks the
    // stage.
    if (UnlockAdsCounter() >= BalanceParams().adsAmount) SetIsUnlocked(true);
}

void Stage::PurchaseNest() {
    SetPurchasedNests(PurchasedNests() + 1);
    // The count is read again after saving, so the first purchase saves 1 and reports 2.
    SDKManager::NestPurchase(index + 1, PurchasedNests() + 1);
}

// Picks a random free nest, gives it to the bird at once and starts the flight. The nest's cycle
// begins only on landing.
void Stage::MoveBirdToNest(Bird& bird) {
    std::vector<Nest*> available;
    for (const auto& handle : nests)
        if (Nest* nest = handle.Get())
            if (nest->IsAvailable()) available.push_back(nest);
    if (available.empty()) {
        // The desk serves only once a nest is free, so this is a broken level or flow.
        Log::Error("[Stage] Stage " + std::to_string(index + 1) + " has no free nest for " +
                   bird.GetGameObject().Name() + "; the bird leaves");
        GetWorld().Destroy(bird.GetGameObject());
        return;
    }
    Nest& nest = *available[static_cast<std::size_t>(
        Engine::Current().GetRandom().Range(0, static_cast<int>(available.size())))];
    // Assigned at take-off rather than on landing, so the nest has its owner throughout the
    // flight.
    nest.Assign(&bird);
    const bool right = nest.position == NestPosition::Right;
    // A bird bound for a right-hand nest flies mirrored and is flipped back when it lands; the two
    // calls must stay paired.
    if (right) bird.Flip();
    bird.IncrementSortingOrder(15);
    bird.SetPlace(BirdPlace::ToNest);
    const Vector3 target = nest.GetTransform().Position() - Vector3(0, 0.5f, 0);
    // A handle rather than a pointer, because the nest may be gone by the time the bird lands.
    Handle<Nest> nestHandle(nest);
    Bird* flying = &bird;
    bird.FlyTo(target, 1.0f).OnComplete([flying, nestHandle, right] {
        // The sequence ends with the bird, so the bird is alive here.
        if (flying->IsDestroyed()) return;
        if (right) flying->Flip();
        flying->Sit();
        flying->SetPlace(BirdPlace::InNest);
        // The nest may have been given to another bird during the flight, so the cycle starts only
        // if this one still owns it.
        if (Nest* n = nestHandle.Get())
            if (n->AssignedBird() == flying) n->StartCycle();
    });
}

// Closes gaps while keeping the birds in order. From the start, places holding A, B, C end as B,
// C, empty, so the first owner is dropped. Otherwise filling begins at the first empty place:
// empty, B, C also ends as B, C, empty.
void Stage::MoveQueue(const std::vector<Handle<QueuePosition>>& queuePositions, bool fromStart) {
    std::size_t start = 0;
    if (!fromStart) {
        // Stays at the end when no place is empty, so a full queue is left untouched.
        start = queuePositions.size();
        for (std::size_t i = 0; i < queuePositions.size(); ++i) {
            const QueuePosition* p = queuePositions[i].Get();
            if (p != nullptr && p->IsEmpty()) {
                start = i;
                break;
            }
        }
    }
    for (std::size_t i = start; i < queuePositions.size(); ++i) {
        QueuePosition* place = queuePositions[i].Get();
        if (place == nullptr) continue;
        QueuePosition* next = nullptr;
        // Looks past empty places, so one pass closes gaps of more than one.
        for (std::size_t j = i + 1; j < queuePositions.size() && next == nullptr; ++j) {
            QueuePosition* later = queuePositions[j].Get();
            if (later != nullptr && !later->IsEmpty()) next = later;
        }
        if (next == nullptr) {
            place->Clear();
            continue;
        }
        // Read before any place is cleared. It cannot be null, as the search accepted only places
        // with a living owner.
        Bird* bird = next->AssignedBird();
        place->Clear();
        bird->SetQueuePosition(*place);
        // Without this a later pass could find the same bird at its old place and move it again,
        // back from where it has just been sent.
        next->Clear();
    }
}

Sequence& Stage::GetSyncedSequence(LifetimeRef owner) {
    if (StageManager* m = manager.Get()) return m->CreateSyncedSequence(std::move(owner));
    return Engine::Current().Tweens().CreateSequence(std::move(owner));
}

// Clears at most one finished nest per tick, chosen at random, so three finished nests take three
// ticks. Without a hired manager it leaves them alone.
void Stage::NestsHandler() {
    if (!IsManagerHired()) return;
    std::vector<Nest*> finished;
    for (const auto& handle : nests)
        if (Nest* nest = handle.Get())
            if (nest->IsCycleFinished() && nest->AssignedBird() != nullptr) finished.push_back(nest);
    if (finished.empty()) return;
    finished[static_cast<std::size_t>(
                 Engine::Current().GetRandom().Range(0, static_cast<int>(finished.size())))]
        ->ClearNest();
}

// Can run again for each location, so the nest balance, the nurse and the timer are all replaced
// rather than added to.
void Stage::OnLocationLoad() {
    _nestsMath = NestsMath::Create(*this);

    if (Bird* old = Nurse()) GetWorld().Destroy(old->GetGameObject());
    _nurse.Reset();
    if (GameObject* spawn = managerBirdSpawn.Get()) {
        if (_birdsModule == nullptr)
            Log::Error("[Stage] No bird catalogue; stage " + std::to_string(index + 1) + " has no nurse");
        else if (Bird* nurse = _birdsModule->Instantiate(managerBirdPrefab, spawn))
            _nurse = Handle<Bird>(nurse);
    }

    Scheduler& scheduler = Engine::Current().GetScheduler();
    // Cancelling the previous timer keeps a single one running; two would clear nests at twice the
    // pace.
    scheduler.Cancel(_nestsHandler);
    _nestsHandler = scheduler.Every(
        1.0, [this] { NestsHandler(); }, TimeKind::Game, {}, Life());

    if (_nestsMath) {
        // Captured raw, which holds because the subscription lives in an event of this same
        // object.
        NestsMath* math = _nestsMath.get();
        math->OnLevelChange.Subscribe(Life(), [this, math] {
            SDKManager::NestUpgrade(index + 1, math->Level());
            OnNestsLevelChange.Invoke();
        });
        math->OnUpgradeMethodChange.Subscribe(Life(), [this] { OnNestsUpgradeMethodChange.Invoke(); });
    }
}

// Undoes what loading set up, then frees the bus stop places so that no owner from this location
// is carried into the next.
void Stage::OnLocationDestroy() {
    if (Bird* nurse = Nurse()) GetWorld().Destroy(nurse->GetGameObject());
    _nurse.Reset();
    Engine::Current().GetScheduler().Cancel(_nestsHandler);
    _nestsHandler = 0;
    for (const auto& handle : busStopPositions)
        if (QueuePosition* p = handle.Get()) p->Clear();
}

}  // namespace pv
