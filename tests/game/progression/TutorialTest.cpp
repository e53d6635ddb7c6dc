#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/Camera.hpp"
#include "engine/Collider2D.hpp"
#include "engine/GameObject.hpp"
#include "engine/PointerDispatcher.hpp"
#include "engine/Rect.hpp"
#include "engine/SpriteRenderer.hpp"
#include "engine/TextRenderer.hpp"
#include "engine/World.hpp"
#include "game/core/SaveModule.hpp"
#include "game/economy/ExperienceModule.hpp"
#include "game/interface/buttons/ActionButton.hpp"
#include "game/interface/windows/InterfaceModule.hpp"
#include "game/interface/windows/LoadingScreen.hpp"
#include "game/interface/windows/RankUpWindow.hpp"
#include "game/interface/windows/RatingCard.hpp"
#include "game/progression/CoreLoop.hpp"
#include "game/progression/StagePurchase.hpp"
#include "game/progression/TutorialModule.hpp"
#include "game/progression/UpgradeTutorialStep.hpp"
#include "game/sdk/LocalSdk.hpp"
#include "game/world/Bird.hpp"
#include "game/world/FlyingSchool.hpp"
#include "game/world/GameScenario.hpp"
#include "game/world/LevelLoader.hpp"
#include "game/world/Nest.hpp"
#include "game/world/Reception.hpp"
#include "game/world/Stage.hpp"

namespace pv::test {
namespace {

const std::vector<std::string> kSteps = {"stage_purchase",    "core_loop",
                                         "reception_upgrade", "nest_upgrade",
                                         "school_upgrade",    "second_nest_purchase",
                                         "draw_new_bird",     "stage_manager_purchase",
                                         "first_mission",     "second_stage_purchase"};

// What each step's panel says and whether the world is dimmed behind it; steps 9 has no panel.
struct Expected {
    const char* text;
    bool shadow;
};
const std::map<std::string, Expected> kPanels = {
    {"stage_purchase",
     {"I'm glad you're here! We need to open a new school. Buy an egg to unlock the first bird.", false}},
    {"core_loop", {"The first parent has arrived. Here's an empty nest.", false}},
    {"reception_upgrade",
     {"The first bird has completed the flying school. Now you can upgrade the reception desk.", true}},
    {"nest_upgrade", {"It's time to upgrade the nests.", true}},
    {"school_upgrade",
     {"It's time to upgrade your school! It will increase your earnings and the speed of learning.", true}},
    {"second_nest_purchase", {"You can purchase second nest!", true}},
    {"draw_new_bird", {"You can draw a new bird! Buy an egg and crack it!", true}},
    {"stage_manager_purchase",
     {"You could use a little help with the reception desk. Buy your first manager.", true}},
    {"second_stage_purchase", {"Time to purchase second stage!", true}},
};

class TutorialTest : public GameScenario {
protected:
    TutorialTest() { playsTutorial = true; }

    TutorialModule& Tutorial() {
        GameObject* object = LevelLoader::Reference("tutorialModule");
        EXPECT_NE(object, nullptr);
        return *object->GetComponent<TutorialModule>();
    }

    // The camera a player sees the object through: of those that show its layer, the last drawn.
    const Camera* ShowingCamera(const GameObject& object) {
        const Camera* best = nullptr;
        for (Camera* camera : game->GetEngine().GetWorld().FindAllObjectsOfType<Camera>(false))
            if (camera->IsLive() && ObjectLayers::InMask(object.Layer(), camera->CullingMask()) &&
                (best == nullptr || camera->Depth() > best->Depth()))
                best = camera;
        return best;
    }

    // Where a player sees the tutorial's hand point: the tip of its drawn sprite, on screen.
    std::optional<Vector2> HandOnScreen() {
        Engine& engine = game->GetEngine();
        for (SpriteRenderer* sprite : engine.GetWorld().FindAllObjectsOfType<SpriteRenderer>(false)) {
            GameObject* hand = sprite->GetGameObject().Parent();
            if (hand == nullptr || hand->Name() != "Tutorial Hand" || !sprite->Enabled()) continue;
            const Camera* camera = ShowingCamera(*hand);
            if (camera == nullptr) continue;
            const Vector3 tip = hand->GetTransform().Position();
            return camera->WorldToScreenPoint({tip.x, tip.y}, engine.GetScreen());
        }
        return std::nullopt;
    }

