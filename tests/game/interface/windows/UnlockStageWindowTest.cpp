#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.hpp"
#include "engine/SpriteRenderer.hpp"
#include "engine/TextRenderer.hpp"
#include "game/core/SaveModule.hpp"
#include "game/interface/buttons/ActionButton.hpp"
#include "game/interface/windows/UnlockStageWindow.hpp"
#include "game/world/Location.hpp"
#include "game/world/MapScenario.hpp"
#include "game/world/Stage.hpp"

namespace pv {
namespace {

// A school bought on the map, celebrated with the level's pack; everything after the purchase is done
// by taps.
class UnlockStageWindowTest : public test::MapScenario {
protected:
    UnlockStageWindow& Pack() {
        std::vector<UnlockStageWindow*> found =
            game->GetEngine().GetWorld().FindAllObjectsOfType<UnlockStageWindow>();
        if (found.empty()) throw std::runtime_error("the level has no unlock celebration");
        return *found.front();
    }
    GameObject& Box() { return Pack().vegetableToUnlock->GetGameObject(); }
    GameObject& Screen() { return Pack().skipHandler->GetGameObject(); }
    bool Revealed() { return Pack().vegetableUnlocked->ActiveInHierarchy(); }
    // The second school bought, and its pack opened by a tap once the screen has dimmed.
    void BuyAndOpen() {
        ASSERT_NO_FATAL_FAILURE(BootWithButtons());
        _finish = Pack().OnAnimationFinish.Subscribe([this] { ++finished; });
        Pay(*tile(1).Price());
        buildButton(1).purchased.Invoke();
        ASSERT_TRUE(Pack().IsActive());
        ASSERT_GE(RunUntil([&] { return !Pack().IsTapLocked(); }, 1), 0);
        ASSERT_TRUE(Reaches(Box()));
        Tap(Box());
        ASSERT_GE(RunUntil([&] { return Pack().CanSkip(); }, 1), 0);
    }

    int finished = 0;

private:
    Subscription _finish;
};

TEST_F(UnlockStageWindowTest, TheNewSchoolComesInAPackThatIgnoresTapsUntilTheScreenHasDimmed) {
    ASSERT_NO_FATAL_FAILURE(BootWithButtons());
    EXPECT_FALSE(Pack().IsActive());
    Pay(*tile(1).Price());
    buildButton(1).purchased.Invoke();
    ASSERT_EQ(SaveModule::CurrentLocationId(), 1);
    ASSERT_TRUE(Pack().IsActive());
    EXPECT_EQ(Pack().vegetableName->Text(), "Willow Creek School");
    EXPECT_EQ(Pack().vegetableIcon->Sprite(), "locations/1/school.svg");

    // During the fade a tap on the pack, and a skip, do nothing.
    Tap(Box());
    Tap(Screen());
    EXPECT_TRUE(Pack().IsTapLocked());
    EXPECT_TRUE(Box().ActiveInHierarchy());
    EXPECT_FALSE(Revealed());
    EXPECT_FALSE(Pack().CanSkip());

    ASSERT_GE(RunUntil([&] { return !Pack().IsTapLocked(); }, 1), 0);
    Tap(Screen());
    EXPECT_TRUE(Box().ActiveInHierarchy()) << "a skip before the burst does nothing";
    Tap(Box());
    ASSERT_GE(RunUntil([&] { return Revealed(); }, 1), 0);
    EXPECT_FALSE(Box().ActiveInHierarchy());
}

// Unskipped the display lasts 4.2 s and raises its finish event once; a skip ends it in 0.5 s without
// the event, and the new school plays on either way.
TEST_F(UnlockStageWindowTest, UnskippedItLastsItsTimeAndASkipEndsItWithoutTheFinishEvent) {
    ASSERT_NO_FATAL_FAILURE(BuyAndOpen());
    Run(4.2 - 0.15);
    EXPECT_TRUE(Pack().IsActive());
    EXPECT_EQ(finished, 1) << "raised as the reveal goes, before the shade fades";
    Run(0.2);
    EXPECT_FALSE(Pack().IsActive());
    EXPECT_EQ(finished, 1);

    // Once more, skipped: the next school.
    finished = 0;
    Pay(*tile(2).Price());
    buildButton(2).purchased.Invoke();
    ASSERT_GE(RunUntil([&] { return !Pack().IsTapLocked(); }, 1), 0);
    Tap(Box());
    ASSERT_GE(RunUntil([&] { return Pack().CanSkip(); }, 1), 0);
    Run(1);
    Tap(Screen());
    EXPECT_FALSE(Pack().CanSkip());
    Run(0.55);
    EXPECT_FALSE(Pack().IsActive());
    EXPECT_EQ(finished, 0);
    GameObject* buy = stage(0).GetGameObject().FindChild("Locked/Coins Button");
    ASSERT_NE(buy, nullptr);
    EXPECT_TRUE(Reaches(*buy)) << "the new school takes taps again";
}

}  // namespace
}  // namespace pv
