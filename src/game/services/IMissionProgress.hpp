#pragma once

namespace pv {

// What the advert events send of the player's progress: the number of the mission (rank-up) the
// player is on. The rank lives above the services, so they read it through this.
class IMissionProgress {
public:
    virtual ~IMissionProgress() = default;
    virtual int LastMissionID() const = 0;
};

}  // namespace pv
