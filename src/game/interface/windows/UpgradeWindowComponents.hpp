#pragma once

namespace pv {

// Registers the builders and level fields of the upgrade windows, their contents and the buttons
// that open them ("OpenNestsUpgradeButton", "OpenReceptionUpgradeButton",
// "OpenFlyingSchoolUpgradeButton", "OpenWindowButton", "NestsUpgradeWindow", "ReceptionUpgradeWindow",
// "FlyingSchoolUpgradeWindow", "StatisticsView", "UpgradeMethodSwitch", "BirdWindowSlot",
// "BoosterButton").
void RegisterUpgradeWindowComponents();

// Forgets their class-wide references, as a new process would.
void ResetUpgradeWindowStatics();

}  // namespace pv
