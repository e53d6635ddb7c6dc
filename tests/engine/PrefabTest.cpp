/*
 * Builds object trees from JSON templates and checks both the results and the error reports.
 * Instantiate goes from a template name to a finished object in one call, while Build leaves the
 * context, and the running of its fix-ups, to the caller. The fixture loads one template whose
 * component points at its own child, and captures the log because a failed Instantiate returns
 * only null.
 */
#include "engine/Prefab.hpp"

#include <gtest/gtest.h>

#include "engine/Component.hpp"
#include "engine/Handle.hpp"
#include "engine/Log.hpp"
#include "engine/Transform.hpp"

namespace pv {
namespace {

class Pointer : public Component {
public:
    int weight = 0;
    Handle<GameObject> target;
};

class PrefabTest : public ::testing::Test {
protected:
    void SetUp() override {
        ComponentFactory::Register("Pointer", [](GameObject& object, const nlohmann::json& spec, BuildContext& ctx) {
            Pointer& p = object.AddComponent<Pointer>();
            prefab::ReadInt(spec, "weight", p.weight, object, ctx, true);
            std::string path;
            if (prefab::ReadString(spec, "target", path, object, ctx)) {
                Handle<Pointer> self(p);
                // Deferred so that the lookup runs when the children exist: the nest's component
                // names Egg, which is part of the same template.
                ctx.Defer([self, path, &object](BuildContext& c) {
                    if (GameObject* found = c.Resolve(object, "target", path))
                        if (Pointer* q = self.Get()) q->target = Handle<GameObject>(*found);
                });
            }
        });
        std::string error;
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // its template.
        ASSERT_TRUE(library.Load(nlohmann::json::parse(R"({
          "nest": {"name": "Nest", "position": [1, 2],
                   "components": [{"type": "Pointer", "weight": 3, "target": "Egg"}],
                   "children": [{"name": "Egg", "position": [0, 0.5, -1], "scale": 0.5, "active": false}]}
        })"),
                                 error))
            << error;
    }
    World world;
    PrefabLibrary library;
    LogCapture logs;
};

TEST_F(PrefabTest, InstantiatesATemplateWithReferencesToItsOwnParts) {
    GameObject* nest = library.Instantiate(world, "nest");
    ASSERT_NE(nest, nullptr);
    GameObject* egg = nest->FindChild("Egg");
    ASSERT_NE(egg, nullptr);
    EXPECT_FALSE(egg->ActiveSelf());
    // A single number in the JSON scales both axes: 0.5 becomes (0.5, 0.5).
    EXPECT_EQ(egg->GetTransform().LocalScale(), Vector2(0.5f, 0.5f));
    EXPECT_EQ(nest->GetTransform().LocalPosition(), Vector3(1, 2, 0));
    Pointer* p = nest->GetComponent<Pointer>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->weight, 3);
    // No RunFixUps call is needed here: Instantiate returns with the reference already resolved to
    // this copy's own egg.
    EXPECT_EQ(p->target.Get(), egg);
}

TEST_F(PrefabTest, OverridesAndPlacementApplyOnTopOfTheTemplate) {
    BuildContext ctx(world, &library);
    GameObject* built = library.Build(nlohmann::json::parse(R"({"template": "nest", "name": "Nest 3",
        "position": [5, 6], "override": {"components": [{"type": "Pointer", "weight": 9}]}})"),
                                      nullptr, ctx);
    // Must come before the Ok check, since a path that leads nowhere is reported only when its
    // fix-up runs.
    ctx.RunFixUps();
    ASSERT_TRUE(ctx.Ok()) << ctx.Errors().front();
    EXPECT_EQ(built->Name(), "Nest 3");
    EXPECT_EQ(built->GetTransform().LocalPosition(), Vector3(5, 6, 0));
    EXPECT_EQ(built->GetComponent<Pointer>()->weight, 9);
}

TEST_F(PrefabTest, BadDataNamesTheObjectAndTheFieldAndLeavesNothingBuilt) {
    struct Case {
        const char* description;
        const char* fragment;
    };
    // Fragments follow the pattern "object, field name: problem"; those for E and F stop at the
    // field, leaving the wording free. D fails only in a fix-up, after its object was created, so
    // that object has to be taken down again.
    const Case cases[] = {
        {R"({"template": "missing"})", "unknown template \"missing\""},
        {R"({"name": "A", "components": [{"type": "Nope"}]})", "A, field components: unknown component type \"Nope\""},
        {R"({"name": "B", "components": [{"type": "Pointer"}]})", "B, field weight: missing"},
        {R"({"name": "C", "components": [{"type": "Pointer", "weight": "x"}]})", "C, field weight: must be a whole number"},
        {R"({"name": "D", "components": [{"type": "Pointer", "weight": 1, "target": "Nowhere"}]})",
         "D, field target: no object at \"Nowhere\""},
        {R"({"name": "E", "position": [1]})", "E, field position"},
        {R"({"name": "F", "layer": 40})", "F, field layer"},
    };
    for (const Case& c : cases) {
        library.Add("probe", nlohmann::json::parse(c.description));
        // Cleared each round, or a message from an earlier case could satisfy this one.
        logs.Clear();
        EXPECT_EQ(library.Instantiate(world, "probe"), nullptr) << c.description;
        EXPECT_TRUE(logs.Contains(c.fragment)) << c.description << "\n" << (logs.Lines().empty() ? "" : logs.Lines()[0].text);
        // Destroyed objects leave the world at the flush, so the roots are counted after it.
        world.FlushDestroyed();
        EXPECT_EQ(world.RootCount(), 0u) << c.description;
    }
}

}  // namespace
}  // namespace pv
