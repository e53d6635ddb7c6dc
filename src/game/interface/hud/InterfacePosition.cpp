/*
 * Turns a screen anchor and an offset into a local position within the camera's view. Start
 * settles the offset and places the element; LateUpdate compares the screen's pixel size with the
 * one last used and places it again only after a change. Reposition finds the edges, subtracts the
 * cut-out height, adds the offset and calls OnReposition last, so an override sees the final
 * position.
 */
#include "game/interface/hud/InterfacePosition.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"
#include "engine/Log.hpp"
#include "engine/ScreenMeasures.hpp"
#include "game/world/CameraSettingsModule.hpp"

namespace pv {
namespace {

std::string Number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.7g", static_cast<double>(value));
    return text;
}

}  // namespace

// Names match exactly, case included. On false, out keeps its old value; name must not be null,
// because strcmp reads it.
bool ParseLocationType(const char* name, LocationType& out) {
    static const struct {
        const char* name;
        LocationType value;
    } names[] = {{"Left", LocationType::Left},
                 {"HorMiddle", LocationType::HorMiddle},
                 {"Right", LocationType::Right},
                 {"Top", LocationType::Top},
                 {"VerMiddle", LocationType::VerMiddle},
                 {"Bottom", LocationType::Bottom},
                 {"LeftTop", LocationType::LeftTop},
                 {"MiddleTop", LocationType::MiddleTop},
                 {"RightTop", LocationType::RightTop},
                 {"LeftMiddle", LocationType::LeftMiddle},
                 {"Center", LocationType::Center},
                 {"RightMiddle", LocationType::RightMiddle},
                 {"LeftBottom", LocationType::LeftBottom},
                 {"MiddleBottom", LocationType::MiddleBottom},
                 {"RightBottom", LocationType::RightBottom}};
    for (const auto& entry : names) {
        if (std::strcmp(entry.name, name) == 0) {
            out = entry.value;
            return true;
        }
    }
    return false;
}

void InterfacePosition::Start() {
    // Tall phones keep the bottom for the banner; the offset is changed once, for the run.
    if (ScreenMeasures::IsNarrow()) offset = offset + bannersOffset;
    Reposition();
}

void InterfacePosition::LateUpdate(float) {
    const Screen& screen = Engine::Current().GetScreen();
    if (screen.width != _placedWidth || screen.height != _placedHeight) Reposition();
}

void InterfacePosition::Reposition() {
    const Screen& screen = Engine::Current().GetScreen();
    _placedWidth = screen.width;
    _placedHeight = screen.height;
    const float right =
        _camera != nullptr ? _camera->GetScreenRightPos() : CameraSettingsModule::ScreenHalfWidth;
    // Without a camera the half-height is 12.8, which matches the full height of 25.6 in
    // CheckAndroidNotch; change both together.
    const float top = _camera != nullptr ? _camera->GetOrtoSize() : 12.8f;

    float x = 0.0f;
    // A composite value holds one flag per axis: RightTop is 12 = 4 + 8, giving x = right and y =
    // top. A lone flag such as Left leaves the other axis at 0.
    if (HasFlag(location, LocationType::HorMiddle))
        x = 0.0f;
    else if (HasFlag(location, LocationType::Right))
        x = right;
    else if (HasFlag(location, LocationType::Left))
        x = -right;

    float y = 0.0f;
    if (HasFlag(location, LocationType::VerMiddle))
        y = 0.0f;
    else if (HasFlag(location, LocationType::Bottom))
        y = -top;
    else if (HasFlag(location, LocationType::Top))
        y = top;

    // The cut-out height is taken off whatever the vertical anchor, so an element at the middle or
    // bottom also moves down unless ignoreNotch is set.
    if (!ignoreNotch) {
        notchHeight = CheckAndroidNotch();
        y -= notchHeight;
    }
    y += offset.y;
    diffY = y;
    GetTransform().SetLocalPosition(Vector3(x + offset.x, y, offset.z));
    OnReposition();
}

float InterfacePosition::CheckAndroidNotch() const {
    const float height = _camera != nullptr ? _camera->GetScreenHeightInUnits() : 25.6f;
    return CheckAndroidNotch(Engine::Current().GetScreen(), ScreenMeasures::Cutouts(), height);
}

float InterfacePosition::CheckAndroidNotch(const Screen& screen, const std::vector<Rect>& cutouts,
                                           float cameraHeightInUnits) {
    for (const Rect& cutout : cutouts)
        Log::Info("cutout - xMin: " + Number(cutout.x) + " xMax: " + Number(cutout.XMax()) +
                  " yMin: " + Number(cutout.y) + " yMax: " + Number(cutout.YMax()));
    const float screenHeight = static_cast<float>(screen.height);
    if (!cutouts.empty()) {
        const float upperScreenPart = screenHeight * 0.7f;
        bool any = false;
        float low = 0.0f;
        float high = 0.0f;
        for (const Rect& cutout : cutouts) {
            // Here y grows upwards: only cut-outs that start above 70% of the height count, which
            // leaves out those at the bottom or sides.
            if (!(cutout.y > upperScreenPart)) continue;
            low = any ? std::min(low, cutout.y) : cutout.y;
            high = any ? std::max(high, cutout.YMax()) : cutout.YMax();
            any = true;
        }
        if (!any || low == 0.0f || high == 0.0f) return 0.0f;
        // A cut-out may reach past the reported screen height; its upper edge then stands for the
        // full height.
        const float topEdge = std::max(screenHeight, high);
        // With a height of 2400 pixels, a cut-out from 2300 to 2400 and a 25.6-unit view, this is
        // 100 / 2400 * 25.6, about 1.07 units.
        return (topEdge - low) / topEdge * cameraHeightInUnits;
    }
    // 1080 by 2400 has ratio 2.22 and gets 1.2 units; 1080 by 1920 has 1.78 and gets 0. A zero
    // width gives ratio 0 instead of a division by zero.
    const float ratio = screen.width > 0 ? screenHeight / static_cast<float>(screen.width) : 0.0f;
    const float notch = ratio >= ForcedNotchRatio ? ForcedNotchSize : 0.0f;
    Log::Info("[Forced notch size] ratio:" + Number(ratio) + " notchSize:" + Number(notch));
    return notch;
}

}  // namespace pv
