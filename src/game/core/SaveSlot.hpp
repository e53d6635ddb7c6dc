#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "game/core/SaveModule.hpp"

namespace pv {

// A save key read again and again (a balance, a level, a rank): after the first read it keeps where
// the value sits in the store's cache, whose entries live as long as the store, so a read costs no key
// built and no lookup. A per-location key is kept for the location it was read in. A new store
// (SaveModule::Reset), another location or a value of another type goes back to the ordinary read,
// which reports what it finds. Writes go through SaveModule as always and land in the same entry.
template <SaveValueType T>
class SaveSlot {
    static_assert(!std::is_same_v<T, std::vector<std::string>>, "lists are read in place through SaveModule");

public:
    SaveSlot() = default;
    SaveSlot(std::string key, bool global) : _key(std::move(key)), _global(global) {}

    // For keys known only once their owner is built (a virtual key, a stage's index).
    bool Bound() const { return _bound; }
    void Bind(std::string key, bool global) {
        _key = std::move(key);
        _global = global;
        _bound = true;
        _entry = nullptr;
    }
    const std::string& Key() const { return _key; }

    T Load(T defaultValue) const {
        const int location = _global ? -1 : SaveModule::CurrentLocationId();
        if (_entry != nullptr && _generation == SaveModule::StoreGeneration() && _location == location)
            if (const T* value = std::get_if<T>(_entry)) return *value;
        T value = SaveModule::LoadValue<T>(_key, std::move(defaultValue), _global);
        _entry = SaveModule::CachedEntry(_key, _global);
        _generation = SaveModule::StoreGeneration();
        _location = location;
        return value;
    }

private:
    std::string _key;
    bool _global = true;
    bool _bound = false;
    mutable const Save::CachedValue* _entry = nullptr;
    mutable uint64_t _generation = 0;
    mutable int _location = -1;
};

}  // namespace pv
