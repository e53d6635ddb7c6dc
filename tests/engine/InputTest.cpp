#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Input.hpp"

namespace pv {
namespace {

// Records what the held event saw, frame by frame.
class InputTest : public ::testing::Test {
protected:
    InputTest() {
        held = input.OnFingerSet.Subscribe([this](const Finger& f) {
            seen.push_back(std::to_string(f.index) + "@" +
                           std::to_string(static_cast<int>(f.screenPosition.y)));
            lastHeld = f;
        });
        downs = input.OnFingerDown.Subscribe(
            [this](const Finger& f) { seen.push_back("down" + std::to_string(f.index)); });
        ups = input.OnFingerUp.Subscribe([this](const Finger& f) {
            seen.push_back("up" + std::to_string(f.index));
            lastUp = f;
        });
    }

    Input input;
    std::vector<std::string> seen;
    Finger lastHeld, lastUp;
    Subscription held, downs, ups;
};

TEST_F(InputTest, HeldEveryFrameWhileTouchingAndTheLastStretchBeforeTheUp) {
    input.QueueFingerDown(0, {10, 100});
    input.BeginFrame(0.1);
    input.BeginFrame(0.1);  // no event: still held
    input.QueueFingerMove(0, {10, 130});
    input.QueueFingerUp(0, {10, 150});
    input.BeginFrame(0.1);
    input.BeginFrame(0.1);  // gone: nothing more
    EXPECT_EQ(seen, (std::vector<std::string>{"down0", "0@100", "0@100", "0@150", "up0"}));
    // The held event of the last frame measures from where the finger was a frame before.
    EXPECT_EQ(lastHeld.lastScreenPosition, Vector2(10, 100));
    EXPECT_NEAR(lastUp.age, 0.2, 1e-9);

    // A release where the finger rested gives no extra held event.
    seen.clear();
    input.QueueFingerDown(1, {0, 0});
    input.BeginFrame(0.1);
    input.QueueFingerUp(1, {0, 0});
    input.BeginFrame(0.1);
    EXPECT_EQ(seen, (std::vector<std::string>{"down1", "1@0", "up1"}));
}

TEST_F(InputTest, SnapshotsSampleTheMovesPastTheThresholdAndForgetTheOldPast) {
    input.SetRecordingThreshold(5.0f);
    input.SetRecordingLimit(1.0f);
    input.QueueFingerDown(0, {0, 0});
    input.BeginFrame(0.0);
    const double steps[][2] = {{0.1, 3}, {0.1, 6}, {0.1, 20}, {0.1, 22}};
    for (const auto& step : steps) {
        input.QueueFingerMove(0, {0, static_cast<float>(step[1])});
        input.BeginFrame(step[0]);
    }
    const Finger* f = input.FindFinger(0);
    ASSERT_NE(f, nullptr);
    // 3 and 22 are within 5 pixels of the sample before them.
    ASSERT_EQ(f->snapshots.size(), 3u);
    EXPECT_EQ(f->snapshots[0].screenPosition.y, 0.0f);
    EXPECT_EQ(f->snapshots[1].screenPosition.y, 6.0f);
    EXPECT_NEAR(f->snapshots[1].age, 0.2, 1e-9);
    EXPECT_EQ(f->snapshots[2].screenPosition.y, 20.0f);

    // Held for long: only the last second of samples stays, and never fewer than the newest.
    input.BeginFrame(5.0);
    input.QueueFingerMove(0, {0, 40});
    input.BeginFrame(0.0);
    ASSERT_EQ(input.FindFinger(0)->snapshots.size(), 1u);
    EXPECT_EQ(input.FindFinger(0)->snapshots[0].screenPosition.y, 40.0f);
}

TEST_F(InputTest, ARestartedFingerIsYoungWhereItIsAndUnknownFingersAreIgnored) {
    input.QueueFingerDown(0, {0, 0});
    input.BeginFrame(0.0);
    input.QueueFingerMove(0, {0, 50});
    input.BeginFrame(0.3);

    input.ClearSnapshots(0);
    EXPECT_TRUE(input.FindFinger(0)->snapshots.empty());
    EXPECT_NEAR(input.FindFinger(0)->age, 0.3, 1e-9);

    input.RestartFinger(0);
    const Finger& f = *input.FindFinger(0);
    EXPECT_EQ(f.age, 0.0);
    EXPECT_EQ(f.startScreenPosition, Vector2(0, 50));
    ASSERT_EQ(f.snapshots.size(), 1u);
    EXPECT_EQ(f.snapshots[0].age, 0.0);

    input.RestartFinger(7);
    input.ClearSnapshots(7);
    EXPECT_EQ(input.FindFinger(7), nullptr);

    // A held listener may restart the finger it is told about.
    Subscription restart =
        input.OnFingerSet.Subscribe([this](const Finger& held) { input.RestartFinger(held.index); });
    input.BeginFrame(0.2);
    EXPECT_EQ(input.FindFinger(0)->age, 0.0);
}

}  // namespace
}  // namespace pv
