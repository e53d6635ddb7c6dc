#pragma once

#include <cstdint>
#include <vector>

#include "engine/Event.hpp"
#include "engine/Vector2.hpp"

namespace pv {

// Where a moving finger was, and when (its age then).
struct FingerSnapshot {
    double age = 0;
    Vector2 screenPosition;
};

// One finger on the screen, in screen pixels (origin top left).
struct Finger {
    int index = 0;
    Vector2 screenPosition;
    Vector2 startScreenPosition;
    double age = 0;  // real seconds since it went down
    bool set = false;
    // Its position when the previous frame's events were delivered: what drags measure a frame by.
    Vector2 lastScreenPosition;
    // Sampled as it moves, oldest first; drags and flings read how it travelled.
    std::vector<FingerSnapshot> snapshots;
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
    // Every frame for every finger that touches, after the frame's downs and before its ups.
    Event<const Finger&> OnFingerSet;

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
    // The finger that is down with this index, or nullptr.
    const Finger* FindFinger(int index) const;

    // A drag that starts over: forgets the finger's snapshots, or also makes it young again where it
    // is now (age 0, start here, one snapshot there). Unknown fingers are ignored.
    void ClearSnapshots(int index);
    void RestartFinger(int index);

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
    void Record(Finger& finger);

    std::vector<Raw> _queue;
    std::vector<Finger> _fingers;
    bool _backReleased = false;
    float _recordingThreshold = 5.0f;
    float _recordingLimit = 10.0f;
};

}  // namespace pv
