#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/AnimationClip.hpp"

namespace pv {

// The clips of one animator and how it moves between them: triggers name the clip they start, a
// default clip plays from the start and after any one-shot clip that names no next clip. Shared,
// read-only, by every animator made from the same template.
class AnimatorController {
public:
    // The controller described by `json`, or (with `error` naming the bad field) an empty one.
    //   {"default": "idle",
    //    "clips": [{"name": "idle", "length": 1, "loop": true, ...}, {"name": "jump", ...}],
    //    "triggers": {"isIdling": "idle", "IsJumping": "jump"},
    //    "next": {"jump": "idle"}}
    static AnimatorController FromJson(const nlohmann::json& json, std::string& error);

    // Building in code. Each returns false (and changes nothing) for a duplicate or unknown clip name.
    bool AddClip(AnimationClip clip);
    bool SetDefault(std::string_view clip);
    bool BindTrigger(std::string trigger, std::string_view clip);
    // What a one-shot clip hands over to when it ends.
    bool SetNext(std::string_view clip, std::string_view next);

    int ClipCount() const { return static_cast<int>(_clips.size()); }
    // The tracks of every clip, and where a clip's first one sits among them (clips in order).
    int TrackCount() const { return _trackCount; }
    int FirstTrack(int clip) const { return _firstTrack[static_cast<size_t>(clip)]; }
    const AnimationClip& Clip(int index) const { return _clips[static_cast<size_t>(index)]; }
    // -1 when there is none.
    int FindClip(std::string_view name) const;
    int DefaultClip() const { return _default; }
    int ClipForTrigger(std::string_view trigger) const;
    // The clip that follows `clip` when it ends: its named next, else the default (-1: hold the last pose).
    int NextClip(int clip) const;

private:
    std::vector<AnimationClip> _clips;
    std::vector<int> _next;  // per clip, -1 for the default
    std::vector<int> _firstTrack;
    int _trackCount = 0;
    std::vector<std::pair<std::string, int>> _triggers;
    int _default = -1;
};

}  // namespace pv
