#pragma once

#include <vector>

#include "engine/Component.hpp"
#include "engine/Rect.hpp"
#include "engine/Vector3.hpp"
#include "game/interface/hud/LocationType.hpp"

namespace pv {

class CameraSettingsModule;
struct Screen;

// Keeps an interface element at a screen anchor (a corner, an edge, the centre) plus an offset,
// below the display's cut-out unless told to ignore it, and lifted by `bannersOffset` on tall phones
// where a banner takes the bottom. Placed before the first frame and again when the screen changes.
class InterfacePosition : public Component {
public:
    // Level data.
    LocationType location = LocationType::Center;
    Vector3 offset;
    bool ignoreNotch = false;
    Vector3 bannersOffset;

    // Written by each placement, in world units.
    float notchHeight = 0.0f;
    float diffY = 0.0f;

    static inline CameraSettingsModule* _camera = nullptr;

    // A tall phone of ratio at least this, reporting no cut-out, is taken to have one this high.
    static constexpr float ForcedNotchRatio = 1.9f;
    static constexpr float ForcedNotchSize = 1.2f;

    void Start() override;
    void LateUpdate(float dt) override;

    void Reposition();
    // The cut-out's height in world units (0 without one).
    float CheckAndroidNotch() const;
    static float CheckAndroidNotch(const Screen& screen, const std::vector<Rect>& cutouts,
                                   float cameraHeightInUnits);

    virtual void OnReposition() {}

private:
    int _placedWidth = -1;
    int _placedHeight = -1;
};

}  // namespace pv
