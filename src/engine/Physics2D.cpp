#include "engine/Physics2D.hpp"

#include <algorithm>
#include <array>
#include <cstring>

#include "engine/Collider2D.hpp"
#include "engine/HitEpoch.hpp"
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
    // Forgets the products (the transforms may have moved since), keeping the buffers.
    void Clear() {
        _chain.clear();
        _maps.clear();
    }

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

// What contains one point, whatever the layer or whether the collider is enabled (both are read at
// each query): the colliders of the objects of the layers walked so far, in tree order.
struct PointHits {
    World* world = nullptr;
    Vector2 point;
    std::uint32_t walkedLayers = 0;
    struct Found {
        Collider2D* collider;
        std::uint64_t order;  // the touchable object's place, then the collider's among its object's
    };
    std::vector<Found> found;
};

// The points asked about since the count of collider changes last moved: the player's reach check,
// the dispatcher's down and up and the stage scroll's layer tests all ask about the same point.
struct HitCache {
    std::uint64_t epoch = 0;
    std::vector<PointHits> points;  // kept, with their buffers, across epochs
    std::size_t used = 0;
    std::size_t next = 0;  // the one to reuse when all are used
};

constexpr std::size_t kCachedPoints = 8;

// The places in the world's touchable list of the objects of each layer, so a query walks only the
// objects of its layers.
struct LayerIndex {
    const World* world = nullptr;
    std::uint64_t stamp = 0;
    std::array<std::vector<std::uint32_t>, GameObject::kLayerCount> places;
    std::uint32_t present = 0;  // the layers with any
    // By place, each object's local-to-world map and the count of changes it was made at: the bot's
    // looks ask about several points between two changes.
    std::vector<Matrix2D> maps;
    std::vector<std::uint64_t> mapsAt;
};

// Everything a query keeps between calls. The engine runs on one thread and nothing a query calls
// asks again, so one set serves.
struct Scratch {
    HitCache cache;
    LayerIndex layers;
    AncestorMaps maps;
    std::vector<Hit> hits;
    std::vector<GameObject*> chain;
};

Scratch& Kept() {
    static Scratch scratch;
    return scratch;
}

