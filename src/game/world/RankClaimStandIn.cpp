/*
 * Polls the rank module each frame and ranks up as soon as a claim waits.
 */
#include "game/world/RankClaimStandIn.hpp"

#include "game/economy/ExperienceModule.hpp"
#include "game/world/Stage.hpp"

namespace pv {

void RankClaimStandIn::Update(float) {
    ExperienceModule* ranks = Stage::_experienceModule;
    if (ranks != nullptr && ranks->IsWaitingForClaim()) ranks->RankUp();
}

}  // namespace pv
