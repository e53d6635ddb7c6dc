#pragma once

#include <memory>
#include <utility>

namespace pv {

class CancellationSource;

// A read-only view of a CancellationSource. A default token is never cancelled.
class CancellationToken {
public:
    CancellationToken() = default;
    bool IsCancelled() const { return _state && *_state; }
    bool CanBeCancelled() const { return _state != nullptr; }

private:
    friend class CancellationSource;
    explicit CancellationToken(std::shared_ptr<const bool> state) : _state(std::move(state)) {}
    std::shared_ptr<const bool> _state;
};

// Cancels every task started with one of its tokens: each is destroyed at its current suspension point
// when the runner next gets control, running no more of its body. Once cancelled it stays cancelled;
// make a new source for the next round. Copies share one state.
class CancellationSource {
public:
    CancellationSource() : _state(std::make_shared<bool>(false)) {}
    void Cancel() { *_state = true; }
    bool IsCancelled() const { return *_state; }
    CancellationToken Token() const { return CancellationToken(_state); }

private:
    std::shared_ptr<bool> _state;
};

}  // namespace pv
