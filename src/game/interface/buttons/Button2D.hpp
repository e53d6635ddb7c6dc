#pragma once

#include <string_view>

#include "engine/Component.hpp"
#include "engine/PointerHandlers.hpp"
#include "engine/SequenceHandle.hpp"
#include "engine/Vector2.hpp"
#include "engine/Vector3.hpp"

namespace pv {

// A tappable control in the world: a sprite with a collider on the same object. A press and a release
// close enough in space and time make a tap, so a drag or a long press on a button never counts; each
// tap can give the common feedback (a click, a short bounce and a vibration), every part switchable.
// A button keeps its taps to itself: the part it sits on (a nest, the airship) does not also take them.
class Button2D : public Component, public IPointerDown, public IPointerUp, public IPointerTap {
public:
    static constexpr float TapMaxDistance = 60.0f;  // screen pixels
    static constexpr double TapMaxDuration = 0.35;  // game seconds
    static constexpr float BounceScale = 1.1f;
    static constexpr float BounceStepSeconds = 0.1f;
    static constexpr std::string_view ButtonCue = "button";

    // Level data.
    bool disableTapAnimation = false;
    bool disableVibration = false;
    bool disableSound = false;

    // The rest pose the bounce and the shake return to, taken when the button is created.
    Vector2 originalScale{1.0f, 1.0f};
    Vector3 originalLocalPos;

    void Awake() override;
    void OnPointerDown(const Finger& finger) override;
    void OnPointerUp(const Finger& finger) override;
    // The tap is recognised from the press and the release; this only stops it here.
    void OnPointerTap(const Finger&) override {}

    // Whether a press at `from` and a release at `to`, `seconds` apart, are one tap.
    static bool IsTap(Vector2 from, Vector2 to, double seconds);

    // The cue of the click.
    virtual std::string_view Sound() const { return ButtonCue; }
    // The common feedback; derived buttons decide when it plays and what else a tap does.
    virtual void OnTap();

protected:
    // Reads the rest pose from the current local transform.
    void RecordOriginalTransform();

private:
    double _tapTime = 0;
    Vector2 _tapPosition;
    bool _pressed = false;
    SequenceHandle _bounce;
};

}  // namespace pv
