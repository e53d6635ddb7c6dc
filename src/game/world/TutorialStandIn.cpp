#include "game/world/TutorialStandIn.hpp"

#include "engine/Engine.hpp"
#include "game/core/RemoteConfigModule.hpp"
#include "game/core/SaveModule.hpp"
#include "game/economy/FlyingSchoolMath.hpp"
#include "game/economy/NestsMath.hpp"
#include "game/economy/ReceptionMath.hpp"
#include "game/services/SDKManager.hpp"
#include "game/world/FlyingSchool.hpp"
#include "game/world/LevelLoader.hpp"
#include "game/world/Reception.hpp"
#include "game/world/Stage.hpp"
#include "game/world/TutorialProgress.hpp"

namespace pv {

namespace {

constexpr float CheckInterval = 0.25f;

Stage* StageAt(int index) {
    for (GameObject* object : LevelLoader::References("stages"))
        if (Stage* stage = object->GetComponent<Stage>(); stage != nullptr && stage->index == index)
            return stage;
    return nullptr;
}

Reception* FirstDesk() {
    Stage* first = StageAt(0);
    return first != nullptr ? first->reception.Get() : nullptr;
}

FlyingSchool* School() {
    GameObject* object = LevelLoader::Reference("flyingSchool");
    return object != nullptr ? object->GetComponent<FlyingSchool>() : nullptr;
}

// The first bird has been through the whole road: the core loop is learnt.
bool FirstBirdGraduated() {
    const FlyingSchool* school = School();
    return school == nullptr || school->GraduatesCounter() >= 1 || TutorialProgress::IsCompleted("core_loop");
}

}  // namespace

TutorialStandIn::TutorialStandIn() {
    _steps = {
        {"stage_purchase",
         [] {
             const Stage* first = StageAt(0);
             const Reception* desk = FirstDesk();
             return first != nullptr && first->IsUnlocked() && desk != nullptr &&
                    desk->UnlockedBirdsCount() >= 1;
         }},
        {"core_loop", FirstBirdGraduated},
        // The desk sends its second parent only after this step, and no guide points at the desk's
        // upgrade yet: it is done once the first bird has graduated, upgraded or not.
        {"reception_upgrade", FirstBirdGraduated, Turn::Own},
        {"nest_upgrade",
         [] {
             const Stage* first = StageAt(0);
             return first != nullptr && first->GetNestsMath() != nullptr &&
                    first->GetNestsMath()->Level() >= 2;
         }},
        {"school_upgrade",
         [] {
             const FlyingSchool* school = School();
             return school == nullptr || school->MathParams() == nullptr ||
                    school->MathParams()->Level() >= 2;
         }},
        {"second_nest_purchase",
         [] {
             const Stage* first = StageAt(0);
             return first != nullptr && first->PurchasedNests() >= 1;
         }},
        {"draw_new_bird",
         [] {
             const Reception* desk = FirstDesk();
             return desk != nullptr && desk->UnlockedBirdsCount() >= 2;
         }},
        // The next stages show their faces, and the column scrolls, only after this step. Without a
        // guide to the manager a player who never hires one would never see the second stage: it is
        // done once the first bird has graduated, whatever was bought before.
        {"stage_manager_purchase", FirstBirdGraduated, Turn::Own},
        // The first mission is started (or already behind the player). It holds no later step: the
        // missions have no window to start one from yet.
        {"first_mission",
         [] {
             return SaveModule::LoadGlobalValue<bool>("is_mission_started", false) ||
                    SaveModule::LoadGlobalValue<int>("mission_index", 0) > 0;
         },
         Turn::Own},
        {"second_stage_purchase",
         [] {
             const Stage* second = StageAt(1);
             return second == nullptr || second->IsUnlocked();
         }},
    };
}

std::string TutorialStandIn::Pending() const {
    for (const Step& step : _steps)
        if (!TutorialProgress::IsCompleted(step.key)) return step.key;
    return {};
}

int TutorialStandIn::Refresh() {
    // The tutorial plays on the first location only, once the save and the balance are in.
    if (!RemoteConfigModule::IsInitialized() || SaveModule::CurrentLocationId() != 0) return 0;
    int marked = 0;
    bool waiting = false;  // an earlier step in turn is not done yet
    for (const Step& step : _steps) {
        if (TutorialProgress::IsCompleted(step.key)) continue;
        if (step.turn == Turn::InOrder && waiting) continue;
        if (!step.done()) {
            if (step.turn == Turn::InOrder) waiting = true;
            continue;
        }
        SaveModule::SaveGlobalValue<bool>(step.key + "_is_completed", true);
        ++marked;
        SDKManager::TutorialStepComplete(step.key);
        if (Pending().empty()) SDKManager::TutorialComplete();
        TutorialProgress::OnStepCompleted().Invoke();
    }
    return marked;
}

void TutorialStandIn::Start() {
    // On the game clock, so a coarse headless step sees each step done when 60 fps does; it stops
    // once every step is done.
    Scheduler& scheduler = Engine::Current().GetScheduler();
    _check = scheduler.Every(
        CheckInterval,
        [this, &scheduler] {
            Refresh();
            if (Pending().empty()) scheduler.Cancel(_check);
        },
        TimeKind::Game, {}, Life());
}

}  // namespace pv
