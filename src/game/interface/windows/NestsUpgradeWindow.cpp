/*
 * Shows a stage's nest timings at the current and the next level, taking all figures from the
 * stage's NestsMath.
 */
#include "game/interface/windows/NestsUpgradeWindow.hpp"

#include <string>

#include "game/interface/hud/StatisticsView.hpp"
#include "game/world/Stage.hpp"

namespace pv {

void NestsUpgradeWindow::SetCurrentStage(Stage* stage) {
    // Listeners are cleared while MathParams() still answers for the old stage, and registered
    // once it answers for the new one.
    ClearListeners();
    _currentStage = Handle<Stage>(stage);
    RegisterListeners();
}

NestsMath* NestsUpgradeWindow::MathParams() const {
    const Stage* stage = _currentStage.Get();
    return stage != nullptr ? stage->GetNestsMath() : nullptr;
}

std::string NestsUpgradeWindow::WindowTitle() const {
    const NestsMath* math = MathParams();
    const Stage* stage = _currentStage.Get();
    if (math == nullptr || stage == nullptr) return {};
    // The stage index counts from zero: index 2 at level 5 gives "3. Nests: Level 5".
    return std::to_string(stage->index + 1) + ". Nests: Level " + std::to_string(math->Level());
}

void NestsUpgradeWindow::LoadData() {
    const NestsMath* math = MathParams();
    // A hidden window, or one without a stage, skips the base refresh as well.
    if (!IsVisible() || math == nullptr) return;
    UpgradeWindowBase::LoadData();
    const int level = math->Level();
    const int next = NextLevel();
    if (StatisticsView* row = layingTime.Get())
        row->SetSeconds(math->GetLayingTime(level), math->GetLayingTime(next));
    if (StatisticsView* row = hatchingTime.Get())
        row->SetSeconds(math->GetHatchingTime(level), math->GetHatchingTime(next));
    if (StatisticsView* row = growingUpTime.Get())
        row->SetSeconds(math->GetGrowingUpTime(level), math->GetGrowingUpTime(next));
}

}  // namespace pv
