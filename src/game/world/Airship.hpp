#pragma once

#include <string_view>

#include "engine/Component.hpp"
#include "engine/GameObject.hpp"
#include "engine/Handle.hpp"
#include "engine/PointerHandlers.hpp"
#include "engine/SequenceHandle.hpp"
#include "engine/Task.hpp"
#include "engine/TaskRunner.hpp"
#include "engine/Vector3.hpp"
#include "game/world/ITapButton.hpp"
#include "game/world/InterfaceRef.hpp"

namespace pv {

class ISoundEffects;
class IWindows;

// Crosses the sky at whole multiples of the play time: in at the top right, out to the left edge, a
// turn, and out at the bottom right. A tap catches it and opens the airship's reward window.
//
// At most one crossing is pending at a time: a crossing that waits for the windows to close counts
// as running, so ticks while it waits are skipped like ticks during a flight.
class Airship : public Component, public IPointerTap {
public:
    // Remote variables.
    static inline float _flightDuration = 0;
    static inline float _spawnInterval = 0;
    static inline IWindows* _interfaceModule = nullptr;
    static inline ISoundEffects* _audioModule = nullptr;

    // The cue of the airship's button.
    static constexpr std::string_view SoundCue = "airship";

    // Relative to the airship's parent, in world units.
    static constexpr Vector3 _startPosition{10.25f, 9.2f, 0};
    static constexpr Vector3 _leftPosition{-10.25f, 0, 0};
    static constexpr Vector3 _endPosition{10.25f, -9.2f, 0};

    // The rocking: up to this angle and back, each way in RockTime seconds.
    static constexpr float RockAngle = 15.0f;
    static constexpr float RockTime = 1.5f;
    // The propeller: one turn (clockwise) every AirscrewTurnTime seconds.
    static constexpr float AirscrewTurnTime = 2.0f;

    // Level data.
    InterfaceRef<ITapButton> openWindowButton;
    Handle<GameObject> airscrew;

    // Hook: binds the button, starts the rocking and the propeller, and listens to the play clock.
    void OnGameReady();

    // The play clock's tick with the total seconds of play.
    void Spawner(int secondsElapsed);
    // Waits until no window is open, then flies the two legs.
    Task Fly();
    // The tap: opens the reward window, stops the flight and puts the airship back at its start. A
    // resting airship (off screen) cannot be caught.
    void Catch();

    // A crossing is waiting for the windows or in the air.
    bool IsFlightRunning() const;
    bool IsFlying() const { return _flySequence.IsActive(); }
    bool IsWaitingForWindows() const;

    // Taps reach the airship itself while its button has no tap component of its own.
    void OnPointerTap(const Finger& finger) override;

    void Awake() override;

private:
    static bool IsAnyWindowOpen();
    void PlaceAtStart();
    void Show(bool shown);

    SequenceHandle _flySequence;
    SequenceHandle _rocking;
    SequenceHandle _spinning;
    TaskId _flyTask = 0;
    bool _bound = false;
};

}  // namespace pv
