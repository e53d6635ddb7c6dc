#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/Ease.hpp"
#include "engine/Vector3.hpp"

namespace pv {

enum class AnimatedProperty : uint8_t { Position, Scale, Rotation, Active };

// One key of a track. Position uses x, y (and z when the track says so), scale x and y, rotation x
// (degrees), active x (non-zero is shown). `ease` shapes the way from the key before to this one.
struct AnimationKey {
    float time = 0.0f;
    Vector3 value;
    Ease ease = Ease::Linear;
    int64_t nanos = 0;  // filled by AddTrack
};

// Keys on one property of one part: the object at `path` below the animator's object ("" for the
// object itself, "Body/Wing" for a grandchild). Between keys the value is interpolated, except for
// the active flag, which holds each key's value until the next.
struct AnimationTrack {
    std::string path;
    AnimatedProperty property = AnimatedProperty::Position;
    bool writesZ = false;
    std::vector<AnimationKey> keys;
};

// A named moment of a clip; the animator raises it once each time a pass crosses it.
struct AnimationEvent {
    float time = 0.0f;
    std::string name;
    int64_t nanos = 0;
};

// A clip as data: a length, a loop flag, tracks and events. Clips come from the level data
// (FromJson) or are built in code.
class AnimationClip {
public:
    AnimationClip() = default;
    AnimationClip(std::string name, float length, bool loop);

    // The clip described by `json`, or (with `error` naming the bad field) an empty clip.
    //   {"name": "jump", "length": 0.8, "loop": false,
    //    "tracks": [{"path": "Body", "property": "position",
    //                "keys": [{"time": 0, "value": [0, 0]}, {"time": 0.4, "value": [0, 1], "ease":
    //                "OutQuad"}]}],
    //    "events": [{"time": 0.5, "name": "MoveToBusStop"}]}
    // Values: position [x, y] or [x, y, z]; scale a number or [x, y]; rotation a number; active true/false.
    // Without "length" the clip lasts until its last key or event.
    static AnimationClip FromJson(const nlohmann::json& json, std::string& error);

    const std::string& Name() const { return _name; }
    float Length() const { return _length; }
    int64_t LengthNanos() const { return _lengthNanos; }
    bool Loop() const { return _loop; }

    // Keys are sorted by time (ties kept in order); times are clamped into the clip.
    AnimationClip& AddTrack(AnimationTrack track);
    AnimationClip& AddEvent(float time, std::string name);

    const std::vector<AnimationTrack>& Tracks() const { return _tracks; }
    // Whether a track sets the active flag of a part.
    bool ShowsOrHides() const { return _showsOrHides; }
    // By time.
    const std::vector<AnimationEvent>& Events() const { return _events; }

    // The track's value at `nanos`: the first key's before it, the last key's after it.
    static Vector3 Sample(const AnimationTrack& track, int64_t nanos);

private:
    int64_t Clamped(float time) const;

    std::string _name;
    float _length = 0.0f;
    int64_t _lengthNanos = 0;
    bool _loop = false;
    bool _showsOrHides = false;
    std::vector<AnimationTrack> _tracks;
    std::vector<AnimationEvent> _events;
};

}  // namespace pv
