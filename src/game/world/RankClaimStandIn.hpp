#pragma once

#include "engine/Component.hpp"

namespace pv {

// The game has no rank-up window yet, whose button claims a rank-up that waits: without it a person's
// rank would stay full for ever and the stages that need the next rank would never open. Until that
// window lands, a waiting rank-up is claimed as soon as it waits (without the window's coin reward).
// The game root carries it.
class RankClaimStandIn : public Component {
public:
    void Update(float dt) override;
};

}  // namespace pv
