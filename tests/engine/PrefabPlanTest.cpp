/*
 * Checks that a compiled plan builds the same object tree as the library builds straight from the
 * JSON, and that compiling refuses a faulty description. The fixture registers a component builder
 * that reads its fields at once but leaves its path lookup to a fix-up. While building, the plan
 * calls back for contexts, and their fix-ups run once the whole tree stands. Describe turns a tree
 * into text lines so that two separate trees can be compared.
 */
#include <gtest/gtest.h>

#include <typeinfo>
#include <vector>

#include "engine/Component.hpp"
#include "engine/Handle.hpp"
#include "engine/PrefabPlan.hpp"
#include "engine/Transform.hpp"

namespace pv {
namespace {

using nlohmann::json;

class Weight : public Component {
public:
    int weight = 0;
    // Empty until a fix-up resolves the path, and still empty if the spec has no target or the
    // lookup fails.
    Handle<GameObject> target;
};

// One line per object of a tree: what a copy must reproduce.
void Describe(const GameObject& o, std::vector<std::string>& out, const std::string& indent = "") {
    const Transform& t = o.GetTransform();
    std::string line = indent + o.Name() + " layer=" + std::to_string(o.Layer()) +
                       " active=" + std::to_string(o.ActiveSelf()) +
                       " pos=" + std::to_string(t.LocalPosition().x) + "," +
                       std::to_string(t.LocalPosition().y) + "," + std::to_string(t.LocalPosition().z) +
                       " scale=" + std::to_string(t.LocalScale().x) + "," + std::to_string(t.LocalScale().y) +
                       " rot=" + std::to_string(t.LocalRotation());
    // The target is written by name, as in "weight=1->B", because pointers would differ between
    // two equal trees; "-" stands for no target.
    for (Weight* w : o.GetComponents<Weight>())
        line +=
            " weight=" + std::to_string(w->weight) + "->" + (w->target.Get() ? w->target.Get()->Name() : "-");
    out.push_back(line);
    // Children follow in order, two spaces deeper, so a wrong parent or sibling order also shows
    // as a difference.
    for (size_t i = 0; i < o.ChildCount(); ++i) Describe(o.Child(i), out, indent + "  ");
}

class PrefabPlanTest : public ::testing::Test {
protected:
    void SetUp() override {
        ComponentFactory::Register("Weight", [](GameObject& object, const json& spec, BuildContext& ctx) {
            Weight& w = object.AddComponent<Weight>();
            // The final true makes the field required, while a missing target below is no error.
            prefab::ReadInt(spec, "weight", w.weight, object, ctx, true);
            std::string path;
            if (prefab::ReadString(spec, "target", path, object, ctx)) {
                Handle<Weight> self(w);
                // The lookup waits because a path may name an object listed later, as B's "A/C"
                // does. The component is held by a handle, checked before use, but the object is
                // captured by reference and must still exist when the fix-ups run.
                ctx.Defer([self, path, &object](BuildContext& c) {
                    if (GameObject* found = c.Resolve(object, "target", path))
                        if (Weight* q = self.Get()) q->target = Handle<GameObject>(*found);
                });
            }
        });
    }

    // Builds with the plan, every marked object starting a context of its own, and runs the fix-ups.
    GameObject* BuildWithPlan(const PrefabPlan& plan, std::vector<std::unique_ptr<BuildContext>>& contexts) {
        // The caller's list owns the contexts, so their errors can be read afterwards. Each is
        // allocated on its own, which keeps the returned reference valid when the list grows.
        GameObject* root = plan.Build(world, nullptr, [&]() -> BuildContext& {
            contexts.push_back(std::make_unique<BuildContext>(world, &library));
            return *contexts.back();
        });
        for (auto& c : contexts) c->RunFixUps();
        return root;
    }

