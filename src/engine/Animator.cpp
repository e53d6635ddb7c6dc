/*
 * Plays the clips of an AnimatorController on the parts below its object. Advance turns clock time
 * into clip time and, pass by pass, poses the parts, raises the events crossed and goes on to a
 * repeat, the next clip or holding the end. Pose mostly just notes clip and time and marks each
 * part's Transform with this animator; WritePose later samples the tracks and writes them. A
 * waiting pose refers to the current controller and clip, so SetController and StartClip write it
 * out before changing either. Handlers may call back in, and _generation reveals that they started
 * a clip.
 */
#include "engine/Animator.hpp"

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>
#include <utility>

#include "engine/AnimatorSystem.hpp"
#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"
#include "engine/HitEpoch.hpp"
#include "engine/Log.hpp"

namespace pv {

namespace {
// A frame longer than this many passes of a looping clip skips whole passes (and their events).
constexpr int kMaxPassesPerAdvance = 64;
const std::string kNoClip;
}  // namespace

Animator::Animator(std::shared_ptr<const AnimatorController> controller)
    : _controller(std::move(controller)) {}

Animator::~Animator() {
    // The parts get the last pose, and no Transform is left pointing at a dead animator.
    WritePose();
    AnimatorSystem::Unregister(*this);
}

void Animator::Awake() {
    AnimatorSystem::Register(*this);
    if (_controller) SetController(_controller);
}

void Animator::OnEnable() {
    AnimatorSystem::Wake(*this);
    // The first enable leaves the clip already started alone; later ones go back to the default
    // clip.
    if (_enabledBefore && _controller) StartClip(_controller->DefaultClip());
    _enabledBefore = true;
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    WritePose();
    _controller = std::move(controller);
    _bindings.clear();
    _boundBits = 0;
    _boundMore.clear();
    if (_controller) {
        _bindings.resize(static_cast<size_t>(_controller->TrackCount()));
        // Marks for clips 0 to 63 are bits of _boundBits; a controller with 70 clips gets 6 more
        // entries, and clip 69 uses entry 5.
        if (_controller->ClipCount() > 64) _boundMore.assign(static_cast<size_t>(_controller->ClipCount() - 64), 0);
    }
    StartClip(_controller ? _controller->DefaultClip() : -1);
}

void Animator::SetTrigger(std::string_view trigger) {
    const int clip = _controller ? _controller->ClipForTrigger(trigger) : -1;
    if (clip < 0) {
        Log::Warning("[Animator] '" + GetGameObject().Name() + "' has no trigger '" + std::string(trigger) +
                     "'");
        return;
    }
    // Triggering a loop that already plays lets it run on; a clip that does not loop starts again.
    if (clip == _clip && _controller->Clip(clip).Loop() && !_holding) return;
    StartClip(clip);
}

bool Animator::Play(std::string_view name) {
    const int clip = _controller ? _controller->FindClip(name) : -1;
    if (clip < 0) {
        Log::Warning("[Animator] '" + GetGameObject().Name() + "' has no clip '" + std::string(name) + "'");
        return false;
    }
    StartClip(clip);
    return true;
}

const std::string& Animator::CurrentClip() const {
    return _clip >= 0 && _controller ? _controller->Clip(_clip).Name() : kNoClip;
}

float Animator::ClipTime() const {
    return static_cast<float>(static_cast<double>(_time) / Time::kNanosPerSecond);
}

void Animator::SetSpeed(float speed) {
    // NaN needs its own test: it is not below 0, so it would pass the next check and be stored.
    if (std::isnan(speed)) {
        Log::Warning("[Animator] Speed NaN ignored on '" + GetGameObject().Name() + "'");
        return;
    }
    if (speed < 0) {
        Log::Warning("[Animator] Speed " + std::to_string(speed) + " on '" + GetGameObject().Name() +
                     "' is negative; using 0");
        speed = 0;
    }
    _speed = speed;
}

void Animator::AddEventHandler(std::string name, LifetimeRef owner, std::function<void()> handler) {
    // Handlers of owners that are gone are dropped here, so a stream of short-lived ones stays bounded.
    _handlers.erase(std::remove_if(_handlers.begin(), _handlers.end(),
                                   [](const Handler& h) { return h.owner.Expired(); }),
                    _handlers.end());
    _handlers.push_back({std::move(name), std::move(owner), std::move(handler)});
}

// Makes a clip current from time 0, or none when clip is -1. With fromMoment and a current engine,
// the clock and its moment are noted and the animator is woken; Advance passes false when one clip
// follows another.
void Animator::StartClip(int clip, bool fromMoment) {
    WritePose();
    _startClock = nullptr;
    if (fromMoment && Engine::HasCurrent()) {
        _startClock = &Engine::Current().GetTime();
        _startMoment = _startClock->MomentNanos();
        AnimatorSystem::Wake(*this);
    }
    ++_generation;
    _clip = clip;
    _time = 0;
    _passStart = true;
    _holding = false;
}

bool Animator::Bound(int clip) const {
    if (clip < 64) return (_boundBits >> clip) & 1u;
    return _boundMore[static_cast<size_t>(clip - 64)] != 0;
}

std::span<const Handle<GameObject>> Animator::Bindings(int clip) {
    // Parts are looked up on first use. A clip's handles are a slice of one list: with FirstTrack
    // 3 and two tracks they are entries 3 and 4.
    if (!Bound(clip)) Bind(clip);
    return std::span<const Handle<GameObject>>(_bindings)
        .subspan(static_cast<size_t>(_controller->FirstTrack(clip)), _controller->Clip(clip).Tracks().size());
}

// Marks the clip as bound even if parts are missing, so the lookup and its warning happen once
// until SetController clears the marks. A missing part gets an empty handle, which the readers
// skip.
void Animator::Bind(int clip) {
    if (clip < 64) {
        _boundBits |= uint64_t{1} << clip;
    } else {
        _boundMore[static_cast<size_t>(clip - 64)] = 1;
    }
    const AnimationClip& c = _controller->Clip(clip);
    auto handle = _bindings.begin() + _controller->FirstTrack(clip);
    for (const auto& track : c.Tracks()) {
        GameObject* part = track.path.empty() ? &GetGameObject() : GetGameObject().FindChild(track.path);
        if (!part) {
            Log::Warning("[Animator] '" + GetGameObject().Name() + "' clip '" + c.Name() + "': no part '" +
                         track.path + "'");
        }
        *handle++ = Handle<GameObject>(part);
    }
}

void Animator::Pose(const AnimationClip& clip, int64_t nanos) {
    const auto parts = Bindings(_clip);  // now, so a missing part is reported when it first plays
    // The parts move now, for point queries, though the pose is written when they are read.
    HitEpoch::Bump();
    if (clip.ShowsOrHides()) {
        WritePose();
        ApplyPose(_clip, nanos);
        return;
    }
    _poseClip = _clip;
    _poseNanos = nanos;
    // StartClip writes out a waiting pose before it changes clips, so these parts already carry
    // the mark and only the time had to move.
    if (_posePending) return;
    for (const auto& handle : parts) {
        GameObject* part = handle.Get();
        if (!part) continue;
        Transform& t = part->GetTransform();
        // Another animator's pose on the same part is written first, as it would have been.
        if (t._pose && t._pose != this) t._pose->WritePose();
        t._pose = this;
    }
    _posePending = true;
}

void Animator::WritePose() {
    if (!_posePending) return;
    // Cleared before ApplyPose touches the transforms, so a call that comes back here returns at
    // once.
    _posePending = false;
    for (const auto& handle : Bindings(_poseClip))
        if (GameObject* part = handle.Get(); part && part->GetTransform()._pose == this)
            part->GetTransform()._pose = nullptr;
    const HitEpoch::Unchanged counted;  // in Pose
    if (_controller) ApplyPose(_poseClip, _poseNanos);
}

void Animator::ApplyPose(int clipIndex, int64_t nanos) {
    const auto parts = Bindings(clipIndex);
    const AnimationClip& clip = _controller->Clip(clipIndex);
    const auto& tracks = clip.Tracks();
    for (size_t i = 0; i < tracks.size(); ++i) {
        GameObject* part = parts[i].Get();
        if (!part) continue;
        const AnimationTrack& track = tracks[i];
        const Vector3 v = AnimationClip::Sample(track, nanos);
        Transform& tr = part->GetTransform();
        switch (track.property) {
            case AnimatedProperty::Position: {
                Vector3 p = tr.LocalPosition();
                p.x = v.x;
                p.y = v.y;
                // Without z in the keys the part keeps its own.
                if (track.writesZ) p.z = v.z;
                tr.SetLocalPosition(p);
                break;
            }
            case AnimatedProperty::Scale:
                tr.SetLocalScale(v.XY());
                break;
            case AnimatedProperty::Rotation:
                tr.SetLocalRotation(v.x);
                break;
            case AnimatedProperty::Active:
                part->SetActive(v.x != 0.0f);
                break;
        }
    }
}

void Animator::Dispatch(const std::string& name) {
    try {
        OnAnimationEvent.Invoke(name);
        // By index: a handler may add handlers.
        for (size_t i = 0; i < _handlers.size(); ++i) {
            if (_handlers[i].name != name || _handlers[i].owner.Expired()) continue;
            // Called through a copy, because a handler that adds handlers can move or erase the
            // stored one.
            std::function<void()> fn = _handlers[i].fn;
            if (fn) fn();
        }
    } catch (const std::exception& e) {
        Log::Error("[Animator] Handler of event '" + name + "' threw: " + e.what());
    } catch (...) {
        Log::Error("[Animator] Handler of event '" + name + "' threw");
    }
}

// Raises the events after from, up to and including to; at the start of a pass, one lying on from
// counts too. So steps 0 to 100 and 100 to 200 raise an event at 100 once. False means that a
// handler started a clip or removed the controller, and the caller must stop.
bool Animator::FireEvents(const AnimationClip& clip, int64_t from, int64_t to, bool passStart,
                          int64_t after) {
    const uint64_t generation = _generation;
    for (const auto& e : clip.Events()) {
        if (e.nanos > to) break;
        if (e.nanos < from || (e.nanos == from && !passStart)) continue;
        std::optional<Time::MomentScope> at;
        if (_advanceClock != nullptr && _kind == TimeKind::Game && _speed > 0) {
            // Clip time played since the event: with to 50 past it, 150 still left and speed 2,
            // the 200 of clip time put it 100 back on the clock.
            const double clipLeft = static_cast<double>(to - e.nanos + after);
            at.emplace(*_advanceClock, _advanceClock->GameNanos() - std::llround(clipLeft / _speed));
        }
        Dispatch(e.name);
        if (_generation != generation || !_controller) return false;
    }
    return true;
}

bool Animator::AdvanceQuietly(const AnimationClip& clip, int64_t left) {
    // Only a pose already waiting can be moved on without touching the parts, and only a clip with
    // nothing to raise and nothing to show or hide has no other effect while it plays.
    if (!_posePending || !clip.Events().empty() || clip.ShowsOrHides()) return false;
    const int64_t length = clip.LengthNanos();
    // The waiting pose moves on, and with it the parts a point query would find.
    HitEpoch::Bump();
    const int64_t to = _time + left;
    if (to < length) {
        _time = to;
        _poseNanos = to;
        _passStart = false;
        return true;
    }
    // The end of a clip that does not loop is left to Advance, which holds it or goes on to the
    // next clip.
    if (!clip.Loop() || length <= 0) return false;
    // Whole passes leave it where the remainder does; landing on the end poses the end, as playing
    // each pass out would.
    _time = to % length;
    // For length 800, time 700 and 1000 to go, 1700 leaves 100; with 900 to go the remainder is 0
    // and the pose is the one at 800.
    _poseNanos = _time == 0 ? length : _time;
    _passStart = _time == 0;
    return true;
}

// Moves the clip on by clock time scaled by _speed. Each turn of the loop plays to the end of the
// clip or of the time left: with length 800, time 700 and 300 left, a looping clip poses 800 first
// and then 200.
void Animator::Advance(int64_t clockNanos, const Time* clock) {
    if (!_controller || _clip < 0 || _holding) return;
    int64_t left = clockNanos;
    if (_speed != 1.0f) left = static_cast<int64_t>(std::round(static_cast<double>(clockNanos) * _speed));
    if (AdvanceQuietly(_controller->Clip(_clip), left)) return;
    _advanceClock = clock;
    // Resets the clock on every way out, so no later event uses a stale one.
    struct Done {
        const Time*& clock;
        ~Done() { clock = nullptr; }
    } done{_advanceClock};
    int passes = 0;
    for (;;) {
        // Held for the whole advance: a handler may replace the controller.
        std::shared_ptr<const AnimatorController> controller = _controller;
        const AnimationClip& clip = controller->Clip(_clip);
        const int64_t length = clip.LengthNanos();
        const int64_t from = _time;
        const int64_t step = std::min(length - _time, left);
        _time += step;
        left -= step;
        Pose(clip, _time);
        const bool passStart = std::exchange(_passStart, false);
        // After false, _clip and _time may belong to a newly started clip and must be left as they
        // are.
        if (!FireEvents(clip, from, _time, passStart, left)) return;
        if (_time < length) return;

        if (++passes >= kMaxPassesPerAdvance) {
            // Clips of zero length that follow each other in a ring would never use up the time,
            // so a chain breaks off here; a loop drops its whole passes instead and keeps the
            // remainder.
            if (!clip.Loop()) return;
            if (length > 0) left %= length;
            passes = 0;
        }
        if (clip.Loop()) {
            // A zero-length loop holds its one pose.
            if (length == 0) return;
            _time = 0;
            _passStart = true;
            // An exact landing leaves the end posed, and the next advance begins the new pass.
            if (left == 0) return;
            continue;
        }
        const int next = controller->NextClip(_clip);
        if (next < 0) {
            _holding = true;
            return;
        }
        StartClip(next, false);
    }
}

}  // namespace pv
