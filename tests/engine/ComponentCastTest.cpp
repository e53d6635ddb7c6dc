#include <gtest/gtest.h>

#include "engine/Component.hpp"
#include "engine/GameObject.hpp"
#include "engine/World.hpp"

namespace pv {
namespace {

// An interface beside Component, so the cast moves the pointer.
class ITappable {
public:
    virtual ~ITappable() = default;
    virtual int Id() const = 0;
};

class Plain : public Component {};

class Button : public Component, public ITappable {
public:
    explicit Button(int id = 0) : id(id) {}
    int Id() const override { return id; }
    int id;
};

class BigButton : public Plain, public ITappable {
public:
    int Id() const override { return 7; }
    double padding[3] = {0, 0, 0};
};

// The place of a type inside each class is remembered after the first cast: every later object of the
// class, and of the other classes, still gets exactly what dynamic_cast gives.
TEST(ComponentCastTest, RememberedCastsGiveWhatDynamicCastGivesForEveryClass) {
    World world;
    std::vector<Component*> made;
    for (int round = 0; round < 3; ++round) {
        GameObject& o = world.CreateObject("o" + std::to_string(round));
        made.push_back(&o.AddComponent<Plain>());
        made.push_back(&o.AddComponent<Button>(round));
        made.push_back(&o.AddComponent<BigButton>());
    }
    for (Component* c : made) {
        EXPECT_EQ(c->As<ITappable>(), dynamic_cast<ITappable*>(c));
        EXPECT_EQ(c->As<Button>(), dynamic_cast<Button*>(c));
        EXPECT_EQ(c->As<Plain>(), dynamic_cast<Plain*>(c));
        EXPECT_EQ(c->As<BigButton>(), dynamic_cast<BigButton*>(c));
    }
    // Through the object's lookups and the world's type lists.
    GameObject& last = *world.FindObject("o2");
    ASSERT_NE(last.GetComponent<ITappable>(), nullptr);
    EXPECT_EQ(last.GetComponent<ITappable>()->Id(), 2);
    EXPECT_EQ(last.GetComponents<ITappable>().size(), 2u);
    EXPECT_EQ(last.GetComponents<Plain>().size(), 2u);
    std::vector<Button*> buttons = world.FindAllObjectsOfType<Button>();
    ASSERT_EQ(buttons.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(buttons[static_cast<size_t>(i)]->Id(), i);
    GameObject& late = world.CreateObject("late");
    late.AddComponent<BigButton>();
    EXPECT_EQ(world.FindAllObjectsOfType<ITappable>().size(), 7u);
}

}  // namespace
}  // namespace pv
