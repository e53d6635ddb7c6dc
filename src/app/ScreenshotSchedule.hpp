#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "app/CommandLine.hpp"

namespace pv {

// The screenshots a run was asked for, taken in order of time: each after the first frame that
// reaches its time. The drawing and the writing are the host's.
class ScreenshotSchedule {
public:
    explicit ScreenshotSchedule(std::vector<ScreenshotRequest> requests);

    bool Empty() const { return _requests.empty(); }
    // Whether a screenshot is due at this game time.
    bool Due(double gameTime) const;
    // Calls `take` for every screenshot due at this game time.
    void TakeDue(double gameTime, const std::function<void(const ScreenshotRequest&)>& take);
    // The ones whose time never came.
    std::vector<ScreenshotRequest> Missed() const;

private:
    std::vector<ScreenshotRequest> _requests;
    std::size_t _next = 0;
};

}  // namespace pv
