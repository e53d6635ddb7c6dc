#include "game/boot/GameComponents.hpp"

#include "game/interface/buttons/ButtonComponents.hpp"
#include "game/interface/hud/HudComponents.hpp"
#include "game/interface/scroll/ScrollComponents.hpp"
#include "game/interface/windows/BirdDrawComponents.hpp"
#include "game/interface/windows/ManagerWindowComponents.hpp"
#include "game/interface/windows/MissionsWindowComponents.hpp"
#include "game/interface/windows/RankUpComponents.hpp"
#include "game/interface/windows/RewardWindowComponents.hpp"
#include "game/interface/windows/SettingsComponents.hpp"
#include "game/interface/windows/UpgradeWindowComponents.hpp"
#include "game/interface/windows/WindowComponents.hpp"
#include "game/progression/TutorialComponents.hpp"
#include "game/services/ServiceComponents.hpp"
#include "game/world/WorldComponents.hpp"

namespace pv {

void RegisterGameComponents() {
    // The music and effects, configured in the level data.
    RegisterServiceComponents();
    RegisterWorldComponents();
    // The rings and coin bursts the world's parts drive through their seams.
    RegisterHudComponents();
    // The tap and purchase buttons the world's parts reach through their seams.
    RegisterButtonComponents();
    // The drag that moves the column of stages.
    RegisterScrollComponents();
    // The windows, the backdrop, the loading screen and the screen anchors.
    RegisterWindowComponents();
    // The upgrade windows and the buttons that open them.
    RegisterUpgradeWindowComponents();
    // The bird draw: the egg, the cards and their window.
    RegisterBirdDrawComponents();
    // The rank-up window, the unlock celebration and the rating card.
    RegisterRankUpComponents();
    // The stage manager and school manager windows.
    RegisterManagerWindowComponents();
    // The booster and missions windows.
    RegisterMissionsWindowComponents();
    // The airship's prize and the offline bonus.
    RegisterRewardWindowComponents();
    // The settings window and the local SDK's privacy card.
    RegisterSettingsComponents();
    // The first-time tutorial and its steps.
    RegisterTutorialComponents();
}

void ResetComponentStatics() {
    ResetWorldStatics();
    ResetButtonStatics();
    ResetScrollStatics();
    ResetWindowStatics();
    ResetUpgradeWindowStatics();
    ResetBirdDrawStatics();
    ResetRankUpStatics();
    ResetManagerWindowStatics();
    ResetMissionsWindowStatics();
    ResetRewardWindowStatics();
    ResetSettingsStatics();
    ResetTutorialStatics();
}

}  // namespace pv
