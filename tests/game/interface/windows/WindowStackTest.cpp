#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"
#include "engine/SpriteRenderer.hpp"
#include "game/interface/windows/AlertWindow.hpp"
#include "game/interface/windows/Backdrop.hpp"
#include "game/interface/windows/InfoWindow.hpp"
#include "game/interface/windows/InterfaceModule.hpp"
#include "game/interface/windows/LoadingScreen.hpp"
#include "game/world/GameScenario.hpp"
#include "game/world/Nest.hpp"

namespace pv::test {
namespace {

// A kind of window the shipped level does not have.
class ProbeWindow : public InterfaceWindow {};

// The shipped game with its two plain windows, played only by taps at screen points and the back key.
class WindowStackTest : public GameScenario {
protected:
    void SetUp() override {
        BootToReady();
        // The launch cover is gone after two seconds.
        Run(1.5);
        ASSERT_NE(Module(), nullptr);
        ASSERT_NE(Info(), nullptr);
        ASSERT_NE(Alert(), nullptr);
    }

    InterfaceModule* Module() { return InterfaceWindow::_interfaceModule; }
    InfoWindow* Info() { return Module()->Get<InfoWindow>(); }
    AlertWindow* Alert() { return Module()->Get<AlertWindow>(); }
    Backdrop& TheBackdrop() { return *Module()->backdrop.Get(); }

