#include <gtest/gtest.h>

#include <vector>

#include "engine/Camera.hpp"
#include "engine/Engine.hpp"
#include "engine/Transform.hpp"
#include "game/bot/Bot.hpp"
#include "game/bot/BotActuator.hpp"
#include "game/bot/BotWorld.hpp"
#include "game/core/SaveModule.hpp"
#include "game/interface/scroll/StageScroll.hpp"
#include "game/world/GameScenario.hpp"
#include "game/world/Reception.hpp"
#include "game/world/Stage.hpp"

namespace pv::test {
namespace {

// The built-in player's drags over the shipped level: the same input, colliders and band a person
// meets.
class BotScrollTest : public GameScenario {
protected:
    void SetUp() override {
        BootToReady();
        const auto scrolls = game->GetEngine().GetWorld().FindAllObjectsOfType<StageScroll>();
        ASSERT_EQ(scrolls.size(), 1u);
        scroll = scrolls.front();
        ASSERT_NE(scroll->GetScrollCamera(), nullptr);
        BuyStage(stage(0));  // its locked cover would hide the desk
        DrawKind(desk(0));   // and its draw would cover the whole screen
    }
    float ViewY() const { return scroll->GetScrollCamera()->GetTransform().LocalPosition().y; }
    // Drags until the actuator has nothing more to do; the number of drags.
    int ScrollTo(BotActuator& hands, const GameObject& target) {
        int drags = 0;
        while (drags < 10 && hands.Scroll(target)) {
            ++drags;
            Step();
        }
        return drags;
    }

    StageScroll* scroll = nullptr;
};

TEST_F(BotScrollTest, TheBotDragsTheColumnUpToTheTopStageAndBackWithoutAFling) {
    Engine& engine = game->GetEngine();
    BotWorld world(engine);
    BotActuator hands(engine, world);
    const GameObject& top = stage(7).GetGameObject();
    const GameObject& firstDesk = desk(0).GetGameObject();
    ASSERT_TRUE(world.Reaches(firstDesk));

    // Locked until the stage manager's lesson.
    SaveModule::SaveGlobalValue<bool>("stage_manager_purchase_is_completed", false);
    EXPECT_EQ(ScrollTo(hands, top), 0);
    EXPECT_FLOAT_EQ(ViewY(), 0.0f);

    SkipTutorial();
    EXPECT_GE(ScrollTo(hands, top), 2);  // more than a screen away
    EXPECT_FLOAT_EQ(ViewY(), scroll->scrollAreaTopY);
    EXPECT_FALSE(world.Reaches(firstDesk));
    Run(1.0);
    EXPECT_FLOAT_EQ(ViewY(), scroll->scrollAreaTopY);

    EXPECT_GE(ScrollTo(hands, firstDesk), 2);
    EXPECT_FLOAT_EQ(ViewY(), scroll->scrollAreaBottomY);
    EXPECT_TRUE(world.Reaches(firstDesk));
}

TEST_F(BotScrollTest, WithNothingToTapOnScreenTheBotBringsTheWaitingWorkIntoView) {
    SkipTutorial();
    Engine& engine = game->GetEngine();
    BotWorld world(engine);
    BotActuator hands(engine, world);
    ScrollTo(hands, stage(7).GetGameObject());
    const GameObject& firstDesk = desk(0).GetGameObject();
    ASSERT_FALSE(world.Reaches(firstDesk));
    Bot bot(engine);
    for (int i = 0; i < 300 && !world.Reaches(firstDesk); ++i) {
        bot.BeforeFrame();
        Step(0.1);
    }
    // Only stage 0 has work, and the view came down far enough to show its desk.
    EXPECT_TRUE(world.Reaches(firstDesk));
    EXPECT_LE(ViewY(), 12.8f);
}

}  // namespace
}  // namespace pv::test
