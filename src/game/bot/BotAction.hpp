#pragma once

#include <string>

namespace pv {

// One thing the built-in player does with a button: what, where, and the price it expects to pay.
enum class BotActionKind {
    None,
    ClaimRank,
    ActivateBooster,  // a stage's manager, or the pilot when `target` is -1
    UnlockStage,
    DrawKind,
    BuyNest,
    UpgradeNests,
    UpgradeDesk,
    UpgradeSchool,
    HireManager,  // a stage's manager, or the pilot when `target` is -1
    UpgradeManager,
    BuyLocation,
    StartMission,
    ClaimMission,
    GlobalBooster,  // one more portion of the global booster, for watching an advert
};

struct BotAction {
    BotActionKind kind = BotActionKind::None;
    int target = -1;  // stage or location index; -1 for the school and its pilot
    double price = 0;

    bool operator==(const BotAction& o) const { return kind == o.kind && target == o.target; }
    explicit operator bool() const { return kind != BotActionKind::None; }
    // "upgrade_desk 2", "hire_manager school": for logs and tests.
    std::string Describe() const;
};

const char* BotActionName(BotActionKind kind);

}  // namespace pv
