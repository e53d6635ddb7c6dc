#pragma once

#include <cstdint>

#include "engine/Event.hpp"

namespace pv {

class OfflineBonus;

// Class-wide game shell: the run counter, seconds of play, location loading and the offline-earnings
// moments.
class Game {
public:
    static constexpr float RayDistance = 200.0f;

    static int64_t Session();
    static void SetSession(int64_t value);
    static int TimeElapsed();
    static void SetTimeElapsed(int value);
    static Event<int>& OnTimeElapsed();

    static pv::OfflineBonus& OfflineBonus();

    static void LoadLocation(int index);
    static void OnLoad();
    static void OnExit();

    static bool LoadedInitialLocation() { return _loadedInitialLocation; }
    // Forgets the run (tests start a new run in the same process).
    static void ResetForTests();

private:
    static inline bool _loadedInitialLocation = false;
};

}  // namespace pv