bool SamePoint(Vector2 a, Vector2 b) {
    // Bit for bit: the askers compute the point the same way, and -0 or NaN only miss.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

PointHits& EntryFor(World& world, Vector2 point) {
    HitCache& cache = Kept().cache;
    if (cache.epoch != HitEpoch::Now()) {
        cache.epoch = HitEpoch::Now();
        cache.used = 0;
        cache.next = 0;
    }
    for (std::size_t i = 0; i < cache.used; ++i) {
        PointHits& p = cache.points[i];
        if (p.world == &world && SamePoint(p.point, point)) return p;
    }
    if (cache.points.size() < kCachedPoints) cache.points.emplace_back();
    std::size_t slot;
    if (cache.used < cache.points.size()) {
        slot = cache.used++;
    } else {
        slot = cache.next;
        cache.next = (cache.next + 1) % cache.points.size();
    }
    PointHits& p = cache.points[slot];
    p.world = &world;
    p.point = point;
    p.walkedLayers = 0;
    p.found.clear();
    return p;
}

LayerIndex& LayersOf(const World& world, const std::vector<GameObject*>& touchable) {
    LayerIndex& index = Kept().layers;
    if (index.world == &world && index.stamp == world.TouchableStamp()) return index;
    index.world = &world;
    index.stamp = world.TouchableStamp();
    for (int layer = 0; layer < GameObject::kLayerCount; ++layer)
        if (index.present & ObjectLayers::MaskOf(layer))
            index.places[static_cast<std::size_t>(layer)].clear();
    index.present = 0;
    index.maps.resize(touchable.size());
    index.mapsAt.assign(touchable.size(), 0);
    for (std::size_t place = 0; place < touchable.size(); ++place) {
        const int layer = touchable[place]->Layer();
        index.places[static_cast<std::size_t>(layer)].push_back(static_cast<std::uint32_t>(place));
        index.present |= ObjectLayers::MaskOf(layer);
    }
    return index;
}

// Only the objects that carry colliders on the layers not walked yet for the point are looked at,
// each placed as the draw walk would place it: a touch costs those colliders, not the tree.
void Walk(World& world, PointHits& entry, std::uint32_t layers) {
    const std::vector<GameObject*>& touchable = world.TouchableObjects();
    LayerIndex& index = LayersOf(world, touchable);
    AncestorMaps& maps = Kept().maps;
    maps.Clear();
    const std::uint64_t now = HitEpoch::Now();
    const std::size_t before = entry.found.size();
    for (std::uint32_t bits = layers & index.present; bits != 0; bits &= bits - 1) {
        for (const std::uint32_t place : index.places[static_cast<std::size_t>(__builtin_ctz(bits))]) {
            GameObject* object = touchable[place];
            const ComponentIndex::Entry* parts = ComponentIndex::Find(object);
            if (!parts || parts->collider.count == 0) continue;
            if (index.mapsAt[place] != now) {
                index.maps[place] = maps.Of(*object);
                index.mapsAt[place] = now;
            }
            const Matrix2D& localToWorld = index.maps[place];
            const std::uint64_t base = static_cast<std::uint64_t>(place) << 32;
            if (parts->collider.count == 1) {
                Collider2D* only = ComponentIndex::First(*object, parts->collider);
                if (only && only->OverlapPoint(entry.point, localToWorld))
                    entry.found.push_back({only, base});
                continue;
            }
            std::uint32_t ordinal = 0;
            for (Collider2D* c : object->GetComponents<Collider2D>()) {
                if (c->OverlapPoint(entry.point, localToWorld)) entry.found.push_back({c, base | ordinal});
                ++ordinal;
            }
        }
    }
    entry.walkedLayers |= layers;
    // Back in tree order, which breaks ties between equal sort keys.
    auto byOrder = [](const PointHits::Found& a, const PointHits::Found& b) { return a.order < b.order; };
    const auto middle = entry.found.begin() + static_cast<std::ptrdiff_t>(before);
    std::sort(middle, entry.found.end(), byOrder);
    std::inplace_merge(entry.found.begin(), middle, entry.found.end(), byOrder);
}

// The live colliders of the mask's layers under the point, in tree order, each with its sort key.
std::vector<Hit>& Collect(World& world, Vector2 point, std::uint32_t layerMask) {
    PointHits& entry = EntryFor(world, point);
    if (const std::uint32_t missing = layerMask & ~entry.walkedLayers; missing != 0)
        Walk(world, entry, missing);
    std::vector<Hit>& hits = Kept().hits;
    std::vector<GameObject*>& chain = Kept().chain;
    hits.clear();
    std::uint32_t sequence = 0;
    const GameObject* keyedObject = nullptr;
    SortKey key;
    for (const PointHits::Found& f : entry.found) {
        Collider2D* c = f.collider;
        GameObject& object = c->GetGameObject();
        if (!ObjectLayers::InMask(object.Layer(), layerMask) || !c->Enabled()) continue;
        // Only once it is hit, and once for all of an object's colliders.
        if (keyedObject != &object) {
            DrawOrderWalk::Locate(object, chain, [&](const DrawOrderWalk::Visit& v) { key = KeyOf(v); });
            keyedObject = &object;
        }
        hits.push_back({c, key, sequence++});
    }
    return hits;
}

}  // namespace

void Physics2D::OverlapPointAll(World& world, Vector2 point, std::uint32_t layerMask,
                                std::vector<Collider2D*>& out) {
    out.clear();
    std::vector<Hit>& hits = Collect(world, point, layerMask);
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
    const std::vector<Hit>& hits = Collect(world, point, layerMask);
    const Hit* top = nullptr;
    for (const Hit& h : hits) {
        if (!top || SortKey::Compare(h.key, top->key) > 0) top = &h;
    }
    return top ? top->collider : nullptr;
}

}  // namespace pv
