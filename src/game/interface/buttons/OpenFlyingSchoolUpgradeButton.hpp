/*
 * Fits the shared upgrade button to the flying school by supplying its math, its events and its
 * window.
 */
#pragma once

#include "engine/Handle.hpp"
#include "game/interface/buttons/OpenUpgradesButton.hpp"

namespace pv {

class FlyingSchool;
class FlyingSchoolUpgradeWindow;
class ReferenceModule;

// Opens the flying school's upgrade window.
class OpenFlyingSchoolUpgradeButton : public OpenUpgradesButton {
public:
    // Shared by these buttons; while it is null, Math returns null and the threshold is Never.
    static inline ReferenceModule* _referenceModule = nullptr;

    UpgradableElementMath* Math() const override;
    void OpenUpgrades() override;

    void Start() override;

protected:
    void BindElement() override;

private:
    FlyingSchool* School() const;

    // May be empty after Start; OpenUpgrades then looks again.
    Handle<FlyingSchoolUpgradeWindow> _upgradeWindow;
};

}  // namespace pv
