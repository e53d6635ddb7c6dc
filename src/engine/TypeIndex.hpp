#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Component.hpp"

namespace pv {

class Component;
class GameObject;

// The components of each type a world has been asked for, kept as components come and go, so a
// query of the whole world reads a list instead of searching the tree with casts. A type is tracked
// from its first query on. Its list is put back into world order only when it is read after a
// component joined or objects were moved: new objects go after their siblings and removals keep the
// order, so the rest of the world's changes leave it sorted.
class TypeIndex {
public:
    // Types past this many are searched for in the tree, as before there was an index.
    static constexpr int kMaxTypes = 64;
    using Cast = void* (*)(Component&);
    struct Member {
        Component* component;
        void* typed;  // the component as the tracked type
    };

    // A number for T, the same in every world; -1 past kMaxTypes.
    template <class T>
    static int TypeOf() {
        static const int type = NextType();
        return type;
    }
    // The component as a T, or nullptr.
    template <class T>
    static void* CastTo(Component& c) {
        return c.As<T>();
    }

    bool Tracks(int type) const { return (_tracked >> type) & 1u; }
    // Starts tracking a type with every component below `roots` that is one.
    void Track(int type, Cast cast, const std::vector<std::unique_ptr<GameObject>>& roots);
    // A component just attached (its owner set) or about to be freed.
    void Added(Component& c);
    void Removed(Component& c);
    // An object moved to another parent or place among its siblings.
    void Reordered();
    // The members in world order: by their owners' places in the tree, then in the order added.
    const std::vector<Member>& Members(int type);

private:
    static int NextType();
    void Add(int type, Component& c, void* typed);
    struct Type {
        Cast cast = nullptr;
        std::vector<Member> members;
        bool sorted = true;
    };
    void TrackBelow(int type, const GameObject& object);
    static void Sort(std::vector<Member>& members);

    std::vector<Type> _types;  // by type number
    std::uint64_t _tracked = 0;
};

}  // namespace pv
