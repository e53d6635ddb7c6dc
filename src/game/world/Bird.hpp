#pragma once

#include <string>
#include <vector>

#include "engine/Component.hpp"
#include "engine/Event.hpp"
#include "engine/GameObject.hpp"
#include "engine/Handle.hpp"
#include "engine/PointerHandlers.hpp"
#include "engine/SequenceHandle.hpp"
#include "engine/Subscription.hpp"
#include "engine/Vector3.hpp"

namespace pv {

class Animator;
class Collider2D;
class QueuePosition;
class SchoolManager;
class Sequence;
class SortingGroup;
class Stage;
class StageManager;

// Where a bird is on its road, for whoever needs to see the world at a glance (the tutorial, the
// scenario tests, a debug overlay). Each move below sets it, and so do the bus and the school.
enum class BirdPlace {
    None,       // just made, or a bird no flow moves (the nurse)
    Arriving,   // walking to its place in the arrival queue
    Queued,     // standing in the arrival queue
    ToNest,     // served, flying to its nest
    InNest,     // laying, or an egg, a baby or a young bird in a nest
    FlyingOff,  // a parent that has laid its egg, leaving the world
    ToBusStop,  // a young bird on its way to the bus stop
    AtBusStop,  // waiting there for the bus
    OnBus,      // left its bus-stop place, walking into the bus (gone once it gets there)
    Trainee,    // graduated: walking to or standing in the school's launch area
    Leaving,    // sent off from the school, flying away
};

const char* BirdPlaceName(BirdPlace place);

// One bird of the world, made from the template of its kind: three bodies switched as it grows, two
// faces, a hat and a backpack, animators driven by one-shot triggers, and walks and flights inside
// sequences that run at the speed of the manager of its place.
class Bird : public Component, public IPointerTap {
public:
    static constexpr const char* WalkTrigger = "isWalking";
    static constexpr const char* FlyTrigger = "isFlying";
    static constexpr const char* SitTrigger = "isSitting";
    static constexpr const char* IdleTrigger = "isIdling";
    static constexpr const char* WaitForJumpTrigger = "IsWaitingForJump";
    static constexpr const char* JumpTrigger = "IsJumping";

    // Remote variable: the scale of a young bird's adult body.
    static inline float _smallBirdScale = 0;

    // Level data (the kind's template).
    Handle<GameObject> main;
    Handle<GameObject> baby;
    Handle<GameObject> egg;
    Handle<GameObject> happyFace;
    Handle<GameObject> neutralFace;
    Handle<GameObject> hat;
    Handle<GameObject> backpack;
    Handle<Animator> animator;
    Handle<Animator> eggAnimator;
    Handle<Animator> babyAnimator;
    Handle<GameObject> eggGrowingUpEffect;
    Handle<GameObject> babyGrowingUpEffect;
    std::string icon;      // image name
    std::string birdName;  // shown on bird cards

    // The kind: the name of its template.
    std::string Identifier;
    Event<> OnTap;

    // Finds its parts and makes it untappable; runs once, when the template has been built.
    void Setup();

    bool IsTapable() const { return _isTapable; }
    // Also switches the tap area.
    void SetIsTapable(bool tapable);

    void SetEgg();
    void EnableEggGrowUpEffect();
    void EnableGrowUpEffect();
    void SetBaby();
    void SetSmallBird();
    void SetScale(float scale);
    void EnableHat();
    void SetFace(bool isHappy);
    void Flip();
    void IncrementSortingOrder(int amount);
    void SetSchoolLayers();
    void SetStageLayers();

    void Sit();
    void Idle();
    void Walk();
    void WaitForJump();
    void Fly();
    void Jump();

    // A new sequence at the speed of the bird's place: the school's synced sequence for a school bird,
    // else its stage's, else plain. It ends with the bird.
    Sequence& GetSequence();
    // Linear, in world units.
    Sequence& FlyTo(Vector3 target, float duration);
    Sequence& WalkTo(Vector3 target, float duration);

    // The animators' speed follows the manager from now on.
    void SyncAnimator(StageManager& manager);
    void SyncAnimator(SchoolManager& manager);

    // Walks to the place (1 unit per second of sequence time), leaving the one it owned.
    void SetQueuePosition(QueuePosition& position);
    // Takes the first free bus-stop place of its stage at once, so a second young bird jumping at the
    // same moment cannot land on it too. False when the stop is full.
    bool ReserveBusStop();
    // The jump animation's moment of leaving the nest: on to its bus-stop place.
    void MoveToBusStop();

    // Hook: every bird leaves with its location.
    void OnLocationDestroy();

    void OnPointerTap(const Finger& finger) override;
    void Start() override { Setup(); }

    Stage* GetStage() const;
    QueuePosition* CurrentPosition() const;
    BirdPlace Place() const { return _place; }
    void SetPlace(BirdPlace place) { _place = place; }
    bool IsSchool() const { return _isSchool; }
    // A trainee whose kind was already waiting at the school when this run began: no lineage of this
    // run's road (the road census leaves it out).
    bool IsCarriedOver() const { return _carriedOver; }
    void SetCarriedOver(bool carried) { _carriedOver = carried; }
    // The draw order of the whole bird.
    int SortingOrder() const;
    StageManager* SyncedStageManager() const;
    SchoolManager* SyncedSchoolManager() const;
    const std::vector<Handle<GameObject>>& AllParts() const { return _allParts; }

private:
    void Trigger(const char* trigger);
    void SetAnimatorSpeed(float speed);
    void SetObjectLayer(const char* layerName);

    Handle<QueuePosition> _currentPosition;
    Handle<QueuePosition> _reservedBusStop;
    SequenceHandle _changePositionTween;
    Handle<SortingGroup> _sortingGroup;
    std::vector<Handle<GameObject>> _allParts;
    Handle<Collider2D> _collider;
    Handle<StageManager> _manager;
    Handle<SchoolManager> _schoolManager;
    Subscription _speedOnBooster;
    Subscription _speedOnLevel;
    BirdPlace _place = BirdPlace::None;
    bool _isTapable = false;
    bool _isSchool = false;
    bool _carriedOver = false;
    bool _setUp = false;
};

}  // namespace pv
