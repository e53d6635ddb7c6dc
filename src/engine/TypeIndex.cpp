#include "engine/TypeIndex.hpp"

#include <algorithm>

#include "engine/Component.hpp"
#include "engine/GameObject.hpp"

namespace pv {

int TypeIndex::NextType() {
    static int next = 0;
    return next < kMaxTypes ? next++ : -1;
}

void TypeIndex::Add(int type, Component& c, void* typed) {
    Type& t = _types[static_cast<std::size_t>(type)];
    t.members.push_back({&c, typed});
    t.sorted = false;
    c._typeBits |= std::uint64_t{1} << type;
}

void TypeIndex::Track(int type, Cast cast, const std::vector<GameObject*>& objects) {
    if (_types.size() <= static_cast<std::size_t>(type)) _types.resize(static_cast<std::size_t>(type) + 1);
    _types[static_cast<std::size_t>(type)].cast = cast;
    _tracked |= std::uint64_t{1} << type;
    for (GameObject* object : objects) {
        for (const auto& c : object->_components) {
            if (void* typed = cast(*c)) Add(type, *c, typed);
        }
    }
}

void TypeIndex::Added(Component& c) {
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
        *it = t.members.back();
        t.members.pop_back();
        t.sorted = false;
    }
    c._typeBits = 0;
}

const std::vector<TypeIndex::Member>& TypeIndex::Members(int type, std::uint64_t orderVersion) {
    Type& t = _types[static_cast<std::size_t>(type)];
    if (!t.sorted || t.sortedAt != orderVersion) {
        std::sort(t.members.begin(), t.members.end(), [](const Member& a, const Member& b) {
            const std::uint32_t oa = a.component->_gameObject->_order;
            const std::uint32_t ob = b.component->_gameObject->_order;
            return oa != ob ? oa < ob : a.component->_serial < b.component->_serial;
        });
        t.sorted = true;
        t.sortedAt = orderVersion;
    }
    return t.members;
}

}  // namespace pv
