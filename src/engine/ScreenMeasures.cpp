/*
 * Classifies a screen by its pixel size and dpi, and holds the display's cut-outs. The calls
 * without a screen pass the current one to the overloads that do the work.
 */
#include "engine/ScreenMeasures.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/Engine.hpp"
#include "engine/Log.hpp"

namespace pv {
namespace {

// Without a running engine the answer rests on Screen's defaults, 1080 x 1920 at 440 dpi.
Screen CurrentScreen() { return Engine::HasCurrent() ? Engine::Current().GetScreen() : Screen{}; }

std::vector<Rect>& CutoutList() {
    static std::vector<Rect> cutouts;
    return cutouts;
}

}  // namespace

bool ScreenMeasures::IsTablet() { return IsTablet(CurrentScreen()); }

bool ScreenMeasures::IsTablet(const Screen& screen) {
    const int longer = std::max(screen.width, screen.height);
    const int shorter = std::min(screen.width, screen.height);
    if (shorter <= 0) {
        Log::Warning("[Screen] Screen size " + std::to_string(screen.width) + "x" +
                     std::to_string(screen.height) + " is empty; treating the device as a phone");
        return false;
    }
    // Integer division: 2340 / 1080 gives 2 and fails, 2048 / 1536 gives 1 and passes. The early
    // return above keeps the divisor from being zero.
    return DeviceDiagonalSizeInInches(screen) > 6.5f && longer / shorter < 2;
}

const std::vector<Rect>& ScreenMeasures::Cutouts() { return CutoutList(); }

void ScreenMeasures::SetCutouts(std::vector<Rect> cutouts) { CutoutList() = std::move(cutouts); }

bool ScreenMeasures::IsNarrow() { return IsNarrow(CurrentScreen()); }

bool ScreenMeasures::IsNarrow(const Screen& screen) {
    return screen.height > 0 && static_cast<double>(screen.width) / screen.height <= 0.52;
}

float ScreenMeasures::DeviceDiagonalSizeInInches() { return DeviceDiagonalSizeInInches(CurrentScreen()); }

float ScreenMeasures::DeviceDiagonalSizeInInches(const Screen& screen) {
    // Written as a negation so that NaN fails it too.
    if (!(screen.dpi > 0.0f) || !std::isfinite(screen.dpi)) {
        Log::Warning("[Screen] Screen dpi " + std::to_string(screen.dpi) +
                     " is not usable; diagonal taken as 0");
        return 0.0f;
    }
    const float width = static_cast<float>(screen.width) / screen.dpi;
    const float height = static_cast<float>(screen.height) / screen.dpi;
    // 1080 x 1920 at 440 dpi is about 2.45 by 4.36 inches, a diagonal near 5.0.
    return std::sqrt(width * width + height * height);
}

}  // namespace pv
