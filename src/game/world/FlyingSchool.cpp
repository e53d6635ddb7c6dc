/*
 * Works through the saved waiting list of bird kinds and turns each trained bird into coins and
 * experience. One loop waits out the training time, takes the kind at the front of the list and
 * has SpawnBird walk the graduate into the launch area; a second loop sends off the oldest ready
 * bird while a pilot is hired, and a tap leads to the same FlyAway. The loops and callbacks share
 * _trainees, _readyBirds and _awaitingBirds. OnLocationLoad creates the _math that training needs,
 * OnLocationReady starts the loops, and OnLocationDestroy cancels them and clears the shared
 * state.
 */
#include "game/world/FlyingSchool.hpp"

#include <algorithm>
#include <cmath>

#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/Scheduler.hpp"
#include "engine/Sequence.hpp"
#include "engine/TaskAwaiters.hpp"
#include "engine/TaskRunner.hpp"
#include "engine/Tween.hpp"
#include "engine/TweenManager.hpp"
#include "game/core/SaveModule.hpp"
#include "game/economy/CurrencyModule.hpp"
#include "game/economy/ExperienceModule.hpp"
#include "game/economy/IGlobalBooster.hpp"
#include "game/services/SDKManager.hpp"
#include "game/world/Bird.hpp"
#include "game/world/BirdsModule.hpp"
#include "game/world/ICoinBurst.hpp"
#include "game/world/IWindows.hpp"
#include "game/world/LevelLoader.hpp"
#include "game/world/RoadCensus.hpp"
#include "game/world/SchoolManager.hpp"
#include "game/world/ViewHelpers.hpp"
#include "game/world/WorldFeedback.hpp"

