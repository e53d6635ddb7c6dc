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
    // `member` of `component` becomes the object at the path (T = GameObject) or the T on it.
    template <class C, class M, class T>
    static void Ref(GameObject& object, const nlohmann::json& spec, const char* field, BuildContext& ctx,
                    C& component, Handle<T> M::*member, bool required = false) {
        std::string path;
        if (!ReadPath(object, spec, field, ctx, required, path)) return;
        Handle<C> owner(component);
        GameObject* from = &object;
        ctx.Defer([owner, member, from, field, path](BuildContext& c) {
            GameObject* target = c.Resolve(*from, field, path);
            C* self = owner.Get();
            if (target == nullptr || self == nullptr) return;
            T* found = Find<T>(*target);
            if (found == nullptr) {
                c.Error(*from, field, "\"" + path + "\" has no component of the kind this field needs");
                return;
            }
            (self->*member) = Handle<T>(found);
        });
    }

    // An object whose provider of interface I may be added later; only the object is checked.
    template <class C, class M, class I>
    static void Ref(GameObject& object, const nlohmann::json& spec, const char* field, BuildContext& ctx,
                    C& component, InterfaceRef<I> M::*member, bool required = false) {
        std::string path;
        if (!ReadPath(object, spec, field, ctx, required, path)) return;
        Handle<C> owner(component);
        GameObject* from = &object;
        ctx.Defer([owner, member, from, field, path](BuildContext& c) {
            GameObject* target = c.Resolve(*from, field, path);
            if (C* self = owner.Get(); self != nullptr && target != nullptr)
                (self->*member) = InterfaceRef<I>(target);
        });
    }

    template <class C, class M, class T>
    static void RefList(GameObject& object, const nlohmann::json& spec, const char* field, BuildContext& ctx,
                        C& component, std::vector<Handle<T>> M::*member, bool required = false) {
        std::vector<std::string> paths;
        if (!ReadPaths(object, spec, field, ctx, required, paths)) return;
        Handle<C> owner(component);
        GameObject* from = &object;
        ctx.Defer([owner, member, from, field, paths](BuildContext& c) {
            C* self = owner.Get();
            if (self == nullptr) return;
            std::vector<Handle<T>> list;
            for (const std::string& path : paths) {
                GameObject* target = c.Resolve(*from, field, path);
                if (target == nullptr) continue;
                T* found = Find<T>(*target);
                if (found == nullptr) {
                    c.Error(*from, field, "\"" + path + "\" has no component of the kind this field needs");
                    continue;
                }
                list.emplace_back(found);
            }
            (self->*member) = std::move(list);
        });
    }

    template <class C, class M, class I>
    static void RefList(GameObject& object, const nlohmann::json& spec, const char* field, BuildContext& ctx,
                        C& component, std::vector<InterfaceRef<I>> M::*member, bool required = false) {
        std::vector<std::string> paths;
        if (!ReadPaths(object, spec, field, ctx, required, paths)) return;
        Handle<C> owner(component);
        GameObject* from = &object;
        ctx.Defer([owner, member, from, field, paths](BuildContext& c) {
            C* self = owner.Get();
            if (self == nullptr) return;
            std::vector<InterfaceRef<I>> list;
            for (const std::string& path : paths)
                if (GameObject* target = c.Resolve(*from, field, path)) list.emplace_back(target);
            (self->*member) = std::move(list);
        });
    }

    // A JSON object from whole numbers (as text) to strings: {"1": "desk_a", "5": "desk_b"}.
    static bool ReadIntStringMap(const nlohmann::json& spec, const char* field,
                                 std::map<int, std::string>& out, GameObject& object, BuildContext& ctx);

private:
    template <class T>
    static T* Find(GameObject& target) {
        if constexpr (std::is_same_v<T, GameObject>)
            return &target;
        else
            return target.GetComponent<T>();
    }

    static bool ReadPath(GameObject& object, const nlohmann::json& spec, const char* field, BuildContext& ctx,
                         bool required, std::string& out);
    static bool ReadPaths(GameObject& object, const nlohmann::json& spec, const char* field,
                          BuildContext& ctx, bool required, std::vector<std::string>& out);
};

}  // namespace pv
