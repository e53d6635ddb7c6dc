#pragma once

#include <cstdint>
#include <vector>

#include "engine/Event.hpp"
#include "engine/Vector2.hpp"

namespace pv {

// One finger on the screen, in screen pixels (origin top left).
struct Finger {
    int index = 0;
    Vector2 screenPosition;
    Vector2 startScreenPosition;
    double age = 0;  // real seconds since it went down
    bool set = false;
};

// Fingers and keys as the game sees them. A backend queues raw events; the frame loop delivers them
// at the start of the frame, so every event of a frame is seen before any component updates.
class Input {
public:
    // A tap: press and release at most this far and this long apart.
    static constexpr float TapThresholdPixels = 60.0f;
    static constexpr double TapThresholdSeconds = 0.35;

    Event<const Finger&> OnFingerDown;
    Event<const Finger&> OnFingerUp;
    Event<const Finger&> OnFingerTap;

    void QueueFingerDown(int index, Vector2 screenPosition);
    void QueueFingerMove(int index, Vector2 screenPosition);
    void QueueFingerUp(int index, Vector2 screenPosition);
    void QueueBackKeyReleased();

    // Delivers the queued events; `realDelta` ages the fingers that stay down.
    void BeginFrame(double realDelta);
    // Clears what lasts only one frame.
    void EndFrame();

    bool BackKeyReleasedThisFrame() const { return _backReleased; }
    const std::vector<Finger>& Fingers() const { return _fingers; }

    // Finger-snapshot recording for drags and flings.
    void SetRecordingThreshold(float pixels) { _recordingThreshold = pixels; }
    void SetRecordingLimit(float seconds) { _recordingLimit = seconds; }
    float RecordingThreshold() const { return _recordingThreshold; }
    float RecordingLimit() const { return _recordingLimit; }

private:
    enum class Kind : uint8_t { Down, Move, Up, Back };
    struct Raw {
        Kind kind;
        int index;
        Vector2 position;
    };
    Finger* Find(int index);

    std::vector<Raw> _queue;
    std::vector<Finger> _fingers;
    bool _backReleased = false;
    float _recordingThreshold = 5.0f;
    float _recordingLimit = 10.0f;
};

}  // namespace pv
