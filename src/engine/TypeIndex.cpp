/*
 * Keeps, for each tracked type, a list of the components that cast to it. Track fills a list from
 * the tree, then Added and Removed keep it current as components come and go. One bit per type
 * links both sides: _tracked says which casts a new component is tried against, and the
 * component's _typeBits say which lists hold it. Members sorts a list only when it is read with
 * its sorted flag cleared.
 */
#include "engine/TypeIndex.hpp"

#include <algorithm>

#include "engine/Component.hpp"
#include "engine/GameObject.hpp"
#include "engine/World.hpp"

namespace pv {

int TypeIndex::NextType() {
    // Runs once per type, from the static in TypeOf. The cap keeps numbers within 0 to 63, the
    // bits of a 64-bit mask; -1 must not reach the shifts here.
    static int next = 0;
    return next < kMaxTypes ? next++ : -1;
}

void TypeIndex::Add(int type, Component& c, void* typed) {
    Type& t = _types[static_cast<std::size_t>(type)];
    t.members.push_back({&c, typed});
    t.sorted = false;
    c._typeBits |= std::uint64_t{1} << type;
}

void TypeIndex::TrackBelow(int type, const GameObject& object) {
    const Cast cast = _types[static_cast<std::size_t>(type)].cast;
    for (const auto& c : object._components) {
        if (void* typed = cast(*c)) Add(type, *c, typed);
    }
    for (const auto& child : object._children) TrackBelow(type, *child);
}

void TypeIndex::Track(int type, Cast cast, const std::vector<std::unique_ptr<GameObject>>& roots) {
    // Meant to run once per type: a second walk would append the same components again, so
    // World::Indexed asks Tracks first.
    if (_types.size() <= static_cast<std::size_t>(type)) _types.resize(static_cast<std::size_t>(type) + 1);
    _types[static_cast<std::size_t>(type)].cast = cast;
    _tracked |= std::uint64_t{1} << type;
    for (const auto& root : roots) TrackBelow(type, *root);
    _types[static_cast<std::size_t>(type)].sorted = true;  // found in world order
}

void TypeIndex::Added(Component& c) {
    // bits & (bits - 1) drops the lowest set bit, so 0b1010 visits types 1 and 3 only.
    for (std::uint64_t bits = _tracked; bits != 0; bits &= bits - 1) {
        const int type = __builtin_ctzll(bits);
        if (void* typed = _types[static_cast<std::size_t>(type)].cast(c)) Add(type, c, typed);
    }
}

void TypeIndex::Removed(Component& c) {
    for (std::uint64_t bits = c._typeBits; bits != 0; bits &= bits - 1) {
        Type& t = _types[static_cast<std::size_t>(__builtin_ctzll(bits))];
        auto it = std::find_if(t.members.begin(), t.members.end(),
                               [&](const Member& m) { return m.component == &c; });
        if (it == t.members.end()) continue;
        t.members.erase(it);
    }
    c._typeBits = 0;
}

void TypeIndex::Reordered() {
    for (Type& t : _types) t.sorted = false;
}

// Each owner's path from the top as places among siblings; paths compare as the tree is walked
// (an ancestor before what lies below it).
void TypeIndex::Sort(std::vector<Member>& members) {
    struct Keyed {
        std::vector<std::uint32_t> path;
        std::uint64_t serial;
        Member member;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(members.size());
    for (const Member& m : members) {
        Keyed k{{}, m.component->_serial, m};
        const GameObject* object = m.component->_gameObject;
        for (const GameObject* o = object; o; o = o->_parent) {
            const auto& siblings = o->_parent ? o->_parent->_children : o->_world->_roots;
            std::uint32_t i = 0;
            while (i < siblings.size() && siblings[i].get() != o) ++i;
            k.path.push_back(i);
        }
        std::reverse(k.path.begin(), k.path.end());
        keyed.push_back(std::move(k));
    }
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        // The second child of the first root has path {0, 1}, after its parent's {0} and before
        // {1}. Components of one object share a path, so the serial decides.
        return a.path != b.path ? a.path < b.path : a.serial < b.serial;
    });
    for (std::size_t i = 0; i < keyed.size(); ++i) members[i] = keyed[i].member;
}

const std::vector<TypeIndex::Member>& TypeIndex::Members(int type) {
    Type& t = _types[static_cast<std::size_t>(type)];
    if (!t.sorted) {
        Sort(t.members);
        t.sorted = true;
    }
    return t.members;
}

}  // namespace pv
