/*
 * Carries a finger's press, release and tap to the handlers of the object it touched. OnDown
 * records the object under the finger; OnUp takes that record out, casts again and, if the same
 * object is still hit, leaves it for OnTap. The tap therefore needs its finger's release to arrive
 * first, with no other release between them. Objects are held through handles from one event to
 * the next, since they may die meanwhile.
 */
#include "engine/PointerDispatcher.hpp"

#include <algorithm>
#include <cmath>

#include "engine/Camera.hpp"
#include "engine/Collider2D.hpp"
#include "engine/GameObject.hpp"
#include "engine/Physics2D.hpp"
#include "engine/PointerHandlers.hpp"
#include "engine/Screen.hpp"
#include "engine/World.hpp"

namespace pv {
namespace {

// Calls `call` on every handler of the interface on the first object, from `start` up, that has one.
template <class Interface, class Call>
void Deliver(GameObject* start, Call call) {
    for (GameObject* object = start; object; object = object->Parent()) {
        // Gathered before the first call, so a handler that adds or removes components does not
        // disturb the loop. Kept as Component pointers because the interfaces have no IsDestroyed.
        std::vector<Component*> handlers;
        for (Component* c : object->GetComponents<Component>()) {
            if (dynamic_cast<Interface*>(c)) handlers.push_back(c);
        }
        if (handlers.empty()) continue;
        // Memory stays until the end of the frame, so a handler destroyed by an earlier one is only
        // skipped.
        for (Component* c : handlers) {
            if (!c->IsDestroyed()) call(*dynamic_cast<Interface*>(c));
        }
        return;
    }
}

}  // namespace

PointerDispatcher::PointerDispatcher(Input& input, World& world, const Screen& screen)
    : _world(world), _screen(screen) {
    // The callbacks hold this, so the dispatcher must stay at one address while subscribed.
    _down = input.OnFingerDown.Subscribe([this](const Finger& f) { OnDown(f); });
    _up = input.OnFingerUp.Subscribe([this](const Finger& f) { OnUp(f); });
    _tap = input.OnFingerTap.Subscribe([this](const Finger& f) { OnTap(f); });
}

PointerDispatcher::Hit PointerDispatcher::Raycast(World& world, const Screen& screen, Vector2 screenPoint) {
    std::vector<Camera*> cameras = world.FindAllObjectsOfType<Camera>(false);
    std::erase_if(cameras, [](const Camera* c) { return !c->IsLive(); });
    // Drawn last first: higher depth, then later in the tree. A stable insertion: there are a few, and
    // a touch should not allocate a sort's buffer.
    std::reverse(cameras.begin(), cameras.end());
    // A NaN depth counts as 0, as comparisons with NaN are false and would spoil the order.
    auto depth = [](const Camera* c) { return std::isnan(c->Depth()) ? 0.0f : c->Depth(); };
    // The strict comparison keeps equal depths in reversed tree order: A(0), B(1), C(0) is
    // reversed to C, B, A and ends as B, C, A.
    for (std::size_t i = 1; i < cameras.size(); ++i) {
        Camera* camera = cameras[i];
        std::size_t j = i;
        for (; j > 0 && depth(cameras[j - 1]) < depth(camera); --j) cameras[j] = cameras[j - 1];
        cameras[j] = camera;
    }
    for (const Camera* camera : cameras) {
        if (!camera->ViewportContains(screenPoint, screen)) continue;
        Vector2 worldPoint = camera->ScreenToWorldPoint(screenPoint, screen);
        if (Collider2D* c = Physics2D::OverlapPoint(world, worldPoint, camera->CullingMask()))
            return {c, camera, worldPoint};
    }
    return {};
}

PointerDispatcher::Hit PointerDispatcher::Raycast(Vector2 screenPoint) const {
    return Raycast(_world, _screen, screenPoint);
}

GameObject* PointerDispatcher::PressedObject(int finger) const {
    for (const Press& p : _presses) {
        if (p.finger == finger) return p.object.Get();
    }
    return nullptr;
}

void PointerDispatcher::OnDown(const Finger& finger) {
    Hit hit = Raycast(finger.screenPosition);
    GameObject* object = hit ? &hit.collider->GetGameObject() : nullptr;
    auto it = std::find_if(_presses.begin(), _presses.end(),
                           [&](const Press& p) { return p.finger == finger.index; });
    if (it != _presses.end()) {
        it->object = object;
    } else {
        // A press on empty space is recorded too, with no object, so its release calls nothing
        // even if the finger has slid onto something.
        _presses.push_back({finger.index, object});
    }
    if (object) Deliver<IPointerDown>(object, [&](IPointerDown& h) { h.OnPointerDown(finger); });
}

void PointerDispatcher::OnUp(const Finger& finger) {
    // Cleared ahead of the early returns, so a release that ends there leaves no older target for
    // OnTap.
    _tapFinger = -1;
    _tapObject.Reset();
    auto it = std::find_if(_presses.begin(), _presses.end(),
                           [&](const Press& p) { return p.finger == finger.index; });
    if (it == _presses.end()) return;
    // Read out before the erase invalidates the iterator. With the record gone, PressedObject
    // gives nullptr for this finger inside the release handlers.
    GameObject* pressed = it->object.Get();
    _presses.erase(it);
    if (!pressed) return;
    // Decided before the release handlers run, which may move or hide the object.
    Hit hit = Raycast(finger.screenPosition);
    // Objects are compared, not colliders, so pressing one collider and releasing on another of
    // the same object still counts.
    if (hit && &hit.collider->GetGameObject() == pressed) {
        _tapFinger = finger.index;
        _tapObject = pressed;
    }
    Deliver<IPointerUp>(pressed, [&](IPointerUp& h) { h.OnPointerUp(finger); });
}

void PointerDispatcher::OnTap(const Finger& finger) {
    if (finger.index != _tapFinger) return;
    GameObject* object = _tapObject.Get();
    // Forgotten before the handlers run, so one release leads to one tap at most.
    _tapFinger = -1;
    _tapObject.Reset();
    if (object && !object->IsDestroyed())
        Deliver<IPointerTap>(object, [&](IPointerTap& h) { h.OnPointerTap(finger); });
}

}  // namespace pv
