/*
 * Follows the tutorial's pointing hand and reports what its steps bought. HandToTap finds the
 * point and holds it back for the reading time; after the tap the caller must call Tapped, which
 * notes the step's key. LedThrough then stays empty until the tutorial has left that step, and
 * turns the key into actions once.
 */
#include "game/bot/BotTutorial.hpp"

#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"
#include "engine/TapPoint.hpp"
#include "game/progression/TutorialModule.hpp"
#include "game/world/LevelLoader.hpp"
#include "game/world/Stage.hpp"
#include "game/world/StageManager.hpp"

namespace pv {

TutorialModule* BotTutorial::Module() const {
    // An empty handle is looked up again on each call, so a module that appears later is still
    // found.
    if (!_looked || !_module) {
        _looked = true;
        GameObject* object = LevelLoader::Reference("tutorialModule");
        if (TutorialModule* found = object != nullptr ? object->GetComponent<TutorialModule>() : nullptr)
            _module = Handle<TutorialModule>(*found);
    }
    return _module.Get();
}

std::optional<Vector2> BotTutorial::HandPoint() const {
    const TutorialModule* tutorial = Module();
    // Without a current step the hands are not looked at.
    if (tutorial == nullptr || tutorial->CurrentStep() == nullptr) return std::nullopt;
    // The hand's object is the tip of the finger of its picture.
    for (GameObject* hand : tutorial->Hands())
        if (std::optional<Vector2> point = TapPoint::Of(_engine.GetWorld(), _engine.GetScreen(), *hand))
            return point;
    return std::nullopt;
}

std::optional<Vector2> BotTutorial::HandToTap(double now) {
    const std::optional<Vector2> point = HandPoint();
    const TutorialModule* tutorial = Module();
    GameObject* hand =
        point && tutorial != nullptr && !tutorial->Hands().empty() ? tutorial->Hands().front() : nullptr;
    // Forgetting the hand makes the wait start again when it comes back.
    if (hand == nullptr) {
        _seenHand.Reset();
        return std::nullopt;
    }
    // A different hand restarts the clock; the same one keeps its first sighting.
    if (_seenHand.Get() != hand) {
        _seenHand = Handle<GameObject>(*hand);
        _seenSince = now;
    }
    // A hand first seen at 12.0 gives its point from 13.0 on.
    if (now - _seenSince < ReadSeconds) return std::nullopt;
    return point;
}

bool BotTutorial::Running() const {
    const TutorialModule* tutorial = Module();
    return tutorial != nullptr && tutorial->CurrentStep() != nullptr;
}

bool BotTutorial::HoldsTheScreen() const {
    const TutorialModule* tutorial = Module();
    return tutorial != nullptr && tutorial->IsHoldingTaps();
}

// Must run while the tapped step is still current, since it stores that step's key for LedThrough;
// with no step under way the old key stays.
void BotTutorial::Tapped() {
    const TutorialModule* tutorial = Module();
    if (tutorial != nullptr && tutorial->CurrentStep() != nullptr)
        _ledStep = tutorial->CurrentStep()->SaveKey();
}

std::vector<BotAction> BotTutorial::LedThrough() {
    if (_ledStep.empty()) return {};
    const TutorialModule* tutorial = Module();
    const TutorialStep* current = tutorial != nullptr ? tutorial->CurrentStep() : nullptr;
    // The same key means that the step is not finished, so the note is kept for a later call. No
    // current step at all counts as finished.
    if (current != nullptr && current->SaveKey() == _ledStep) return {};
    std::vector<BotAction> actions = ActionsOf(_ledStep);
    // Clearing the key is what keeps the same purchases from being reported twice.
    _ledStep.clear();
    return actions;
}

// Matches the step's key against fixed names and fills in prices from the loaded stages. A stage
// that is not found leaves its price at 0.
std::vector<BotAction> BotTutorial::ActionsOf(const std::string& step) {
    using K = BotActionKind;
    auto stageAt = [](int index) -> const Stage* {
        for (GameObject* object : LevelLoader::References("stages"))
            if (const Stage* s = object->GetComponent<Stage>(); s != nullptr && s->index == index) return s;
        return nullptr;
    };
    auto stage = [&](int index) {
        BotAction unlock{K::UnlockStage, index, 0};
        if (const Stage* s = stageAt(index)) unlock.price = s->BalanceParams().coinsPrice;
        return unlock;
    };
    // The manager's hire is a purchase, and the first one is a pacing milestone.
    auto hire = [&](int index) {
        BotAction action{K::HireManager, index, 0};
        // The price is read through both the stage and its manager; without either it stays 0.
        if (const Stage* s = stageAt(index))
            if (const StageManager* manager = s->manager.Get()) action.price = manager->Params().hirePrice;
        return action;
    };
    // One step can stand for two actions, listed here as the unlock and then the draw.
    if (step == "stage_purchase") return {stage(0), {K::DrawKind, 0, 0}};
    if (step == "reception_upgrade") return {{K::UpgradeDesk, 0, 0}};
    if (step == "nest_upgrade") return {{K::UpgradeNests, 0, 0}};
    if (step == "school_upgrade") return {{K::UpgradeSchool, -1, 0}};
    if (step == "second_nest_purchase") return {{K::BuyNest, 0, 0}};
    if (step == "draw_new_bird") return {{K::DrawKind, 0, 0}};
    if (step == "stage_manager_purchase") return {hire(0), {K::ActivateBooster, 0, 0}};
    if (step == "first_mission") return {{K::StartMission, -1, 0}};
    if (step == "second_stage_purchase") return {stage(1)};
    // A step that buys nothing known here gives an empty list.
    return {};
}

}  // namespace pv
