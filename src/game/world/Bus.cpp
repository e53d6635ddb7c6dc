#include "game/world/Bus.hpp"

#include <cmath>

#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/Sequence.hpp"
#include "engine/TaskAwaiters.hpp"
#include "engine/TaskRunner.hpp"
#include "engine/TransformExtensions.hpp"
#include "engine/Tween.hpp"
#include "engine/TweenManager.hpp"
#include "game/core/ReferenceModule.hpp"
#include "game/economy/FlyingSchoolMath.hpp"
#include "game/world/Bird.hpp"
#include "game/world/FlyingSchool.hpp"
#include "game/world/QueuePosition.hpp"
#include "game/world/RoadCensus.hpp"
#include "game/world/Stage.hpp"
#include "game/world/ViewHelpers.hpp"

namespace pv {
namespace {
using view::Show;
}  // namespace

void Bus::Setup() {
    if (_setUp) return;
    _setUp = true;
    _initialPosition = GetTransform().Position();
    TakeReferences();
    RefreshBirdsAmount();
}

void Bus::TakeReferences() {
    if (_referenceModule == nullptr) return;
    _stages = _referenceModule->stages;
    _flyingSchool = _referenceModule->flyingSchool;
}

Stage* Bus::CurrentStage() const {
    if (_currentStageIndex < 0 || static_cast<std::size_t>(_currentStageIndex) >= _stages.size())
        return nullptr;
    return _stages[static_cast<std::size_t>(_currentStageIndex)].Get();
}

float Bus::SpeedPerUnit() const {
    const FlyingSchool* school = _flyingSchool.Get();
    const FlyingSchoolMath* math = school != nullptr ? school->MathParams() : nullptr;
    const float speed = math != nullptr ? math->BusSpeedPerUnit() : 0.0f;
    if (speed > 0) return speed;
    // Without a school balance the bus still runs, at its base speed or 1 unit per second.
    if (!_reportedSpeed) {
        _reportedSpeed = true;
        Log::Error(
            "[Bus] The flying school has no bus speed for this location; the bus drives at its base speed");
    }
    return FlyingSchoolMath::_baseBusSpeedPerUnit > 0 ? FlyingSchoolMath::_baseBusSpeedPerUnit : 1.0f;
}

void Bus::RefreshBirdsAmount() {
    if (TextRenderer* text = birdsAmount.Get()) text->SetText(std::to_string(_birdsCounter));
}

bool Bus::IsAnyBirdWaiting() const {
    for (const auto& handle : _stages)
        if (const Stage* stage = handle.Get())
            if (stage->IsAnyBirdWaitingOnBusStop()) return true;
    return false;
}

void Bus::StartCycle() {
    Setup();
    TakeReferences();
    if (_running) _cancellationSource.Cancel();
    _cancellationSource = CancellationSource();
    ++_cycle;
    const CancellationToken token = _cancellationSource.Token();
    _running = true;
    Engine::Current().Tasks().Start(BusCycle(token), Life(), token);
    if (TextRenderer* text = birdsAmount.Get()) text->GetGameObject().SetActive(true);
    RefreshBirdsAmount();
}

void Bus::StopCycle() {
    _cancellationSource.Cancel();
    ++_cycle;
    _running = false;
    _drive.Kill();
    _boarding.Kill();
    // Birds picked up but not delivered go with the location.
    RoadCensus::NoteLost(static_cast<int64_t>(_birds.size()));
    _birds.clear();
    _birdsCounter = 0;
    _currentStageIndex = 0;
    RefreshBirdsAmount();
    progressBar.SetActive(false);
    Show(smoke, false);
    BackToStart();
}

void Bus::BackToStart() { GetTransform().SetPosition(_initialPosition); }

Task Bus::BusCycle(CancellationToken token) {
    // However the cycle ends, the bus stands at the school again (unless a newer cycle owns it).
    struct AtStart {
        AtStart(Bus* b, uint64_t c) : bus(b), cycle(c) {}
        ~AtStart() {
            if (Bus* b = bus.Get(); b != nullptr && b->_cycle == cycle) b->BackToStart();
        }
        Handle<Bus> bus;
        uint64_t cycle;
    };
    const AtStart atStart(this, _cycle);

    while (!token.IsCancelled()) {
        _currentStageIndex = 0;
        co_await WaitForBirds(token);
        if (token.IsCancelled()) break;
        Show(smoke, true);
        co_await GetBirds(token);
        if (token.IsCancelled()) break;
        co_await ReturnToSchool(token);
    }
}

Task Bus::WaitForBirds(CancellationToken token) {
    while (!IsAnyBirdWaiting()) {
        co_await Delay(1.0);
        if (token.IsCancelled()) co_return;
    }
}

Task Bus::GetBirds(CancellationToken token) {
    while (static_cast<std::size_t>(_currentStageIndex) < _stages.size()) {
        // Tested when the bus gets to the stage in the list, so later arrivals there still ride.
        if (Stage* stage = CurrentStage(); stage != nullptr && stage->IsAnyBirdWaitingOnBusStop()) {
            co_await GetBirdsFromStage(token);
            if (token.IsCancelled()) co_return;
        }
        ++_currentStageIndex;
    }
}

Task Bus::Drive(float y, CancellationToken token) {
    const float from = GetTransform().Position().y;
    const float seconds = std::fabs(from - y) / SpeedPerUnit();
    Sequence& drive = Engine::Current().Tweens().CreateSequence(Life());
    drive.Append(MoveYTo(GetGameObject(), y, seconds).SetEase(Ease::Linear));
    _drive = SequenceHandle(drive);
    // Timed by the clock so the drive lasts exactly its time at any frame rate; the move then lands.
    co_await Delay(seconds);
    if (token.IsCancelled()) co_return;
    _drive.Kill(true);
    TransformExtensions::SetPosition(GetTransform(), std::nullopt, y);
}

Task Bus::GetBirdsFromStage(CancellationToken token) {
    Handle<Stage> stageHandle(CurrentStage());
    Stage* stage = stageHandle.Get();
    if (stage == nullptr) co_return;
    const GameObject* stop = stage->busStop.Get();
    if (stop == nullptr) {
        Log::Error("[Bus] Stage " + std::to_string(stage->index + 1) + " has no bus stop; its birds wait");
        co_return;
    }
    const Vector3 stopAt = stop->GetTransform().Position();
    co_await Drive(stopAt.y, token);
    if (token.IsCancelled()) co_return;
    stage = stageHandle.Get();
    if (stage == nullptr) co_return;

    // Only birds that have got to their place board; the others wait for the next trip.
    std::vector<QueuePosition*> collected;
    for (const auto& handle : stage->busStopPositions)
        if (QueuePosition* p = handle.Get(); p != nullptr && !p->IsEmpty() && p->Arrived())
            collected.push_back(p);
    if (collected.empty()) co_return;

    const Vector3 pickUp = stopAt - Vector3(0.5f, 0, 0);
    const float boarding =
        Vector3::Distance(collected.back()->AssignedBird()->GetTransform().Position(), pickUp);
    Handle<Bus> self(this);
    const uint64_t cycle = _cycle;
    for (QueuePosition* place : collected) {
        Bird* bird = place->AssignedBird();
        _birds.push_back(bird->Identifier);
        place->Clear();
        bird->SetPlace(BirdPlace::OnBus);
        const float distance = Vector3::Distance(bird->GetTransform().Position(), pickUp);
        Handle<Bird> walking(bird);
        bird->WalkTo(pickUp, distance).OnComplete([self, walking, cycle] {
            Bird* b = walking.Get();
            if (b == nullptr || b->IsDestroyed()) return;
            if (Bus* bus = self.Get(); bus != nullptr && bus->_cycle == cycle) {
                ++bus->_birdsCounter;
                bus->RefreshBirdsAmount();
            }
            b->GetWorld().Destroy(b->GetGameObject());
        });
    }

    // The bus leaves when the last bird gets in: the bar runs in the stage's time, as the walks do.
    progressBar.SetActive(true);
    Sequence& bar = stage->GetSyncedSequence(Life());
    InterfaceRef<IProgressBar> shown = progressBar;
    bar.Append(ValueTo(
        0, 1, boarding,
        [shown](float value) {
            if (IProgressBar* p = shown.Get()) p->SetProgress(value);
        },
        Life()));
    // Seen a frame later, the bus still leaves from when the last bird got in.
    bar.OnComplete([this] { _boardedAt = Engine::Current().GetTime().MomentNanos(); });
    _boardedAt = Time::kNever;
    _boarding = SequenceHandle(bar);
    // Only `this` in the condition: the task ends with the bus, and a condition holding more than
    // plain values would be a temporary of the co_await.
    co_await WaitUntil([this] { return !_boarding.IsActive(); });
    if (token.IsCancelled()) co_return;
    if (_boardedAt != Time::kNever) co_await DelayUntil(_boardedAt);
    if (token.IsCancelled()) co_return;
    progressBar.SetActive(false);
}

Task Bus::ReturnToSchool(CancellationToken token) {
    co_await Drive(_initialPosition.y, token);
    if (token.IsCancelled()) co_return;
    if (FlyingSchool* school = _flyingSchool.Get()) {
        school->TakeBirds(std::vector<std::string>(_birds.begin(), _birds.end()));
    } else if (!_birds.empty()) {
        Log::Error("[Bus] No flying school to deliver " + std::to_string(_birds.size()) +
                   " birds to; they are lost");
        RoadCensus::NoteLost(static_cast<int64_t>(_birds.size()));
    }
    _birds.clear();
    _birdsCounter = 0;
    RefreshBirdsAmount();
    co_await Delay(std::trunc(static_cast<double>(_busCooldown) * 1000.0) / 1000.0);
}

}  // namespace pv
