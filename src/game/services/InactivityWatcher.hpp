#pragma once

#include <array>

#include "engine/Event.hpp"
#include "engine/Input.hpp"

namespace pv {

// Reports stretches without any touch at 60, 300, 600 and 1800 seconds, each once per stretch.
class InactivityWatcher {
public:
    // Listens to every finger down of the given input from now on.
    explicit InactivityWatcher(Input& input);
    InactivityWatcher() = default;

    void IncrementInactivityTime();
    void RegisterActivity(const Finger& finger);

    int InactivityTime() const { return _inactivityTime; }
    void SetInactivityTime(int value);

private:
    int _inactivityTime = 0;
    int _lastInactivityStep = 0;
    static constexpr std::array<int, 4> _inactivitySteps{60, 300, 600, 1800};
    Subscription _fingerDown;
};

}  // namespace pv
