#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/GameObject.hpp"
#include "engine/Handle.hpp"
#include "engine/Prefab.hpp"
#include "game/world/InterfaceRef.hpp"

namespace pv {

// Reading the reference fields of the world's components from level data. A reference is a path
// (relative to the root being built, "" for the root itself, or absolute with a leading "/"); a list of
// them is a JSON array.
// References are resolved once the whole tree exists; each problem names the object and the field.
class WorldFields {
public:
    // `member` of `component` becomes the object at the path: a Handle<T> to the object (T = GameObject)
    // or the T on it, or an InterfaceRef<I> to an object whose provider of I may be added later (only
    // the object is checked then).
    template <class C, class M, class E>
    static void Ref(GameObject& object, const nlohmann::json& spec, const char* field, BuildContext& ctx,
                    C& component, E M::*member, bool required = false) {
        std::string path;
        if (!ReadPath(object, spec, field, ctx, required, path)) return;
        Handle<C> owner(component);
        GameObject* from = &object;
        ctx.Defer([owner, member, from, field, path](BuildContext& c) {
            GameObject* target = c.Resolve(*from, field, path);
            C* self = owner.Get();
            if (target == nullptr || self == nullptr) return;
            E element;
            if (Take(*target, element, c, *from, field, path)) (self->*member) = std::move(element);
        });
    }

    // The same for a list of paths; a path that does not resolve is reported and left out.
    template <class C, class M, class E>
    static void RefList(GameObject& object, const nlohmann::json& spec, const char* field, BuildContext& ctx,
                        C& component, std::vector<E> M::*member, bool required = false) {
        std::vector<std::string> paths;
        if (!ReadPaths(object, spec, field, ctx, required, paths)) return;
        Handle<C> owner(component);
        GameObject* from = &object;
        ctx.Defer([owner, member, from, field, paths](BuildContext& c) {
            C* self = owner.Get();
            if (self == nullptr) return;
            std::vector<E> list;
            for (const std::string& path : paths) {
                GameObject* target = c.Resolve(*from, field, path);
                E element;
                if (target != nullptr && Take(*target, element, c, *from, field, path))
                    list.push_back(std::move(element));
            }
            (self->*member) = std::move(list);
        });
    }

    // A JSON object from whole numbers (as text) to strings: {"1": "desk_a", "5": "desk_b"}.
    static bool ReadIntStringMap(const nlohmann::json& spec, const char* field,
                                 std::map<int, std::string>& out, GameObject& object, BuildContext& ctx);
    // {"false": image, "true": image}: a picture for each state. False (reported) unless both are
    // given as strings; `out` is left as it was then.
    static bool ReadFlagSprites(const nlohmann::json& spec, const char* field,
                                std::map<bool, std::string>& out, GameObject& object, BuildContext& ctx);

private:
    template <class T>
    static bool Take(GameObject& target, Handle<T>& out, BuildContext& c, const GameObject& from,
                     const char* field, const std::string& path) {
        T* found = nullptr;
        if constexpr (std::is_same_v<T, GameObject>)
            found = &target;
        else
            found = target.GetComponent<T>();
        if (found == nullptr) {
            c.Error(from, field, "\"" + path + "\" has no component of the kind this field needs");
            return false;
        }
        out = Handle<T>(found);
        return true;
    }

    template <class I>
    static bool Take(GameObject& target, InterfaceRef<I>& out, BuildContext&, const GameObject&, const char*,
                     const std::string&) {
        out = InterfaceRef<I>(&target);
        return true;
    }

    static bool ReadPath(GameObject& object, const nlohmann::json& spec, const char* field, BuildContext& ctx,
                         bool required, std::string& out);
    static bool ReadPaths(GameObject& object, const nlohmann::json& spec, const char* field,
                          BuildContext& ctx, bool required, std::vector<std::string>& out);
};

}  // namespace pv
