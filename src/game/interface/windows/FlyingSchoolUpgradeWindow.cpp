/*
 * Fills the flying school's upgrade window with current and next-level figures. The school is
 * reached through the reference module and its math through the school, so either may be null and
 * every reader checks. LoadData is the single place that writes the rows, and it runs again
 * whenever a bird graduates.
 */
#include "game/interface/windows/FlyingSchoolUpgradeWindow.hpp"

#include <string>

#include "game/core/ReferenceModule.hpp"
#include "game/interface/hud/StatisticsView.hpp"
#include "game/world/FlyingSchool.hpp"
#include "game/world/ViewHelpers.hpp"

namespace pv {

FlyingSchool* FlyingSchoolUpgradeWindow::School() const {
    return _referenceModule != nullptr ? _referenceModule->flyingSchool.Get() : nullptr;
}

FlyingSchoolMath* FlyingSchoolUpgradeWindow::MathParams() const {
    const FlyingSchool* school = School();
    return school != nullptr ? school->MathParams() : nullptr;
}

std::string FlyingSchoolUpgradeWindow::WindowTitle() const {
    const FlyingSchoolMath* math = MathParams();
    // Without a school the title is empty.
    return math != nullptr ? "Flying School: Level " + std::to_string(math->Level()) : std::string();
}

void FlyingSchoolUpgradeWindow::Initialize() {
    UpgradeWindowBase::Initialize();
    // Each graduation reloads the whole window, which keeps the graduate count live; while the
    // window is hidden LoadData returns early.
    if (FlyingSchool* school = School()) school->OnBirdGraduation.Subscribe(Life(), [this] { LoadData(); });
}

void FlyingSchoolUpgradeWindow::OnLocationReady() { RegisterListeners(); }

void FlyingSchoolUpgradeWindow::LoadData() {
    const FlyingSchoolMath* math = MathParams();
    // This guard comes before the base call, so a hidden window or a missing math leaves the base
    // part untouched too.
    if (!IsVisible() || math == nullptr) return;
    UpgradeWindowBase::LoadData();
    const int level = math->Level();
    const int next = NextLevel();
    if (StatisticsView* row = schoolProfit.Get())
        row->SetCoins(math->GetProfit(level), math->GetProfit(next));
    if (StatisticsView* row = busSpeed.Get())
        row->SetNumber(math->GetBusSpeedPerUnit(level), math->GetBusSpeedPerUnit(next));
    if (StatisticsView* row = learningSpeed.Get())
        row->SetSeconds(math->GetLearningTime(level), math->GetLearningTime(next));
    if (const FlyingSchool* school = School())
        view::Write(graduates, std::to_string(school->GraduatesCounter()));
}

}  // namespace pv
