#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/CancellationToken.hpp"
#include "engine/Component.hpp"
#include "engine/GameObject.hpp"
#include "engine/Handle.hpp"
#include "engine/SequenceHandle.hpp"
#include "engine/Task.hpp"
#include "engine/TextRenderer.hpp"
#include "engine/Vector3.hpp"
#include "game/world/IProgressBar.hpp"
#include "game/world/InterfaceRef.hpp"

namespace pv {

class FlyingSchool;
class ReferenceModule;
class Stage;

// Carries the young birds from the stages' bus stops to the flying school: waits for a bird at any
// stop, drives up the column stopping where birds wait, lets them walk in, drives back, hands their
// kinds to the school and rests. One bus serves every location; its cycle runs while one is loaded.
class Bus : public Component {
public:
    // Remote variable: seconds of rest at the school after each delivery.
    static inline float _busCooldown = 0;
    static inline ReferenceModule* _referenceModule = nullptr;

    // Level data.
    InterfaceRef<IProgressBar> progressBar;
    Handle<TextRenderer> birdsAmount;
    Handle<GameObject> smoke;

    // Remembers where it stands at the school; runs once, when the level has been built.
    void Setup();

    // Hooks.
    void StartCycle();
    void StopCycle();

    // The stage being visited; null between trips' visits or with no stages.
    Stage* CurrentStage() const;
    int CurrentStageIndex() const { return _currentStageIndex; }
    // The school's bus speed for its level, read anew for every drive (units per second).
    float SpeedPerUnit() const;
    void RefreshBirdsAmount();
    // Birds that got into the bus on this trip.
    int BirdsCounter() const { return _birdsCounter; }
    // The kinds picked up on this trip, in pick-up order (including birds still walking in).
    const std::deque<std::string>& OnBoard() const { return _birds; }
    Vector3 InitialPosition() const { return _initialPosition; }
    bool IsBoarding() const { return _boarding.IsActive(); }
    bool IsCycleRunning() const { return _running; }

    void Start() override { Setup(); }

private:
    Task BusCycle(CancellationToken token);
    Task WaitForBirds(CancellationToken token);
    Task GetBirds(CancellationToken token);
    Task GetBirdsFromStage(CancellationToken token);
    Task ReturnToSchool(CancellationToken token);
    // A linear move of the bus's height only, lasting distance / SpeedPerUnit.
    Task Drive(float y, CancellationToken token);
    bool IsAnyBirdWaiting() const;
    void TakeReferences();
    void BackToStart();

    std::vector<Handle<Stage>> _stages;
    Handle<FlyingSchool> _flyingSchool;
    int _currentStageIndex = 0;
    int _birdsCounter = 0;
    Vector3 _initialPosition;
    CancellationSource _cancellationSource;
    std::deque<std::string> _birds;
    SequenceHandle _drive;
    SequenceHandle _boarding;
    // The game moment the boarding ended (Time::kNever while it runs or when it was cut short).
    int64_t _boardedAt = 0;
    // Which cycle is current: a cancelled one must not move the bus of the next.
    uint64_t _cycle = 0;
    bool _running = false;
    bool _setUp = false;
    mutable bool _reportedSpeed = false;
};

}  // namespace pv
