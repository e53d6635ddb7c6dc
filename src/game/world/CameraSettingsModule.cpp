#include "game/world/CameraSettingsModule.hpp"

#include <algorithm>
#include <string>

#include "engine/Camera.hpp"
#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/ScreenMeasures.hpp"
#include "game/core/ReferenceModule.hpp"

namespace pv {
namespace {

// The world's frame: 14.4 by 25.6 units, so half of 25.6 is the size that shows it exactly.
constexpr float FrameOrtoSize = 12.8f;
constexpr float FrameHeight = 25.6f;
constexpr float FrameWidth = 2.0f * CameraSettingsModule::ScreenHalfWidth;
constexpr float PhoneXRatio = 2.15f;

Screen CurrentScreen() { return Engine::HasCurrent() ? Engine::Current().GetScreen() : Screen{}; }

}  // namespace

void CameraSettingsModule::Initialize() {
    const Screen screen = CurrentScreen();
    SetFixedWidthScreen(screen);
    SetScreenParams(screen);
}

void CameraSettingsModule::SetFixedWidthScreen() { SetFixedWidthScreen(CurrentScreen()); }

void CameraSettingsModule::SetFixedWidthScreen(const Screen& screen) {
    if (screen.width <= 0 || screen.height <= 0) {
        Log::Warning("[Camera] Screen size " + std::to_string(screen.width) + "x" +
                     std::to_string(screen.height) + " is empty; the cameras keep the plain 9:16 frame");
        _ortoSize = FrameOrtoSize;
    } else if (ScreenMeasures::IsTablet(screen)) {
        // The whole screen, in case the level data boxed the world in.
        for (const Handle<Camera>& camera : {MainCamera(), ScrollCamera()})
            if (camera) camera->SetViewportRect(Rect(0.0f, 0.0f, 1.0f, 1.0f));
        _ortoSize = FrameOrtoSize;
    } else {
        _ratio = static_cast<float>(screen.height) / static_cast<float>(screen.width);
        targetScale = Vector3(1.0f, 1.0f, 1.0f);
        _isPhoneX = _ratio > PhoneXRatio;
        // A screen wider than the 9:16 frame would show the full width but cut the frame's bottom
        // (the school, its runway and the map button) off: it shows the whole frame instead, with
        // some margin at the sides, as a tablet does.
        _ortoSize = std::max(_ratio * ScreenHalfWidth, FrameOrtoSize);
    }
    ApplyOrtoSize();
}

void CameraSettingsModule::SetScreenParams() { SetScreenParams(CurrentScreen()); }

void CameraSettingsModule::SetScreenParams(const Screen& screen) {
    const float height = static_cast<float>(screen.height);
    // An empty screen has no pixels to measure by; the unit sizes stay 0 rather than infinite.
    _pixelsPerUnit = height > 0.0f ? height / (2.0f * _ortoSize) : 0.0f;
    _screenUnit = height > 0.0f ? (2.0f * _ortoSize) / height : 0.0f;
    _heightInUnits = 2.0f * _ortoSize;
    _widthInUnits = FrameWidth;
    HeightOffset = 2.0f * _ortoSize - FrameHeight;
}

Handle<Camera> CameraSettingsModule::MainCamera() const {
    return _referenceModule != nullptr ? _referenceModule->mainCamera : Handle<Camera>();
}
Handle<Camera> CameraSettingsModule::ScrollCamera() const {
    return _referenceModule != nullptr ? _referenceModule->scrollCamera : Handle<Camera>();
}
Handle<Camera> CameraSettingsModule::FtuxCamera() const {
    return _referenceModule != nullptr ? _referenceModule->mainFtuxCamera : Handle<Camera>();
}
Handle<Camera> CameraSettingsModule::FtuxScrollCamera() const {
    return _referenceModule != nullptr ? _referenceModule->scrollFtuxCamera : Handle<Camera>();
}

void CameraSettingsModule::ApplyOrtoSize() {
    const struct {
        Handle<Camera> camera;
        const char* name;
    } cameras[] = {{MainCamera(), "main"},
                   {ScrollCamera(), "scroll"},
                   {FtuxCamera(), "tutorial main"},
                   {FtuxScrollCamera(), "tutorial scroll"}};
    for (const auto& entry : cameras) {
        if (entry.camera)
            entry.camera->SetOrthographicSize(_ortoSize);
        else
            Log::Warning(std::string("[Camera] The ") + entry.name +
                         " camera is missing; it is not fitted to the screen");
    }
}

}  // namespace pv
