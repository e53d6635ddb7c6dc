/*
 * Tests the tap buttons and the purchase buttons at two levels. The first fixture builds buttons
 * by hand in a bare engine, drives them with pointer calls and reads the results from shared
 * counters, a recording feedback object and the wallet. The second boots the game and sends finger
 * input to the buttons of the real level. The buttons reach the wallet and the feedback through
 * static pointers, so the first fixture sets these before making a button and clears them when it
 * ends. Tweens move only when the engine is stepped, so each check of a scale or position depends
 * on the time stepped before it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Camera.hpp"
#include "engine/Collider2D.hpp"
#include "engine/Engine.hpp"
#include "engine/EngineComponents.hpp"
#include "engine/GameObject.hpp"
#include "engine/Log.hpp"
#include "engine/MemoryFileSystem.hpp"
#include "engine/Prefab.hpp"
#include "engine/TextRenderer.hpp"
#include "engine/Transform.hpp"
#include "game/core/SaveModule.hpp"
#include "game/economy/CurrencyModule.hpp"
#include "game/economy/DoubleExtensions.hpp"
#include "game/economy/ExperienceModule.hpp"
#include "game/interface/buttons/ActionButton.hpp"
#include "game/interface/buttons/ButtonComponents.hpp"
#include "game/interface/buttons/DiamondsButton.hpp"
#include "game/interface/buttons/SoftCurrencyButton.hpp"
#include "game/services/ISoundEffects.hpp"
#include "game/services/IVibrations.hpp"
#include "game/world/GameScenario.hpp"
#include "game/world/Location.hpp"
#include "game/world/Map.hpp"
#include "game/world/Nest.hpp"
#include "game/world/Stage.hpp"
#include "game/world/WorldFeedback.hpp"

namespace pv {
namespace {

// One object stands behind both feedback interfaces, so assigning a fresh one clears the cues and
// the vibration count together. Assignment keeps the member's address, and the static pointers to
// it stay valid.
class RecordingFeedback : public ISoundEffects, public IVibrations {
public:
    void PlaySfx(std::string_view cue) override { cues.emplace_back(cue); }
    void Vibrate() override { ++vibrations; }
    std::vector<std::string> cues;
    int vibrations = 0;
};

// An engine, an in-memory save with the wallet, and feedback that records what it is asked for.
// Buttons are made as the level makes them: the button's object with its price text, insufficient-funds
// background and arrow below it.
class ButtonTest : public ::testing::Test {
protected:
    ButtonTest() {
        // The save is reset and pointed at the in-memory files before the wallet is initialised,
        // so that nothing left by an earlier test is there when it starts.
        SaveModule::Reset();
        SaveModule::Configure(files, "/data");
        wallet.Initialize();
        CurrencyButton::_currencyModule = &wallet;
        WorldFeedback::_audioModule = &feedback;
        WorldFeedback::_vibrationsModule = &feedback;
    }
    // The statics outlive the test but point at members of this fixture, which are destroyed right
    // after this body. Left set, they would dangle into the next test.
    ~ButtonTest() override {
        ResetButtonStatics();
        WorldFeedback::_audioModule = nullptr;
        WorldFeedback::_vibrationsModule = nullptr;
        SaveModule::Reset();
    }

    GameObject& MakeObject(const std::string& name, Vector3 at = {}, Vector2 scale = {1, 1}) {
        GameObject& object = engine.GetWorld().CreateObject(name);
        object.GetTransform().SetLocalPosition(at);
        object.GetTransform().SetLocalScale(scale);
        return object;
    }

    // The tap counter is shared by every button made here, so a test with several cases compares
    // it before and after. The subscription is tied to the button's Life().
    ActionButton& MakeAction(Vector2 scale = {1, 1}) {
        ActionButton& button = MakeObject("Action", {}, scale).AddComponent<ActionButton>();
        button.OnTapAction.Subscribe(button.Life(), [this] { ++taps; });
        return button;
    }

    // Gives a button its price text as a child object and hooks its three purchase events to the
    // shared counters. It returns the button it was given, so it can wrap the call that makes one.
    template <class T>
    T& Dress(T& button) {
        World& world = engine.GetWorld();
        GameObject& self = button.GetGameObject();
        button.upgradePriceText =
            Handle<TextRenderer>(&world.CreateObject("Price", &self).AddComponent<TextRenderer>());
        button.OnSuccessfulPurchase.Subscribe(button.Life(), [this] { ++successes; });
        button.OnFailedPurchase.Subscribe(button.Life(), [this] { ++failures; });
        button.OnPurchaseAttempt.Subscribe(button.Life(), [this] { ++attempts; });
        return button;
    }

    // The order matters: the currency name is set before the zero-length frame in which the button
    // looks its currency up, and the price after it. The default place is away from the origin, so
    // a shake that ended at zero instead of at the button's own place would show.
    SoftCurrencyButton& MakeSoft(double price, Vector3 at = {2, 1, 0},
                                 const std::string& currency = "coins") {
        GameObject& object = MakeObject("Buy", at);
        SoftCurrencyButton& button = object.AddComponent<SoftCurrencyButton>();
        button.currency = currency;
        World& world = engine.GetWorld();
        button.insufficientFundsBackground = Handle<GameObject>(&world.CreateObject("Insufficient", &object));
        button.arrow = Handle<GameObject>(&world.CreateObject("Arrow", &object));
        Dress(button);
        Step(0);  // the first frame starts it: it finds its currency
        button.SetPurchasePrice(price);
        return button;
    }

    // Follows the same order as MakeSoft, but sets no currency name, since this type is tied to
    // diamonds. The object stands at the origin, so its resting x is 0.
    DiamondsButton& MakeDiamonds(double price) {
        DiamondsButton& button = Dress(MakeObject("Gems").AddComponent<DiamondsButton>());
        Step(0);
        button.SetPurchasePrice(price);
        return button;
    }

    // A press and a release `pixels` apart along (dx, dy), `seconds` of game time apart.
    void Press(Button2D& button, Vector2 from, Vector2 to, double seconds) {
        // The same finger object goes down and up, with only its position changed between the two
        // calls. With zero seconds no frame runs at all.
        Finger finger;
        finger.screenPosition = from;
        button.OnPointerDown(finger);
        if (seconds > 0) Step(seconds);
        finger.screenPosition = to;
        button.OnPointerUp(finger);
    }
    // A tap within one frame, so no tween moves meanwhile.
    void Click(Button2D& button) { Press(button, {100, 100}, {100, 100}, 0); }

    void Step(double seconds) { engine.Step(seconds); }
    static float X(const Component& c) { return c.GetGameObject().GetTransform().LocalPosition().x; }
    static Vector2 Scale(const Component& c) { return c.GetGameObject().GetTransform().LocalScale(); }
    // An empty handle counts as not shown. Only the object's own flag is read, not whether its
    // parents are active.
    static bool Shown(const Handle<GameObject>& object) { return object && object->ActiveSelf(); }
    static std::string Text(const CurrencyButton& b) { return b.upgradePriceText->Text(); }

    // Members are built in this order and destroyed in reverse, so the log capture is in place
    // before the engine starts and outlives it.
    MemoryFileSystem files;
    LogCapture log;
    Engine engine;
    CurrencyModule wallet;
    RecordingFeedback feedback;
    // These run on over all the buttons of a test; a test that wants counts for one case sets them
    // back to zero itself.
    int taps = 0, attempts = 0, successes = 0, failures = 0;
};

TEST_F(ButtonTest, APressAndReleaseAreATapOnlyWithinSixtyPixelsAndAThirdOfASecond) {
    struct Case {
        Vector2 move;
        double seconds;
        bool tap;
    };
    // The distance limit is inclusive: 60 px is a tap and 61 px is not. The time limit lies
    // between 0.34 s, which still counts, and 0.36 s, which does not. The last case moves only
    // about 7 px, so it fails on time alone.
    const Case cases[] = {
        {{0, 0}, 0, true},      {{60, 0}, 0.1, true}, {{0, -60}, 0.1, true}, {{61, 0}, 0.1, false},
        {{42, 42}, 0.1, true},   // 59.4 px on the diagonal
        {{43, 43}, 0.1, false},  // 60.8 px: the distance, not each axis
        {{59, 0}, 0.3, true},   {{0, 0}, 0.34, true}, {{0, 0}, 0.36, false}, {{5, 5}, 2.0, false},
    };
    // One button serves every case, so a press that was refused must leave nothing behind that
    // spoils the next one. The counter keeps growing, which is why each case compares it with its
    // value before.
    ActionButton& button = MakeAction();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "moved " << c.move.x << "," << c.move.y << " in " << c.seconds << " s");
        const int before = taps;
        const Vector2 from{300, 500};
        Press(button, from, {from.x + c.move.x, from.y + c.move.y}, c.seconds);
        EXPECT_EQ(taps - before, c.tap ? 1 : 0);
    }

    // A release the button never saw the press of is no tap.
    const int before = taps;
    button.OnPointerUp(Finger{});
    EXPECT_EQ(taps, before);
}

TEST_F(ButtonTest, EachPartOfTheTapFeedbackCanBeSwitchedOff) {
    struct Case {
        bool noSound, noBounce, noVibration;
    };
    const Case cases[] = {{false, false, false},
                          {true, false, false},
                          {false, true, false},
                          {false, false, true},
                          {true, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "sound off " << c.noSound << ", bounce off " << c.noBounce
                                        << ", vibration off " << c.noVibration);
        feedback = RecordingFeedback();
        // The scale is neither 1 nor even on both axes, so a bounce to a fixed 1.1 would be
        // caught: 2 must become 2.2 and 3 must become 3.3.
        ActionButton& button = MakeAction({2, 3});
        button.disableSound = c.noSound;
        button.disableTapAnimation = c.noBounce;
        button.disableVibration = c.noVibration;

        Click(button);
        // Click runs no frame, so the cue and the vibration must come from the release itself. The
        // bounce needs the steps that follow.
        EXPECT_EQ(feedback.cues, c.noSound ? std::vector<std::string>{} : std::vector<std::string>{"button"});
        EXPECT_EQ(feedback.vibrations, c.noVibration ? 0 : 1);
        // The bounce grows from the button's own scale to 1.1 times it and back, 0.1 s each way.
        Step(0.1);
        EXPECT_NEAR(Scale(button).x, c.noBounce ? 2.0f : 2.2f, 1e-3f);
        EXPECT_NEAR(Scale(button).y, c.noBounce ? 3.0f : 3.3f, 1e-3f);
        Step(0.1);
        EXPECT_NEAR(Scale(button).x, 2.0f, 1e-4f);
        EXPECT_NEAR(Scale(button).y, 3.0f, 1e-4f);
        // The old button is removed, and a zero-length frame run, before the next case makes
        // another under the same name.
        engine.GetWorld().Destroy(button.GetGameObject());
        Step(0);
    }
}

TEST_F(ButtonTest, TapsInQuickSuccessionBounceFromTheRestScaleAndEndThere) {
    ActionButton& button = MakeAction({1, 1});
    Click(button);
    // The second tap lands halfway through the growth of the first bounce. If it took the scale of
    // that moment as its base, the peak 0.1 s later would lie above 1.1, and the button would end
    // larger after every quick tap.
    Step(0.05);
    Click(button);
    Step(0.1);
    EXPECT_NEAR(Scale(button).x, 1.1f, 1e-3f);
    // The way back takes 0.1 s; the rest of the time shows that nothing of the first bounce is
    // still running.
    Step(0.3);
    EXPECT_NEAR(Scale(button).x, 1.0f, 1e-4f);
}

TEST_F(ButtonTest, AnActionButtonPlaysTheCueItWasGivenAndADisabledOneIgnoresTapsWhole) {
    ActionButton& button = MakeAction();
    // The button is used through its interface here, as a caller that knows only ITapButton would.
    // The cue given replaces the default "button" one.
    ITapButton& seam = button;
    seam.SetSoundCue("airship");
    int seamTaps = 0;
    seam.TapAction().Subscribe(button.Life(), [&] { ++seamTaps; });
    Click(button);
    EXPECT_EQ(feedback.cues, std::vector<std::string>{"airship"});
    EXPECT_EQ(seamTaps, 1);

    button.SetIsDisabled(true);
    // This lets the bounce of the first tap finish. Otherwise the scale check at the end could not
    // tell an old bounce from one wrongly started by the disabled button.
    Step(0.5);
    Click(button);
    Step(0.1);
    EXPECT_EQ(seamTaps, 1);
    // Both counts still come from the first tap, as the recorder was not cleared in between.
    EXPECT_EQ(feedback.cues.size(), 1u);
    EXPECT_EQ(feedback.vibrations, 1);
    EXPECT_FLOAT_EQ(Scale(button).x, 1.0f);
}

TEST_F(ButtonTest, APurchaseSpendsThePriceOrFailsWithTheBalanceUntouched) {
    struct Case {
        double price, balance;
        bool bought;
    };
    // A balance equal to the price is enough. A price of 0 counts as a failed purchase even with
    // 50 coins in hand, and plays the same cue as a lack of coins.
    const Case cases[] = {
        {100, 100, true},    // exactly enough
        {100, 250, true},    //
        {100, 99.5, false},  // short by half a coin
        {0, 50, false},      // nothing to pay is no purchase
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "price " << c.price << ", balance " << c.balance);
        attempts = successes = failures = 0;
        feedback = RecordingFeedback();
        // The balance is in place before the button is made, so the button starts with the right
        // state and the tap is the only thing that can change the amount.
        wallet.Coins().SetCurrent(c.balance);
        SoftCurrencyButton& button = MakeSoft(c.price);

        Click(button);
        // An attempt is counted whatever its outcome; exactly one of success and failure then
        // follows.
        EXPECT_EQ(attempts, 1);
        EXPECT_EQ(successes, c.bought ? 1 : 0);
        EXPECT_EQ(failures, c.bought ? 0 : 1);
        EXPECT_DOUBLE_EQ(wallet.Coins().Current(), c.bought ? c.balance - c.price : c.balance);
        // A paid tap clicks and vibrates; a failed one only plays its own cue (and shakes).
        EXPECT_EQ(feedback.cues, std::vector<std::string>{c.bought ? "purchaseButton" : "insufficientCoins"});
        EXPECT_EQ(feedback.vibrations, c.bought ? 1 : 0);
        // At 0.05 s a failed tap is at the left end of its shake: 2 - 0.4 = 1.6. A paid tap
        // bounces, which changes the scale and leaves x at 2.
        Step(0.05);
        EXPECT_NEAR(X(button), c.bought ? 2.0f : 1.6f, 1e-3f);
        Step(0.3);
        EXPECT_NEAR(X(button), 2.0f, 1e-4f);
        engine.GetWorld().Destroy(button.GetGameObject());
        Step(0);
    }
}

TEST_F(ButtonTest, AFailedPurchaseShakesSidewaysAndBackOneButtonAtATime) {
    wallet.Coins().SetCurrent(0);
    SoftCurrencyButton& first = MakeSoft(10, {2, 1, 0});
    SoftCurrencyButton& second = MakeSoft(10, {-3, 1, 0});

    Click(first);
    // The shake goes 0.4 to the left first, then 0.4 to the right: from 2 it is at 1.6 after 0.05
    // s and at 2.4 after 0.15 s.
    Step(0.05);
    EXPECT_NEAR(X(first), 1.6f, 1e-3f);
    Step(0.1);
    EXPECT_NEAR(X(first), 2.4f, 1e-3f);

    // A shake elsewhere ends this one, at rest rather than off to one side.
    Click(second);
    // No frame has run since the click on the other button, so the first one is put back from 2.4
    // to 2 at once, not by a tween.
    EXPECT_NEAR(X(first), 2.0f, 1e-4f);
    Step(0.05);
    EXPECT_NEAR(X(second), -3.4f, 1e-3f);
    // With the 0.05 s before it this makes 0.25 s, by which time a shake is over.
    Step(0.2);
    EXPECT_NEAR(X(second), -3.0f, 1e-4f);
    EXPECT_EQ(first.GetGameObject().GetTransform().LocalPosition().y, 1.0f);

    // Its owner may move it (a stage view slides its coin button); the shake is about where it now rests.
    first.GetGameObject().GetTransform().SetLocalPosition({4.65f, 1, 0});
    Click(first);
    Step(0.05);
    // 4.65 - 0.4 = 4.25. A rest position remembered from the first shake would give 1.6 and pull
    // the button back to its old place.
    EXPECT_NEAR(X(first), 4.25f, 1e-3f);
    Step(0.2);
    EXPECT_NEAR(X(first), 4.65f, 1e-4f);

    // The switch for the tap animation holds back the shake as well. The purchase still fails and
    // is counted, which makes four: three taps on the first button and one on the second.
    first.disableTapAnimation = true;
    Click(first);
    Step(0.05);
    EXPECT_NEAR(X(first), 4.65f, 1e-4f);
    EXPECT_EQ(failures, 4);
}

TEST_F(ButtonTest, TheArrowOrTheInsufficientBackgroundFollowTheBalanceAndTheDisabledFlag) {
    // One coin short of the price. The single coin added below brings the balance to exactly 100,
    // which is enough.
    wallet.Coins().SetCurrent(99);
    SoftCurrencyButton& button = MakeSoft(100);
    EXPECT_FALSE(button.IsActive());
    EXPECT_TRUE(Shown(button.insufficientFundsBackground));
    EXPECT_FALSE(Shown(button.arrow));

    wallet.Coins().Add(1, true);
    // Neither a frame nor a new price comes between, so the change in balance alone must switch
    // the two pictures.
    EXPECT_TRUE(button.IsActive());
    EXPECT_FALSE(Shown(button.insufficientFundsBackground));
    EXPECT_TRUE(Shown(button.arrow));

    button.SetIsDisabled(true);
    // The disabled flag wins over the balance: 100 coins cover the price, yet the button looks as
    // if they did not. More coins must not bring the arrow back either.
    EXPECT_TRUE(Shown(button.insufficientFundsBackground));
    EXPECT_FALSE(Shown(button.arrow));
    wallet.Coins().Add(1000, true);
    EXPECT_TRUE(Shown(button.insufficientFundsBackground));
    EXPECT_FALSE(Shown(button.arrow));

    // Disabled, a tap is not even an attempt.
    Click(button);
    EXPECT_EQ(attempts, 0);
    // 99 + 1 + 1000, with nothing spent.
    EXPECT_DOUBLE_EQ(wallet.Coins().Current(), 1100);
    EXPECT_TRUE(feedback.cues.empty());

    button.SetIsDisabled(false);
    // Enabling the button looks at the balance again, so the arrow returns without the wallet
    // having to change.
    EXPECT_TRUE(Shown(button.arrow));
}

TEST_F(ButtonTest, ThePriceReadsTheCoinIconAndTheShortAmount) {
    struct Case {
        double price;
        const char* text;
    };
    // The amount is cut to one decimal, which is dropped when it is zero: 1250 is 1.25 thousand
    // and reads 1.3K, while 240000 reads 240K. From 1e15 on a pair of letters takes the place of
    // the single one.
    const Case cases[] = {{0, "<sprite=0>0"},        {5, "<sprite=0>5"},         {12.34, "<sprite=0>12.3"},
                          {1250, "<sprite=0>1.3K"},  {240000, "<sprite=0>240K"}, {4e8, "<sprite=0>400M"},
                          {3.3e9, "<sprite=0>3.3B"}, {1.5e15, "<sprite=0>1.5aa"}};
    SoftCurrencyButton& button = MakeSoft(0);
    for (const Case& c : cases) {
        button.SetPurchasePrice(c.price);
        EXPECT_EQ(Text(button), c.text) << c.price;
    }

    // A price that makes no sense is read as nothing to pay, with a line saying so.
    for (double bad : {std::nan(""), -5.0, std::numeric_limits<double>::infinity()}) {
        button.SetPurchasePrice(bad);
        // The price before these was 1.5e15, so reading 0 shows that a bad price replaces the old
        // one and does not leave it standing.
        EXPECT_EQ(Text(button), "<sprite=0>0") << bad;
        EXPECT_DOUBLE_EQ(button.PurchasePrice(), 0);
    }
    EXPECT_TRUE(log.Contains("was given the price"));
}

TEST_F(ButtonTest, APriceSetBeforeTheWalletExistsIsShownOnceItDoes) {
    // In the game the buttons are built before the registry hands out the wallet.
    CurrencyButton::_currencyModule = nullptr;
    // The wallet holds enough for the price, but the button reaches it only through the static
    // pointer, so to the button there is no wallet.
    wallet.Coins().SetCurrent(300);
    SoftCurrencyButton& button = MakeSoft(240);
    EXPECT_EQ(Text(button), "");
    EXPECT_EQ(button.GetCurrency(), nullptr);
    // A tap without a wallet ends as a failed purchase, and the 300 coins stay as they are.
    Click(button);
    EXPECT_EQ(failures, 1);
    EXPECT_DOUBLE_EQ(wallet.Coins().Current(), 300);

    CurrencyButton::_currencyModule = &wallet;
    // Setting the price again makes the button look for its currency once more; the text and the
    // arrow are right without a frame in between.
    button.SetPurchasePrice(240);
    EXPECT_EQ(Text(button), "<sprite=0>240");
    EXPECT_TRUE(Shown(button.arrow));
    // Time for the shake of the failed tap to end before the next tap.
    Step(0.5);
    Click(button);
    EXPECT_EQ(successes, 1);
    // 300 - 240 = 60, so only the second tap was paid for.
    EXPECT_DOUBLE_EQ(wallet.Coins().Current(), 60);
}

TEST_F(ButtonTest, ABoltsButtonPaysInBoltsAndADiamondsButtonSendsAShortPlayerToTheShop) {
    wallet.Coins().SetCurrent(1000);
    wallet.Bolts().SetCurrent(30);
    SoftCurrencyButton& bolts = MakeSoft(25, {0, 0, 0}, "bolts");
    // 30 - 25 = 5 bolts. The coins would have covered the price too, so their unchanged balance
    // shows that the right currency was charged.
    Click(bolts);
    EXPECT_DOUBLE_EQ(wallet.Bolts().Current(), 5);
    EXPECT_DOUBLE_EQ(wallet.Coins().Current(), 1000);
    Step(0.5);
    // The 5 bolts left no longer cover another 25.
    EXPECT_FALSE(bolts.IsActive());

    wallet.Diamonds().SetCurrent(19);
    // The paid tap on the bolts button was counted in the same fields.
    successes = failures = 0;
    DiamondsButton& gems = MakeDiamonds(20);
    Click(gems);
    EXPECT_EQ(failures, 1);
    EXPECT_DOUBLE_EQ(wallet.Diamonds().Current(), 19);
    EXPECT_EQ(log.Count("Redirect to shop"), 1);
    Step(0.05);
    EXPECT_FLOAT_EQ(X(gems), 0.0f) << "only a soft-currency button shakes";

    // 19 + 1 is exactly the price. The purchase goes through, and the redirect count stays at the
    // one from the failed tap.
    wallet.Diamonds().Add(1, true);
    Step(0.5);
    Click(gems);
    EXPECT_EQ(successes, 1);
    EXPECT_DOUBLE_EQ(wallet.Diamonds().Current(), 0);
    EXPECT_EQ(log.Count("Redirect to shop"), 1);
}

TEST_F(ButtonTest, TheLevelDataSetsTheSwitchesAndRefusesACurrencyTheButtonCannotPayWith) {
    // The prefab loader finds component types by name, so both sets have to be registered before a
    // prefab is built.
    RegisterEngineComponents();
    RegisterButtonComponents();
    // Builds one button from level data and returns it, or null when no such button came out. Each
    // call has its own library with a single prefab, so a refused case cannot affect the next.
    auto build = [&](const nlohmann::json& fields) {
        PrefabLibrary library;
        std::string error;
        nlohmann::json button = {
            {"name", "Buy"},
            {"components", {fields}},
            {"children", {{{"name", "Price"}, {"components", {{{"type", "TextRenderer"}}}}}}}};
        EXPECT_TRUE(library.Load({{"buy", button}}, error)) << error;
        GameObject* made = library.Instantiate(engine.GetWorld(), "buy");
        return made != nullptr ? made->GetComponent<SoftCurrencyButton>() : nullptr;
    };

    SoftCurrencyButton* bolts = build({{"type", "SoftCurrencyButton"},
                                       {"upgradePriceText", "Price"},
                                       {"currency", "bolts"},
                                       {"disableSound", true},
                                       {"disableVibration", true}});
    ASSERT_NE(bolts, nullptr);
    EXPECT_EQ(bolts->currency, "bolts");
    EXPECT_TRUE(bolts->disableSound);
    EXPECT_TRUE(bolts->disableVibration);
    // A switch the data does not mention stays off.
    EXPECT_FALSE(bolts->disableTapAnimation);
    // The data names the child "Price"; loading turned that name into a handle to its text.
    EXPECT_TRUE(bolts->upgradePriceText);

    EXPECT_EQ(
        build({{"type", "SoftCurrencyButton"}, {"upgradePriceText", "Price"}, {"currency", "diamonds"}}),
        nullptr);
    EXPECT_TRUE(log.Contains("currency"));
    EXPECT_EQ(build({{"type", "SoftCurrencyButton"}}), nullptr) << "the price text is required";
}

// The shipped game: a finger through the input layer on the first stage's coin button.
class ButtonScenario : public test::GameScenario {
protected:
    // Returns null when the world has no map, so a test checks the result before using it.
    Map* GetMap() {
        auto maps = game->GetEngine().GetWorld().FindAllObjectsOfType<Map>();
        return maps.empty() ? nullptr : maps.front();
    }
    // The map's tiles are seen through the map's own camera.
    Vector2 PointOnMap(const GameObject& object) {
        // The point is the centre of the object's collider, so the object needs one, and the map
        // must be there.
        return GetMap()->mapCamera->WorldToScreenPoint(object.GetComponent<Collider2D>()->Bounds().Center(),
                                                       game->GetEngine().GetScreen());
    }

    GameObject& CoinButton() {
        GameObject* button = stage(0).GetGameObject().FindChild("Locked/Coins Button");
        if (button == nullptr) throw std::runtime_error("the first stage has no coin button");
        return *button;
    }
};

TEST_F(ButtonScenario, TheFirstStagesCoinButtonBuysItWhenThePlayerCanPay) {
    BootToReady();
    ASSERT_FALSE(stage(0).IsUnlocked());
    const double price = stage(0).BalanceParams().coinsPrice;
    ASSERT_GT(price, 0);
    GameObject& button = CoinButton();
    EXPECT_EQ(button.FindChild("Price")->GetComponent<TextRenderer>()->Text(),
              "<sprite=0>" + ToCurrencyFormat(price));
    // Checked before any tap: if something covered the button, the failed purchase below would
    // pass without having tested anything.
    ASSERT_TRUE(Reaches(button));

    // Short of the price: nothing is bought and nothing is spent.
    Wallet().Coins().SetCurrent(price - 1);
    Tap(button);
    Run(0.5);
    EXPECT_FALSE(stage(0).IsUnlocked());
    EXPECT_DOUBLE_EQ(Coins(), price - 1);

    Wallet().Coins().SetCurrent(price + 3);
    Tap(button);
    // There is no Run after the tap, so the stage has to open within the tap itself. The 3 coins
    // over the price are what must be left.
    EXPECT_TRUE(stage(0).IsUnlocked());
    EXPECT_DOUBLE_EQ(Coins(), 3);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(ButtonScenario, NestsTheMapAndALocationAreBoughtAndOpenedByTapsOnTheirButtons) {
    SkipTutorial();
    BootToReady();
    BuyStage(stage(0));
    DrawKind(desk(0));
    Run(0.2);
    ASSERT_FALSE(DrawKind(desk()).empty()) << "the purchase opens the bird draw";

    // The next nest, at its price.
    GameObject* nestButton = nest(1).purchaseButton.Object();
    ASSERT_NE(nestButton, nullptr);
    ASSERT_TRUE(nestButton->ActiveInHierarchy());
    const double nestPrice = stage(0).GetNestsMath()->NestNestPrice();
    EXPECT_EQ(nestButton->FindChild("Price")->GetComponent<TextRenderer>()->Text(),
              "<sprite=0>" + ToCurrencyFormat(nestPrice));
    // Counted before the tap, so the check below does not depend on how many nests a new stage
    // starts with.
    const int nests = stage(0).PurchasedNests();
    // Exactly the price, so that a purchase at any other amount would not leave 0.
    Wallet().Coins().SetCurrent(nestPrice);
    ASSERT_TRUE(Reaches(*nestButton));
    Tap(*nestButton);
    EXPECT_EQ(stage(0).PurchasedNests(), nests + 1);
    EXPECT_DOUBLE_EQ(Coins(), 0);

    // The map, once the rank opens it.
    Ranks().SetRank(Map::_unlockRank);
    Run(0.5);
    Map* map = GetMap();
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(map->IsUnlocked());
    GameObject* mapButton = map->button.Object();
    ASSERT_TRUE(mapButton != nullptr && mapButton->ActiveInHierarchy());
    ASSERT_TRUE(Reaches(*mapButton));
    Tap(*mapButton);
    EXPECT_TRUE(map->IsEnabled());

    // The second location's build button buys it for the listed price.
    Location* second = map->locations.at(1).Get();
    ASSERT_NE(second, nullptr);
    // A location without a price gives 0 here, which the next line turns into a failure.
    const double price = second->Price().value_or(0);
    ASSERT_GT(price, 0);
    GameObject* build = second->buildButton.Object();
    ASSERT_TRUE(build != nullptr && build->ActiveInHierarchy());
    EXPECT_EQ(build->FindChild("Price")->GetComponent<TextRenderer>()->Text(),
              "<sprite=0>" + ToCurrencyFormat(price));
    Wallet().Coins().SetCurrent(price);
    const Vector2 at = PointOnMap(*build);
    Input& input = game->GetEngine().GetInput();
    // The finger is queued by hand because the point had to be worked out with the map's camera.
    // Press and release fall into separate steps, 0.05 s apart at the same point.
    input.QueueFingerDown(0, at);
    Step(0.05);
    input.QueueFingerUp(0, at);
    Step(0.05);
    EXPECT_TRUE(second->IsUnlocked());
    EXPECT_DOUBLE_EQ(Coins(), 0);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

}  // namespace
}  // namespace pv
