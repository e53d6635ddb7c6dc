/*
 * Checks how a window slides in and out and how a prize tile pops up, holds and shrinks after a
 * claim. Each test has the flourish append its steps to a sequence made by the fixture's tween
 * manager, then advances a private clock and reads positions and scales between runs. The cue goes
 * through a static audio pointer shared with the rest of the program, so the fixture points it at
 * a recorder for the length of each test. The slide-out after a claim runs once per case, for a
 * tile inside the window and one beside it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "engine/SequenceHandle.hpp"
#include "engine/Time.hpp"
#include "engine/Transform.hpp"
#include "engine/TweenManager.hpp"
#include "engine/World.hpp"
#include "game/interface/windows/PrizeTileFlourish.hpp"
#include "game/services/ISoundEffects.hpp"
#include "game/world/WorldFeedback.hpp"

namespace pv {
namespace {

class Sounds : public ISoundEffects {
public:
    // Copies the cue into a string, since a view need not outlive the call.
    void PlaySfx(std::string_view cue) override { cues.emplace_back(cue); }
    std::vector<std::string> cues;
};

// A window with a tile, stepped frame by frame at 60 frames a second.
class PrizeTileFlourishTest : public ::testing::Test {
protected:
    void SetUp() override { WorldFeedback::_audioModule = &sounds; }
    // The recorder dies with the fixture, so the static pointer must not keep its address for the
    // next test.
    void TearDown() override { WorldFeedback::_audioModule = nullptr; }

    void Run(double seconds) {
        // Adding 0.5 rounds to the nearest frame; a bare cast would drop one whenever the product
        // lands just under a whole number. 0.15 s gives 9 frames.
        const int frames = static_cast<int>(seconds * 60.0 + 0.5);
        for (int i = 0; i < frames; ++i) {
            time.BeginFrame(1.0 / 60.0);
            tweens.Tick(time);
        }
    }
    // The tile inside the window or beside it, a little above the window's centre.
    GameObject& MakeTile(bool inside) {
        GameObject& tile = world.CreateObject("Prize Tile");
        if (inside) tile.SetParent(&window);
        tile.GetTransform().SetLocalPosition(Vector3(0.0f, 2.0f, 0.0f));
        tile.GetTransform().SetLocalScale(Vector2(0.0f, 0.0f));
        return tile;
    }
    float WindowY() { return window.GetTransform().LocalPosition().y; }
    static float Scale(GameObject& o) { return o.GetTransform().LocalScale().x; }
    static float ScreenY(GameObject& o) { return o.GetTransform().Position().y; }

    World world;
    Time time;
    TweenManager tweens;
    Sounds sounds;
    // Members are built in declaration order, so this has to stay below the world that creates the
    // object.
    GameObject& window = world.CreateObject("Window");
};

TEST_F(PrizeTileFlourishTest, TheShowSlidesInFromAboveWithTheTileHidden) {
    GameObject& tile = MakeTile(true);
    tile.GetTransform().SetLocalScale(Vector2(0.6f, 0.6f));  // a show cut short earlier
    PrizeTileFlourish flourish(&tile);
    window.GetTransform().SetLocalScale(Vector2(0.0f, 0.0f));
    Sequence& show = tweens.CreateSequence();
    flourish.AppendShow(show, window, 35.0f);
    SequenceHandle handle = show;

    // No frame has run yet, so the start position and both scales must come from the append
    // itself.
    EXPECT_FLOAT_EQ(WindowY(), 35.0f);
    EXPECT_FLOAT_EQ(Scale(window), 1.0f);
    EXPECT_FLOAT_EQ(Scale(tile), 0.0f);
    Run(0.15);
    EXPECT_GT(WindowY(), 0.0f);
    EXPECT_LT(WindowY(), 35.0f);
    Run(0.15);
    EXPECT_FLOAT_EQ(WindowY(), 0.0f);
    EXPECT_FALSE(handle.IsActive());
}

TEST_F(PrizeTileFlourishTest, WithoutAClaimTheExitIsTheSlideAloneAndTheTileStaysHidden) {
    GameObject& tile = MakeTile(true);
    PrizeTileFlourish flourish(&tile);
    Sequence& hide = tweens.CreateSequence();
    flourish.AppendHide(hide, window, -35.0f, false);
    SequenceHandle handle = hide;
    // Read before any frame runs, so it compares the planned length with the announced one.
    EXPECT_FLOAT_EQ(hide.Duration(), PrizeTileFlourish::HideSeconds(false));

    Run(0.3);
    EXPECT_FLOAT_EQ(WindowY(), -35.0f);
    EXPECT_FALSE(handle.IsActive());
    EXPECT_FLOAT_EQ(Scale(tile), 0.0f);
    EXPECT_TRUE(sounds.cues.empty());
}

// The reward windows slide down and out; the rank-up window slides up. The tile may be a part of the
// window or stand beside it: either way it stays where it stands on screen while the window goes.
struct ClaimCase {
    // Becomes the test's name suffix, so it may hold only letters and digits.
    const char* name;
    float toY;
    bool tileInside;
};

class PrizeTileClaimTest : public PrizeTileFlourishTest, public ::testing::WithParamInterface<ClaimCase> {};

TEST_P(PrizeTileClaimTest, AfterAClaimTheTilePopsUpHoldsWithTheCueAndShrinksBeforeTheWindowGoes) {
    const ClaimCase c = GetParam();
    GameObject& tile = MakeTile(c.tileInside);
    // Taken before the slide starts. For the inside tile, local y has to rise as the window falls:
    // at window y -35 it needs 37 to stay at 2.
    const float tileScreenY = ScreenY(tile);
    PrizeTileFlourish flourish(&tile);
    Sequence& hide = tweens.CreateSequence();
    flourish.AppendHide(hide, window, c.toY, true);
    bool ended = false;
    hide.OnComplete([&] { ended = true; });
    EXPECT_FLOAT_EQ(PrizeTileFlourish::HideSeconds(true), 1.85f);

    Run(0.15);
    // Absolute values let one check serve both directions: the distance must lie between 1 and 34
    // going down, or 1 and 24 going up.
    EXPECT_GT(std::abs(WindowY()), 1.0f);
    EXPECT_LT(std::abs(WindowY()), std::abs(c.toY) - 1.0f);
    EXPECT_GT(Scale(tile), 0.0f);
    EXPECT_LT(Scale(tile), 1.0f);
    EXPECT_NEAR(ScreenY(tile), tileScreenY, 1e-4f) << "the tile stays put while the window slides";
    EXPECT_TRUE(sounds.cues.empty());

    Run(0.15);
    EXPECT_FLOAT_EQ(WindowY(), c.toY);
    EXPECT_FLOAT_EQ(Scale(tile), 1.0f);
    EXPECT_NEAR(ScreenY(tile), tileScreenY, 1e-4f);
    EXPECT_EQ(sounds.cues, std::vector<std::string>{"coinsReward"});

    // Ends at 0.3 + 1.25 = 1.55 s, the last moment at full size; the remaining 0.3 s shrinks the
    // tile.
    Run(1.25);
    EXPECT_FLOAT_EQ(Scale(tile), 1.0f) << "held for 1.25 s";
    EXPECT_FALSE(ended);
    Run(0.25);
    EXPECT_FALSE(ended) << "the window is still on its way out at 1.8 s";
    // The runs add up to 9 + 9 + 75 + 15 + 3 = 111 frames, exactly 1.85 s.
    Run(0.05);
    EXPECT_TRUE(ended);
    EXPECT_FLOAT_EQ(Scale(tile), 0.0f);
    EXPECT_FLOAT_EQ(tile.GetTransform().LocalPosition().y, 2.0f) << "back in its place for the next show";
    EXPECT_EQ(sounds.cues.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Slides, PrizeTileClaimTest,
                         ::testing::Values(ClaimCase{"DownWithTheTileInside", -35.0f, true},
                                           ClaimCase{"UpWithTheTileBeside", 25.0f, false}),
                         [](const ::testing::TestParamInfo<ClaimCase>& info) { return info.param.name; });

TEST_F(PrizeTileFlourishTest, AClaimWithoutATileIsTheSlideAlone) {
    PrizeTileFlourish flourish;
    Sequence& hide = tweens.CreateSequence();
    flourish.AppendHide(hide, window, -35.0f, true);
    // The claim flag is set, yet with no tile the hold and shrink must add no time.
    EXPECT_FLOAT_EQ(hide.Duration(), PrizeTileFlourish::SlideSeconds);
    Run(0.3);
    EXPECT_FLOAT_EQ(WindowY(), -35.0f);
}

}  // namespace
}  // namespace pv
