/*
 * Follows a rewarded video from the tap on a stage's advert button to its reward, its analytics
 * events and the pausing of the music. The fixture brings the booted game to the point where the
 * third stage offers videos, then starts to record pauses. Each test picks how the local adverts
 * behave, taps the button, and reads the outcome from the stage's counter, the calls the local SDK
 * logged and the game's log. The SDK's record also holds what the set-up caused, so tests that
 * compare whole lists of events reset it first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"
#include "engine/SpriteRenderer.hpp"
#include "game/economy/ExperienceModule.hpp"
#include "game/interface/buttons/ActionButton.hpp"
#include "game/interface/buttons/RewardedButton.hpp"
#include "game/interface/windows/AdvertPlaceholder.hpp"
#include "game/interface/windows/InterfaceModule.hpp"
#include "game/sdk/LocalAdverts.hpp"
#include "game/sdk/LocalSdk.hpp"
#include "game/services/SDKManager.hpp"
#include "game/world/GameScenario.hpp"
#include "game/world/Stage.hpp"

namespace pv::test {
namespace {

// The third stage opens for two rewarded videos at rank 2: the player taps its advert button.
class RewardedButtonTest : public GameScenario {
protected:
    // The first two stages are bought and the rank raised before the button is looked for, as the
    // third stage offers its videos only then. The pause listener comes last, so it hears nothing
    // of the boot.
    void SetUp() override {
        SkipTutorial();
        BootToReady();
        BuyStage(stage(0));
        DrawKind(desk(0));
        BuyStage(stage(1));
        DrawKind(desk(1));
        Ranks().SetRank(2);
        Run(0.2);
        ASSERT_TRUE(Button().GetGameObject().ActiveInHierarchy()) << "the stage offers its videos";
        _pauses.clear();
        _pause = MVXCore::PauseGameMusicEvent().Subscribe([this](bool paused) { _pauses.push_back(paused); });
    }

    RewardedButton& Button() {
        return *stage(2).GetGameObject().FindChild("Locked/Ad Button")->GetComponent<RewardedButton>();
    }
    // The analytics events of one name, in order, as the SDK received them.
    std::vector<std::string> Events(const std::string& name) {
        // The name is matched with its quotes, so an event whose name merely begins the same way
        // is not taken for it.
        std::vector<std::string> out;
        for (const SdkCall& call : LocalSdk::Calls())
            if (call.operation == "MVXAnalytics.LogEvent" &&
                call.detail.find("\"event\":\"" + name + "\"") != std::string::npos)
                out.push_back(call.detail);
        return out;
    }
    // Unlike Events, this keeps the order across the three video events, which lets a test check
    // that the click is reported before the watched video.
    std::vector<std::string> EventNames() {
        std::vector<std::string> out;
        for (const SdkCall& call : LocalSdk::Calls())
            for (const char* name : {"rvImpression", "rvClicked", "rvWatched"})
                if (call.detail.find("\"event\":\"" + std::string(name) + "\"") != std::string::npos)
                    out.push_back(name);
        return out;
    }
    int Watched() { return stage(2).UnlockAdsCounter(); }

    // The listener writes into this list, so the list is declared before the subscription and is
    // destroyed after it.
    std::vector<bool> _pauses;
    Subscription _pause;
};

TEST_F(RewardedButtonTest, AWatchedVideoPaysItsRewardAfterTheClickAndTheWatchedEvents) {
    LocalSdk::ResetForTests();  // only this tap's calls
    Tap(Button().GetGameObject());
    // The video has run and paid by the time the tap returns; no extra time is stepped before the
    // checks.
    EXPECT_EQ(Watched(), 1);
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"rvClicked", "rvWatched"}));
    EXPECT_NE(Events("rvClicked")[0].find("\"adReady\":1"), std::string::npos);
    EXPECT_NE(Events("rvWatched")[0].find("\"location\":\"stageCounter\""), std::string::npos);
    EXPECT_TRUE(game->Logs().Contains("#### SDKManager:: ShowRewardVideo: location: stageCounter"));
    EXPECT_TRUE(
        game->Logs().Contains("#### SDKManager:: ShowRewardVideo:  location: stageCounter success: True"));
    EXPECT_TRUE(game->Logs().Contains("<color=green>[EVENT]</color> StageCounter invoked"));
    // One pause and one resume, in that order. A missing false would leave the music silent after
    // the video.
    EXPECT_EQ(_pauses, (std::vector<bool>{true, false}));

    // The second video opens the stage.
    Run(0.5);
    Tap(Button().GetGameObject());
    EXPECT_TRUE(stage(2).IsUnlocked());
}

TEST_F(RewardedButtonTest, WithNoVideoReadyTheButtonIsGreyAndATapDoesNothing) {
    LocalAdverts::SetMode(AdvertMode::Unavailable);
    EXPECT_FALSE(Button().CanTap());
    // No frame runs after the mode is set, so the button must change its picture as soon as it
    // learns that no video is ready.
    EXPECT_EQ(Button().GetGameObject().GetComponent<SpriteRenderer>()->Sprite(), Button().inactiveSprite);
    LocalSdk::ResetForTests();
    // The mode is set again after the reset, so the tap meets no ready video whatever the reset
    // did to it.
    LocalAdverts::SetMode(AdvertMode::Unavailable);
    Tap(Button().GetGameObject());
    EXPECT_EQ(Watched(), 0);
    EXPECT_TRUE(LocalSdk::Calls().empty()) << "no video, no event, nothing else";
    EXPECT_TRUE(_pauses.empty());

    // Called anyway, the facade reports the click with no video ready and stops there.
    bool paid = false;
    // This goes past the button, which would have refused the tap. The difference shows in the
    // events: the refused tap reports nothing, while this call reports one click with adReady 0.
    SDKManager::ShowStageCounterRewarded([&] { paid = true; });
    EXPECT_FALSE(paid);
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"rvClicked"}));
    EXPECT_NE(Events("rvClicked")[0].find("\"adReady\":0"), std::string::npos);

    // Ready again: the picture and the taps come back.
    LocalAdverts::SetMode(AdvertMode::Instant);
    EXPECT_TRUE(Button().CanTap());
    EXPECT_NE(Button().GetGameObject().GetComponent<SpriteRenderer>()->Sprite(), Button().inactiveSprite);
}

TEST_F(RewardedButtonTest, AVideoThatFailsOrIsClosedEarlyPaysNothing) {
    LocalAdverts::SetMode(AdvertMode::Failing);
    Tap(Button().GetGameObject());
    EXPECT_EQ(Watched(), 0);
    // The record was not reset in this test, so this covers everything since the boot.
    EXPECT_TRUE(Events("rvWatched").empty());
    EXPECT_TRUE(
        game->Logs().Contains("#### SDKManager:: ShowRewardVideo:  location: stageCounter success: False"));

    // The stand-in card: closed before its countdown ends.
    LocalAdverts::SetMode(AdvertMode::Placeholder);
    AdvertPlaceholder* card = InterfaceWindow::_interfaceModule->GetGameObject()
                                  .FindChild("Advert")
                                  ->GetComponent<AdvertPlaceholder>();
    ASSERT_NE(card, nullptr);
    // Drops what the failed video above recorded, so that the list below belongs to the card
    // alone.
    _pauses.clear();
    Run(0.5);
    Tap(Button().GetGameObject());
    ASSERT_TRUE(card->IsShowing());
    EXPECT_FALSE(Reaches(Button().GetGameObject())) << "the advert covers the game";
    Run(1.0);
    Tap(card->closeButton.Get()->GetGameObject());
    EXPECT_FALSE(card->IsShowing());
    EXPECT_EQ(Watched(), 0);
    // Closing early must still resume the music, just as a video watched to its end does.
    EXPECT_EQ(_pauses, (std::vector<bool>{true, false}));

    // Left to run its countdown, it pays.
    Run(0.5);
    Tap(Button().GetGameObject());
    ASSERT_TRUE(card->IsShowing());
    // The 0.2 s are a margin over the countdown; the card then closes without a tap.
    Run(AdvertPlaceholder::RewardedSeconds + 0.2);
    EXPECT_FALSE(card->IsShowing());
    // Three videos were started and only this last one paid.
    EXPECT_EQ(Watched(), 1);
}

TEST_F(RewardedButtonTest, ComingOnScreenReportsAnImpressionOfItsPlacement) {
    LocalSdk::ResetForTests();
    // Hiding the button first makes the next line a real change to visible. Of the two changes
    // only the showing is reported, hence one event.
    Button().GetGameObject().SetActive(false);
    Button().GetGameObject().SetActive(true);
    ASSERT_EQ(Events("rvImpression").size(), 1u);
    EXPECT_NE(Events("rvImpression")[0].find("\"location\":\"stageCounter\""), std::string::npos);
    EXPECT_NE(
        Events("rvImpression")[0].find("\"lastMissionID\":" + std::to_string(ExperienceModule::MissionID())),
        std::string::npos);
}

}  // namespace
}  // namespace pv::test
