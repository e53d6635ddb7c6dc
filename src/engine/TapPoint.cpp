/*
 * Works out the screen point at which an object would be tapped, then tests that point with the
 * pointer raycast. Of picks a world point and a camera to project it; Reaches builds on it and
 * adds the screen bounds and occlusion checks.
 */
#include "engine/TapPoint.hpp"

#include <cmath>

#include "engine/Camera.hpp"
#include "engine/Collider2D.hpp"
#include "engine/GameObject.hpp"
#include "engine/PointerDispatcher.hpp"
#include "engine/Screen.hpp"
#include "engine/World.hpp"

namespace pv {

std::optional<Vector2> TapPoint::Of(World& world, const Screen& screen, const GameObject& object) {
    Vector2 point = object.GetTransform().Position().XY();
    for (const Collider2D* c : object.GetComponents<Collider2D>()) {
        if (c->IsLive()) {
            point = c->Bounds().Center();
            break;
        }
    }
    // A camera with an empty pixel rectangle is passed over like a dead one. NaN depth counts as
    // 0, since a NaN in the comparison below would always be false and make the choice depend on
    // visiting order.
    const Camera* best = nullptr;
    for (const Camera* c : world.FindAllObjectsOfType<Camera>(false)) {
        if (!c->IsLive() || !c->ShowsLayer(object.Layer()) || c->PixelRect(screen).Empty()) continue;
        auto depth = [](const Camera* cam) { return std::isnan(cam->Depth()) ? 0.0f : cam->Depth(); };
        // Drawn last is on top: higher depth, then later in the tree.
        if (best == nullptr || depth(c) >= depth(best)) best = c;
    }
    if (best == nullptr) return std::nullopt;
    return best->WorldToScreenPoint(point, screen);
}

bool TapPoint::Reaches(World& world, const Screen& screen, const GameObject& object) {
    const std::optional<Vector2> point = Of(world, screen, object);
    if (!point) return false;
    // The far edges are exclusive: on a screen 100 wide, x = 99.5 passes and x = 100 fails.
    if (point->x < 0 || point->y < 0 || point->x >= static_cast<float>(screen.width) ||
        point->y >= static_cast<float>(screen.height))
        return false;
    const PointerDispatcher::Hit hit = PointerDispatcher::Raycast(world, screen, *point);
    // The hit must belong to this very object; a collider on a child or parent object does not
    // count.
    return hit && &hit.collider->GetGameObject() == &object;
}

}  // namespace pv
