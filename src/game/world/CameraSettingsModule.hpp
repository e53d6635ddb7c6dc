#pragma once

#include "engine/Handle.hpp"
#include "engine/Screen.hpp"
#include "engine/Vector3.hpp"
#include "game/core/IModule.hpp"

namespace pv {

class Camera;
class ReferenceModule;

// Fits the four world cameras to the screen: on phones the full 14.4-unit width is always visible
// and the height follows the screen's shape; tablets get the fixed 9:16 frame. Also publishes the
// derived screen measures the interface anchors itself by.
class CameraSettingsModule : public IModule, public IInitializableModule {
public:
    static constexpr float ScreenHalfWidth = 7.2f;
    static constexpr Vector3 TabletScale{1.0f, 1.0f, 1.0f};

    static inline ReferenceModule* _referenceModule = nullptr;

    void Initialize() override;

    // Reads the running engine's screen; the overloads taking a screen do the work.
    void SetFixedWidthScreen();
    void SetFixedWidthScreen(const Screen& screen);
    void SetScreenParams();
    void SetScreenParams(const Screen& screen);

    Handle<Camera> MainCamera() const;
    Handle<Camera> ScrollCamera() const;
    Handle<Camera> FtuxCamera() const;
    Handle<Camera> FtuxScrollCamera() const;

    bool CheckPhoneX() const { return _isPhoneX; }
    float GetOrtoSize() const { return _ortoSize; }
    float GetRatio() const { return _ratio; }
    float GetPixelsPerUnit() const { return _pixelsPerUnit; }
    float GetScreenUnit() const { return _screenUnit; }
    float GetScreenTopPos() const { return _ortoSize; }
    float GetScreenRightPos() const { return ScreenHalfWidth; }
    float GetScreenWidthInUnits() const { return _widthInUnits; }
    float GetScreenHeightInUnits() const { return _heightInUnits; }

    float HeightOffset = 0.0f;
    float ScrollLimit = 0.0f;
    Vector3 targetScale{};

private:
    void ApplyOrtoSize();

    float _ortoSize = 0.0f;
    float _ratio = 0.0f;
    bool _isPhoneX = false;
    float _pixelsPerUnit = 0.0f;
    float _screenUnit = 0.0f;
    float _heightInUnits = 0.0f;
    float _widthInUnits = 0.0f;
};

}  // namespace pv