    std::vector<InterfaceWindow*> Stack() {
        std::vector<InterfaceWindow*> out;
        for (const auto& w : Module()->ActiveWindows()) out.push_back(w.Get());
        return out;
    }
    // A point of the screen no window covers: the bottom left corner.
    void TapBackdrop() {
        const Screen& screen = game->GetEngine().GetScreen();
        TapAt(Vector2(40.0f, static_cast<float>(screen.height) - 40.0f));
    }
    GameObject& Part(InterfaceWindow& window, const char* name) {
        return *window.GetGameObject().FindChild(name);
    }
    // Longer than a close followed by the open of the window beneath.
    void Settle() { Run(0.7); }
    float ScaleOf(InterfaceWindow& window) { return window.GetTransform().LocalScale().x; }
    GameObject& MapButton() {
        return *game->GetEngine().GetWorld().FindObject("World/Interface/Map Button/Locked");
    }
    float BackdropAlpha() {
        return TheBackdrop().GetGameObject().GetComponent<SpriteRenderer>()->GetColor().a;
    }
};

TEST_F(WindowStackTest, OpeningAWindowOverAnotherSendsItBackAndClosingBringsItForward) {
    Info()->Open("Hello", "A plain card");
    Run(0.1);
    EXPECT_GT(BackdropAlpha(), 0.0f);
    EXPECT_LT(BackdropAlpha(), Backdrop::ShownAlpha) << "the backdrop fades in";
    Settle();
    EXPECT_TRUE(Info()->IsVisible());
    EXPECT_FLOAT_EQ(ScaleOf(*Info()), 1.0f);
    EXPECT_TRUE(TheBackdrop().IsActive());
    EXPECT_FLOAT_EQ(BackdropAlpha(), Backdrop::ShownAlpha);

    Alert()->Open();
    Settle();
    EXPECT_EQ(Stack(), (std::vector<InterfaceWindow*>{Info(), Alert()}));
    EXPECT_FALSE(Info()->IsVisible());
    EXPECT_TRUE(Info()->GetGameObject().ActiveSelf()) << "a window behind another stays open";
    EXPECT_FLOAT_EQ(ScaleOf(*Info()), 0.0f);
    EXPECT_TRUE(Alert()->IsVisible());
    EXPECT_EQ(TheBackdrop().ActiveWindow(), Alert());

    // The backdrop closes the window in front only; the one beneath comes back and takes its presses.
    TapBackdrop();
    Settle();
    EXPECT_EQ(Stack(), (std::vector<InterfaceWindow*>{Info()}));
    EXPECT_FALSE(Alert()->GetGameObject().ActiveSelf());
    EXPECT_TRUE(Info()->IsVisible());
    EXPECT_FLOAT_EQ(ScaleOf(*Info()), 1.0f);
    EXPECT_EQ(TheBackdrop().ActiveWindow(), Info());
    EXPECT_TRUE(TheBackdrop().IsActive());

    ASSERT_FALSE(Reaches(MapButton()));
    TapBackdrop();
    Run(InterfaceWindow::AnimTime + 0.05);
    // Fading out, the backdrop is only a picture: the world behind takes touches at once.
    EXPECT_TRUE(TheBackdrop().IsActive());
    EXPECT_TRUE(Reaches(MapButton()));
    Settle();
    EXPECT_TRUE(Stack().empty());
    EXPECT_FALSE(Module()->IsAnyScreenOpened());
    EXPECT_FALSE(TheBackdrop().IsActive()) << "the backdrop goes with the last window";
}

TEST_F(WindowStackTest, APressOnTheWindowItselfOrOnTheWorldBehindTheBackdropClosesNothing) {
    Info()->Open("Hello", "A plain card");
    Settle();
    // The card takes its own presses; the backdrop lies over the whole world behind it.
    Tap(Part(*Info(), "Panel"));
    Settle();
    EXPECT_TRUE(Info()->IsVisible());
    EXPECT_FALSE(Reaches(MapButton())) << "the backdrop lies over the world";
    // Its close button does close it.
    Tap(Part(*Info(), "Close Button"));
    Settle();
    EXPECT_TRUE(Stack().empty());
}

TEST_F(WindowStackTest, TheBackKeyClosesOnlyTheWindowInFrontWhateverItsBackdropSays) {
    PressBack();  // nothing open: nothing happens
    EXPECT_TRUE(Stack().empty());

    Info()->Open("Hello", "A plain card");
    Alert()->backdropCanClose = false;
    Alert()->Open();
    Settle();
    TapBackdrop();
    Settle();
    EXPECT_EQ(Stack(), (std::vector<InterfaceWindow*>{Info(), Alert()}))
        << "this window ignores the backdrop";

    PressBack();
    Settle();
    EXPECT_EQ(Stack(), (std::vector<InterfaceWindow*>{Info()}));
    EXPECT_TRUE(Info()->IsVisible());
    PressBack();
    Settle();
    EXPECT_TRUE(Stack().empty());
    EXPECT_TRUE(Errors().empty());
}

TEST_F(WindowStackTest, ATapDuringTheOpenAnimationClosesTheWindowCleanly) {
    Info()->Open("Hello", "A plain card");
    Run(0.1);
    ASSERT_TRUE(Info()->IsAnimating());
    TapBackdrop();
    Settle();
    EXPECT_TRUE(Stack().empty());
    EXPECT_FALSE(Info()->GetGameObject().ActiveSelf());
    EXPECT_FALSE(TheBackdrop().IsActive());

    // And it opens again as new.
    Info()->Open("Again", "Once more");
    Settle();
    EXPECT_TRUE(Info()->IsVisible());
    EXPECT_FLOAT_EQ(ScaleOf(*Info()), 1.0f);
}

TEST_F(WindowStackTest, TwoWindowsAskedForInOneFrameStackInTheOrderAsked) {
    int infoOpened = 0;
    auto token = Info()->OnVisibilityChange.Subscribe([&](bool visible) { infoOpened += visible ? 1 : 0; });
    Info()->Open("Hello", "A plain card");
    Info()->Open("Hello", "twice");  // already on the stack: ignored
    Alert()->Open();
    Settle();
    EXPECT_EQ(infoOpened, 1);
    EXPECT_EQ(Stack(), (std::vector<InterfaceWindow*>{Info(), Alert()}));
    EXPECT_TRUE(Alert()->IsVisible());
    EXPECT_FALSE(Info()->IsVisible());
    PressBack();
    Settle();
    EXPECT_TRUE(Info()->IsVisible());
    EXPECT_FLOAT_EQ(ScaleOf(*Info()), 1.0f);
}

TEST_F(WindowStackTest, AWindowOpenedWhileAnotherClosesLeavesOnlyTheOpenOneOnTheStack) {
    Info()->Open("Hello", "A plain card");
    Settle();
    PressBack();  // the card starts closing
    Run(0.1);
    Alert()->Open();
    Settle();
    EXPECT_EQ(Stack(), (std::vector<InterfaceWindow*>{Alert()}));
    EXPECT_FALSE(Info()->GetGameObject().ActiveSelf());
    EXPECT_TRUE(Alert()->IsVisible());
    EXPECT_TRUE(TheBackdrop().IsActive());

    // The other way round: the window in front closes while the one beneath is still closing.
    PressBack();
    Settle();
    Info()->Open("Hello", "A plain card");
    Settle();
    Alert()->Open();
    Run(0.1);
    Info()->Close();  // behind: ignored
    PressBack();      // the alert closes; the card comes back
    Settle();
    EXPECT_EQ(Stack(), (std::vector<InterfaceWindow*>{Info()}));
    EXPECT_TRUE(Info()->IsVisible());
}

TEST_F(WindowStackTest, AWindowTheLevelLacksGivesOneClearLineAndNothingOpens) {
    EXPECT_EQ(Module()->Find<ProbeWindow>("ProbeWindow"), nullptr);
    EXPECT_EQ(game->Logs().Count("[Interface] The level has no ProbeWindow; nothing opens"), 1);
    EXPECT_EQ(Errors().size(), 1u);
    EXPECT_TRUE(Stack().empty());
    EXPECT_FALSE(TheBackdrop().IsActive());
}

TEST_F(WindowStackTest, EveryTapLeavesAMarkThatGoesASecondLater) {
    const GameObject& root = Module()->GetGameObject();
    // The marks there are, in the order they are drawn, or only those showing.
    auto marks = [&](bool showing) {
        std::vector<const GameObject*> out;
        for (std::size_t i = 0; i < root.ChildCount(); ++i) {
            const GameObject& child = root.Child(i);
            if (!child.IsDestroyed() && child.Name() == "tap_effect" && (!showing || child.ActiveSelf()))
                out.push_back(&child);
        }
        return out;
    };
    const Vector2 left(300.0f, 400.0f), right(600.0f, 1200.0f);
    TapAt(left);
    ASSERT_EQ(marks(true).size(), 1u);
    const GameObject* first = marks(true)[0];
    const Vector2 leftMark = first->GetTransform().Position().XY();
    const Vector2 grown = first->GetTransform().LocalScale();
    Run(1.1);
    EXPECT_TRUE(marks(true).empty());

    // The next tap's mark is the same object, where that finger was, its animation from the start.
    TapAt(right);
    EXPECT_EQ(marks(false), std::vector<const GameObject*>{first});
    EXPECT_EQ(marks(true).size(), 1u);
    const Vector2 rightMark = first->GetTransform().Position().XY();
    EXPECT_GT(std::fabs(rightMark.x - leftMark.x), 0.5f);
    EXPECT_FLOAT_EQ(first->GetTransform().LocalScale().x, grown.x);
    Run(1.1);

    // A tap while a mark shows gets a mark of its own, drawn over it, even when it is the older one.
    TapAt(left);
    TapAt(right);
    ASSERT_EQ(marks(true).size(), 2u);
    EXPECT_NEAR(marks(true).back()->GetTransform().Position().x, rightMark.x, 1e-4f);
    Run(1.1);
    TapAt(left);
    TapAt(right);
    EXPECT_EQ(marks(false).size(), 2u);
    ASSERT_EQ(marks(true).size(), 2u);
    EXPECT_NEAR(marks(true).front()->GetTransform().Position().x, leftMark.x, 1e-4f);
    EXPECT_NEAR(marks(true).back()->GetTransform().Position().x, rightMark.x, 1e-4f);
}

TEST(LoadingScreenTest, TheCoverStaysAtLeastTwoSecondsFromLaunch) {
    // The shipped game is ready one second in: the cover waits for the second second.
    MemoryFileSystem fs;
    GameHarness game(fs);
    game.Boot();
    game.Run(1.5);
    GameObject* cover = game.GetEngine().GetWorld().FindObject("World/Interface/Loading Screen");
    ASSERT_NE(cover, nullptr);
    EXPECT_TRUE(cover->ActiveSelf());
    game.Run(0.9);
    EXPECT_FALSE(cover->ActiveSelf());
}

}  // namespace
}  // namespace pv::test

namespace pv::test {
namespace {

class TabletBarsTest : public GameScenario {};

TEST_F(TabletBarsTest, OnlyATabletGetsTheBarsAtTheSides) {
    struct Case {
        Screen screen;
        bool bars;
    };
    // 9.7 inches of 4:3, then a tall phone (2340 / 1080 truncates to 2).
    const std::vector<Case> cases = {{Screen{1536, 2048, 264.0f}, true}, {Screen{1080, 2340, 400.0f}, false}};
    for (const Case& c : cases) {
        game.reset();
        ResetGameStatics();
        game = std::make_unique<GameHarness>(fs);
        game->GetEngine().GetScreen() = c.screen;
        BootToReady();
        GameObject* bars = game->GetEngine().GetWorld().FindObject("World/Interface/Black Bars");
        ASSERT_NE(bars, nullptr);
        EXPECT_EQ(bars->ActiveSelf(), c.bars) << c.screen.width << "x" << c.screen.height;
    }
}

}  // namespace
}  // namespace pv::test
