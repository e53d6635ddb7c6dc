/*
 * Steps a coin burst through its life and checks its label at chosen moments. Play resets the
 * label and starts a sequence of 1.6 s in which it grows, rises, fades and hides, and the engine's
 * steps carry it along. The fixture gives the label a place and an alpha that differ from the
 * starting ones, so a Play that forgot to reset them would be caught.
 */
#include <gtest/gtest.h>

#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/Sequence.hpp"
#include "engine/SpriteRenderer.hpp"
#include "engine/TextRenderer.hpp"
#include "game/interface/hud/CurrencyParticle.hpp"

namespace pv {
namespace {

// A burst as the level makes it: the particle on a hidden root the world places, its label (the value
// text) below with the coins drawn under the label.
class CurrencyParticleTest : public ::testing::Test {
protected:
    CurrencyParticleTest() {
        World& world = engine.GetWorld();
        root = &world.CreateObject("Burst");
        root->GetTransform().SetLocalPosition(Vector3(3, 4, 0));
        root->SetActive(false);
        particle = &root->AddComponent<CurrencyParticle>();
        label = &world.CreateObject("Value", root);
        label->GetTransform().SetLocalPosition(Vector3(0.5f, 0.9f, 0));
        label->SetActive(false);
        text = &label->AddComponent<TextRenderer>();
        text->SetAlpha(0.3f);
        coins = &world.CreateObject("Coins", label).AddComponent<SpriteRenderer>();
        // The particle is given only the text. The coins below it must fade as well, though
        // nothing here hands them over.
        particle->value = Handle<TextRenderer>(text);
    }

    Vector3 LabelAt() const { return label->GetTransform().LocalPosition(); }
    float LabelScale() const { return label->GetTransform().LocalScale().x; }

    Engine engine;
    GameObject* root = nullptr;
    GameObject* label = nullptr;
    CurrencyParticle* particle = nullptr;
    TextRenderer* text = nullptr;
    SpriteRenderer* coins = nullptr;
};

TEST_F(CurrencyParticleTest, TheLabelShowsTheCoinIconAndTheShortAmount) {
    struct Case {
        double amount;
        const char* shown;
    } cases[] = {
        {0, "<sprite=0>0"},       {7, "<sprite=0>7"},          {12.34, "<sprite=0>12.3"},
        {1500, "<sprite=0>1.5K"}, {2500000, "<sprite=0>2.5M"}, {3e15, "<sprite=0>3aa"},
    };
    for (const Case& c : cases) {
        // No time passes between the cases, so each call interrupts the burst before it and must
        // replace its text.
        static_cast<ICoinBurst&>(*particle).Play(c.amount);
        EXPECT_EQ(text->Text(), c.shown) << c.amount;
    }
}

TEST_F(CurrencyParticleTest, ItGrowsWhileRisingThenFadesAndHidesAfterItsLife) {
    particle->Play(10);
    EXPECT_TRUE(root->ActiveSelf());
    EXPECT_TRUE(label->ActiveSelf());
    EXPECT_EQ(LabelScale(), 0.0f);
    EXPECT_EQ(LabelAt(), Vector3());
    EXPECT_EQ(text->Alpha(), 1.0f);
    EXPECT_EQ(coins->Alpha(), 1.0f);

    // After 0.3 s the label has its full size but is still on its way up to height 1.
    engine.Step(0.3);
    EXPECT_NEAR(LabelScale(), 1.0f, 1e-5f);
    EXPECT_GT(LabelAt().y, 0.0f);
    EXPECT_LT(LabelAt().y, 1.0f);
    // 1.1 s in all: the rise is done and the fade has not begun.
    engine.Step(0.8);
    EXPECT_NEAR(LabelAt().y, 1.0f, 1e-5f);
    EXPECT_EQ(LabelAt().x, 0.0f);
    EXPECT_EQ(text->Alpha(), 1.0f);
    // At 1.35 s the label is partly faded, and the coins must have the same alpha.
    engine.Step(0.25);
    EXPECT_GT(text->Alpha(), 0.0f);
    EXPECT_LT(text->Alpha(), 1.0f);
    EXPECT_EQ(coins->Alpha(), text->Alpha());
    EXPECT_TRUE(label->ActiveSelf());
    // This brings the total to 1.6 s, the end of the life.
    engine.Step(0.25);
    EXPECT_EQ(text->Alpha(), 0.0f);
    EXPECT_EQ(coins->Alpha(), 0.0f);
    EXPECT_FALSE(label->ActiveSelf());
    // The world placed the particle; only the label moved.
    EXPECT_EQ(root->GetTransform().LocalPosition(), Vector3(3, 4, 0));
}

TEST_F(CurrencyParticleTest, PlayingAgainMidWayStartsTheWholeLifeOver) {
    Sequence* first = particle->Play();
    ASSERT_NE(first, nullptr);
    EXPECT_FLOAT_EQ(first->Duration(), 1.6f);
    engine.Step(1.3);
    particle->Play(5);
    EXPECT_EQ(LabelScale(), 0.0f);
    EXPECT_EQ(LabelAt(), Vector3());
    EXPECT_EQ(text->Alpha(), 1.0f);
    // 1.7 s after the first start but only 0.4 s into the second. Had the first sequence kept
    // running, it would have hidden the label by now.
    engine.Step(0.4);  // past the first life's end
    EXPECT_TRUE(label->ActiveSelf());
    EXPECT_EQ(text->Alpha(), 1.0f);
    // 0.4 + 1.2 completes the 1.6 s of the second life.
    engine.Step(1.2);
    EXPECT_FALSE(label->ActiveSelf());
}

TEST_F(CurrencyParticleTest, WithoutItsTextItSaysSoAndPlaysNothing) {
    LogCapture logs;
    particle->value = Handle<TextRenderer>();
    // Both forms of Play are tried, and each writes its own line, hence the count of 2.
    EXPECT_EQ(particle->Play(), nullptr);
    particle->Play(3);
    EXPECT_EQ(logs.Count("[CurrencyParticle] Burst has no value text"), 2);
    EXPECT_FALSE(label->ActiveSelf());
}

}  // namespace
}  // namespace pv
