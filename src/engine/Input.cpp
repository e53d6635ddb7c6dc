#include "engine/Input.hpp"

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

void Input::BeginFrame(double realDelta) {
    for (auto& f : _fingers) f.age += realDelta;
    // Swap out first: a listener may queue more input, which then waits for the next frame.
    std::vector<Raw> queue;
    queue.swap(_queue);
    for (const Raw& raw : queue) {
        switch (raw.kind) {
            case Kind::Down: {
                if (Find(raw.index) != nullptr) break;  // a second down for the same finger is noise
                Finger finger{raw.index, raw.position, raw.position, 0.0, true};
                _fingers.push_back(finger);
                OnFingerDown.Invoke(finger);
                break;
            }
            case Kind::Move:
                if (Finger* f = Find(raw.index)) f->screenPosition = raw.position;
                break;
            case Kind::Up: {
                Finger* f = Find(raw.index);
                if (f == nullptr) break;
                f->screenPosition = raw.position;
                Finger finger = *f;
                for (auto it = _fingers.begin(); it != _fingers.end(); ++it) {
                    if (it->index == raw.index) {
                        _fingers.erase(it);
                        break;
                    }
                }
                OnFingerUp.Invoke(finger);
                if (Vector2::Distance(finger.startScreenPosition, finger.screenPosition) <= TapThresholdPixels &&
                    finger.age <= TapThresholdSeconds)
                    OnFingerTap.Invoke(finger);
                break;
            }
            case Kind::Back:
                _backReleased = true;
                break;
        }
    }
}

void Input::EndFrame() { _backReleased = false; }

}  // namespace pv
