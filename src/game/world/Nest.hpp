#pragma once

#include "engine/Component.hpp"
#include "engine/Countdown.hpp"
#include "engine/GameObject.hpp"
#include "engine/Handle.hpp"
#include "engine/PointerHandlers.hpp"
#include "game/world/IProgressBar.hpp"
#include "game/world/IPurchaseButton.hpp"
#include "game/world/InterfaceRef.hpp"
#include "game/world/NestPosition.hpp"

namespace pv {

class Bird;
class BirdsModule;
class Stage;

// One nest of a stage. A served parent lands here, lays an egg and flies off; the egg hatches and the
// baby grows into a young bird that waits for a tap (or the hired manager) to jump to the bus stop.
// Each step takes the nests' time for it divided by the stage manager's speed when the step begins.
class Nest : public Component, public IPointerTap {
public:
    // Remote variables.
    static inline float _tapBoostMultiplier = 0;
    static inline float _tapBoostDuration = 0;
    static inline BirdsModule* _birdsModule = nullptr;

    // The three steps of the cycle; None while no cycle runs.
    enum class Step { Laying = 0, Hatching = 1, GrowingUp = 2, None = 3 };

    // Level data.
    InterfaceRef<IProgressBar> progressBar;
    int index = 0;
    Handle<GameObject> locked;
    Handle<GameObject> unlocked;
    Handle<GameObject> tapReminder;
    InterfaceRef<IPurchaseButton> purchaseButton;
    NestPosition position = NestPosition::Left;

    Bird* AssignedBird() const;
    bool IsCycleFinished() const { return _isCycleFinished; }
    bool HasBirdArrived() const { return _hasBirdArrived; }
    bool IsEmpty() const { return AssignedBird() == nullptr; }
    // Nest 0 is always owned.
    bool IsPurchased() const;
    // Only the next nest in order can be bought.
    bool CanPurchase() const;
    bool IsAvailable() const { return IsEmpty() && IsPurchased(); }
    bool IsBoostActive() const { return _boostTimeLeft > 0; }
    bool IsStateFinished() const { return _timeLeft <= 0; }
    Step CurrentStep() const { return _step; }
    // The running step's full time and what is left of it (seconds of nest time).
    float StepTime() const { return _stepTime; }
    float TimeLeft() const { return _timeLeft; }
    float BoostTimeLeft() const { return _boostTimeLeft; }
    // What the progress bar shows.
    float Progress() const { return _progress; }

    // Binds the bird (the parent flying in) and waits for it to land.
    void Assign(Bird* bird);
    // The parent has landed: the laying step begins.
    void StartCycle();
    // Sends the waiting young bird to the bus stop; nothing while the stop is full.
    void ClearNest();
    void SetVisibility();

    void OnPointerTap(const Finger& finger) override;
    void Update(float dt) override;

    // Hooks.
    void OnGameReady();
    void OnLocationReady();
    void OnLocationDestroy();

    Stage* GetStage() const;

private:
    // Begins at game moment `at`: the moment the step before ended, or the parent landed.
    void BeginStep(Step step, int64_t at);
    void SetBoostTimeLeft(int64_t now);
    float StepDuration(Step step) const;
    void RunTransition();
    void RunFinish();
    void FinishLaying();
    void SetBar(float progress);

    Handle<Bird> _assignedBird;
    Countdown _countdown;
    float _boostTimeLeft = 0;
    float _timeLeft = 0;
    float _stepTime = 0;
    float _progress = 0;
    Step _step = Step::None;
    bool _invokedTransitionCallback = false;
    bool _isCycleFinished = true;
    bool _hasBirdArrived = false;
    bool _bound = false;
};

}  // namespace pv
