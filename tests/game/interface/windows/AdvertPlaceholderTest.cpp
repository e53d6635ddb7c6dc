#include <gtest/gtest.h>

#include <vector>

#include "engine/GameObject.hpp"
#include "engine/TextRenderer.hpp"
#include "game/interface/windows/AdvertPlaceholder.hpp"
#include "game/interface/windows/InterfaceModule.hpp"
#include "game/sdk/LocalAdverts.hpp"
#include "game/sdk/LocalSdk.hpp"
#include "game/world/GameScenario.hpp"

namespace pv::test {
namespace {

class AdvertPlaceholderTest : public GameScenario {
protected:
    void SetUp() override {
        BootToReady();
        LocalAdverts::SetMode(AdvertMode::Placeholder);
        _pause = MVXCore::PauseGameMusicEvent().Subscribe([this](bool paused) { pauses.push_back(paused); });
    }
    AdvertPlaceholder& Card() {
        return *InterfaceWindow::_interfaceModule->GetGameObject()
                    .FindChild("Advert")
                    ->GetComponent<AdvertPlaceholder>();
    }
    int Calls(const char* operation) {
        int n = 0;
        for (const SdkCall& call : LocalSdk::Calls()) n += call.operation == operation ? 1 : 0;
        return n;
    }

    std::vector<bool> pauses;
    Subscription _pause;
};

TEST_F(AdvertPlaceholderTest, AnInterstitialShowsItsCardForItsCountdownAndTheNextOneWaitsItsTurn) {
    MVXInterstitials::Show("interval");
    ASSERT_TRUE(Card().IsShowing());
    EXPECT_EQ(Card().placementLabel.Get()->Text(), "Advert\n\"interval\"");
    EXPECT_EQ(Card().countdown.Get()->Text(), "Closes in 3 s");
    EXPECT_EQ(pauses, std::vector<bool>{true});
    Run(AdvertPlaceholder::InterstitialSeconds + 0.1);
    EXPECT_FALSE(Card().IsShowing());
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));

    // Right after one advert the next interstitial is skipped; later it shows again.
    MVXInterstitials::Show("interval");
    EXPECT_FALSE(Card().IsShowing());
    EXPECT_EQ(Calls("MVXInterstitials.Skipped"), 1);
    Run(LocalAdverts::InterstitialGapSeconds, 0.5);
    MVXInterstitials::Show("rankUp");
    EXPECT_TRUE(Card().IsShowing());
}

}  // namespace
}  // namespace pv::test
