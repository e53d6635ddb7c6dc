#include <gtest/gtest.h>

#include <vector>

#include "engine/Camera.hpp"
#include "engine/Collider2D.hpp"
#include "engine/Engine.hpp"
#include "engine/GameObject.hpp"
#include "engine/Input.hpp"
#include "engine/Transform.hpp"
#include "game/economy/Currency.hpp"
#include "game/economy/CurrencyModule.hpp"
#include "game/economy/ExperienceModule.hpp"
#include "game/world/GameScenario.hpp"
#include "game/world/Location.hpp"
#include "game/world/Map.hpp"

namespace pv::test {
namespace {

// The shipped map, opened by its button and dragged by a finger through the input layer.
class MapDragTest : public GameScenario {
protected:
    void SetUp() override {
        BootToReady();
        SkipTutorial();
        Run(1.5);
        Ranks().SetRank(Map::_unlockRank);
        Run(0.5);
        std::vector<Map*> maps = game->GetEngine().GetWorld().FindAllObjectsOfType<Map>();
        ASSERT_FALSE(maps.empty());
        map = maps.front();
        Tap(*map->button.Object());
        ASSERT_TRUE(map->IsEnabled());
    }

    Vector2 OnMap(const GameObject& object) {
        return map->mapCamera->WorldToScreenPoint(object.GetComponent<Collider2D>()->Bounds().Center(),
                                                  game->GetEngine().GetScreen());
    }
    float ViewX() { return map->mapCamera->GetTransform().LocalPosition().x; }

    // A finger from `from` by `by` pixels in `frames` moves, one a frame.
    void Drag(Vector2 from, Vector2 by, int frames) {
        Input& input = game->GetEngine().GetInput();
        input.QueueFingerDown(0, from);
        Step();
        for (int i = 1; i <= frames; ++i) {
            input.QueueFingerMove(0, from + by * (static_cast<float>(i) / static_cast<float>(frames)));
            Step();
        }
        input.QueueFingerUp(0, from + by);
        Step();
    }

    Map* map = nullptr;
};

TEST_F(MapDragTest, ADragFromABuildButtonBuysNothingAndATapAfterTheDragStillBuys) {
    Location& second = *map->locations.at(1).Get();
    GameObject& build = *second.buildButton.Object();
    const double price = second.Price().value_or(0);
    ASSERT_GT(price, 0);
    Wallet().Coins().SetCurrent(price);

    // Across half the screen, starting on the price button: the view goes with it, nothing is bought.
    const float before = ViewX();
    Drag(OnMap(build), {-300, 0}, 12);
    EXPECT_GT(ViewX(), before + 3.0f);
    EXPECT_FALSE(second.IsUnlocked());
    EXPECT_DOUBLE_EQ(Coins(), price);

    // Back, and a tap where the button is now shown buys the school.
    Drag({700, 900}, {400, 0}, 12);
    EXPECT_NEAR(ViewX(), before, 1e-3f);  // held at the left edge
    const Vector2 at = OnMap(build);
    Input& input = game->GetEngine().GetInput();
    input.QueueFingerDown(0, at);
    Step(0.05);
    input.QueueFingerUp(0, at);
    Step(0.05);
    EXPECT_TRUE(second.IsUnlocked());
    EXPECT_DOUBLE_EQ(Coins(), 0);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

}  // namespace
}  // namespace pv::test
