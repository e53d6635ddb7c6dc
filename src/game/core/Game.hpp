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

    // An index outside the level's locations (a damaged save) loads location 0 instead, after one line.
    static void LoadLocation(int index);
    // How many locations the level has; 0 (unknown) takes every index as it is.
    static void SetLocationCount(int count) { _locationCount = count; }
    static int LocationCount() { return _locationCount; }
    static void OnLoad();
    static void OnExit();

    static bool LoadedInitialLocation() { return _loadedInitialLocation; }
    // Forgets the run (tests start a new run in the same process).
    static void ResetForTests();

private:
    static inline bool _loadedInitialLocation = false;
    static inline int _locationCount = 0;
};

}  // namespace pv