namespace pv {
namespace {
using view::Show;

// Keeps the order of the handles, so the front of the result is still the oldest bird. The stored
// list is not pruned here.
std::vector<Bird*> Live(const std::vector<Handle<Bird>>& birds) {
    std::vector<Bird*> out;
    for (const auto& handle : birds)
        if (Bird* b = handle.Get(); b != nullptr && !b->IsDestroyed()) out.push_back(b);
    return out;
}

// Also drops handles that no longer point to a bird, so the lists shed dead entries at each
// departure.
void Remove(std::vector<Handle<Bird>>& birds, const Bird* bird) {
    birds.erase(std::remove_if(birds.begin(), birds.end(),
                               [bird](const Handle<Bird>& h) { return !h.Valid() || h.Get() == bird; }),
                birds.end());
}
}  // namespace

// Without _math the profit is 0; without a booster module the multiplier is 1.
double FlyingSchool::Profit() const {
    if (!_math) return 0;
    const double booster =
        _boosterModule != nullptr ? static_cast<double>(_boosterModule->CurrentMultiplier()) : 1.0;
    return _math->Profit() * booster;
}

// Returns a reference, so TakeBirds and SpawnBird edit the list in place and then pass it to
// SaveValue.
std::vector<std::string>& FlyingSchool::BirdsQueue() const {
    return SaveModule::LoadValue<std::vector<std::string>>(BirdsQueueKey, {}, false);
}

int FlyingSchool::GraduatesCounter() const {
    const int count = SaveModule::LoadValue<int>(GraduatesCounterKey, 0, false);
    if (count >= 0) return count;
    // Reported once per damaged value; the saved value is left as it is.
    if (count != _reportedNegativeCounter) {
        _reportedNegativeCounter = count;
        Log::Error("[FlyingSchool] The saved graduates counter of location " +
                   std::to_string(SaveModule::CurrentLocationId() + 1) + " is negative (" +
                   std::to_string(count) + "); it counts as 0");
    }
    return 0;
}

// Saving comes first so that a handler calling GraduatesCounter reads the new count.
void FlyingSchool::SetGraduatesCounter(int count) {
    SaveModule::SaveValue<int>(GraduatesCounterKey, count, false);
    OnBirdGraduation.Invoke();
}

std::vector<Bird*> FlyingSchool::ReadyBirds() const { return Live(_readyBirds); }

// SpawnBird lists a bird here before making it tapable, so the filter leaves out one that is still
// being set up.
std::vector<Bird*> FlyingSchool::Trainees() const {
    std::vector<Bird*> out;
    for (Bird* bird : Live(_trainees))
        if (bird->IsTapable()) out.push_back(bird);
    return out;
}

// A missing top object counts as hidden, and so does one whose parent is inactive. Training does
// not start while the school is hidden.
bool FlyingSchool::IsVisible() const {
    const GameObject* shown = top.Get();
    return shown != nullptr && shown->ActiveInHierarchy();
}

Rect FlyingSchool::LaunchRect() const {
    const BoxCollider2D* area = launchArea.Get();
    if (area == nullptr) return {};
    // Read from the box itself: the collider is off so that it never takes a trainee's tap.
    return area->Bounds(area->GetGameObject().GetTransform().LocalToWorld());
}

// Kinds are added at the back while SpawnBird takes from the front, so birds are trained in the
// order they were delivered.
void FlyingSchool::TakeBirds(const std::vector<std::string>& birds) {
    std::vector<std::string>& queue = BirdsQueue();
    queue.insert(queue.end(), birds.begin(), birds.end());
    SaveModule::SaveValue<std::vector<std::string>>(BirdsQueueKey, queue, false);
    RoadCensus::NoteDelivered(SaveModule::CurrentLocationId(), static_cast<int64_t>(birds.size()));
    RefreshBirdsCounter();
}

Sequence& FlyingSchool::GetSyncedSequence(LifetimeRef owner) {
    if (SchoolManager* p = pilot.Get()) return p->CreateSyncedSequence(std::move(owner));
    return Engine::Current().Tweens().CreateSequence(std::move(owner));
}

// Both loops divide by this value, so zero, a negative speed or a missing pilot gives 1 instead.
float FlyingSchool::PilotSpeed() const {
    const SchoolManager* p = pilot.Get();
    const float speed = p != nullptr ? p->SpeedMultiplier() : 1.0f;
    return speed > 0 ? speed : 1.0f;
}

bool FlyingSchool::IsPilotHired() const {
    const SchoolManager* p = pilot.Get();
    return p != nullptr && p->IsUnlocked();
}

void FlyingSchool::RefreshBirdsCounter() {
    if (TextRenderer* text = birdsCounter.Get())
        text->SetText("Birds: " + std::to_string(BirdsQueue().size()));
}

// The progress is stored even without a bar, because TrainingProgress reads the stored value.
void FlyingSchool::SetBar(float progress) {
    _trainingProgress = progress;
    if (IProgressBar* bar = progressBar.Get()) bar->SetProgress(progress);
}

// Moves the bar only; the end of a training is decided by the delay in _BirdsSpawner. A frame may
// run past the training time before that loop resumes, hence the clamp. For example, 3 seconds
// into a training of 4 the bar shows 0.75.
void FlyingSchool::Update(float dt) {
    if (_trainingTime <= 0) return;
    _trainingElapsed += dt;
    SetBar(std::clamp(_trainingElapsed / _trainingTime, 0.0f, 1.0f));
}

Task FlyingSchool::_BirdsSpawner(CancellationToken token) {
    for (;;) {
        // The limit is inclusive: with _maxAwaitingBirds at 5, a training still starts while 5
        // birds are waiting.
        const bool canTrain =
            !BirdsQueue().empty() && _awaitingBirds <= _maxAwaitingBirds && IsVisible() && _math != nullptr;
        if (!canTrain) {
            // While training is blocked the conditions are looked at again once a second.
            co_await Delay(1.0);
            if (token.IsCancelled()) co_return;
            continue;
        }
        // The pilot's speed is taken once: a booster started mid-training speeds the next one.
        const float time = _math->LearningTime() / PilotSpeed();
        // A _trainingTime above zero is what marks a training as running for Update and
        // IsTraining, so an instant training still gets a tiny positive value.
        _trainingTime = time > 0 ? time : 0.0001f;
        _trainingElapsed = 0;
        SetBar(0);
        co_await Delay(time);
        // StopLoops has already reset the training fields by now, and a newer loop may be using
        // them, so a cancelled loop must leave without touching them.
        if (token.IsCancelled()) co_return;
        // Cleared before the bar is set, so that Update stops driving the bar.
        _trainingTime = 0;
        SetBar(1);
        // Checked again because things may have changed during the delay. If the school is hidden
        // at this moment no bird is made, and its kind stays at the front of the list for another
        // training.
        if (IsVisible() && !BirdsQueue().empty()) {
            SetGraduatesCounter(GraduatesCounter() + 1);
            // Counted before the bird exists and taken back if none was made; FlyAway lowers the
            // count when the bird leaves.
            ++_awaitingBirds;
            if (SpawnBird() == nullptr) --_awaitingBirds;
            RefreshBirdsCounter();
        }
        SetBar(0);
    }
}

// Sends off at most one bird per interval. The pilot's speed shortens the interval: 10 seconds at
// speed 2 become 5.
Task FlyingSchool::_BirdsManagerLoop(CancellationToken token) {
    for (;;) {
        if (IsPilotHired()) {
            const std::vector<Bird*> ready = ReadyBirds();
            if (!ready.empty()) FlyAway(*ready.front());
        }
        co_await Delay(_baseBirdsDepartureInterval / PilotSpeed());
        if (token.IsCancelled()) co_return;
        if (IsPilotHired() && ReadyBirds().empty()) {
            // Nothing to send off: rather than wake every interval for nothing, wait for a ready bird and
            // go on at the first interval's end at or after it became ready, as the empty wakes would.
            const int64_t last = Engine::Current().GetTime().MomentNanos();
            // Losing the pilot also ends this wait; the loop then goes back to its plain interval.
            co_await WaitUntil([this] { return !IsPilotHired() || !ReadyBirds().empty(); });
            if (token.IsCancelled()) co_return;
            if (!IsPilotHired()) continue;
            // At least one nanosecond, since the next step divides by it.
            const int64_t interval =
                std::max<int64_t>(1, Time::ToNanos(_baseBirdsDepartureInterval / PilotSpeed()));
            // Rounds the waiting time up to whole intervals, with a minimum of one. With intervals
            // of 5 seconds and last at 100, a bird ready at 112 gives 3 ticks and a departure at
            // 115, one ready at exactly 110 gives 2 and leaves at 110, and one ready at 100 still
            // waits until 105.
            const int64_t ticks = std::max<int64_t>(1, (_readySince - last + interval - 1) / interval);
            co_await DelayUntil(last + ticks * interval);
            if (token.IsCancelled()) co_return;
        }
    }
}

// Takes the oldest kind off the list, places the bird at the spawn point and starts its walk into
// the launch area. Returns null when the list is empty or the bird cannot be made.
Bird* FlyingSchool::SpawnBird() {
    std::vector<std::string>& queue = BirdsQueue();
    if (queue.empty()) return nullptr;
    const std::string kind = queue.front();
    // The kind leaves the saved list before the bird is attempted, so one that cannot be made does
    // not hold up those behind it.
    queue.erase(queue.begin());
    SaveModule::SaveValue<std::vector<std::string>>(BirdsQueueKey, queue, false);
    // The answer stays with the bird through SetCarriedOver and decides at the end of its flight
    // whether NoteGraduate is called.
    const bool ofThisRun = RoadCensus::NoteTakenFromWaitingList(SaveModule::CurrentLocationId());

    const BoxCollider2D* area = launchArea.Get();
    GameObject* parent = area != nullptr ? area->GetGameObject().Parent() : nullptr;
    if (_birdsModule == nullptr || area == nullptr || parent == nullptr || !spawn) {
        Log::Error("[FlyingSchool] No bird catalogue, launch area or spawn point; the graduate " + kind +
                   " is not made");
        return nullptr;
    }
    Bird* bird = _birdsModule->Instantiate(kind, parent);
    if (bird == nullptr) return nullptr;
    if (SchoolManager* p = pilot.Get()) bird->SyncAnimator(*p);
    bird->SetCarriedOver(!ofThisRun);
    bird->SetPlace(BirdPlace::Trainee);

    Random& random = Engine::Current().GetRandom();
    const Rect rect = LaunchRect();
    // The random point is where the bird will stand. It starts at the spawn point's x but already
    // at the chosen y, so the walk is purely horizontal.
    const float y = random.Range(rect.y, rect.YMax());
    const float x = random.Range(rect.x, rect.XMax());
    const Vector3 from = spawn->GetTransform().Position();
    bird->GetTransform().SetPosition(Vector3(from.x, y, from.z));

    bird->SetSchoolLayers();
    bird->SetScale(_birdScale);
    bird->EnableHat();
    bird->SetFace(true);
    // Birds lower in the area are drawn in front.
    const float u = bird->GetTransform().InverseTransformPoint(Vector2(rect.YMax() - y, 0)).x;
    // The fraction is cut off: a u of 0.57 raises the order by 5.
    bird->IncrementSortingOrder(static_cast<int>(std::trunc(10.0f * u)));
    bird->Flip();

    _trainees.emplace_back(bird);
    const Vector3 here = bird->GetTransform().Position();
    // The callbacks below can run after the bird or the school is gone, so they hold handles and
    // check them instead of keeping raw pointers.
    Handle<Bird> self(bird);
    Handle<FlyingSchool> school(this);
    Sequence& walk = bird->WalkTo(Vector3(x, here.y, here.z), std::fabs(x - here.x));
    walk.OnComplete([self, school] {
        Bird* b = self.Get();
        FlyingSchool* s = school.Get();
        // A bird tapped while still walking is no longer tapable and must not join the ready list.
        if (b == nullptr || s == nullptr || b->IsDestroyed() || !b->IsTapable()) return;
        for (const auto& listed : s->_readyBirds)
            if (listed.Get() == b) return;
        b->Idle();
        // Has to run before the push, while the list can still be seen to be empty; the pilot's
        // loop computes its next departure from this moment.
        if (s->ReadyBirds().empty()) s->_readySince = Engine::Current().GetTime().MomentNanos();
        s->_readyBirds.push_back(self);
        const bool handShown = s->ftuxHand && s->ftuxHand->ActiveSelf();
        const bool windowOpen = _interfaceModule != nullptr && _interfaceModule->IsAnyScreenOpened();
        // The hint appears from the fourth ready bird on, and not while it is already shown, a
        // window is open or a pilot does the work.
        if (s->ReadyBirds().size() > 3 && !handShown && !windowOpen && !s->IsPilotHired()) s->ShowFtuxHand();
    });
    SequenceHandle walking(walk);
    bird->SetIsTapable(true);
    bird->OnTap.Subscribe(bird->Life(), [self, school, walking] {
        Bird* b = self.Get();
        FlyingSchool* s = school.Get();
        if (b == nullptr || s == nullptr || !b->IsTapable()) return;
        WorldFeedback::Vibrate();
        WorldFeedback::PlaySfx(BirdTapCue);
        // The walk is ended first so that it does not keep moving the bird during the flight.
        walking.Kill();
        s->FlyAway(*b);
    });
    return bird;
}

void FlyingSchool::ShowFtuxHand() {
    GameObject* hand = ftuxHand.Get();
    const std::vector<Bird*> ready = ReadyBirds();
    if (hand == nullptr || ready.empty()) return;
    // Points at the bird that became ready last.
    hand->GetTransform().SetPosition(ready.back()->GetTransform().Position());
    hand->SetActive(true);
}

// Common end for taps and the pilot. The tapable flag is tested on entry and cleared before
// anything is paid, so a second call for the same bird does nothing.
void FlyingSchool::FlyAway(Bird& bird) {
    if (!bird.IsTapable()) return;
    // Any departure hides the hint, whichever bird it pointed at.
    Show(ftuxHand, false);
    Remove(_readyBirds, &bird);
    Remove(_trainees, &bird);
    bird.SetIsTapable(false);
    ++HandledBirds;
    if (SchoolManager* p = pilot.Get()) p->MoveWing();
    // Undoes the increment made in _BirdsSpawner and so makes room for another training.
    --_awaitingBirds;

    // Coins use the boosted profit and experience the plain one: with a base profit of 100 and a
    // multiplier of 2, 200 coins are added while AddExperience gets 100. Both are given at
    // take-off, so they do not depend on the flight finishing.
    const double profit = Profit();
    if (_currencyModule != nullptr) _currencyModule->Coins().Add(profit, true);
    if (_experienceModule != nullptr && _math) _experienceModule->AddExperience(_math->Profit());
    PlayCoinBurst(bird.GetTransform().Position() + Vector3(0, 1, 0), profit);

    // Off to the top right of the school's frame, a quarter of a second per unit.
    Random& random = Engine::Current().GetRandom();
    const Vector3 target(8, random.Range(7.5f, 10.0f), 0);
    // Read in local space because the target is local too; a distance of 8 units gives a flight of
    // 2 seconds.
    const Vector3 from = bird.GetTransform().LocalPosition();
    bird.SetPlace(BirdPlace::Leaving);
    bird.Fly();
    Sequence& flight = bird.GetSequence();
    flight.Append(MoveTo(bird.GetGameObject(), target, Vector3::Distance(from, target) * 0.25f, Space::Local)
                      .SetEase(Ease::Linear));
    Handle<Bird> leaving(bird);
    flight.OnComplete([leaving] {
        Bird* b = leaving.Get();
        if (b == nullptr || b->IsDestroyed()) return;
        // Counted when the flight completes, not at take-off, and skipped for birds carried over.
        if (!b->IsCarriedOver()) RoadCensus::NoteGraduate();
        b->GetWorld().Destroy(b->GetGameObject());
    });
}

// Purely visual: without a parent, a template name or a created object it returns quietly, and the
// payment in FlyAway is already done.
void FlyingSchool::PlayCoinBurst(const Vector3& at, double amount) {
    GameObject* parent = top.Get();
    if (parent == nullptr || currencyParticlePrefab.empty()) return;
    GameObject* burst = _instantiateTemplate
                            ? _instantiateTemplate(currencyParticlePrefab, parent)
                            : LevelLoader::Instantiate(GetWorld(), currencyParticlePrefab, parent);
    if (burst == nullptr) return;
    burst->GetTransform().SetPosition(at);
    burst->SetActive(true);
    if (ICoinBurst* coins = burst->GetComponent<ICoinBurst>()) coins->Play(amount);
    // The timer is tied to the burst's own life and looks it up through a handle, so an earlier
    // removal of the burst is not followed by a second one.
    Handle<GameObject> handle(*burst);
    Scheduler& scheduler = Engine::Current().GetScheduler();
    scheduler.SetCosmetic(scheduler.After(
        CoinBurstSeconds,
        [handle] {
            if (GameObject* b = handle.Get(); b != nullptr && !b->IsDestroyed()) b->GetWorld().Destroy(*b);
        },
        TimeKind::Game, {}, burst->Life()));
}

void FlyingSchool::CheckBirdsQueue() {
    // Without a catalogue every kind would look unknown, so the list is left as it is.
    if (_birdsModule == nullptr) return;
    std::vector<std::string>& queue = BirdsQueue();
    std::vector<std::string> known;
    for (const std::string& kind : queue) {
        if (_birdsModule->Has(kind)) {
            known.push_back(kind);
            continue;
        }
        Log::Error("[FlyingSchool] The waiting list of location " +
                   std::to_string(SaveModule::CurrentLocationId() + 1) + " holds the unknown bird kind \"" +
                   kind + "\"; it is skipped");
    }
    // Saved only when something was dropped; a list of 5 with one unknown kind becomes 4 in the
    // same order.
    if (known.size() != queue.size())
        SaveModule::SaveValue<std::vector<std::string>>(BirdsQueueKey, known, false);
}

void FlyingSchool::OnLocationLoad() {
    // A new object for each load, which is why its events are passed on through the school's own:
    // listeners can stay subscribed to the school while _math is replaced.
    _math = FlyingSchoolMath::Create();
    if (_math) {
        FlyingSchoolMath* math = _math.get();
        math->OnLevelChange.Subscribe(Life(), [this, math] {
            SDKManager::FlyingSchoolUpgrade(math->Level());
            OnLevelChange.Invoke();
        });
        // The count of levels bought, which the school-upgrade missions add up.
        math->OnLevelChangeParam.Subscribe(Life(), [this](int bought) { OnLevelChangeParam.Invoke(bought); });
        math->OnUpgradeMethodChange.Subscribe(Life(), [this] { OnUpgradeMethodChange.Invoke(); });
    }
    // Runs before the census reads the size, so that dropped kinds are not counted as waiting.
    CheckBirdsQueue();
    RoadCensus::NoteWaitingListRead(SaveModule::CurrentLocationId(),
                                    static_cast<int64_t>(BirdsQueue().size()));
    RefreshBirdsCounter();
}

void FlyingSchool::OnLocationReady() {
    // Ends earlier loops first, so that a repeated call does not leave two pairs running. That
    // cancels the old source, hence the fresh one for the new tokens.
    StopLoops();
    _loops = CancellationSource();
    const CancellationToken token = _loops.Token();
    TaskRunner& tasks = Engine::Current().Tasks();
    tasks.Start(_BirdsSpawner(token), Life(), token);
    tasks.Start(_BirdsManagerLoop(token), Life(), token);
}

// An unfinished training is lost but its bird is not: the kind leaves the list only in SpawnBird,
// so it is trained again from the start.
void FlyingSchool::StopLoops() {
    _loops.Cancel();
    _trainingTime = 0;
    _trainingElapsed = 0;
    SetBar(0);
}

// Empties the lists of handles without destroying the birds here. The count of waiting birds
// starts again from 0 for the next location.
void FlyingSchool::OnLocationDestroy() {
    StopLoops();
    _readyBirds.clear();
    _trainees.clear();
    Show(ftuxHand, false);
    _awaitingBirds = 0;
}

}  // namespace pv
