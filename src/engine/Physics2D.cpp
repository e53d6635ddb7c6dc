#include "engine/Physics2D.hpp"

#include <algorithm>

#include "engine/Collider2D.hpp"
#include "engine/Renderer.hpp"
#include "engine/SortKey.hpp"
#include "engine/World.hpp"

namespace pv {
namespace {

struct Hit {
    Collider2D* collider;
    SortKey key;
    std::uint32_t sequence;  // colliders of one object keep the order they were added in
};

SortKey KeyOf(const DrawOrderWalk::Visit& v) {
    if (const Renderer* r = ComponentIndex::First(v.object, v.parts->renderer); r && r->Enabled())
        return v.KeyFor(r->SortingLayerOrder(), r->SortingOrder());
    if (v.group == v.tree) return v.groups;  // the object carries a group: it stands as the group
    return v.KeyFor(SortingLayers::Ref().Order(), 0);
}

// The maps of DrawOrderWalk::LocalToWorld, multiplied in its order, keeping the products along the
// last object's ancestors: objects taken in tree order share most of theirs (the birds of a queue,
// the parts of a window), so each shared ancestor's map is made once a touch.
class AncestorMaps {
public:
    const Matrix2D& Of(GameObject& object) {
        _up.clear();
        for (GameObject* o = &object; o; o = o->Parent()) _up.push_back(o);
        const std::size_t depth = _up.size();
        std::size_t shared = 0;
        while (shared < _chain.size() && shared < depth && _chain[shared] == _up[depth - 1 - shared])
            ++shared;
        _chain.resize(shared);
        _maps.resize(shared);
        for (std::size_t i = shared; i < depth; ++i) {
            GameObject* o = _up[depth - 1 - i];
            const Matrix2D above = i == 0 ? Matrix2D::Identity() : _maps[i - 1];
            _chain.push_back(o);
            _maps.push_back(above * o->GetTransform().LocalMatrix());
        }
        return _maps.back();
    }

private:
    std::vector<GameObject*> _up;     // the object first
    std::vector<GameObject*> _chain;  // the top first
    std::vector<Matrix2D> _maps;      // by _chain: the map of everything down to it
};

// Only the objects that carry colliders are looked at, in tree order, each placed as the draw walk
// would place it (its sort key only once it is hit): a touch costs the colliders, not the tree.
void Collect(World& world, Vector2 point, std::uint32_t layerMask, std::vector<Hit>& hits) {
    std::uint32_t sequence = 0;
    std::vector<GameObject*> chain;
    AncestorMaps maps;
    for (GameObject* object : world.TouchableObjects()) {
        if (!ObjectLayers::InMask(object->Layer(), layerMask)) continue;
        const ComponentIndex::Entry* parts = ComponentIndex::Find(object);
        if (!parts || parts->collider.count == 0) continue;
        const Matrix2D localToWorld = maps.Of(*object);
        bool keyed = false;
        SortKey key;
        auto test = [&](Collider2D* c) {
            if (!c->Enabled() || !c->OverlapPoint(point, localToWorld)) return;
            if (!keyed) {
                DrawOrderWalk::Locate(*object, chain, [&](const DrawOrderWalk::Visit& v) { key = KeyOf(v); });
                keyed = true;
            }
            hits.push_back({c, key, sequence++});
        };
        Collider2D* only = ComponentIndex::First(*object, parts->collider);
        if (parts->collider.count == 1) {
            if (only) test(only);
            continue;
        }
        for (Collider2D* c : object->GetComponents<Collider2D>()) test(c);
    }
}

}  // namespace

void Physics2D::OverlapPointAll(World& world, Vector2 point, std::uint32_t layerMask,
                                std::vector<Collider2D*>& out) {
    out.clear();
    std::vector<Hit> hits;
    Collect(world, point, layerMask, hits);
    std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        int c = SortKey::Compare(a.key, b.key);
        return c != 0 ? c > 0 : a.sequence < b.sequence;
    });
    out.reserve(hits.size());
    for (const Hit& h : hits) out.push_back(h.collider);
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(World& world, Vector2 point, std::uint32_t layerMask) {
    std::vector<Collider2D*> out;
    OverlapPointAll(world, point, layerMask, out);
    return out;
}

Collider2D* Physics2D::OverlapPoint(World& world, Vector2 point, std::uint32_t layerMask) {
    std::vector<Hit> hits;
    Collect(world, point, layerMask, hits);
    const Hit* top = nullptr;
    for (const Hit& h : hits) {
        if (!top || SortKey::Compare(h.key, top->key) > 0) top = &h;
    }
    return top ? top->collider : nullptr;
}

}  // namespace pv
