/*
 * Boots the whole game with placeholder adverts and follows one interstitial from request to end:
 * held back at first, then shown with the music paused and the game covered, then gone with the
 * music back on. The fixture appends every pause event to a list, so the test checks the whole
 * sequence, not just the latest state.
 */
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

    std::vector<bool> pauses;
    Subscription _pause;
};

TEST_F(AdvertPlaceholderTest, AnInterstitialShowsItsCardForItsCountdownWithTheSoundPaused) {
    // The stand-in fills no interstitial in the first minutes; the interval advert comes after them.
    MVXInterstitials::Show("interval");
    EXPECT_FALSE(Card().IsShowing());
    ASSERT_GT(RunUntil([&] { return Card().IsShowing(); }, MVXInterstitials::MinimumGap + 60, 0.1), 0);
    EXPECT_EQ(Card().placementLabel.Get()->Text(), "Advert\n\"interval\"");
    EXPECT_EQ(pauses, std::vector<bool>{true});
    EXPECT_FALSE(Reaches(*game->GetEngine().GetWorld().FindObject("World/Interface/Map Button/Locked")))
        << "the advert covers the game";
    // The extra 0.1 takes the run just past the countdown, so the card has gone when it is
    // checked.
    Run(AdvertPlaceholder::InterstitialSeconds + 0.1);
    EXPECT_FALSE(Card().IsShowing());
    // A second pause or a missing resume would change this list.
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace pv::test
