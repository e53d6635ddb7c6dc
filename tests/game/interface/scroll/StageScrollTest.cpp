#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ScrollFixture.hpp"
#include "engine/BoxCollider2D.hpp"
#include "engine/Camera.hpp"
#include "engine/ObjectLayers.hpp"
#include "engine/Transform.hpp"
#include "game/core/HookKind.hpp"
#include "game/core/ReferenceModule.hpp"
#include "game/economy/Currency.hpp"
#include "game/interface/scroll/StageScroll.hpp"
#include "game/world/Stage.hpp"
#include "game/world/TutorialProgress.hpp"

namespace pv::test {
namespace {

constexpr float kStartY = 40.0f;

// The stage scroll over a small world: the fixture's camera is the main one, a second camera at
// y = 40 is the scroll camera, and the scroll's area covers the screen between y = -10 and 10.
// Drags are fed to the input in main-camera world units, one move a frame.
class StageScrollTest : public ScrollFixture {
protected:
    StageScrollTest() {
        const struct {
            int layer;
            const char* name;
        } layers[] = {{5, "UI"},         {7, "Ftux"},   {9, "Stage"},
                      {10, "BottomBar"}, {11, "Field"}, {12, "FieldConveyor"}};
        for (const auto& l : layers) ObjectLayers::SetName(l.layer, l.name);

        GameObject& eye = engine->GetWorld().CreateObject("Scroll Camera");
        eye.GetTransform().SetLocalPosition({0, kStartY, -10});
        scrollCamera = &eye.AddComponent<Camera>();
        scrollCamera->SetOrthographicSize(12.8f);
        references.mainCamera = camera;
        references.scrollCamera = scrollCamera;

        StageScroll::_referenceModule = &references;
        StageScroll::_currencyModule = currency.get();
        StageScroll::_experienceModule = experience.get();
        GameObject& area = engine->GetWorld().CreateObject("Stage Scroll");
        area.AddComponent<BoxCollider2D>().SetSize({14.4f, 20.0f});
        scroll = &area.AddComponent<StageScroll>();
        scroll->scrollAreaBottomY = 0;
        scroll->scrollAreaTopY = 100;
        Step();
        // After the scroll's own listener: the speed the release gave, before any frame decays it.
        up = engine->GetInput().OnFingerUp.Subscribe(
            [this](const Finger&) { speedAtRelease = scroll->CurrentSpeed(); });
    }

    float CameraY() const { return scrollCamera->GetTransform().LocalPosition().y; }
    // A collider-only object at a main-camera point, on a layer.
    GameObject& Blocker(const char* layer, Vector2 at) {
        GameObject& o = engine->GetWorld().CreateObject(layer);
        o.SetLayer(ObjectLayers::NameToLayer(layer));
        o.GetTransform().SetLocalXY(at);
        o.AddComponent<BoxCollider2D>().SetSize({4, 4});
        return o;
    }

    // A stage at y with its own hit area on the "Stage" layer, as the level gives every stage.
    Stage& StageWithHitArea(int index, float y) {
        Stage& stage = BuildStage(index, y);
        GameObject& hit = engine->GetWorld().CreateObject("Scroll Hit", &stage.GetGameObject());
        hit.SetLayer(ObjectLayers::NameToLayer("Stage"));
        hit.GetTransform().SetLocalXY({0, 3.2f});
        hit.AddComponent<BoxCollider2D>().SetSize({14.4f, 6.4f});
        references.stages.push_back(&stage);
        return stage;
    }

