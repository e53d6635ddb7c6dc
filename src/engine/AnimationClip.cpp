/*
 * Builds animation clips, through AddTrack and AddEvent or from JSON, and samples a track at a
 * given time. FromJson first reads everything into local tracks and events, settles the length,
 * and only then creates the clip and fills it through the same AddTrack and AddEvent that code
 * uses. Times arrive as float seconds and become whole nanoseconds clamped to the clip's length,
 * so the length must be fixed before anything is added. Sample relies on those nanoseconds and on
 * the key order that AddTrack sets up.
 */
#include "engine/AnimationClip.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/Time.hpp"
#include "engine/Tween.hpp"

namespace pv {

namespace {

using nlohmann::json;

const char* PropertyName(AnimatedProperty p) {
    switch (p) {
        case AnimatedProperty::Position:
            return "position";
        case AnimatedProperty::Scale:
            return "scale";
        case AnimatedProperty::Rotation:
            return "rotation";
        case AnimatedProperty::Active:
            return "active";
    }
    return "position";
}

// Compares against PropertyName, so the JSON spelling lives in one place; a new property must also
// join this list, or no clip data can name it. out is left alone when nothing matches.
bool PropertyFromName(const std::string& name, AnimatedProperty& out) {
    for (AnimatedProperty p : {AnimatedProperty::Position, AnimatedProperty::Scale,
                               AnimatedProperty::Rotation, AnimatedProperty::Active}) {
        if (name == PropertyName(p)) {
            out = p;
            return true;
        }
    }
    return false;
}

// is_number goes first, since get<double> throws on strings and null.
bool IsFiniteNumber(const json& j) { return j.is_number() && std::isfinite(j.get<double>()); }

// Reads a time field: a finite number, at least 0.
bool ReadTime(const json& object, const std::string& where, float& out, std::string& error) {
    auto it = object.find("time");
    if (it == object.end()) {
        error = where + ".time is missing";
        return false;
    }
    if (!IsFiniteNumber(*it) || it->get<double>() < 0) {
        error = where + ".time must be a number of seconds, at least 0";
        return false;
    }
    out = it->get<float>();
    return true;
}

// Packs a property's value into the key's Vector3 after checking that its JSON shape fits. hasZ
// becomes true only for a position with three numbers.
bool ReadValue(const json& j, AnimatedProperty property, const std::string& where, AnimationKey& key,
               bool& hasZ, std::string& error) {
    auto numbers = [&](std::size_t min, std::size_t max) {
        if (!j.is_array() || j.size() < min || j.size() > max) return false;
        for (const auto& n : j) {
            if (!IsFiniteNumber(n)) return false;
        }
        return true;
    };
    switch (property) {
        case AnimatedProperty::Position:
            if (!numbers(2, 3)) {
                error = where + " must be an array of 2 or 3 numbers";
                return false;
            }
            key.value =
                Vector3(j[0].get<float>(), j[1].get<float>(), j.size() == 3 ? j[2].get<float>() : 0.0f);
            hasZ = j.size() == 3;
            return true;
        case AnimatedProperty::Scale:
            if (IsFiniteNumber(j)) {
                key.value = Vector3(j.get<float>(), j.get<float>(), 0);
                return true;
            }
            if (!numbers(2, 2)) {
                error = where + " must be a number or an array of 2 numbers";
                return false;
            }
            key.value = Vector3(j[0].get<float>(), j[1].get<float>(), 0);
            return true;
        case AnimatedProperty::Rotation:
            if (!IsFiniteNumber(j)) {
                error = where + " must be a number of degrees";
                return false;
            }
            key.value = Vector3(j.get<float>(), 0, 0);
            return true;
        case AnimatedProperty::Active:
            if (!j.is_boolean()) {
                error = where + " must be true or false";
                return false;
            }
            // The flag travels as 1 or 0 in x, which the animator tests against 0.
            key.value = Vector3(j.get<bool>() ? 1.0f : 0.0f, 0, 0);
            return true;
    }
    return false;
}

// Reads one track key by key and stops at the first bad field. Its messages start inside the clip,
// such as tracks[0].keys[2].time, and FromJson puts the clip's name in front. lastTime is only
// ever raised, so it gathers the latest time over several tracks.
bool ReadTrack(const json& j, const std::string& where, AnimationTrack& track, float& lastTime,
               std::string& error) {
    if (!j.is_object()) {
        error = where + " must be an object";
        return false;
    }
    if (auto it = j.find("path"); it != j.end()) {
        if (!it->is_string()) {
            error = where + ".path must be a string";
            return false;
        }
        track.path = it->get<std::string>();
    }
    auto prop = j.find("property");
    if (prop == j.end() || !prop->is_string() ||
        !PropertyFromName(prop->get<std::string>(), track.property)) {
        error = where + ".property must be one of \"position\", \"scale\", \"rotation\", \"active\"";
        return false;
    }
    auto keys = j.find("keys");
    if (keys == j.end() || !keys->is_array() || keys->empty()) {
        error = where + ".keys must be a non-empty array";
        return false;
    }
    bool zSeen = false;
    for (std::size_t k = 0; k < keys->size(); ++k) {
        const json& kj = (*keys)[k];
        const std::string kwhere = where + ".keys[" + std::to_string(k) + "]";
        if (!kj.is_object()) {
            error = kwhere + " must be an object";
            return false;
        }
        AnimationKey key;
        if (!ReadTime(kj, kwhere, key.time, error)) return false;
        // Equal times pass: two keys at one moment make a jump.
        if (!track.keys.empty() && key.time < track.keys.back().time) {
            error = kwhere + ".time goes back in time; keys must be in time order";
            return false;
        }
        auto value = kj.find("value");
        if (value == kj.end()) {
            error = kwhere + ".value is missing";
            return false;
        }
        bool hasZ = false;
        if (!ReadValue(*value, track.property, kwhere + ".value", key, hasZ, error)) return false;
        // writesZ holds for the whole track, so positions with and without z cannot mix; zSeen
        // carries the first key's answer.
        if (k > 0 && hasZ != zSeen) {
            error = kwhere + ".value must have as many numbers as the track's first key";
            return false;
        }
        zSeen = hasZ;
        if (auto ease = kj.find("ease"); ease != kj.end()) {
            if (!ease->is_string() || !EaseFromName(ease->get<std::string>(), key.ease)) {
                error = kwhere + ".ease must be the name of an ease such as \"Linear\" or \"OutQuad\"";
                return false;
            }
        }
        lastTime = std::max(lastTime, key.time);
        track.keys.push_back(key);
    }
    track.writesZ = zSeen;
    return true;
}

}  // namespace

AnimationClip::AnimationClip(std::string name, float length, bool loop)
    : _name(std::move(name)), _lengthNanos(DurationNanos(length)), _loop(loop) {
    // Taken back from the nanoseconds, so Length and LengthNanos agree.
    _length = static_cast<float>(static_cast<double>(_lengthNanos) / Time::kNanosPerSecond);
}

int64_t AnimationClip::Clamped(float time) const {
    return std::clamp<int64_t>(DurationNanos(time), 0, _lengthNanos);
}

AnimationClip& AnimationClip::AddTrack(AnimationTrack track) {
    // Stable, because the order of keys at one time decides what a jump goes from and to.
    std::stable_sort(track.keys.begin(), track.keys.end(),
                     [](const AnimationKey& a, const AnimationKey& b) { return a.time < b.time; });
    // Sample searches by nanos, not by time, so a key past the end counts as lying on the end.
    for (auto& key : track.keys) key.nanos = Clamped(key.time);
    _showsOrHides = _showsOrHides || track.property == AnimatedProperty::Active;
    _tracks.push_back(std::move(track));
    return *this;
}

AnimationClip& AnimationClip::AddEvent(float time, std::string name) {
    AnimationEvent e{time, std::move(name), Clamped(time)};
    // Inserting after events of the same nanosecond keeps them in the order they were added.
    // Animator::FireEvents needs the list sorted, as it stops at the first event past its range.
    auto at = std::upper_bound(_events.begin(), _events.end(), e.nanos,
                               [](int64_t t, const AnimationEvent& x) { return t < x.nanos; });
    _events.insert(at, std::move(e));
    return *this;
}

Vector3 AnimationClip::Sample(const AnimationTrack& track, int64_t nanos) {
    const auto& keys = track.keys;
    if (keys.empty()) return {};
    // These two exits also cover a track of one key, and they guarantee below that next is not the
    // end and has a key before it.
    if (nanos <= keys.front().nanos) return keys.front().value;
    if (nanos >= keys.back().nanos) return keys.back().value;
    // The first key after `nanos`; the one before it starts the segment.
    auto next = std::upper_bound(keys.begin(), keys.end(), nanos,
                                 [](int64_t t, const AnimationKey& k) { return t < k.nanos; });
    const AnimationKey& b = *next;
    // With keys at 0, 400, 400 and 800, a time of 400 finds the key at 800 as b and the second 400
    // as a, so the later of two tied keys wins.
    const AnimationKey& a = *(next - 1);
    // A part is either shown or hidden, so the earlier key's flag holds up to b instead of
    // blending.
    if (track.property == AnimatedProperty::Active || b.nanos == a.nanos) return a.value;
    // The share of the segment passed: a time of 100 between keys at 0 and 400 gives 0.25.
    // Subtracting as integers first keeps the differences exact.
    float t =
        static_cast<float>(static_cast<double>(nanos - a.nanos) / static_cast<double>(b.nanos - a.nanos));
    // The ease belongs to the key being approached. Unclamped lets an ease result outside 0 to 1
    // overshoot the values.
    return Vector3::LerpUnclamped(a.value, b.value, EaseValue(b.ease, t));
}

// Stops at the first bad field and returns an empty clip, so a caller tells failure by error,
// which is cleared here first.
AnimationClip AnimationClip::FromJson(const json& j, std::string& error) {
    error.clear();
    if (!j.is_object()) {
        error = "clip must be an object";
        return {};
    }
    auto name = j.find("name");
    if (name == j.end() || !name->is_string() || name->get<std::string>().empty()) {
        error = "clip name must be a non-empty string";
        return {};
    }
    const std::string where = "clip '" + name->get<std::string>() + "': ";
    // Negative marks a missing length, as a given one is at least 0.
    float length = -1.0f;
    if (auto it = j.find("length"); it != j.end()) {
        if (!IsFiniteNumber(*it) || it->get<double>() < 0) {
            error = where + "length must be a number of seconds, at least 0";
            return {};
        }
        length = it->get<float>();
    }
    bool loop = false;
    if (auto it = j.find("loop"); it != j.end()) {
        if (!it->is_boolean()) {
            error = where + "loop must be true or false";
            return {};
        }
        loop = it->get<bool>();
    }

    float lastTime = 0.0f;
    std::vector<AnimationTrack> tracks;
    if (auto it = j.find("tracks"); it != j.end()) {
        if (!it->is_array()) {
            error = where + "tracks must be an array";
            return {};
        }
        for (std::size_t i = 0; i < it->size(); ++i) {
            AnimationTrack track;
            if (!ReadTrack((*it)[i], "tracks[" + std::to_string(i) + "]", track, lastTime, error)) {
                error = where + error;
                return {};
            }
            tracks.push_back(std::move(track));
        }
    }
    std::vector<AnimationEvent> events;
    if (auto it = j.find("events"); it != j.end()) {
        if (!it->is_array()) {
            error = where + "events must be an array";
            return {};
        }
        for (std::size_t i = 0; i < it->size(); ++i) {
            const json& ej = (*it)[i];
            const std::string ewhere = "events[" + std::to_string(i) + "]";
            if (!ej.is_object()) {
                error = where + ewhere + " must be an object";
                return {};
            }
            AnimationEvent e;
            if (!ReadTime(ej, ewhere, e.time, error)) {
                error = where + error;
                return {};
            }
            auto en = ej.find("name");
            if (en == ej.end() || !en->is_string() || en->get<std::string>().empty()) {
                error = where + ewhere + ".name must be a non-empty string";
                return {};
            }
            e.name = en->get<std::string>();
            lastTime = std::max(lastTime, e.time);
            events.push_back(std::move(e));
        }
    }

    // Without a length the last key or event sets it: keys up to 0.4 and an event at 0.5 give 0.5.
    // A given length is a limit, and data past it is refused here, whereas AddTrack and AddEvent
    // would clamp it.
    if (length < 0) {
        length = lastTime;
    } else if (lastTime > length) {
        error = where + "a key or event at " + std::to_string(lastTime) + " s lies past the length " +
                std::to_string(length) + " s";
        return {};
    }
    // A loop of no length could never use up time.
    if (loop && !(length > 0)) {
        error = where + "a looping clip needs a length above 0";
        return {};
    }

    AnimationClip clip(name->get<std::string>(), length, loop);
    for (auto& t : tracks) clip.AddTrack(std::move(t));
    for (auto& e : events) clip.AddEvent(e.time, std::move(e.name));
    return clip;
}

}  // namespace pv