    // Where a player sees a box of the object's local space, on screen (pixels, origin top left).
    Rect OnScreen(const GameObject& object, Vector2 lo, Vector2 hi) {
        const Camera* camera = ShowingCamera(object);
        if (camera == nullptr) {
            ADD_FAILURE() << "no camera shows " << object.Name();
            return {};
        }
        Vector2 min(1e9f, 1e9f), max(-1e9f, -1e9f);
        for (Vector2 corner : {lo, hi, Vector2{lo.x, hi.y}, Vector2{hi.x, lo.y}}) {
            const Vector2 p = camera->WorldToScreenPoint(object.GetTransform().TransformPoint(corner),
                                                         game->GetEngine().GetScreen());
            min = {std::min(min.x, p.x), std::min(min.y, p.y)};
            max = {std::max(max.x, p.x), std::max(max.y, p.y)};
        }
        return Rect::MinMax(min, max);
    }
    Rect OnScreen(const SpriteRenderer& sprite) {
        Vector2 corners[4];
        sprite.LocalCorners(corners);
        return OnScreen(sprite.GetGameObject(), corners[0], corners[2]);
    }

    int HandsShown() {
        std::set<GameObject*> hands;
        for (SpriteRenderer* sprite :
             game->GetEngine().GetWorld().FindAllObjectsOfType<SpriteRenderer>(false))
            if (GameObject* hand = sprite->GetGameObject().Parent();
                hand != nullptr && hand->Name() == "Tutorial Hand" && sprite->Enabled() &&
                !hand->IsDestroyed())
                hands.insert(hand);
        return static_cast<int>(hands.size());
    }

    std::string HandParent() {
        for (SpriteRenderer* sprite :
             game->GetEngine().GetWorld().FindAllObjectsOfType<SpriteRenderer>(false)) {
            GameObject* hand = sprite->GetGameObject().Parent();
            if (hand != nullptr && hand->Name() == "Tutorial Hand" && hand->Parent() != nullptr)
                return hand->Parent()->Name();
        }
        return "";
    }

    // Plays on with no hand in sight, as a new player would: serves the desk, sends young birds on,
    // sends graduates off.
    void PlayTheLoop() {
        // A rank reached on the way is claimed, as anyone would.
        if (RankUpWindow* rankUp = Windows().Get<RankUpWindow>(); rankUp != nullptr && rankUp->IsOpen()) {
            if (rankUp->claimBaseButton) Tap(rankUp->claimBaseButton->GetGameObject());
            return;
        }
        Reception& front = desk();
        if (stage().IsUnlocked() && front.FrontBird() != nullptr && !front.IsServing() &&
            Reaches(front.GetGameObject()))
            Tap(front.GetGameObject());
        for (int n = 0; n < 4; ++n)
            if (nest(n).IsPurchased() && nest(n).IsCycleFinished() && !nest(n).IsEmpty() &&
                Reaches(nest(n).GetGameObject()))
                Tap(nest(n).GetGameObject());
        // Not while the airship flies over the school: that tap would catch the airship.
        for (Bird* bird : School().ReadyBirds()) {
            if (Reaches(bird->GetGameObject())) Tap(bird->GetGameObject());
            break;
        }
    }

    // Counts the tutorial's analytics events of this run.
    void CollectEvents() {
        for (const SdkCall& call : LocalSdk::Calls()) {
            if (call.operation != "MVXAnalytics.LogEvent") continue;
            const nlohmann::json line = nlohmann::json::parse(call.detail);
            const std::string event = line.value("event", "");
            if (event == "tutorialStep") ++stepEvents;
            if (event == "tutorialComplete") ++completeEvents;
        }
    }

    void Restart() {
        CollectEvents();
        game->Quit();
        game.reset();
        game = std::make_unique<GameHarness>(fs);
        BootToReady();
        Run(10.5, 0.1);  // the consent wait, then the tutorial starts
    }

    int CompletedSteps() {
        int done = 0;
        for (const std::string& key : kSteps)
            done += SaveModule::LoadGlobalValue<bool>(key + "_is_completed", false);
        return done;
    }

