#include "engine/Input.hpp"

#include <cstddef>

namespace pv {

void Input::QueueFingerDown(int index, Vector2 p) { _queue.push_back({Kind::Down, index, p}); }
void Input::QueueFingerMove(int index, Vector2 p) { _queue.push_back({Kind::Move, index, p}); }
void Input::QueueFingerUp(int index, Vector2 p) { _queue.push_back({Kind::Up, index, p}); }
void Input::QueueBackKeyReleased() { _queue.push_back({Kind::Back, 0, {}}); }

Finger* Input::Find(int index) {
    for (auto& f : _fingers)
        if (f.index == index) return &f;
    return nullptr;
}

const Finger* Input::FindFinger(int index) const {
    for (const auto& f : _fingers)
        if (f.index == index) return &f;
    return nullptr;
}

void Input::Record(Finger& finger) {
    auto& shots = finger.snapshots;
    if (!shots.empty() &&
        Vector2::Distance(shots.back().screenPosition, finger.screenPosition) < _recordingThreshold)
        return;
    shots.push_back({finger.age, finger.screenPosition});
    // Only the recent past matters to a fling; a finger held for minutes must not grow without end.
    std::size_t old = 0;
    while (old + 1 < shots.size() && finger.age - shots[old].age > _recordingLimit) ++old;
    if (old > 0) shots.erase(shots.begin(), shots.begin() + static_cast<std::ptrdiff_t>(old));
}

void Input::ClearSnapshots(int index) {
    if (Finger* f = Find(index)) f->snapshots.clear();
}

void Input::RestartFinger(int index) {
    Finger* f = Find(index);
    if (f == nullptr) return;
    f->age = 0;
    f->startScreenPosition = f->screenPosition;
    f->snapshots.clear();
    Record(*f);
}

void Input::BeginFrame(double realDelta) {
    for (auto& f : _fingers) {
        f.age += realDelta;
        f.lastScreenPosition = f.screenPosition;
    }
    // Swap out first: a listener may queue more input, which then waits for the next frame.
    std::vector<Raw> queue;
    queue.swap(_queue);
    for (const Raw& raw : queue) {
        switch (raw.kind) {
            case Kind::Down: {
                if (Find(raw.index) != nullptr) break;  // a second down for the same finger is noise
                Finger finger{raw.index, raw.position, raw.position, 0.0, true, raw.position, {}};
                Record(finger);
                _fingers.push_back(finger);
                OnFingerDown.Invoke(finger);
                break;
            }
            case Kind::Move:
                if (Finger* f = Find(raw.index)) {
                    f->screenPosition = raw.position;
                    Record(*f);
                }
                break;
            case Kind::Up: {
                Finger* f = Find(raw.index);
                if (f == nullptr) break;
                f->screenPosition = raw.position;
                Record(*f);
                // A drag's last stretch still counts: the held event sees it before the finger goes.
                if (f->screenPosition != f->lastScreenPosition) OnFingerSet.Invoke(*f);
                f = Find(raw.index);
                if (f == nullptr) break;
                Finger finger = *f;
                for (auto it = _fingers.begin(); it != _fingers.end(); ++it) {
                    if (it->index == raw.index) {
                        _fingers.erase(it);
                        break;
                    }
                }
                OnFingerUp.Invoke(finger);
                if (Vector2::Distance(finger.startScreenPosition, finger.screenPosition) <=
                        TapThresholdPixels &&
                    finger.age <= TapThresholdSeconds)
                    OnFingerTap.Invoke(finger);
                break;
            }
            case Kind::Back:
                _backReleased = true;
                break;
        }
    }
    // By index: a listener may restart a finger, but cannot add or remove one.
    for (std::size_t i = 0; i < _fingers.size(); ++i) OnFingerSet.Invoke(_fingers[i]);
}

void Input::EndFrame() { _backReleased = false; }

}  // namespace pv
