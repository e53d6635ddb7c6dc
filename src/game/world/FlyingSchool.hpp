#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/BoxCollider2D.hpp"
#include "engine/CancellationToken.hpp"
#include "engine/Component.hpp"
#include "engine/Event.hpp"
#include "engine/GameObject.hpp"
#include "engine/Handle.hpp"
#include "engine/Lifetime.hpp"
#include "engine/Rect.hpp"
#include "engine/Task.hpp"
#include "engine/TextRenderer.hpp"
#include "game/economy/FlyingSchoolMath.hpp"
#include "game/world/IProgressBar.hpp"
#include "game/world/InterfaceRef.hpp"

namespace pv {

class Bird;
class BirdsModule;
class CurrencyModule;
class ExperienceModule;
class IGlobalBooster;
class IWindows;
class SchoolManager;
class Sequence;

// The end of a bird's road: the bus delivers kinds to a saved waiting list, one bird at a time is
// trained, and each graduate walks into the launch area as a trainee with a hat. A trainee flies off
// on a tap, or on its own with a hired pilot, and pays the school's profit. The same object serves
// every location.
class FlyingSchool : public Component {
public:
    // The two timed loops (training and departures) run and stop together under this name.
    static constexpr const char* CoroutineTag = "flying_school";
    static constexpr const char* BirdsQueueKey = "birds_queue";
    static constexpr const char* GraduatesCounterKey = "graduates_counter";
    static constexpr const char* BirdTapCue = "topBirdTap";
    // How long a departure's coin burst stays before it is removed.
    static constexpr float CoinBurstSeconds = 1.6f;

    // Remote variables.
    static inline int _maxAwaitingBirds = 0;
    static inline float _birdScale = 0;
    static inline float _baseBirdsDepartureInterval = 0;

    static inline BirdsModule* _birdsModule = nullptr;
    static inline CurrencyModule* _currencyModule = nullptr;
    static inline ExperienceModule* _experienceModule = nullptr;
    // While empty, coins are paid without a booster.
    static inline IGlobalBooster* _boosterModule = nullptr;
    // While empty, no window counts as open.
    static inline IWindows* _interfaceModule = nullptr;
    // Makes the coin burst from its template; the level's templates when empty.
    static inline std::function<GameObject*(const std::string& templateName, GameObject* parent)>
        _instantiateTemplate;

    // Level data.
    Handle<GameObject> spawn;
    // The rectangle trainees stand in: the box of a collider that takes no taps.
    Handle<BoxCollider2D> launchArea;
    InterfaceRef<IProgressBar> progressBar;
    Handle<TextRenderer> birdsCounter;
    std::string currencyParticlePrefab;
    Handle<SchoolManager> pilot;
    Handle<GameObject> ftuxHand;
    Handle<GameObject> top;

    Event<> OnBirdGraduation;
    Event<> OnLevelChange;
    Event<int> OnLevelChangeParam;  // the number of levels just bought
    Event<> OnUpgradeMethodChange;

    // Departures since the game started (not saved).
    int HandledBirds = 0;

    // Created at every location load; null when the balance cannot serve this location.
    FlyingSchoolMath* MathParams() const { return _math.get(); }
    // The school's profit for its level times the global booster.
    double Profit() const;
    // The saved waiting list of the current location, oldest first.
    std::vector<std::string>& BirdsQueue() const;
    // Finished training at this location; a damaged negative count reads as 0.
    int GraduatesCounter() const;
    // Saved, then OnBirdGraduation.
    void SetGraduatesCounter(int count);
    // Trainees that have walked to their place, oldest first.
    std::vector<Bird*> ReadyBirds() const;
    // Every trainee at the school that can still be tapped, walking or ready.
    std::vector<Bird*> Trainees() const;
    // Trainees counted from graduation to departure.
    int AwaitingBirds() const { return _awaitingBirds; }
    bool IsVisible() const;
    bool IsTraining() const { return _trainingTime > 0; }
    // What the training bar shows.
    float TrainingProgress() const { return _trainingProgress; }
    // The world rectangle of the launch area.
    Rect LaunchRect() const;

    // The bus's delivery: appended in order, saved.
    void TakeBirds(const std::vector<std::string>& birds);
    // A new sequence at the pilot's speed, kept current while it plays; all trainee movement runs in it.
    Sequence& GetSyncedSequence(LifetimeRef owner = {});
    Bird* SpawnBird();
    void FlyAway(Bird& bird);
    void ShowFtuxHand();
    void RefreshBirdsCounter();

    void Update(float dt) override;

    // Hooks.
    void OnLocationLoad();
    void OnLocationReady();
    void OnLocationDestroy();

private:
    Task _BirdsSpawner(CancellationToken token);
    Task _BirdsManagerLoop(CancellationToken token);
    void StopLoops();
    float PilotSpeed() const;
    bool IsPilotHired() const;
    // Drops kinds the catalogue does not know, one line each.
    void CheckBirdsQueue();
    void PlayCoinBurst(const Vector3& at, double amount);
    void SetBar(float progress);

    std::unique_ptr<FlyingSchoolMath> _math;
    CancellationSource _loops;
    std::vector<Handle<Bird>> _readyBirds;
    // The moment the ready list last became non-empty: the pilot's loop goes on from it.
    int64_t _readySince = 0;
    std::vector<Handle<Bird>> _trainees;
    int _awaitingBirds = 0;
    float _trainingTime = 0;
    float _trainingElapsed = 0;
    float _trainingProgress = 0;
    mutable int _reportedNegativeCounter = -1;
};

}  // namespace pv
