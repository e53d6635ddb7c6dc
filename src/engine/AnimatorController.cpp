/*
 * Builds the table of clips an animator moves between, call by call or from JSON, and answers
 * lookups on it. Names are resolved to clip indices while building, so a clip has to be added
 * before a default, trigger or next can point at it. Clips are only appended, which keeps the
 * indices already stored valid.
 */
#include "engine/AnimatorController.hpp"

#include <nlohmann/json.hpp>
#include <utility>

namespace pv {

bool AnimatorController::AddClip(AnimationClip clip) {
    if (clip.Name().empty() || FindClip(clip.Name()) >= 0) return false;
    // Taken before the total grows: clips with 3 and 2 tracks start at 0 and 3, and the total ends
    // at 5. The tracks are counted before the clip is moved away.
    _firstTrack.push_back(_trackCount);
    _trackCount += static_cast<int>(clip.Tracks().size());
    _clips.push_back(std::move(clip));
    // _next and _firstTrack keep one entry per clip, as they are indexed by clip without a check
    // of their own.
    _next.push_back(-1);
    return true;
}

bool AnimatorController::SetDefault(std::string_view clip) {
    int i = FindClip(clip);
    if (i < 0) return false;
    _default = i;
    return true;
}

bool AnimatorController::BindTrigger(std::string trigger, std::string_view clip) {
    int i = FindClip(clip);
    if (i < 0 || trigger.empty()) return false;
    // A trigger starts one clip: binding it again replaces the target, as ClipForTrigger stops at
    // the first match.
    for (auto& t : _triggers) {
        if (t.first == trigger) {
            t.second = i;
            return true;
        }
    }
    _triggers.emplace_back(std::move(trigger), i);
    return true;
}

bool AnimatorController::SetNext(std::string_view clip, std::string_view next) {
    int a = FindClip(clip);
    int b = FindClip(next);
    if (a < 0 || b < 0) return false;
    _next[static_cast<size_t>(a)] = b;
    return true;
}

int AnimatorController::FindClip(std::string_view name) const {
    for (size_t i = 0; i < _clips.size(); ++i) {
        if (_clips[i].Name() == name) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::ClipForTrigger(std::string_view trigger) const {
    for (const auto& t : _triggers) {
        if (t.first == trigger) return t.second;
    }
    return -1;
}

// With a default of 0 and _next holding {-1, 2, -1}, clip 1 leads to 2 and clip 2 back to 0. An
// index outside the clips, such as -1, gives the default too.
int AnimatorController::NextClip(int clip) const {
    if (clip < 0 || clip >= ClipCount()) return _default;
    int next = _next[static_cast<size_t>(clip)];
    return next >= 0 ? next : _default;
}

// Stops at the first bad field; each failure returns a new empty controller, so nothing half read
// gets out.
AnimatorController AnimatorController::FromJson(const nlohmann::json& j, std::string& error) {
    error.clear();
    if (!j.is_object()) {
        error = "animator controller must be an object";
        return {};
    }
    AnimatorController c;
    auto clips = j.find("clips");
    if (clips == j.end() || !clips->is_array() || clips->empty()) {
        error = "animator controller: clips must be a non-empty array";
        return {};
    }
    for (size_t i = 0; i < clips->size(); ++i) {
        std::string clipError;
        AnimationClip clip = AnimationClip::FromJson((*clips)[i], clipError);
        const std::string where = "animator controller: clips[" + std::to_string(i) + "]: ";
        if (!clipError.empty()) {
            error = where + clipError;
            return {};
        }
        // Copied because the clip has been moved from by the time the message needs its name.
        const std::string name = clip.Name();
        if (!c.AddClip(std::move(clip))) {
            error = where + "a second clip named '" + name + "'";
            return {};
        }
    }
    auto clipName = [&](const nlohmann::json& v, const std::string& where, int& out) {
        if (!v.is_string()) {
            error = "animator controller: " + where + " must be the name of a clip";
            return false;
        }
        out = c.FindClip(v.get<std::string>());
        if (out < 0) {
            error = "animator controller: " + where + " names no clip: '" + v.get<std::string>() + "'";
            return false;
        }
        return true;
    };
    // Without this key _default stays -1, and a clip with no next has none to follow it.
    if (auto it = j.find("default"); it != j.end()) {
        int d = -1;
        if (!clipName(*it, "default", d)) return {};
        c._default = d;
    }
    if (auto it = j.find("triggers"); it != j.end()) {
        if (!it->is_object()) {
            error = "animator controller: triggers must be an object of trigger name to clip name";
            return {};
        }
        for (const auto& [trigger, value] : it->items()) {
            int clip = -1;
            if (!clipName(value, "triggers." + trigger, clip)) return {};
            // Appended without the search BindTrigger makes, as the keys of a JSON object are
            // unique.
            c._triggers.emplace_back(trigger, clip);
        }
    }
    if (auto it = j.find("next"); it != j.end()) {
        if (!it->is_object()) {
            error = "animator controller: next must be an object of clip name to clip name";
            return {};
        }
        for (const auto& [from, value] : it->items()) {
            int a = c.FindClip(from);
            if (a < 0) {
                error = "animator controller: next names no clip: '" + from + "'";
                return {};
            }
            int b = -1;
            if (!clipName(value, "next." + from, b)) return {};
            c._next[static_cast<size_t>(a)] = b;
        }
    }
    return c;
}

}  // namespace pv
