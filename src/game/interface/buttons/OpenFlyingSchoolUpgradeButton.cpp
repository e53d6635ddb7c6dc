/*
 * Ties the shared upgrade button to the flying school. The school is fetched through the reference
 * module at each use, so a refresh reads the math it has at that moment, while the window is
 * looked up once and kept.
 */
#include "game/interface/buttons/OpenFlyingSchoolUpgradeButton.hpp"

#include "game/core/ReferenceModule.hpp"
#include "game/interface/windows/FlyingSchoolUpgradeWindow.hpp"
#include "game/interface/windows/InterfaceModule.hpp"
#include "game/world/FlyingSchool.hpp"

namespace pv {

void OpenFlyingSchoolUpgradeButton::Start() {
    ActionButton::Start();
    if (_interfaceModule != nullptr) _upgradeWindow = _interfaceModule->Get<FlyingSchoolUpgradeWindow>();
}

FlyingSchool* OpenFlyingSchoolUpgradeButton::School() const {
    return _referenceModule != nullptr ? _referenceModule->flyingSchool.Get() : nullptr;
}

UpgradableElementMath* OpenFlyingSchoolUpgradeButton::Math() const {
    const FlyingSchool* school = School();
    return school != nullptr ? school->MathParams() : nullptr;
}

// The school must be there by game ready: without it nothing is subscribed, and OnGameReady binds
// only once.
void OpenFlyingSchoolUpgradeButton::BindElement() {
    FlyingSchool* school = School();
    if (school == nullptr) return;
    school->OnLevelChange.Subscribe(Life(), [this] {
        UpdateLevel();
        UpdateAvailability();
    });
    // A change of the upgrade method can move the price but not the level, so the level text is
    // left alone.
    school->OnUpgradeMethodChange.Subscribe(Life(), [this] { UpdateAvailability(); });
}

void OpenFlyingSchoolUpgradeButton::OpenUpgrades() {
    // The lookup in Start may have found nothing, so an empty handle is filled here, by name.
    if (!_upgradeWindow && _interfaceModule != nullptr)
        _upgradeWindow = _interfaceModule->Find<FlyingSchoolUpgradeWindow>("FlyingSchoolUpgradeWindow");
    if (FlyingSchoolUpgradeWindow* window = _upgradeWindow.Get()) window->Open();
}

}  // namespace pv
