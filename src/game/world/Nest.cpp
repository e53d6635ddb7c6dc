/*
 * Runs a nest's cycle from a landed parent to a young bird ready for the bus stop. Assign binds
 * the parent, StartCycle begins the laying step, and Update then moves through hatching and
 * growing up as the countdown ends each step. Each step has an effect near its end (RunTransition)
 * and a change of bird at its end (RunFinish). Taps speed up the countdown while the cycle runs
 * and send the bird off through ClearNest once it is finished. Ownership is not stored here: it
 * follows from the nest's index and the stage's count of purchased nests.
 */
#include "game/world/Nest.hpp"

#include <cmath>

#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/Sequence.hpp"
#include "game/core/SaveModule.hpp"
#include "game/economy/NestsMath.hpp"
#include "game/world/Bird.hpp"
#include "game/world/BirdsModule.hpp"
#include "game/world/Stage.hpp"
#include "game/world/StageManager.hpp"
#include "game/world/TutorialProgress.hpp"
#include "game/world/ViewHelpers.hpp"
#include "game/world/WorldFeedback.hpp"

namespace pv {
namespace {
using view::Show;
}  // namespace

// A bird already marked destroyed counts as no bird, so the nest reads as empty even while the
// handle still resolves.
Bird* Nest::AssignedBird() const {
    Bird* bird = _assignedBird.Get();
    return bird != nullptr && !bird->IsDestroyed() ? bird : nullptr;
}

Stage* Nest::GetStage() const { return GetGameObject().GetComponentInParent<Stage>(); }

// The stage's count leaves out the free nest 0, hence the + 1: with 2 purchased, nests 0, 1 and 2
// are owned and CanPurchase holds for nest 3 alone. Without a stage the count is 0 and only nest 0
// is owned.
bool Nest::IsPurchased() const {
    const Stage* stage = GetStage();
    return index < (stage != nullptr ? stage->PurchasedNests() : 0) + 1;
}

bool Nest::CanPurchase() const {
    const Stage* stage = GetStage();
    return stage != nullptr && index == stage->PurchasedNests() + 1;
}

// Leaves _isCycleFinished as it was, usually true from the cycle before. A tap while the parent is
// still flying in therefore reaches ClearNest, and the cleared arrival flag is what keeps it from
// sending the parent to the bus stop.
void Nest::Assign(Bird* bird) {
    _assignedBird = Handle<Bird>(bird);
    _hasBirdArrived = false;
}

void Nest::StartCycle() {
    if (Bird* bird = AssignedBird()) bird->SetFace(true);
    _isCycleFinished = false;
    _hasBirdArrived = true;
    // Counts from the moment of landing, which may lie before the current frame's time, so the
    // step loses nothing to a long frame.
    BeginStep(Step::Laying, Engine::Current().GetTime().MomentNanos());
}

float Nest::StepDuration(Step step) const {
    const Stage* stage = GetStage();
    const NestsMath* math = stage != nullptr ? stage->GetNestsMath() : nullptr;
    if (math == nullptr) return 0.0f;  // the balance already said why; the cycle runs through at once
    float time = 0.0f;
    switch (step) {
        case Step::Laying:
            time = math->LayingTime();
            break;
        case Step::Hatching:
            time = math->HatchingTime();
            break;
        case Step::GrowingUp:
            time = math->GrowingUpTime();
            break;
        case Step::None:
            break;
    }
    const StageManager* manager = stage->manager.Get();
    const float multiplier = manager != nullptr ? manager->SpeedMultiplier() : 1.0f;
    // A 12 s step at a multiplier of 3 takes 4 s. The check avoids dividing by zero, and a stage
    // without a manager runs at 1.
    return multiplier > 0 ? time / multiplier : time;
}

void Nest::BeginStep(Step step, int64_t at) {
    _step = step;
    _stepTime = StepDuration(step);
    // Counted from the moment the step begins, so a coarse frame rate grows birds as fast as 60 fps.
    _countdown.Start(_stepTime, at);
    _timeLeft = _stepTime;
    // Cleared for each step, so that every step runs its transition once.
    _invokedTransitionCallback = false;
}

void Nest::SetBoostTimeLeft(int64_t now) { _boostTimeLeft = static_cast<float>(_countdown.BoostLeft(now)); }

void Nest::RunTransition() {
    Bird* bird = AssignedBird();
    if (bird == nullptr) return;
    // Laying has no effect of its own, so that step passes through here without one.
    if (_step == Step::Hatching) bird->EnableEggGrowUpEffect();
    if (_step == Step::GrowingUp) bird->EnableGrowUpEffect();
}

// Swaps the parent for an egg: the parent flies off to the left and is destroyed on arrival, while
// a clone of it stays behind as the egg.
void Nest::FinishLaying() {
    Bird* parent = AssignedBird();
    if (parent == nullptr) return;
    parent->IncrementSortingOrder(150);
    Random& random = Engine::Current().GetRandom();
    const Vector3 from = parent->GetTransform().Position();
    const Vector3 target(-8.5f, from.y + random.Range(0.0f, 3.5f), from.z);
    const float speed = random.Range(4.0f, 5.0f);
    parent->SetPlace(BirdPlace::FlyingOff);
    // The flight outlasts this call and the bird may be gone before it ends, so the callback holds
    // a handle and checks it. The duration is distance over speed: 9 units at 4.5 take 2 s.
    Handle<Bird> leaving(parent);
    parent->FlyTo(target, Vector3::Distance(from, target) / speed).OnComplete([leaving] {
        if (Bird* b = leaving.Get()) b->GetWorld().Destroy(b->GetGameObject());
    });

    // The nest lets go of the parent before the clone is made. If no egg comes of it, the nest is
    // empty and the remaining steps run without a bird, which is why they check AssignedBird.
    _assignedBird.Reset();
    if (_birdsModule == nullptr) {
        Log::Error("[Nest] No bird catalogue; the egg of " + parent->Identifier + " is not laid");
        return;
    }
    Bird* egg = _birdsModule->Clone(*parent);
    if (egg == nullptr) return;
    egg->SetEgg();
    // The parent is already marked FlyingOff when it is cloned, so the egg's place is set
    // explicitly.
    egg->SetPlace(BirdPlace::InNest);
    if (Stage* stage = GetStage())
        if (StageManager* manager = stage->manager.Get()) egg->SyncAnimator(*manager);
    _assignedBird = Handle<Bird>(egg);
}

void Nest::RunFinish() {
    switch (_step) {
        case Step::Laying:
            FinishLaying();
            break;
        case Step::Hatching:
            if (Bird* bird = AssignedBird()) bird->SetBaby();
            break;
        case Step::GrowingUp:
            if (Bird* bird = AssignedBird()) {
                bird->SetSmallBird();
                Transform& t = bird->GetTransform();
                t.SetLocalPosition(t.LocalPosition() + Vector3(0, 0.25f, 0));
                bird->WaitForJump();
                bird->SetFace(true);
            }
            // The reminder asks for a tap, which is needed only when no hired manager clears the
            // nest.
            if (const Stage* stage = GetStage()) Show(tapReminder, !stage->IsManagerHired());
            break;
        case Step::None:
            break;
    }
}

void Nest::Update(float) {
    const Time& time = Engine::Current().GetTime();
    const int64_t now = time.GameNanos();
    // Done before the early return, so the boost time also runs down while no cycle is running.
    SetBoostTimeLeft(now);
    if (_isCycleFinished) return;

    // A coarse frame may end a step midway, or several: each ends at its own moment and the next one
    // counts from there.
    int64_t endedAt = 0;
    // With steps of 2, 2 and 4 s, a single 5 s frame ends the first at 2 s and the second at 4 s,
    // and leaves the third 1 s in.
    while (!_isCycleFinished && _countdown.AdvanceTo(now, endedAt)) {
        // While this is in scope, code that asks for the current moment gets the step's end, not
        // the frame's time.
        const Time::MomentScope at(time, endedAt);
        // A long frame can jump past the last tenth of a step, so a transition still due runs
        // here, before the finish changes the bird.
        if (!_invokedTransitionCallback) {
            _invokedTransitionCallback = true;
            RunTransition();
        }
        _timeLeft = 0;
        SetBar(0);
        RunFinish();
        if (_step == Step::GrowingUp) {
            _step = Step::None;
            _isCycleFinished = true;
        } else {
            // Relies on the order of the Step values: Laying leads to Hatching and Hatching to
            // GrowingUp. GrowingUp is handled above, so None is not begun as a step.
            BeginStep(static_cast<Step>(static_cast<int>(_step) + 1), endedAt);
        }
    }
    if (_isCycleFinished) return;
    _timeLeft = static_cast<float>(_countdown.Left());
    // A step without duration counts as complete, which also avoids dividing by zero. In a 10 s
    // step the transition starts once less than 1 s is left.
    const float progress = _stepTime > 0 ? (_stepTime - _timeLeft) / _stepTime : 1.0f;
    if (progress > 0.9f && !_invokedTransitionCallback) {
        _invokedTransitionCallback = true;
        RunTransition();
    }
    SetBar(progress);
}

void Nest::SetBar(float progress) {
    _progress = progress;
    if (IProgressBar* bar = progressBar.Get()) bar->SetProgress(progress);
}

// Does not check that the cycle is finished, so callers must. When the stop is full it returns
// before changing anything, and the bird waits for the next attempt.
void Nest::ClearNest() {
    Bird* bird = AssignedBird();
    if (bird == nullptr || !_hasBirdArrived) return;
    const Stage* stage = GetStage();
    if (stage == nullptr || !stage->IsAnyBusStopPositionEmpty()) return;
    WorldFeedback::Vibrate();
    // The place at the stop is reserved before the jump, so another bird cannot take it meanwhile.
    bird->ReserveBusStop();
    bird->SetPlace(BirdPlace::ToBusStop);
    bird->Jump();
    _assignedBird.Reset();
    Show(tapReminder, false);
}

void Nest::OnPointerTap(const Finger&) {
    if (_isCycleFinished) {
        ClearNest();
        return;
    }
    const Time& time = Engine::Current().GetTime();
    // The boost starts at the moment of the tap. The remaining time is refreshed at once, so
    // IsBoostActive is right before the next Update.
    _countdown.BoostFor(time.MomentNanos(), _tapBoostDuration, _tapBoostMultiplier);
    SetBoostTimeLeft(time.GameNanos());
    if (IProgressBar* bar = progressBar.Get()) bar->Pulse();
    WorldFeedback::Vibrate();
    WorldFeedback::PlaySfx(WorldFeedback::SpeedUp);
}

void Nest::SetVisibility() {
    const Stage* stage = GetStage();
    const bool purchased = IsPurchased();
    Show(unlocked, purchased);
    Show(locked, !purchased);
    if (purchased) {
        purchaseButton.SetActive(false);
        return;
    }
    // The first stage's second nest is shown by its tutorial step, which comes once the step before it
    // is done. Waiting for its own step would never end: buying this nest is what completes it.
    const bool heldForTutorial = SaveModule::CurrentLocationId() == 0 && stage != nullptr &&
                                 stage->index == 0 && index == 1 &&
                                 !TutorialProgress::IsCompleted(TutorialProgress::SchoolUpgrade);
    // A stage still locked sells no nests: they could not be used and its face may not cover them.
    const bool stageOpen = stage != nullptr && stage->IsUnlocked();
    // Three conditions must hold together: next in order, stage open, and not held back by the
    // tutorial. Any change to one of them has to lead back here, which the subscriptions in
    // OnGameReady see to.
    purchaseButton.SetActive(CanPurchase() && stageOpen && !heldForTutorial);
    if (IPurchaseButton* button = purchaseButton.Get())
        if (stage != nullptr && stage->GetNestsMath() != nullptr)
            button->SetPurchasePrice(stage->GetNestsMath()->NestNestPrice());
}

void Nest::OnGameReady() {
    Stage* stage = GetStage();
    if (stage == nullptr) {
        Log::Error("[Nest] " + GetGameObject().Name() + " is not on a stage");
        return;
    }
    // Handlers are added once, however often the hook runs; the visibility is refreshed each time.
    if (!_bound) {
        _bound = true;
        if (IPurchaseButton* button = purchaseButton.Get())
            button->SuccessfulPurchase().Subscribe(Life(), [this] {
                if (Stage* s = GetStage()) s->PurchaseNest();
            });
        // Each nest listens to its whole stage, since buying nest 1 is what makes nest 2 available
        // to buy.
        stage->OnNestPurchase.Subscribe(Life(), [this] { SetVisibility(); });
        stage->OnStageUnlock.Subscribe(Life(), [this] { SetVisibility(); });
        TutorialProgress::OnStepCompleted().Subscribe(Life(), [this] { SetVisibility(); });
    }
    SetVisibility();
}

void Nest::OnLocationReady() { SetVisibility(); }

// Returns the nest to its idle state. Marking the cycle finished keeps Update from advancing
// steps, and the cleared arrival flag keeps taps from sending a bird off. The bird itself is only
// released here, not destroyed.
void Nest::OnLocationDestroy() {
    _assignedBird.Reset();
    _countdown.Stop();
    _countdown.Boost(0, 1);
    _boostTimeLeft = 0;
    _timeLeft = 0;
    _stepTime = 0;
    _step = Step::None;
    _isCycleFinished = true;
    _hasBirdArrived = false;
    _invokedTransitionCallback = false;
    Show(tapReminder, false);
    SetBar(0);
}

}  // namespace pv
