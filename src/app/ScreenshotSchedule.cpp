/*
 * Sorts the requests once by time and then walks them with one index that only moves forward, so
 * each request is handed out at most once and those left over are the missed ones.
 */
#include "app/ScreenshotSchedule.hpp"

#include <algorithm>

namespace pv {

namespace {
// Game time is a sum of steps: 0.1 s frames reach 3.0 as 2.9999999...
constexpr double kSlack = 1e-9;
}  // namespace

ScreenshotSchedule::ScreenshotSchedule(std::vector<ScreenshotRequest> requests)
    : _requests(std::move(requests)) {
    std::stable_sort(_requests.begin(), _requests.end(),
                     [](const ScreenshotRequest& a, const ScreenshotRequest& b) { return a.at < b.at; });
}

bool ScreenshotSchedule::Due(double gameTime) const {
    return _next < _requests.size() && _requests[_next].at <= gameTime + kSlack;
}

// One long frame can reach several times at once: a step from 2 to 5 takes those at 3 and 4 in
// turn.
void ScreenshotSchedule::TakeDue(double gameTime, const std::function<void(const ScreenshotRequest&)>& take) {
    while (Due(gameTime)) take(_requests[_next++]);
}

std::vector<ScreenshotRequest> ScreenshotSchedule::Missed() const {
    return {_requests.begin() + static_cast<std::ptrdiff_t>(_next), _requests.end()};
}

}  // namespace pv