    World world;
    PrefabLibrary library;
};

TEST_F(PrefabPlanTest, ACopyIsTheTreeTheJsonBuildsAndResolvesPathsFromItsMarkedRoots) {
    // B's "A/C" is resolved from Root, not from B, while "Inner" is resolved from Use because that
    // object is marked. The last child has no name, to show the default one.
    const json d =
        json::parse(R"({"name": "Root", "position": [1, 2], "scale": 0.5, "rotation": 30, "layer": 3,
        "components": [{"type": "Weight", "weight": 1, "target": "A/B"}],
        "children": [
          {"name": "A", "position": [0, 1, -2], "scale": [2, 3], "active": false,
           "children": [{"name": "B", "components": [{"type": "Weight", "weight": 2, "target": "A/C"}]},
                        {"name": "C"}]},
          {"$root": true, "name": "Use", "components": [{"type": "Weight", "weight": 3, "target": "Inner"}],
           "children": [{"name": "Inner"}]},
          {"components": []}]})");
    std::unique_ptr<PrefabPlan> plan = PrefabPlan::Compile(d, "$root");
    ASSERT_NE(plan, nullptr);
    std::vector<std::unique_ptr<BuildContext>> contexts;
    GameObject* copy = BuildWithPlan(*plan, contexts);
    ASSERT_EQ(contexts.size(), 2u);  // the root's and the marked use's
    for (auto& c : contexts) EXPECT_TRUE(c->Ok()) << c->Errors().front();

    // The same tree from the JSON, with the marked use's path written from the root.
    json fromRoot = d;
    // A single context serves this whole build, so "Inner" has to be spelled out from Root;
    // children[1] is Use.
    fromRoot["children"][1]["components"][0]["target"] = "Use/Inner";
    BuildContext ctx(world, &library);
    GameObject* built = library.Build(fromRoot, nullptr, ctx);
    ctx.RunFixUps();
    ASSERT_TRUE(ctx.Ok()) << ctx.Errors().front();

    std::vector<std::string> fromPlan, fromJson;
    Describe(*copy, fromPlan);
    Describe(*built, fromJson);
    EXPECT_EQ(fromPlan, fromJson);
    // Equal lines prove only equal names. These two checks compare pointers, so a target in the
    // other tree would fail.
    EXPECT_EQ(copy->FindChild("A/B")->GetComponent<Weight>()->target.Get(), copy->FindChild("A/C"));
    EXPECT_EQ(copy->FindChild("Use")->GetComponent<Weight>()->target.Get(), copy->FindChild("Use/Inner"));
    EXPECT_EQ(copy->Child(2).Name(), "Object");
}

// What PrefabLibrary::Build would report is left to it: the plan refuses the description.
TEST_F(PrefabPlanTest, ADescriptionWithAFaultOfItsOwnGetsNoPlan) {
    // One fault per entry. A position takes two or three numbers, a scale one number or a pair,
    // and a layer a whole number, with -1 and 32 both out of range. The last entry puts its fault
    // two levels down, so the check must reach every depth.
    const char* cases[] = {
        R"([1, 2])",
        R"({"template": "nest"})",
        R"({"name": 5})",
        R"({"position": [1]})",
        R"({"position": [1, 2, 3, 4]})",
        R"({"position": [1, "x"]})",
        R"({"scale": [1, 2, 3]})",
        R"({"scale": "big"})",
        R"({"rotation": [1]})",
        R"({"layer": 32})",
        R"({"layer": 1.5})",
        R"({"active": "yes"})",
        R"({"components": {"type": "Weight"}})",
        R"({"components": [{"weight": 1}]})",
        R"({"components": [{"type": "Unknown"}]})",
        R"({"children": [{"name": "Deep", "children": [{"layer": -1}]}]})",
    };
    for (const char* c : cases) EXPECT_EQ(PrefabPlan::Compile(json::parse(c), "$root"), nullptr) << c;
    // A component's own fields are its builder's to check, at each copy.
    const json wrong = json::parse(R"({"components": [{"type": "Weight", "weight": "x"}]})");
    std::unique_ptr<PrefabPlan> plan = PrefabPlan::Compile(wrong, "$root");
    ASSERT_NE(plan, nullptr);
    std::vector<std::unique_ptr<BuildContext>> contexts;
    BuildWithPlan(*plan, contexts);
    ASSERT_EQ(contexts.size(), 1u);
    ASSERT_FALSE(contexts[0]->Ok());
    // The message names the object by its default name, since the description gives none.
    EXPECT_NE(contexts[0]->Errors().front().find("Object, field weight: must be a whole number"),
              std::string::npos)
        << contexts[0]->Errors().front();
}

}  // namespace
}  // namespace pv
