#pragma once

#include "engine/Camera.hpp"
#include "engine/Input.hpp"
#include "game/world/WorldFixture.hpp"

namespace pv::test {

// A small world whose drags are fed to the input in main-camera world units, one move a frame.
class ScrollFixture : public WorldFixture {
protected:
    static constexpr double kDt = 1.0 / 60.0;

    // A drag of `travel` units in six frames, released after `rest` seconds without moving: whether it
    // flings, and at what speed.
    struct RestCase {
        float travel;
        double rest;
        bool flings;
        float Speed() const {
            if (!flings) return 0.0f;
            const double age = 6 * kDt + (rest > 0 ? rest + kDt : 0);
            return static_cast<float>(travel / age);
        }
    };
    static constexpr RestCase kRestCases[] = {
        {2.0f, 0.1, false},  // rested past the stop age after a real drag
        {0.3f, 0.1, true},   // a drag this short always flings, however long the rest
        {2.0f, 0.0, true},   // released on the move
        {2.0f, kDt, true},   // a rest shorter than the stop age
    };

    Vector2 Screen(Vector2 world) const { return camera->WorldToScreenPoint(world); }

    // Down at `from`, then `moves` frames that each add `step`, the last one delivered with the release
    // after `rest` seconds without moving.
    void Drag(Vector2 from, Vector2 step, int moves, double rest = 0) {
        Input& input = engine->GetInput();
        input.QueueFingerDown(0, Screen(from));
        Step(kDt);
        Vector2 at = from;
        for (int i = 0; i < moves; ++i) {
            at += step;
            if (i + 1 == moves && rest <= 0) break;
            input.QueueFingerMove(0, Screen(at));
            Step(kDt);
        }
        for (double t = kDt; t < rest + 1e-9; t += kDt) Step(kDt);
        input.QueueFingerUp(0, Screen(at));
        Step(kDt);
    }

    // Down at `from`, `slow` moves of `out` three frames apart, then `fast` moves of `back` one frame
    // apart, the last delivered with the release: a drag that turns back.
    void DragAndTurn(Vector2 from, Vector2 out, int slow, Vector2 back, int fast) {
        Input& input = engine->GetInput();
        Vector2 at = from;
        input.QueueFingerDown(0, Screen(at));
        Step(kDt);
        for (int i = 0; i < slow; ++i) {
            at += out;
            input.QueueFingerMove(0, Screen(at));
            Run(kDt * 3, kDt);
        }
        for (int i = 0; i < fast; ++i) {
            at += back;
            if (i + 1 < fast)
                input.QueueFingerMove(0, Screen(at));
            else
                input.QueueFingerUp(0, Screen(at));
            Step(kDt);
        }
    }
};

}  // namespace pv::test
