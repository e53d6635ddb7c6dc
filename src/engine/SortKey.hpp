#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/ComponentIndex.hpp"
#include "engine/GameObject.hpp"
#include "engine/Matrix2D.hpp"
#include "engine/SortingGroup.hpp"
#include "engine/World.hpp"

namespace pv {

// One level of the draw order: a sorting layer's place, an order in it, and the place in the world
// tree that breaks ties.
struct SortToken {
    int layer = 0;
    int order = 0;
    std::uint32_t tree = 0;
};

// Where something stands in the draw order: one token per enclosing sorting group, outermost first,
// then its own. Comparing level by level keeps the members of a group together, because they share
// the group's token until the level below it.
class SortKey {
public:
    static constexpr int kMaxDepth = 8;

    int Depth() const { return _count; }
    const SortToken& operator[](int i) const { return _tokens[static_cast<std::size_t>(i)]; }
    const SortToken& Back() const { return _tokens[static_cast<std::size_t>(_count - 1)]; }
    bool Full() const { return _count == kMaxDepth; }
    // Ignored when full: the walk below never lets groups take the last slot.
    void Push(SortToken token) {
        if (_count < kMaxDepth) _tokens[_count++] = token;
    }

    // Negative when `a` is drawn before (under) `b`; a key that is a prefix of another comes first.
    static int Compare(const SortKey& a, const SortKey& b);

private:
    std::array<SortToken, kMaxDepth> _tokens{};
    std::uint8_t _count = 0;
};

// Visits the live, active objects of a world in tree order with what the draw order needs of each:
// the keys of its enclosing enabled sorting groups (its own included), the tree place of the innermost
// one, its own tree place, and its local-to-world map. Hidden subtrees are skipped whole.
class DrawOrderWalk {
public:
    static constexpr std::uint32_t kNoGroup = 0xFFFFFFFFu;

    struct Visit {
        GameObject& object;
        const SortKey& groups;
        std::uint32_t group;  // tree place of the innermost group, or kNoGroup
        std::uint32_t tree;
        const Matrix2D& localToWorld;
        const ComponentIndex::Entry* parts;  // nullptr: nothing to draw, sort or touch here

        // The key of a renderer on this object.
        SortKey KeyFor(int layer, int order) const {
            SortKey key = groups;
            key.Push({layer, order, tree});
            return key;
        }
    };

    // Returns the number of objects visited: every tree place is below it.
    template <class F>
    static std::uint32_t Run(World& world, F&& visit) {
        std::uint32_t counter = 0;
        SortKey none;
        for (std::size_t i = 0; i < world.RootCount(); ++i)
            Walk(world.Root(i), none, kNoGroup, Matrix2D::Identity(), counter, visit);
        return counter;
    }

    // The map Run hands the visit of a live, active object, found from its ancestors instead of a
    // walk, multiplied in the same order so it is the same to the last bit. `chain` is scratch.
    static Matrix2D LocalToWorld(GameObject& object, std::vector<GameObject*>& chain) {
        chain.clear();
        for (GameObject* o = &object; o; o = o->Parent()) chain.push_back(o);
        Matrix2D world = Matrix2D::Identity();
        for (auto it = chain.rbegin(); it != chain.rend(); ++it)
            world = world * (*it)->GetTransform().LocalMatrix();
        return world;
    }

    // What Run would hand `visit` for one live, active object, found from its ancestors: the same
    // groups, places and map.
    template <class F>
    static void Locate(GameObject& object, std::vector<GameObject*>& chain, F&& visit) {
        const Matrix2D world = LocalToWorld(object, chain);
        SortKey groups;
        std::uint32_t group = kNoGroup;
        const ComponentIndex::Entry* parts = nullptr;
        const World& w = object.GetWorld();
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            GameObject& o = **it;
            parts = ComponentIndex::Find(&o);
            const SortingGroup* sortingGroup = parts ? ComponentIndex::First(o, parts->group) : nullptr;
            if (!sortingGroup || !sortingGroup->Enabled()) continue;
            if (groups.Depth() + 1 < SortKey::kMaxDepth) {
                const std::uint32_t tree = w.PlaceOf(o);
                groups.Push({sortingGroup->SortingLayerOrder(), sortingGroup->SortingOrder(), tree});
                group = tree;
            } else {
                WarnTooDeep(o);
            }
        }
        visit(Visit{object, groups, group, w.PlaceOf(object), world, parts});
    }

private:
    static void WarnTooDeep(const GameObject& object);

    template <class F>
    static void Walk(GameObject& object, const SortKey& groups, std::uint32_t group, const Matrix2D& parent,
                     std::uint32_t& counter, F& visit) {
        if (object.IsDestroyed() || !object.ActiveInHierarchy()) return;
        const std::uint32_t tree = counter++;
        const Matrix2D world = parent * object.GetTransform().LocalMatrix();
        const ComponentIndex::Entry* parts = ComponentIndex::Find(&object);
        const SortingGroup* sortingGroup = parts ? ComponentIndex::First(object, parts->group) : nullptr;
        if (sortingGroup && sortingGroup->Enabled()) {
            if (groups.Depth() + 1 < SortKey::kMaxDepth) {
                SortKey inner = groups;
                inner.Push({sortingGroup->SortingLayerOrder(), sortingGroup->SortingOrder(), tree});
                Descend(object, inner, tree, world, tree, parts, counter, visit);
                return;
            }
            WarnTooDeep(object);
        }
        Descend(object, groups, group, world, tree, parts, counter, visit);
    }

    template <class F>
    static void Descend(GameObject& object, const SortKey& groups, std::uint32_t group, const Matrix2D& world,
                        std::uint32_t tree, const ComponentIndex::Entry* parts, std::uint32_t& counter,
                        F& visit) {
        visit(Visit{object, groups, group, tree, world, parts});
        for (std::size_t i = 0; i < object.ChildCount(); ++i)
            Walk(object.Child(i), groups, group, world, counter, visit);
    }
};

}  // namespace pv
