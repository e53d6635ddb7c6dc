#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/AnimatorController.hpp"
#include "engine/Component.hpp"
#include "engine/Event.hpp"
#include "engine/Handle.hpp"
#include "engine/Lifetime.hpp"
#include "engine/Time.hpp"

namespace pv {

class GameObject;

// Plays the clips of a controller on the parts below its object. The AnimatorSystem advances it once
// per frame while its object is active in the hierarchy.
//
// A trigger starts its clip from the beginning (a looping clip that is already playing goes on
// undisturbed). A one-shot clip that ends hands over to its next clip or the default, carrying the
// rest of the frame into it. Showing the object again after it was hidden starts the default clip
// over, as a body that reappears starts from its rest pose.
//
// Events fire once per pass over their time, in time order, however coarse the frame. A handler may
// fire a trigger: the new clip starts at once and the rest of the old pass is dropped.
class Animator : public Component {
public:
    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> controller);
    ~Animator() override;

    // Starts the default clip (if any).
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* Controller() const { return _controller.get(); }

    // An unknown trigger is logged and ignored.
    void SetTrigger(std::string_view trigger);
    // Starts the named clip from its beginning; false (logged) when the controller has none.
    bool Play(std::string_view clip);

    // Empty when nothing plays.
    const std::string& CurrentClip() const;
    // Seconds into the current pass of the current clip.
    float ClipTime() const;

    float Speed() const { return _speed; }
    // Takes effect from the next advance; negative is logged and used as 0.
    void SetSpeed(float speed);
    TimeKind UpdateKind() const { return _kind; }
    void SetUpdate(TimeKind kind) { _kind = kind; }

    Event<const std::string&> OnAnimationEvent;
    // Called for every event of that name while `owner` lives.
    void AddEventHandler(std::string name, LifetimeRef owner, std::function<void()> handler);

    // Advances by `clockNanos` of its clock, times its speed. The AnimatorSystem calls it.
    // With the clock that steps it, an animation event happens at its moment inside the frame
    // (Time::MomentNanos), so what its handler starts counts from there.
    void Advance(int64_t clockNanos, const Time* clock = nullptr);

    void Awake() override;
    void OnEnable() override;

    // Writes the pose played last if it is still waiting. The parts' transforms call it before they
    // are read or written; starting another clip, changing the controller and going away call it too,
    // so a part ends as if every pose had been written at once.
    void WritePose();

private:
    friend class AnimatorSystem;

    struct Handler {
        std::string name;
        LifetimeRef owner;
        std::function<void()> fn;
    };

    // `fromMoment`: started from outside the animator's own advance, so its first advance plays from
    // the moment it was started at.
    void StartClip(int clip, bool fromMoment = true);
    // Marks the parts with the pose of `clip` (the current one) at `nanos`, written when they are next
    // read; a clip that shows or hides parts writes at once, as that changes what updates.
    void Pose(const AnimationClip& clip, int64_t nanos);
    void ApplyPose(int clip, int64_t nanos);
    // False when a handler changed what plays.
    // `after`: clip time this advance still holds past `to`.
    bool FireEvents(const AnimationClip& clip, int64_t from, int64_t to, bool passStart, int64_t after);
    void Dispatch(const std::string& name);
    // Plays `left` of the current clip when that only moves its clock and the pose already waiting;
    // false (nothing changed) when the full advance is needed.
    bool AdvanceQuietly(const AnimationClip& clip, int64_t left);
    // The parts the clip's tracks move, by track.
    std::span<const Handle<GameObject>> Bindings(int clip);
    // Kept out of line: done once per clip, and its message would slow down every lookup.
    void Bind(int clip);
    bool Bound(int clip) const;

    std::shared_ptr<const AnimatorController> _controller;
    // The parts every track moves, all clips in one list (AnimatorController::FirstTrack), each clip's
    // found the first time it plays; which clips are found, the first 64 in bits.
    std::vector<Handle<GameObject>> _bindings;
    uint64_t _boundBits = 0;
    std::vector<char> _boundMore;
    std::vector<Handler> _handlers;
    int _clip = -1;
    int64_t _time = 0;
    // Bumped whenever another clip starts, so a pass interrupted by a handler stops.
    uint64_t _generation = 0;
    float _speed = 1.0f;
    TimeKind _kind = TimeKind::Game;
    bool _passStart = true;
    // Started outside an advance at this game moment; the next advance plays from it.
    const Time* _startClock = nullptr;
    int64_t _startMoment = 0;
    const Time* _advanceClock = nullptr;
    bool _holding = false;
    bool _posePending = false;
    int _poseClip = -1;
    int64_t _poseNanos = 0;
    bool _enabledBefore = false;
    size_t _registryIndex = SIZE_MAX;
};

}  // namespace pv
