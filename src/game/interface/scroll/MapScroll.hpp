#pragma once

#include "engine/Component.hpp"
#include "engine/Handle.hpp"
#include "engine/Rect.hpp"
#include "engine/Subscription.hpp"

namespace pv {

class BoxCollider2D;
class Camera;
class CameraSettingsModule;
class IWindows;
class ReferenceModule;
struct Finger;

// The map camera dragged over the map: the map follows the finger, with no fling, and the camera's
// frame never shows past `scrollArea`. It starts at the left of the area, halfway between its left
// edge and its centre, at the centre's height. No drag moves it while a window is open, nor while
// the map is closed (its camera's object is off then).
class MapScroll : public Component {
public:
    static inline ReferenceModule* _referenceModule = nullptr;
    static inline CameraSettingsModule* _cameraSettingsModule = nullptr;
    static inline IWindows* _interfaceModule = nullptr;
    // Its local z.
    static constexpr float Depth = -3.0f;

    // Level data: the box bounding the map.
    Handle<BoxCollider2D> scrollArea;

    void Start() override;
    void FingerSet(const Finger& finger);

    // The area in the frame of this object's parent (where its local position lives); empty without
    // an area.
    Rect Area() const;

private:
    Camera* MainCamera() const;

    Subscription _set;
};

}  // namespace pv
