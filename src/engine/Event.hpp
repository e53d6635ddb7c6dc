#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/Lifetime.hpp"
#include "engine/Subscription.hpp"

namespace pv {

// Multicast callbacks. Listeners run in subscription order over the list as it stood when Invoke began:
// a listener may unsubscribe itself or others (they are then skipped), subscribe new ones (first
// called on the next Invoke), invoke the event again, or destroy the event (the rest are skipped).
template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    Event() = default;
    ~Event() {
        if (_list) _list->alive = false;
    }
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    // Tokens follow the listeners to the new event.
    Event(Event&& other) noexcept : _list(std::move(other._list)) {}
    Event& operator=(Event&& other) noexcept {
        if (this != &other) {
            if (_list) _list->alive = false;
            _list = std::move(other._list);
        }
        return *this;
    }

    // The listener stays until the token is destroyed or unsubscribed.
    Subscription Subscribe(Listener fn) {
        std::uint64_t id = Add(std::move(fn), LifetimeRef());
        return Subscription(_list, id);
    }

    // Kept until the owner's life ends; then skipped and dropped.
    void Subscribe(LifetimeRef owner, Listener fn) { Add(std::move(fn), std::move(owner)); }

    void Invoke(Args... args) {
        if (!_list) return;
        // Holding the list keeps the running listener's function alive even if the event dies under it.
        std::shared_ptr<List> list = _list;
        const std::size_t count = list->entries.size();
        ++list->depth;
        DepthScope scope{*list};
        for (std::size_t i = 0; i < count && list->alive; ++i) {
            Entry& e = *list->entries[i];
            if (e.removed) continue;
            if (e.owner.Expired()) {
                e.removed = true;
                list->dirty = true;
                continue;
            }
            e.fn(args...);
        }
    }

    // Listeners still subscribed whose owner (if any) is alive.
    std::size_t ListenerCount() const {
        if (!_list) return 0;
        std::size_t n = 0;
        for (const auto& e : _list->entries) {
            if (!e->removed && !e->owner.Expired()) ++n;
        }
        return n;
    }

    void Clear() {
        if (!_list) return;
        for (auto& e : _list->entries) e->removed = true;
        _list->dirty = true;
        _list->Compact();
    }

private:
    struct Entry {
        std::uint64_t id;
        Listener fn;
        LifetimeRef owner;
        bool removed = false;
    };

    struct List final : detail::ListenerList {
        // Entries are boxed so that a subscription made during Invoke never moves a running function.
        std::vector<std::unique_ptr<Entry>> entries;
        std::uint64_t nextId = 1;
        std::size_t nextSweep = 16;
        int depth = 0;
        bool dirty = false;
        bool alive = true;

        void Remove(std::uint64_t id) override {
            for (auto& e : entries) {
                if (e->id == id) {
                    e->removed = true;
                    dirty = true;
                    break;
                }
            }
            Compact();
        }

        // Only between invocations: erasing during one would free a function that may be running.
        void Compact() {
            if (depth > 0 || !dirty) return;
            std::size_t out = 0;
            for (std::size_t i = 0; i < entries.size(); ++i) {
                if (!entries[i]->removed && !entries[i]->owner.Expired())
                    entries[out++] = std::move(entries[i]);
            }
            entries.resize(out);
            dirty = false;
        }
    };

    struct DepthScope {
        List& list;
        ~DepthScope() {
            --list.depth;
            list.Compact();
        }
    };

    std::uint64_t Add(Listener fn, LifetimeRef owner) {
        if (!_list) _list = std::make_shared<List>();
        // Listeners of dead owners are dropped at Invoke; an event that is rarely invoked sweeps them
        // here too, so a stream of short-lived subscribers cannot grow the list without bound.
        if (_list->entries.size() >= _list->nextSweep) {
            for (auto& e : _list->entries) {
                if (e->owner.Expired()) {
                    e->removed = true;
                    _list->dirty = true;
                }
            }
            _list->Compact();
            _list->nextSweep = std::max<std::size_t>(16, _list->entries.size() * 2);
        }
        std::uint64_t id = _list->nextId++;
        _list->entries.push_back(std::make_unique<Entry>(Entry{id, std::move(fn), std::move(owner)}));
        return id;
    }

    std::shared_ptr<List> _list;
};

}  // namespace pv
