/*
 * Turns bot actions into short text for logs and tests. Describe takes the verb from BotActionName
 * and adds the target where the kind has one.
 */
#include "game/bot/BotAction.hpp"

namespace pv {

// The switch has no default, so a compiler that warns about unhandled enumerators can point out a
// new kind. The results are string literals: they live as long as the program and are never freed.
const char* BotActionName(BotActionKind kind) {
    switch (kind) {
        case BotActionKind::None:
            return "none";
        case BotActionKind::ClaimRank:
            return "claim_rank";
        case BotActionKind::ActivateBooster:
            return "activate_booster";
        case BotActionKind::UnlockStage:
            return "unlock_stage";
        case BotActionKind::DrawKind:
            return "draw_kind";
        case BotActionKind::BuyNest:
            return "buy_nest";
        case BotActionKind::UpgradeNests:
            return "upgrade_nests";
        case BotActionKind::UpgradeDesk:
            return "upgrade_desk";
        case BotActionKind::UpgradeSchool:
            return "upgrade_school";
        case BotActionKind::HireManager:
            return "hire_manager";
        case BotActionKind::UpgradeManager:
            return "upgrade_manager";
        case BotActionKind::BuyLocation:
            return "buy_location";
        case BotActionKind::StartMission:
            return "start_mission";
        case BotActionKind::ClaimMission:
            return "claim_mission";
        case BotActionKind::GlobalBooster:
            return "global_booster";
    }
    // Reached only by a value that matches no case, such as an integer cast to the enum.
    return "unknown";
}

std::string BotAction::Describe() const {
    std::string text = BotActionName(kind);
    // These kinds have no stage or location to name, so their target is ignored.
    if (kind == BotActionKind::None || kind == BotActionKind::ClaimRank ||
        kind == BotActionKind::StartMission || kind == BotActionKind::ClaimMission ||
        kind == BotActionKind::GlobalBooster)
        return text;
    // A negative target means the school: UpgradeNests with target 0 gives "upgrade_nests 0",
    // UpgradeManager with -1 gives "upgrade_manager school".
    return text + " " + (target < 0 ? std::string("school") : std::to_string(target));
}

}  // namespace pv
