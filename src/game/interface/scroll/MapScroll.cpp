/*
 * Moves the map camera against the finger so that the map seems to follow it. Start places the
 * camera and subscribes to the held finger; each event then measures the finger's world delta,
 * subtracts it from the local position and clamps the result so the frame stays in the area. Area
 * is computed afresh every time, in the parent's frame, because that is where the local position
 * is written.
 */
#include "game/interface/scroll/MapScroll.hpp"

#include <algorithm>

#include "engine/BoxCollider2D.hpp"
#include "engine/Camera.hpp"
#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"
#include "engine/Input.hpp"
#include "engine/Log.hpp"
#include "engine/Transform.hpp"
#include "game/core/ReferenceModule.hpp"
#include "game/interface/scroll/FingerWorldExtensions.hpp"
#include "game/world/CameraSettingsModule.hpp"
#include "game/world/IWindows.hpp"

namespace pv {

Camera* MapScroll::MainCamera() const {
    return _referenceModule != nullptr ? _referenceModule->mainCamera.Get() : nullptr;
}

Rect MapScroll::Area() const {
    const BoxCollider2D* area = scrollArea.Get();
    if (area == nullptr) return {};
    const Rect world = area->Bounds();
    const Transform* parent = GetTransform().Parent();
    if (parent == nullptr) return world;
    const Vector2 a = parent->InverseTransformPoint(world.Min());
    const Vector2 b = parent->InverseTransformPoint(world.Max());
    // A parent with a negative scale or a rotation can swap the corners' order, so minimum and
    // maximum are taken again after the conversion.
    return Rect::MinMax({std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)});
}

void MapScroll::Start() {
    const Rect area = Area();
    // Returning before the subscription leaves the camera where the level put it, and no finger
    // reaches it.
    if (area.Empty()) {
        Log::Error("[MapScroll] " + GetGameObject().Name() + " has no scrollArea; the map cannot be dragged");
        return;
    }
    const float left = area.x;
    const float centre = area.Center().x;
    // For an area from x = -10 to 10 the camera starts at (-10 + 0) / 2 = -5.
    GetTransform().SetLocalPosition({(left + centre) * 0.5f, area.Center().y, Depth});
    if (Engine::HasCurrent())
        _set = Engine::Current().GetInput().OnFingerSet.Subscribe([this](const Finger& f) { FingerSet(f); });
}

void MapScroll::FingerSet(const Finger& finger) {
    if (!GetGameObject().ActiveInHierarchy()) return;
    if (_interfaceModule != nullptr && _interfaceModule->IsAnyScreenOpened()) return;
    const Camera* main = MainCamera();
    const Rect area = Area();
    if (main == nullptr || area.Empty()) return;
    const Vector2 d = FingerWorldExtensions::GetLastWorldDelta2D(finger, GetGameObject(), *main);
    // Half the visible frame is needed because the position is the frame's centre. Without the
    // settings module, the width falls back to a constant and the height to the camera's own size.
    const float halfWidth =
        (_cameraSettingsModule != nullptr ? _cameraSettingsModule->GetScreenWidthInUnits()
                                          : 2.0f * CameraSettingsModule::ScreenHalfWidth) *
        0.5f;
    const float halfHeight =
        (_cameraSettingsModule != nullptr ? _cameraSettingsModule->GetScreenHeightInUnits()
                                          : 2.0f * main->OrthographicSize()) *
        0.5f;
    Vector3 position = GetTransform().LocalPosition();
    // Left edge first, then the right one: an area narrower than the frame keeps it at the right.
    float x = position.x - d.x;
    // With an area from 0 to 10 and a half width of 3, x stays within 3 and 7.
    if (x - halfWidth < area.x) x = area.x + halfWidth;
    if (x + halfWidth > area.XMax()) x = area.XMax() - halfWidth;
    float y = position.y - d.y;
    // The same order as for x: an area less high than the frame ends up aligned at its YMax edge.
    if (y - halfHeight < area.y) y = area.y + halfHeight;
    if (y + halfHeight > area.YMax()) y = area.YMax() - halfHeight;
    position.x = x;
    position.y = y;
    GetTransform().SetLocalPosition(position);
}

}  // namespace pv