    int stepEvents = 0;
    int completeEvents = 0;
};

TEST_F(TutorialTest, ANewPlayerIsLedThroughTheTenStepsByTheHandAndResumesAfterEachRestart) {
    BootToReady();
    Run(10.5, 0.1);
    std::map<std::string, std::string> seenText;
    std::map<std::string, bool> seenShadow;
    int restarts = 0;
    double played = 0;
    while (CompletedSteps() < 10 && played < 7200) {
        TutorialModule& tutorial = Tutorial();
        if (TutorialStep* step = tutorial.CurrentStep(); step != nullptr && tutorial.IsVisible()) {
            seenText[step->SaveKey()] = tutorial.CurrentText();
            seenShadow[step->SaveKey()] = seenShadow[step->SaveKey()] || tutorial.IsShadowShown();
        }
        const int before = CompletedSteps();
        // The store's rating prompt covers everything, the hand too: "Not now".
        bool dismissed = false;
        for (RatingCard* card : game->GetEngine().GetWorld().FindAllObjectsOfType<RatingCard>(false))
            if (card->IsShowing() && card->dismissButton) {
                Tap(card->dismissButton->GetGameObject());
                dismissed = true;
            }
        if (dismissed) {
        } else if (std::optional<Vector2> hand = HandOnScreen())
            TapAt(*hand);
        else
            PlayTheLoop();
        Run(0.2, 0.1);
        played += 0.3;
        // One hand at a time: a guide that lost its race takes its hand with it.
        EXPECT_LE(HandsShown(), 1) << "at " << kSteps[std::min(CompletedSteps(), 9)];
        if (CompletedSteps() > before && CompletedSteps() < 10) {
            // A restart here resumes at the first step not done.
            Restart();
            ++restarts;
            ASSERT_NE(Tutorial().CurrentStep(), nullptr);
            EXPECT_EQ(Tutorial().CurrentStep()->SaveKey(), kSteps[CompletedSteps()]);
        }
    }
    ASSERT_EQ(CompletedSteps(), 10) << "stuck at " << kSteps[CompletedSteps()] << " after " << played << " s";
    Run(1.0, 0.1);
    CollectEvents();
    EXPECT_EQ(restarts, 9);
    EXPECT_EQ(stepEvents, 10);
    EXPECT_EQ(completeEvents, 1);
    EXPECT_TRUE(Tutorial().IsCompleted());
    for (const auto& [key, expected] : kPanels) {
        EXPECT_EQ(seenText[key], expected.text) << key;
        EXPECT_EQ(seenShadow[key], expected.shadow) << key;
    }
    EXPECT_TRUE(seenText.find("first_mission") == seenText.end());
}

// The loading screen stays up for two seconds and then slides away; a panel or a hand shown meanwhile
// would show over it. On a fresh save they wait for its end, and come as soon as it has gone.
TEST_F(TutorialTest, TheFirstPanelAndItsHandWaitUntilTheLoadingScreenHasGone) {
    game->Boot();
    const LoadingScreen* loading = Windows().loadingScreen.Get();
    ASSERT_NE(loading, nullptr);
    double gone = -1;
    while (Now() < 10 && !(Tutorial().IsVisible() && HandsShown() > 0)) {
        Step(0.05);
        if (loading->IsShowing()) {
            ASSERT_FALSE(Tutorial().IsVisible()) << "the panel over the loading screen at " << Now() << " s";
            ASSERT_EQ(HandsShown(), 0) << "a hand over the loading screen at " << Now() << " s";
        } else if (gone < 0) {
            gone = Now();
        }
    }
    ASSERT_GE(gone, LoadingScreen::MinimumSeconds) << "the loading screen went before its time";
    ASSERT_TRUE(Tutorial().IsVisible());
    EXPECT_EQ(Tutorial().CurrentText(), kPanels.at("stage_purchase").text);
    EXPECT_LE(Now() - gone, 0.1) << "the first panel came late";
}

// A save with these steps done, booted until the tutorial has taken its first look.
class TutorialEdgeTest : public TutorialTest {
protected:
    void BootWith(const std::vector<std::string>& done) {
        game->Boot();
        for (const std::string& key : done) SaveModule::SaveGlobalValue<bool>(key + "_is_completed", true);
        Run(1.5, 0.1);
    }
    std::string Current() { return Tutorial().CurrentStep() ? Tutorial().CurrentStep()->SaveKey() : ""; }
    bool Shows(const char* path) {
        GameObject* object = game->GetEngine().GetWorld().FindObject(path[0] == '/' ? path + 1 : path);
        return object != nullptr && object->ActiveInHierarchy();
    }
};

TEST_F(TutorialEdgeTest, WithEveryStepSavedNothingRunsAndNothingIsReported) {
    BootWith(kSteps);
    Run(5, 0.1);
    CollectEvents();
    EXPECT_EQ(Tutorial().CurrentStep(), nullptr);
    EXPECT_FALSE(HandOnScreen().has_value());
    EXPECT_FALSE(Tutorial().IsVisible());
    EXPECT_EQ(stepEvents + completeEvents, 0);
    EXPECT_TRUE(Shows("/World/Interface/HUD/Missions Button"));
    EXPECT_NEAR(game->GetEngine()
                    .GetWorld()
                    .FindObject("World/Interface/HUD/Missions Button")
                    ->GetTransform()
                    .LocalPosition()
                    .y,
                -8.6f, 1e-4f)
        << "the bottom bar stays where the level put it";
}

// The last step glides the column up to the second stage and points at its price. Its panel must leave
// the stage's sign (its name and lock) and the hand in sight, on a phone and on a 4:3 tablet, and the
// hand must still reach the price.
TEST_F(TutorialEdgeTest, TheSecondStagesPanelLeavesItsSignAndTheHandInSight) {
    for (const Screen screen : {Screen{720, 1280, 320.0f}, Screen{1536, 2048, 264.0f}}) {
        SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
        game.reset();
        fs = MemoryFileSystem();
        game = std::make_unique<GameHarness>(fs);
        game->GetEngine().GetScreen() = screen;
        game->Boot();
        for (auto key = kSteps.begin(); key + 1 != kSteps.end(); ++key)
            SaveModule::SaveGlobalValue<bool>(*key + "_is_completed", true);
        // The first stage bought and its bird drawn, as the first steps left them.
        stage(0).SetIsUnlocked(true);
        desk().UnlockedBirds().push_back(LevelLoader::BirdKinds().front());
        Run(1.5, 0.1);  // the ranks' thresholds are in
        Stage& second = stage(1);
        for (int rank = 0; rank < 10 && Ranks().Rank() < second.BalanceParams().unlockRank; ++rank) {
            Ranks().AddExperience(Ranks().CurrentRankThreshold() - Ranks().Experience());
            Ranks().RankUp();
        }
        Afford(second.BalanceParams().coinsPrice * 2);
        ASSERT_GE(RunUntil([&] { return Tutorial().IsVisible(); }, 10, 0.05), 0);
        ASSERT_EQ(Current(), "second_stage_purchase");
        Run(0.5, 0.05);  // the panel has slid in, the shadow is up

        const Rect panel =
            OnScreen(*Tutorial().descriptionContainer->FindChild("Full")->GetComponent<SpriteRenderer>());
        const Rect screenBox(0, 0, static_cast<float>(screen.width), static_cast<float>(screen.height));
        ASSERT_TRUE(screenBox.Overlaps(panel)) << "the panel is off the screen";
        const GameObject& label = *second.GetGameObject().FindChild("Locked/Label");
        const float size = label.GetComponent<TextRenderer>()->FontSize();
        const struct {
            const char* what;
            Rect box;
        } seen[] = {
            {"the stage's name", OnScreen(label, {-1.5f, -size * 0.6f}, {1.5f, size * 0.6f})},
            {"the lock",
             OnScreen(*second.GetGameObject().FindChild("Locked/Lock")->GetComponent<SpriteRenderer>())},
            {"the price", OnScreen(*second.GetGameObject()
                                        .FindChild("Locked/Coins Button")
                                        ->GetComponentInChildren<SpriteRenderer>())},
        };
        for (const auto& part : seen) {
            EXPECT_TRUE(screenBox.Contains({part.box.x, part.box.y}) &&
                        screenBox.Contains({part.box.XMax(), part.box.YMax()}))
                << part.what << " is off the screen";
            EXPECT_FALSE(panel.Overlaps(part.box)) << "the panel covers " << part.what;
        }
        GameObject* hand = Tutorial().Hands().empty() ? nullptr : Tutorial().Hands().front();
        ASSERT_NE(hand, nullptr);
        EXPECT_FALSE(panel.Overlaps(OnScreen(*hand->GetComponentInChildren<SpriteRenderer>())))
            << "the panel covers the hand";

        const std::optional<Vector2> tip = HandOnScreen();
        ASSERT_TRUE(tip.has_value());
        TapAt(*tip);
        Run(0.5, 0.05);
        EXPECT_TRUE(second.IsUnlocked()) << "the hand's tap missed the price";
    }
}

// Each case: the steps a save holds as done, and the step that runs first.
struct ResumeCase {
    const char* name;
    std::vector<std::string> done;
    const char* runs;
};

TEST_F(TutorialEdgeTest, ARunResumesAtTheFirstStepNotDoneAndShowsWhatTheDoneOnesUnlocked) {
    const std::vector<ResumeCase> cases = {
        {"first three", {"stage_purchase", "core_loop", "reception_upgrade"}, "nest_upgrade"},
        // Out of order: the fifth is done, the third is not. The third runs, the fifth only shows its
        // objects when its turn comes.
        {"out of order", {"stage_purchase", "core_loop", "school_upgrade"}, "reception_upgrade"},
    };
    for (const ResumeCase& c : cases) {
        SCOPED_TRACE(c.name);
        game.reset();
        fs = MemoryFileSystem();
        game = std::make_unique<GameHarness>(fs);
        BootWith(c.done);
        EXPECT_EQ(Current(), c.runs);
        // The objects of a done step show; those of a step still to come stay hidden until it is done.
        EXPECT_TRUE(Shows("/World/Stages/Stage 0/Reception/Upgrade Button")) << "core_loop's";
        EXPECT_EQ(Shows("/World/Stages/Stage 0/Nests Button"), false) << "nest_upgrade's";
        EXPECT_EQ(Shows("/World/FlyingSchool/Upgrade Button"), false)
            << "school_upgrade's, shown in its turn";
    }
}

TEST_F(TutorialEdgeTest, AStepWithoutItsObjectIsSkippedWithOneLineAndTheNextRuns) {
    game->Boot();
    for (const char* key : {"stage_purchase", "core_loop", "reception_upgrade"})
        SaveModule::SaveGlobalValue<bool>(std::string(key) + "_is_completed", true);
    for (TutorialStep* step : Tutorial().Steps())
        if (auto* nests = dynamic_cast<UpgradeTutorialStep*>(step);
            nests != nullptr && step->SaveKey() == "nest_upgrade")
            nests->openUpgradeButton = {};
    Run(1.5, 0.1);
    EXPECT_EQ(
        game->Logs().Count(
            "[Tutorial] The step \"nest_upgrade\" has no openUpgradeButton in the level; it is skipped"),
        1);
    EXPECT_TRUE(SaveModule::LoadGlobalValue<bool>("nest_upgrade_is_completed", false))
        << "the world's gates open";
    EXPECT_EQ(Current(), "school_upgrade");
}

// The desk's step: while its panel and shadow are up, taps beside the open button buy and serve
// nothing; the window it leads into cannot be closed by the back key or the backdrop until the level
// is bought.
TEST_F(TutorialEdgeTest, TheShadowEatsStrayTapsAndTheLedWindowStaysOpenUntilItsPurchase) {
    game->Boot();
    // The first stage bought and its bird drawn, as the first steps left them.
    stage(0).SetIsUnlocked(true);
    desk().UnlockedBirds().push_back(LevelLoader::BirdKinds().front());
    for (const char* key : {"stage_purchase", "core_loop"})
        SaveModule::SaveGlobalValue<bool>(std::string(key) + "_is_completed", true);
    Run(2.5, 0.1);
    ASSERT_TRUE(Windows().ActiveWindows().empty()) << Windows().TopWindow()->GetGameObject().Name();
    ASSERT_EQ(Current(), "reception_upgrade");
    ASSERT_TRUE(Tutorial().IsVisible());
    Run(0.5, 0.1);
    EXPECT_TRUE(Tutorial().IsShadowShown());
    const double coins = Coins();
    const int served = desk().HandledBirdsCounter();
    Tap(School().GetGameObject().FindChild("Upgrade Button")
            ? *School().GetGameObject().FindChild("Upgrade Button")
            : School().GetGameObject());
    Tap(desk().GetGameObject());
    Run(0.5, 0.1);
    EXPECT_TRUE(Windows().ActiveWindows().empty()) << "the school's button is under the shadow";
    EXPECT_EQ(desk().HandledBirdsCounter(), served);
    EXPECT_EQ(Coins(), coins);

    std::optional<Vector2> hand = HandOnScreen();
    ASSERT_TRUE(hand.has_value());
    TapAt(*hand);
    Run(0.5, 0.1);
    ASSERT_EQ(Windows().ActiveWindows().size(), 1u) << "the open button was above the shadow";
    PressBack();
    Run(0.5, 0.1);
    EXPECT_EQ(Windows().ActiveWindows().size(), 1u) << "the back key leaves the led window open";
    Afford(desk().MathParams()->GetUpgradePrice(1) * 2);
    hand = HandOnScreen();
    ASSERT_TRUE(hand.has_value());
    TapAt(*hand);
    Run(0.5, 0.1);
    EXPECT_EQ(desk().MathParams()->Level(), 2);
    PressBack();
    Run(0.5, 0.1);
    EXPECT_TRUE(Windows().ActiveWindows().empty()) << "once bought, the window closes as any other";
    Run(0.5, 0.1);
    EXPECT_TRUE(SaveModule::LoadGlobalValue<bool>("reception_upgrade_is_completed", false));
}
}  // namespace
}  // namespace pv::test
