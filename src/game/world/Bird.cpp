/*
 * Carries out what a bird does on its road: switching its bodies as it grows, drawing it in the
 * right layer and moving it between places. Moves trigger an animation, then append tweens to a
 * sequence from GetSequence, which picks the school, the stage or a plain one. A place is assigned
 * to the bird before it sets out and marked as arrived only when the sequence completes and the
 * place is still its own. Setup has to run first, since layers, draw order and tapping use the
 * parts it collects.
 */
#include "game/world/Bird.hpp"

#include <cmath>

#include "engine/Animator.hpp"
#include "engine/Collider2D.hpp"
#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/ObjectLayers.hpp"
#include "engine/Renderer.hpp"
#include "engine/Sequence.hpp"
#include "engine/SortingGroup.hpp"
#include "engine/SpriteRenderer.hpp"
#include "engine/Tween.hpp"
#include "engine/TweenManager.hpp"
#include "game/world/FlyingSchool.hpp"
#include "game/world/QueuePosition.hpp"
#include "game/world/RoadCensus.hpp"
#include "game/world/SchoolManager.hpp"
#include "game/world/Stage.hpp"
#include "game/world/StageManager.hpp"
#include "game/world/ViewHelpers.hpp"

namespace pv {
namespace {
using view::Show;

// Depth first, the object itself before its children. The list is a snapshot: a part attached
// after Setup is not in it, and a destroyed one is skipped through its handle.
void CollectParts(GameObject& object, std::vector<Handle<GameObject>>& out) {
    out.emplace_back(object);
    for (std::size_t i = 0; i < object.ChildCount(); ++i) CollectParts(object.Child(i), out);
}
}  // namespace

const char* BirdPlaceName(BirdPlace place) {
    switch (place) {
        case BirdPlace::None:
            return "None";
        case BirdPlace::Arriving:
            return "Arriving";
        case BirdPlace::Queued:
            return "Queued";
        case BirdPlace::ToNest:
            return "ToNest";
        case BirdPlace::InNest:
            return "InNest";
        case BirdPlace::FlyingOff:
            return "FlyingOff";
        case BirdPlace::ToBusStop:
            return "ToBusStop";
        case BirdPlace::AtBusStop:
            return "AtBusStop";
        case BirdPlace::OnBus:
            return "OnBus";
        case BirdPlace::Trainee:
            return "Trainee";
        case BirdPlace::Leaving:
            return "Leaving";
    }
    // Reached only by a value outside the enum. With no default case, compilers can warn when a
    // new place has no name here.
    return "?";
}

void Bird::Setup() {
    if (_setUp) return;
    _setUp = true;
    _allParts.clear();
    CollectParts(GetGameObject(), _allParts);
    _sortingGroup = Handle<SortingGroup>(GetGameObject().GetComponent<SortingGroup>());
    if (!_sortingGroup)
        Log::Warning("[Bird] " + GetGameObject().Name() +
                     " has no SortingGroup; its parts change order one by one");
    Collider2D* collider = GetGameObject().GetComponent<Collider2D>();
    // A collider on the bird itself wins over one on a child; with neither, the handle stays empty
    // and SetIsTapable changes only the flag.
    if (collider == nullptr) collider = GetGameObject().GetComponentInChildren<Collider2D>(true);
    _collider = Handle<Collider2D>(collider);
    // Only the school lets birds be tapped; elsewhere a bird must not take the taps of its nest.
    SetIsTapable(false);
}

void Bird::SetIsTapable(bool tapable) {
    _isTapable = tapable;
    if (Collider2D* collider = _collider.Get()) collider->SetEnabled(tapable);
}

// The lift of 0.5 is added to the current position, so a second call would raise the bird again.
void Bird::SetEgg() {
    Show(main, false);
    Show(egg, true);
    Transform& t = GetTransform();
    t.SetLocalPosition(t.LocalPosition() + Vector3(0, 0.5f, 0));
}

void Bird::EnableEggGrowUpEffect() { Show(eggGrowingUpEffect, true); }
void Bird::EnableGrowUpEffect() { Show(babyGrowingUpEffect, true); }

// Hides only the egg and relies on SetEgg having hidden the adult body; SetSmallBird in turn hides
// only the baby. The growth steps therefore belong in that order.
void Bird::SetBaby() {
    Show(egg, false);
    Show(baby, true);
}

void Bird::SetSmallBird() {
    Show(baby, false);
    Show(main, true);
    Show(backpack, true);
    SetScale(_smallBirdScale);
}

void Bird::SetScale(float scale) {
    GameObject* body = main.Get();
    if (body == nullptr) return;
    // The offset is half the scale: 0.6 puts the body at y -0.3, a full 1 at -0.5.
    body->GetTransform().SetLocalScale(Vector2(scale, scale));
    // The body's feet stay on the bird's ground line.
    body->GetTransform().SetLocalPosition(Vector3(0, -0.5f * scale, 0));
}

void Bird::EnableHat() { Show(hat, true); }

void Bird::SetFace(bool isHappy) {
    Show(happyFace, isHappy);
    Show(neutralFace, !isHappy);
}

// Relative to the current direction: two calls cancel out.
void Bird::Flip() {
    Transform& t = GetTransform();
    Vector2 scale = t.LocalScale();
    t.SetLocalScale(Vector2(-scale.x, scale.y));
}

// Adds to the present order instead of setting it. Without a group every renderer moves by the
// same amount, so the parts keep their order among themselves.
void Bird::IncrementSortingOrder(int amount) {
    if (SortingGroup* group = _sortingGroup.Get()) {
        group->SetSortingOrder(group->SortingOrder() + amount);
        return;
    }
    for (const auto& part : _allParts)
        if (GameObject* o = part.Get())
            for (Renderer* r : o->GetComponents<Renderer>()) r->SetSortingOrder(r->SortingOrder() + amount);
}

// Without a group only the renderer on the root object is read, and 0 stands for having none;
// child renderers may have other orders.
int Bird::SortingOrder() const {
    if (const SortingGroup* group = _sortingGroup.Get()) return group->SortingOrder();
    const Renderer* r = GetGameObject().GetComponent<Renderer>();
    return r != nullptr ? r->SortingOrder() : 0;
}

void Bird::SetObjectLayer(const char* layerName) {
    const int layer = ObjectLayers::NameToLayer(layerName);
    // A negative number means that the name is unknown; the parts then keep the layer they had.
    if (layer < 0) {
        Log::Error(std::string("[Bird] No object layer named ") + layerName);
        return;
    }
    for (const auto& part : _allParts)
        if (GameObject* o = part.Get()) o->SetLayer(layer);
}

void Bird::SetSchoolLayers() {
    // Decides more than drawing: from here on GetSequence looks for a school before a stage.
    // Nothing in this class clears it, SetStageLayers included.
    _isSchool = true;
    if (SortingGroup* group = _sortingGroup.Get()) group->SetSortingLayerName("FlyingSchool");
    if (auto* sprite = GetGameObject().GetComponent<SpriteRenderer>())
        sprite->SetSortingLayerName("FlyingSchool");
    SetObjectLayer("Default");
}

void Bird::SetStageLayers() {
    if (SortingGroup* group = _sortingGroup.Get()) group->SetSortingLayerName("Stage");
    if (auto* sprite = GetGameObject().GetComponent<SpriteRenderer>()) sprite->SetSortingLayerName("Stage");
    SetObjectLayer("Scrollable");
}

// A bird with no animator still moves: the trigger is dropped, while the sequences run on.
void Bird::Trigger(const char* trigger) {
    if (Animator* a = animator.Get()) a->SetTrigger(trigger);
}

void Bird::Sit() { Trigger(SitTrigger); }
void Bird::Idle() { Trigger(IdleTrigger); }
void Bird::Walk() { Trigger(WalkTrigger); }
void Bird::WaitForJump() { Trigger(WaitForJumpTrigger); }
void Bird::Fly() { Trigger(FlyTrigger); }
void Bird::Jump() { Trigger(JumpTrigger); }

// The first match wins: a school among the parents, the given pilot, the stage, then a plain
// sequence. A school bird with neither school nor pilot falls through to the stage lookup.
Sequence& Bird::GetSequence() {
    if (_isSchool) {
        if (FlyingSchool* school = GetGameObject().GetComponentInParent<FlyingSchool>())
            return school->GetSyncedSequence(Life());
        // A school bird away from any school still follows the pilot it was given.
        if (SchoolManager* pilot = _schoolManager.Get()) return pilot->CreateSyncedSequence(Life());
    }
    if (Stage* stage = GetStage()) return stage->GetSyncedSequence(Life());
    return Engine::Current().Tweens().CreateSequence(Life());
}

// Returns the sequence so that the caller can append steps or set OnComplete. The duration is
// sequence time, so the real time depends on the speed of the bird's place.
Sequence& Bird::FlyTo(Vector3 target, float duration) {
    Fly();
    Sequence& sequence = GetSequence();
    sequence.Append(MoveTo(GetGameObject(), target, duration).SetEase(Ease::Linear));
    return sequence;
}

Sequence& Bird::WalkTo(Vector3 target, float duration) {
    Walk();
    Sequence& sequence = GetSequence();
    sequence.Append(MoveTo(GetGameObject(), target, duration).SetEase(Ease::Linear));
    return sequence;
}

void Bird::SetAnimatorSpeed(float speed) {
    for (const Handle<Animator>* a : {&animator, &eggAnimator, &babyAnimator})
        if (Animator* live = a->Get()) live->SetSpeed(speed);
}

// Takes over the present speed at once, because the events report only later changes. Both
// overloads store into the same two subscriptions, so the bird holds those of the manager it was
// synced with last.
void Bird::SyncAnimator(StageManager& manager) {
    _manager = Handle<StageManager>(manager);
    SetAnimatorSpeed(manager.SpeedMultiplier());
    auto follow = [this] {
        if (StageManager* m = _manager.Get()) SetAnimatorSpeed(m->SpeedMultiplier());
    };
    _speedOnBooster = manager.OnBoosterStateChanged.Subscribe(follow);
    _speedOnLevel = manager.OnLevelChanged.Subscribe(follow);
}

void Bird::SyncAnimator(SchoolManager& manager) {
    _schoolManager = Handle<SchoolManager>(manager);
    SetAnimatorSpeed(manager.SpeedMultiplier());
    auto follow = [this] {
        if (SchoolManager* m = _schoolManager.Get()) SetAnimatorSpeed(m->SpeedMultiplier());
    };
    _speedOnBooster = manager.OnBoosterStateChanged.Subscribe(follow);
    _speedOnLevel = manager.OnLevelChanged.Subscribe(follow);
}

StageManager* Bird::SyncedStageManager() const { return _manager.Get(); }
SchoolManager* Bird::SyncedSchoolManager() const { return _schoolManager.Get(); }

void Bird::SetQueuePosition(QueuePosition& position) {
    // An unfinished walk would go on pulling the bird towards its former place while the new one
    // runs.
    _changePositionTween.Kill();
    // The old place is cleared only while it still names this bird; by now it may belong to
    // another, whose claim must stay.
    if (QueuePosition* old = _currentPosition.Get())
        if (old->AssignedBird() == this) old->Clear();
    _currentPosition = Handle<QueuePosition>(position);
    // Assigned before the walk starts, so the place counts as taken while the bird is on its way.
    position.Assign(this);

    const Vector3 here = GetTransform().Position();
    const Vector3 target(position.GetTransform().Position().x, here.y, here.z);
    _place = BirdPlace::Arriving;
    // The distance serves as the duration: from x 5 to x 2 takes 3 seconds. Only x changes, as the
    // target keeps the bird's own y and z.
    Sequence& walk = WalkTo(target, std::fabs(target.x - here.x));
    Handle<QueuePosition> place(position);
    walk.OnComplete([this, place] {
        if (IsDestroyed()) return;
        QueuePosition* p = place.Get();
        // The place may have been destroyed or given to another bird during the walk. The bird
        // then idles where it stopped, and its state stays Arriving.
        if (p != nullptr && p->AssignedBird() == this) {
            _place = BirdPlace::Queued;
            p->SetArrived(true);
        }
        Idle();
    });
    _changePositionTween = SequenceHandle(walk);
}

// Only claims the place: the current position and the state change later, in MoveToBusStop, which
// uses up the reservation.
bool Bird::ReserveBusStop() {
    Stage* stage = GetStage();
    if (stage == nullptr) return false;
    QueuePosition* free = stage->FirstEmptyBusStopPosition();
    if (free == nullptr) return false;
    free->Assign(this);
    _reservedBusStop = Handle<QueuePosition>(free);
    return true;
}

void Bird::MoveToBusStop() {
    Stage* stage = GetStage();
    if (stage == nullptr) {
        Log::Error("[Bird] " + GetGameObject().Name() + " left its nest outside any stage");
        return;
    }
    QueuePosition* position = _reservedBusStop.Get();
    // Without a reservation, or when the reserved place has gone or names another bird, the first
    // free place is taken instead.
    if (position == nullptr || position->AssignedBird() != this)
        position = stage->FirstEmptyBusStopPosition();
    _reservedBusStop.Reset();
    if (position == nullptr) {
        Log::Warning("[Bird] The bus stop of stage " + std::to_string(stage->index + 1) + " is full; " +
                     GetGameObject().Name() + " stays where it is");
        return;
    }
    // The index sets the draw order: place 2 adds 2, place 3 adds 3 + 15 = 18, on top of the order
    // the bird already has.
    const int i = stage->BusStopIndexOf(*position);
    position->Assign(this);
    _currentPosition = Handle<QueuePosition>(position);
    // Odd places stand in the second row, in front of the first.
    IncrementSortingOrder(i % 2 == 1 ? i + 15 : i);
    // Has to come before the local positions are read: bird and place then share a parent, and
    // their coordinates can be compared directly.
    GetGameObject().SetParent(position->GetGameObject().Parent(), true);

    const Vector3 from = GetTransform().LocalPosition();
    const Vector3 place = position->GetTransform().LocalPosition();
    // The first leg never goes left. From x 1 to a place at 3 it covers the whole way in 0.7
    // seconds; from x 5 it ends at 5, and a walk of 2 units follows, taking 2 * 0.8 = 1.6 seconds.
    const float firstX = std::max(from.x, place.x);
    // Drawn once and used by both legs, so the walk stays level with the landing point.
    const float y = place.y + Engine::Current().GetRandom().Range(-0.1f, 0.2f);
    _place = BirdPlace::ToBusStop;
    Sequence& move = GetSequence();
    move.Append(MoveTo(GetGameObject(), Vector3(firstX, y, 0), 0.7f, Space::Local).SetEase(Ease::Linear));
    // An exact float comparison works here because firstX is a copy of one of the two values, not
    // a computed one.
    if (firstX != place.x) {
        // It landed to the right of its place: the rest is a walk.
        move.AppendCallback([this] { Walk(); });
        move.Append(
            MoveTo(GetGameObject(), Vector3(place.x, y, 0), std::fabs(place.x - firstX) * 0.8f, Space::Local)
                .SetEase(Ease::Linear));
    }
    Handle<QueuePosition> target(position);
    // The handle is captured instead of the pointer, since the place can be destroyed during the
    // move. The bird still counts as being at the stop, but no place is marked as arrived.
    move.OnComplete([this, target] {
        if (IsDestroyed()) return;
        Idle();
        _place = BirdPlace::AtBusStop;
        if (QueuePosition* p = target.Get())
            if (p->AssignedBird() == this) p->SetArrived(true);
    });
}

// The census has to be asked while the bird still exists, so the destruction comes last.
void Bird::OnLocationDestroy() {
    // A lineage of this run's road ends here by the location's rule.
    if (RoadCensus::IsOnRoad(*this)) RoadCensus::NoteLost(1);
    // Nothing this bird started may land on the next location's places.
    Engine::Current().Tweens().KillTarget(GetGameObject());
    GetWorld().Destroy(GetGameObject());
}

// The tapable flag is not tested here: SetIsTapable works by switching the collider, and this only
// passes on what arrives.
void Bird::OnPointerTap(const Finger&) { OnTap.Invoke(); }

// Looked up at each call instead of stored, so the answer follows a change of parent; null outside
// any stage.
Stage* Bird::GetStage() const { return GetGameObject().GetComponentInParent<Stage>(); }

QueuePosition* Bird::CurrentPosition() const { return _currentPosition.Get(); }

}  // namespace pv
