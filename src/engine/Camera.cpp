/*
 * Converts between world units and screen pixels, and enters the camera in its object's slots from
 * Awake until destruction. Every conversion goes through WorldToScreenMatrix, which undoes the
 * camera's placement and then scales by the viewport's pixel height; the way back inverts that
 * matrix. The viewport is stored as fractions, so pixel sizes are worked out from the screen
 * passed in on each call.
 */
#include "engine/Camera.hpp"

#include <algorithm>
#include <cmath>

#include "engine/ComponentIndex.hpp"
#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"
#include "engine/Log.hpp"

namespace pv {
namespace {

Screen RunningScreen() { return Engine::HasCurrent() ? Engine::Current().GetScreen() : Screen{}; }

// NaN fails the first comparison and becomes 0.
float Clamp01(float v) { return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f; }

}  // namespace

Camera::~Camera() {
    // Null when Awake never ran, and then there is no entry to take out.
    if (_indexedOn) ComponentIndex::Remove(_indexedOn, this);
}

void Camera::Awake() {
    _indexedOn = &GetGameObject();
    ComponentIndex::Add(_indexedOn, this);
}

void Camera::SetOrthographicSize(float size) {
    // The negated comparison also catches NaN. The scale computations divide by this size, so zero
    // must never be stored.
    if (!(size > 0.0f) || !std::isfinite(size)) {
        Log::Warning("[Render] Orthographic size " + std::to_string(size) + " on '" + GetGameObject().Name() +
                     "' is not positive; keeping " + std::to_string(_orthographicSize));
        return;
    }
    _orthographicSize = size;
}

void Camera::SetViewportRect(Rect v) {
    // Clamping both corners cuts off an overhanging part instead of shifting the rectangle: x
    // -0.25 with width 0.5 becomes x 0 with width 0.25.
    float x0 = Clamp01(v.x), y0 = Clamp01(v.y);
    float x1 = Clamp01(v.x + v.width), y1 = Clamp01(v.y + v.height);
    _viewport = Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}

Rect Camera::PixelRect(const Screen& screen) const {
    float w = static_cast<float>(std::max(0, screen.width)),
          h = static_cast<float>(std::max(0, screen.height));
    return {_viewport.x * w, _viewport.y * h, _viewport.width * w, _viewport.height * h};
}

float Camera::Aspect(const Screen& screen) const {
    Rect r = PixelRect(screen);
    return r.height > 0.0f ? r.width / r.height : 0.0f;
}

float Camera::PixelsPerUnit(const Screen& screen) const {
    return PixelRect(screen).height / (2.0f * _orthographicSize);
}

Matrix2D Camera::WorldToScreenMatrix(const Screen& screen) const {
    const Transform& t = GetTransform();
    Matrix2D view;
    // With unit scale the placement is only a turn and a move, so it can be inverted even when the
    // object's own scale is zero.
    Matrix2D::Trs(t.Position().XY(), t.Rotation(), Vector2::One()).TryInverse(view);
    Rect r = PixelRect(screen);
    // A viewport 600 pixels high with size 5 gives 60 pixels per unit, so a point one unit above
    // the camera lands 60 pixels above the viewport's centre.
    float ppu = r.height / (2.0f * _orthographicSize);
    Vector2 c = r.Center();
    // World y grows up, screen y grows down.
    Matrix2D toPixels{ppu, 0.0f, 0.0f, -ppu, c.x, c.y};
    return toPixels * view;
}

Vector2 Camera::WorldToScreenPoint(Vector2 world, const Screen& screen) const {
    return WorldToScreenMatrix(screen).TransformPoint(world);
}

Vector2 Camera::ScreenToWorldPoint(Vector2 point, const Screen& screen) const {
    Matrix2D inverse;
    // A viewport without height makes the scale 0, and such a matrix has no inverse.
    if (!WorldToScreenMatrix(screen).TryInverse(inverse)) return GetTransform().Position().XY();
    return inverse.TransformPoint(point);
}

Vector2 Camera::WorldToScreenPoint(Vector2 world) const { return WorldToScreenPoint(world, RunningScreen()); }
Vector2 Camera::ScreenToWorldPoint(Vector2 point) const { return ScreenToWorldPoint(point, RunningScreen()); }

bool Camera::IsLive() const { return _enabled && !IsDestroyed() && GetGameObject().ActiveInHierarchy(); }

}  // namespace pv
