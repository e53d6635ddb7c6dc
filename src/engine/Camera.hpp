#pragma once

#include <cstdint>

#include "engine/Color.hpp"
#include "engine/Component.hpp"
#include "engine/Matrix2D.hpp"
#include "engine/ObjectLayers.hpp"
#include "engine/Rect.hpp"
#include "engine/Screen.hpp"
#include "engine/Vector2.hpp"

namespace pv {

enum class CameraClearFlags : std::uint8_t {
    SolidColor,  // fills its viewport with the background colour first
    Nothing,     // draws over what the cameras before it drew
};

// An orthographic camera looking down the z axis from its object's position (and turned with its
// rotation; its scale is ignored). Cameras draw in order of depth, the lowest first, each into its
// viewport; the one drawn last is on top and gets the first chance at a touch.
class Camera : public Component {
public:
    ~Camera() override;
    void Awake() override;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled) { _enabled = enabled; }

    // Half the visible height in world units. Not positive: logged and kept.
    float OrthographicSize() const { return _orthographicSize; }
    void SetOrthographicSize(float size);

    // The part of the screen it draws into, as fractions of the screen: origin top left, y down, like
    // screen pixels. Clamped to the screen.
    Rect ViewportRect() const { return _viewport; }
    void SetViewportRect(Rect viewport);

    std::uint32_t CullingMask() const { return _cullingMask; }
    void SetCullingMask(std::uint32_t mask) { _cullingMask = mask; }
    bool ShowsLayer(int layer) const { return ObjectLayers::InMask(layer, _cullingMask); }

    float Depth() const { return _depth; }
    void SetDepth(float depth) { _depth = depth; }
    Color BackgroundColor() const { return _backgroundColor; }
    void SetBackgroundColor(Color color) { _backgroundColor = color; }
    CameraClearFlags ClearFlags() const { return _clearFlags; }
    void SetClearFlags(CameraClearFlags flags) { _clearFlags = flags; }

    // The viewport in screen pixels.
    Rect PixelRect(const Screen& screen) const;
    // Width over height of the viewport; 0 when it is empty.
    float Aspect(const Screen& screen) const;
    // Screen pixels per world unit (the same both ways: pixels are square).
    float PixelsPerUnit(const Screen& screen) const;
    // Visible width in world units.
    float OrthographicWidth(const Screen& screen) const { return 2.0f * _orthographicSize * Aspect(screen); }

    // World units to screen pixels (origin top left, y down) and back. Points outside the viewport map
    // as well; an empty viewport maps every world point to its corner and every screen point to the
    // camera's position.
    Matrix2D WorldToScreenMatrix(const Screen& screen) const;
    Vector2 WorldToScreenPoint(Vector2 world, const Screen& screen) const;
    Vector2 ScreenToWorldPoint(Vector2 screen, const Screen& screenSize) const;
    // The same with the running engine's screen (the default screen when no engine runs).
    Vector2 WorldToScreenPoint(Vector2 world) const;
    Vector2 ScreenToWorldPoint(Vector2 screen) const;
    bool ViewportContains(Vector2 screenPoint, const Screen& screen) const {
        return PixelRect(screen).Contains(screenPoint);
    }

    // Active in the world and enabled.
    bool IsLive() const;

private:
    Rect _viewport{0.0f, 0.0f, 1.0f, 1.0f};
    Color _backgroundColor = Color::Black();
    float _orthographicSize = 5.0f;
    float _depth = 0.0f;
    std::uint32_t _cullingMask = ObjectLayers::kEverything;
    CameraClearFlags _clearFlags = CameraClearFlags::SolidColor;
    const GameObject* _indexedOn = nullptr;
    bool _enabled = true;
};

}  // namespace pv
