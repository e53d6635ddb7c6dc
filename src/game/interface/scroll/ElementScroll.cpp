/*
 * Turns finger events into movement of one local coordinate. A finger down only decides whether a
 * drag begins; each finger set while it lasts moves the element by the finger's delta, and the
 * finger up turns the gesture into a speed. Update then glides on that speed and applies the
 * limits. The handlers share _startedScrolling, _currentSpeed and _direction, so they rely on
 * events coming in the order down, set, up.
 */
#include "game/interface/scroll/ElementScroll.hpp"

#include <algorithm>
#include <cmath>

#include "engine/BoxCollider2D.hpp"
#include "engine/Camera.hpp"
#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"
#include "engine/Input.hpp"
#include "engine/Physics2D.hpp"
#include "engine/SpriteMask.hpp"
#include "engine/Transform.hpp"
#include "game/core/ReferenceModule.hpp"
#include "game/interface/scroll/FingerWorldExtensions.hpp"

namespace pv {
namespace {
using FW = FingerWorldExtensions;
}  // namespace

void ElementScroll::Start() {
    // An element built with `subscribes` false takes no events here; its handlers must be called
    // from elsewhere, as HorizontalElementScroll's public ones are.
    if (!_subscribes || !Engine::HasCurrent()) return;
    Input& input = Engine::Current().GetInput();
    _down = input.OnFingerDown.Subscribe([this](const Finger& f) { OnFingerDown(f); });
    _set = input.OnFingerSet.Subscribe([this](const Finger& f) { OnFingerSet(f); });
    _up = input.OnFingerUp.Subscribe([this](const Finger& f) { OnFingerUp(f); });
}

Camera* ElementScroll::MainCamera() const {
    return _referenceModule != nullptr ? _referenceModule->mainCamera.Get() : nullptr;
}

// A list in a closed window keeps its subscriptions; it must neither move nor restart the fingers
// that another scroll is measuring.
bool ElementScroll::Hears() const { return GetGameObject().ActiveInHierarchy() && MainCamera() != nullptr; }

bool ElementScroll::InViewport(Vector2 world) const {
    const SpriteMask* mask = viewport.Get();
    if (mask == nullptr) return true;
    // The comparison is made in the mask's own space, so a moved, scaled or turned mask needs no
    // special case.
    const Vector2 local = mask->GetTransform().InverseTransformPoint(world);
    Vector2 corners[4];
    mask->LocalCorners(corners);
    const auto [minX, maxX] = std::minmax({corners[0].x, corners[1].x, corners[2].x, corners[3].x});
    const auto [minY, maxY] = std::minmax({corners[0].y, corners[1].y, corners[2].y, corners[3].y});
    return local.x >= minX && local.x <= maxX && local.y >= minY && local.y <= maxY;
}

float ElementScroll::AxisPosition() const { return On(GetTransform().LocalPosition().XY()); }

void ElementScroll::SetAxisPosition(float value) {
    Transform& transform = GetTransform();
    Vector3 position = transform.LocalPosition();
    (_axis == Axis::X ? position.x : position.y) = value;
    transform.SetLocalPosition(position);
}

void ElementScroll::ResetPosition() {
    _currentSpeed = 0.0f;
    SetAxisPosition(0.0f);
}

void ElementScroll::Update(float dt) {
    const float moved = AxisPosition() + ScrollFling::Glide(_currentSpeed, speedDecrement, dt) *
                                             static_cast<float>(_direction);
    // std::clamp needs its bounds in order, so the limits are sorted first. Drags are not clamped
    // when they are applied: with limits 0 and 3, one that reached 3.4 is brought back to 3 here.
    SetAxisPosition(
        std::clamp(moved, std::min(LowerLimit(), UpperLimit()), std::max(LowerLimit(), UpperLimit())));
}

void ElementScroll::OnFingerDown(const Finger& finger) {
    if (!Hears()) return;
    const GameObject& self = GetGameObject();
    const Vector2 start = FW::GetStartWorldPosition2D(finger, self, *MainCamera());
    const Collider2D* hit = Physics2D::OverlapPoint(GetWorld(), start);
    if (hit == nullptr) return;
    const BoxCollider2D* own = self.GetComponent<BoxCollider2D>();
    // Another collider may have been the one hit, so the element's own box is tested separately
    // for the start point.
    if (own == nullptr || !own->Enabled() || !own->Bounds().Contains(start) || !InViewport(start)) return;
    const bool behind =
        hit->GetGameObject().GetTransform().LocalPosition().z > GetTransform().LocalPosition().z;
    if (hit != static_cast<const Collider2D*>(own) && !behind) return;
    _startedScrolling = true;
}

void ElementScroll::OnFingerSet(const Finger& finger) {
    if (!Hears()) return;
    const GameObject& self = GetGameObject();
    const Camera& main = *MainCamera();
    const float delta = On(FW::GetLastWorldDelta2D(finger, self, main));
    // This comes before the drag check, so a finger that began elsewhere can also turn the
    // direction and stop a glide.
    if (ScrollFling::Turn(finger, delta, true, _direction)) _currentSpeed = 0.0f;
    if (!_startedScrolling) return;
    // While held, the element moves by the finger's delta alone; a leftover speed would make
    // Update add a glide to it.
    _currentSpeed = 0.0f;
    SetAxisPosition(AxisPosition() + delta);
}

void ElementScroll::OnFingerUp(const Finger& finger) {
    if (!_startedScrolling) return;
    if (Hears()) {
        const GameObject& self = GetGameObject();
        const Camera& main = *MainCamera();
        // From where the finger started or last turned: its start moves with every restart, its own
        // or another scroll's, and so stays in step with the age the speed divides by.
        const float travel = std::fabs(On(FW::GetWorldTouchDelta2D(finger, self, main)));
        const auto axis = [&](const FingerSnapshot& shot) {
            return On(FW::GetWorldPosition2D(shot, self, main));
        };
        _currentSpeed += ScrollFling::ReleaseSpeed(
            finger, travel, axis,
            {speedMultiplier, speedDecrement, lastSnapshotOffset, minimalFingerAgeToStop});
    }
    // Cleared even when the element no longer hears, so a window closed during a drag does not
    // resume it on opening again.
    _startedScrolling = false;
}

}  // namespace pv