    ReferenceModule references;
    Camera* scrollCamera = nullptr;
    StageScroll* scroll = nullptr;
    float speedAtRelease = -1;
    Subscription up;
};

TEST_F(StageScrollTest, AQuickSwipeFlingsAtItsAverageSpeedWhichDecaysLinearly) {
    // 3 units up in 0.1 s: the view follows the finger down, then keeps going at 30 units a second.
    Drag({0, -2}, {0, 0.5f}, 6);
    EXPECT_NEAR(speedAtRelease, 30.0f, 1e-3f);
    EXPECT_EQ(scroll->Direction(), StageScroll::ScrollDirection::Down);
    const float released = CameraY();
    EXPECT_NEAR(released, kStartY - 3.0f - 30.0f * kDt, 0.01f);

    Run(1.5 - kDt);
    EXPECT_NEAR(scroll->CurrentSpeed(), 0.0f, 1e-3f);
    // v^2 / 2a = 900 / 40 units, within the frames' rounding.
    EXPECT_NEAR(released - CameraY(), 22.5f, 0.5f);
    const float stopped = CameraY();
    Run(0.5);
    EXPECT_FLOAT_EQ(CameraY(), stopped);
}

TEST_F(StageScrollTest, AFlingGlidesAsFarAtAnyFrameRate) {
    // Released at 30 units a second, one frame of it already run: what is left is v^2 / 2a.
    const float left = 30.0f - 20.0f * static_cast<float>(kDt);
    for (double step : {1.0 / 120.0, 1.0 / 30.0, 0.1, 0.7}) {
        SCOPED_TRACE("step " + std::to_string(step));
        scroll->ResetToInitialPosition();
        Drag({0, -2}, {0, 0.5f}, 6);
        const float released = CameraY();
        Run(2.1, step);
        EXPECT_NEAR(released - CameraY(), left * left / 40.0f, 1e-3f);
    }
}

TEST_F(StageScrollTest, AFingerThatRestsBeforeTheReleaseAfterALongDragGivesNoFling) {
    for (const RestCase& c : kRestCases) {
        SCOPED_TRACE(std::to_string(c.travel) + " units, rest " + std::to_string(c.rest));
        scroll->ResetToInitialPosition();
        Drag({0, -2}, {0, c.travel / 6}, 6, c.rest);
        EXPECT_NEAR(speedAtRelease, c.Speed(), 0.05f);
        EXPECT_EQ(speedAtRelease > 0.0f, c.flings);
    }
}

TEST_F(StageScrollTest, AReversedDragFlingsWithTheStretchSinceTheTurn) {
    // 2 units up, slowly, then 3 units down at 30 units a second.
    DragAndTurn({0, -4}, {0, 0.5f}, 4, {0, -0.5f}, 6);
    // The turn restarts the measure at its first frame: 2.5 units in 5 frames.
    EXPECT_NEAR(speedAtRelease, 30.0f, 1e-3f);
    EXPECT_EQ(scroll->Direction(), StageScroll::ScrollDirection::Up);
    // The view followed the whole path: down 2, up 3, then a frame of fling.
    EXPECT_NEAR(CameraY(), kStartY + 1.0f + 30.0f * kDt, 0.01f);
}

TEST_F(StageScrollTest, ASidewaysSwipeOnAStageStopsTheViewUntilADragStartsOffTheStages) {
    StageWithHitArea(0, kStartY - 3.2f);  // its hit area is behind main-camera y in [-3.2, 3.2]
    // Right and a little up: the view moves with the drift until the swipe is told apart.
    Drag({-3, 0}, {0.3f, 0.05f}, 6);
    EXPECT_TRUE(scroll->SwipingConveyor);
    EXPECT_NEAR(CameraY(), kStartY - 0.15f, 1e-3f);  // three frames of drift, then no more
    EXPECT_EQ(speedAtRelease, 0.0f);

    // Still swiping: a plain drag on a stage does not scroll either.
    Drag({0, -2}, {0, 0.5f}, 6);
    EXPECT_NEAR(CameraY(), kStartY - 0.15f, 1e-3f);
    EXPECT_EQ(speedAtRelease, 0.0f);

    // A drag from off the stages clears it and scrolls.
    Drag({0, -8}, {0, 0.5f}, 6);
    EXPECT_FALSE(scroll->SwipingConveyor);
    EXPECT_GT(speedAtRelease, 25.0f);
}

TEST_F(StageScrollTest, DragsFromTheInterfaceTheTutorialOrTheBottomBarNeverScroll) {
    const struct {
        const char* layer;  // of an object under the finger's start; null for none
        Vector2 start;
        bool scrolls;
    } cases[] = {
        {nullptr, {0, -2}, true},
        {"Scrollable", {0, -2}, true},  // the world's own buttons do not stop
                                        // a drag
        {"Default", {0, -2}, false},
        {"UI", {0, -2}, false},
        {"Ftux", {0, -2}, false},
        {"BottomBar", {0, -2}, false},
        {nullptr, {0, -11}, false},  // outside the scroll's area
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layer != nullptr ? c.layer : "nothing");
        GameObject* blocker = c.layer != nullptr ? &Blocker(c.layer, c.start) : nullptr;
        scroll->ResetToInitialPosition();
        Drag(c.start, {0, 0.5f}, 6);
        EXPECT_EQ(CameraY() != kStartY, c.scrolls);
        EXPECT_EQ(speedAtRelease > 0.0f, c.scrolls);
        if (blocker != nullptr) engine->GetWorld().Destroy(*blocker);
        Step();
    }
}

TEST_F(StageScrollTest, NothingMovesBeforeTheStageManagerPurchaseIsTaught) {
    SetTutorialDone(TutorialProgress::StageManagerPurchase, false);
    Drag({0, -2}, {0, 0.5f}, 6);
    Run(0.5);
    EXPECT_FLOAT_EQ(CameraY(), kStartY);
    EXPECT_EQ(scroll->CurrentSpeed(), 0.0f);

    SetTutorialDone(TutorialProgress::StageManagerPurchase);
    Drag({0, -2}, {0, 0.5f}, 6);
    EXPECT_LT(CameraY(), kStartY - 3.0f);
}

TEST_F(StageScrollTest, TheCameraStaysInsideTheBandWhateverTheFling) {
    scroll->scrollAreaBottomY = 30;
    scroll->scrollAreaTopY = 45;
    const struct {
        float step;  // per frame, of the finger
        float end;
    } cases[] = {{1.5f, 30.0f}, {-1.5f, 45.0f}};
    for (const auto& c : cases) {
        scroll->ResetToInitialPosition();
        float lowest = CameraY(), highest = CameraY();
        Drag({0, -c.step * 3}, {0, c.step}, 6);
        for (int i = 0; i < 120; ++i) {
            Step(kDt);
            lowest = std::min(lowest, CameraY());
            highest = std::max(highest, CameraY());
        }
        EXPECT_GE(lowest, 30.0f);
        EXPECT_LE(highest, 45.0f);
        EXPECT_FLOAT_EQ(CameraY(), c.end);
    }
}

TEST_F(StageScrollTest, TheViewGlidesOnceToEachStageThatCoinsCanNowBuy) {
    Stage::_stagesParams.assign(1, std::vector<StageParameters>(4, StageParameters{0, 0, 0, 100, 0}));
    Stage::_stagesParams[0][3].coinsPrice = 1000;
    for (int i = 0; i < 4; ++i) StageWithHitArea(i, -4.8f + 6.4f * static_cast<float>(i));
    Notify(HookKind::OnLocationLoad);
    Notify(HookKind::OnLocationReady);
    EXPECT_FLOAT_EQ(CameraY(), kStartY);

    // Stages 0 and 1 of the first location are the tutorial's; stage 2 is the first to glide to.
    currency->Coins().SetCurrent(500);
    EXPECT_TRUE(scroll->ScrollLock());
    Run(0.5);
    EXPECT_GT(CameraY(), 8.0f);
    EXPECT_LT(CameraY(), kStartY);
    Run(0.5 + kDt);
    EXPECT_NEAR(CameraY(), 8.0f, 1e-3f);
    EXPECT_FALSE(scroll->ScrollLock());
    EXPECT_FALSE(stages[1]->HasBeenRevealed());
    EXPECT_TRUE(stages[2]->HasBeenRevealed());
    EXPECT_FALSE(stages[3]->HasBeenRevealed());

    // Once per stage: more coins glide to stage 3 only, and then never again.
    currency->Coins().SetCurrent(600);
    Run(1.1);
    EXPECT_NEAR(CameraY(), 8.0f, 1e-3f);
    currency->Coins().SetCurrent(2000);
    Run(1.1);
    EXPECT_NEAR(CameraY(), 14.4f, 1e-3f);
    scrollCamera->GetTransform().SetLocalPosition({0, 20, -10});
    currency->Coins().SetCurrent(3000);
    Run(1.1);
    EXPECT_FLOAT_EQ(CameraY(), 20.0f);

    // The location's ready puts the view back where it began, still.
    Notify(HookKind::OnLocationReady);
    EXPECT_FLOAT_EQ(CameraY(), kStartY);
    EXPECT_EQ(scroll->CurrentSpeed(), 0.0f);
}

// A payout below the cheapest stage left is not looked at, so that price must be the one of the
// location played now: a dear stage at the first location leaves no mark on a cheap one at the next.
TEST_F(StageScrollTest, APayoutIsHeldAgainstTheStagesOfTheLocationPlayedNow) {
    Stage::_stagesParams.assign(2, std::vector<StageParameters>(3, StageParameters{0, 0, 0, 100, 0}));
    Stage::_stagesParams[0][2].coinsPrice = 1000;
    for (int i = 0; i < 3; ++i) StageWithHitArea(i, -4.8f + 6.4f * static_cast<float>(i));
    Notify(HookKind::OnLocationLoad);
    Notify(HookKind::OnLocationReady);
    currency->Coins().SetCurrent(500);
    currency->Coins().Add(100, false);
    Run(1.1);
    EXPECT_FALSE(stages[2]->HasBeenRevealed()) << "600 coins do not buy the 1000 stage";

    SwitchLocation(1);
    currency->Coins().Add(1, false);
    EXPECT_TRUE(stages[2]->HasBeenRevealed()) << "on the payout itself";
    EXPECT_TRUE(stages[1]->HasBeenRevealed());
}

TEST_F(StageScrollTest, StagesZeroAndOneGlideOnLaterLocations) {
    Stage::_stagesParams.assign(2, std::vector<StageParameters>(2, StageParameters{0, 0, 0, 100, 0}));
    for (int i = 0; i < 2; ++i) StageWithHitArea(i, -4.8f + 6.4f * static_cast<float>(i));
    SwitchLocation(1);
    currency->Coins().SetCurrent(500);
    Run(1.1);
    EXPECT_TRUE(stages[0]->HasBeenRevealed());
    EXPECT_TRUE(stages[1]->HasBeenRevealed());
    EXPECT_NEAR(CameraY(), 1.6f, 1e-3f);  // both revealed at once: the last glide wins
}

}  // namespace
}  // namespace pv::test
