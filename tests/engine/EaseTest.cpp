#include <gtest/gtest.h>

#include <string>

#include "engine/Ease.hpp"

namespace pv {
namespace {

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOneExactly) {
    for (int i = 0; i < kEaseCount; ++i) {
        const Ease e = static_cast<Ease>(i);
        SCOPED_TRACE(EaseName(e));
        EXPECT_EQ(EaseValue(e, 0.0f), 0.0f);
        EXPECT_EQ(EaseValue(e, 1.0f), 1.0f);
        // Outside the unit range the ends hold.
        EXPECT_EQ(EaseValue(e, -0.5f), 0.0f);
        EXPECT_EQ(EaseValue(e, 1.5f), 1.0f);
        // Near the ends the curve is already close to them: no jump on the last frame.
        EXPECT_NEAR(EaseValue(e, 0.0001f), 0.0f, 0.02f);
        EXPECT_NEAR(EaseValue(e, 0.9999f), 1.0f, 0.02f);
    }
}

TEST(EaseTest, CurvesHaveTheirShape) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},         {Ease::InQuad, 0.5f, 0.25f},   {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},   {Ease::InOutQuad, 0.5f, 0.5f}, {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},     {Ease::InOutSine, 0.5f, 0.5f}, {Ease::OutSine, 1.0f / 3, 0.5f},
        {Ease::OutBounce, 0.5f, 0.765625f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5f) << EaseName(c.ease) << " at " << c.t;
    }
    // Back overshoots past the end and undershoots before the start.
    EXPECT_GT(EaseValue(Ease::OutBack, 0.8f), 1.0f);
    EXPECT_LT(EaseValue(Ease::InBack, 0.2f), 0.0f);
}

TEST(EaseTest, NamesRoundTrip) {
    for (int i = 0; i < kEaseCount; ++i) {
        Ease parsed = Ease::Linear;
        const Ease e = static_cast<Ease>(i);
        ASSERT_TRUE(EaseFromName(EaseName(e), parsed)) << EaseName(e);
        EXPECT_EQ(parsed, e);
    }
    Ease kept = Ease::OutBack;
    EXPECT_FALSE(EaseFromName("outquad", kept));
    EXPECT_FALSE(EaseFromName("", kept));
    EXPECT_EQ(kept, Ease::OutBack);
}

}  // namespace
}  // namespace pv
