#pragma once

#include <cstdint>
#include <memory>
#include <utility>

namespace pv {

namespace detail {
// What a Subscription needs from the listener list of an Event, whatever its arguments.
class ListenerList {
public:
    virtual ~ListenerList() = default;
    virtual void Remove(std::uint64_t id) = 0;
};
}  // namespace detail

// Owns one listener of an Event: destroying the token (or calling Unsubscribe) removes it. Keep it as a
// member of the listening object so the listener can never run after its object died. It holds the
// event only weakly, so the event may die first.
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<detail::ListenerList> list, std::uint64_t id)
        : _list(std::move(list)), _id(id) {}
    ~Subscription() { Unsubscribe(); }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    Subscription(Subscription&& other) noexcept
        : _list(std::move(other._list)), _id(std::exchange(other._id, 0)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Unsubscribe();
            _list = std::move(other._list);
            _id = std::exchange(other._id, 0);
        }
        return *this;
    }

    void Unsubscribe() {
        if (_id == 0) return;
        if (auto list = _list.lock()) list->Remove(_id);
        _list.reset();
        _id = 0;
    }
    // True until the token is unsubscribed or its event is gone.
    bool Active() const { return _id != 0 && !_list.expired(); }

private:
    std::weak_ptr<detail::ListenerList> _list;
    std::uint64_t _id = 0;
};

}  // namespace pv
