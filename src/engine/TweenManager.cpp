#include "engine/TweenManager.hpp"

#include <algorithm>
#include <functional>
#include <new>
#include <utility>

#include "engine/Log.hpp"

namespace pv {

namespace {
// Rounds of sequences made by callbacks of sequences made by callbacks ... within one Tick; deeper ones
// wait for the next Tick with the time they are owed.
constexpr int kCreationRounds = 8;
// Blank sequences kept after a burst of endings.
constexpr std::size_t kMaxSpare = 256;
}  // namespace

TweenManager::~TweenManager() {
    // Their callbacks may hold anything; none is called from here.
    _pending.clear();
    _sequences.clear();
}

Sequence& TweenManager::CreateSequence(LifetimeRef owner) {
    const bool ownerGone = owner.Expired();
    std::unique_ptr<Sequence> sequence;
    if (_spare.empty()) {
        sequence = std::make_unique<Sequence>(Sequence::Key(), *this, std::move(owner));
    } else {
        sequence = std::move(_spare.back());
        _spare.pop_back();
        sequence->_owner = std::move(owner);
    }
    Sequence& s = *sequence;
    if (ownerGone) s._dead = true;
    if (_ticking) {
        s._credit = _carry;
        _pending.push_back(std::move(sequence));
    } else {
        if (_clock != nullptr) {
            s._startMoment = _clock->MomentNanos();
            s._fromMoment = true;
        }
        _sequences.push_back(std::move(sequence));
    }
    return s;
}

Sequence& TweenManager::Play(Tween tween, LifetimeRef owner) {
    return CreateSequence(std::move(owner)).Append(std::move(tween));
}

void TweenManager::Tick(const Time& time) {
    if (_ticking) {
        Log::Warning("[Tween] Tick from inside a tween callback is ignored");
        return;
    }
    _ticking = true;
    const int64_t game = Time::ToNanos(time.DeltaTime());
    const int64_t real = Time::ToNanos(time.UnscaledDeltaTime());
    auto play = [&](Sequence& s, int64_t delta) {
        const bool first = std::exchange(s._fromMoment, false);
        if (s._dead || s._paused) return;
        if (first && s._kind == TimeKind::Game && _clock == &time)
            delta = std::max<int64_t>(0, time.GameNanos() - s._startMoment);
        const int64_t credit = std::exchange(s._credit, 0);
        _carry = 0;
        s.Advance(Time::AddNanos(delta, credit));
    };
    const std::size_t count = _sequences.size();
    for (std::size_t i = 0; i < count; ++i) {
        Sequence& s = *_sequences[i];
        play(s, s._kind == TimeKind::Game ? game : real);
    }
    for (int round = 0; round < kCreationRounds && !_pending.empty(); ++round) {
        const std::size_t first = _sequences.size();
        for (auto& p : _pending) _sequences.push_back(std::move(p));
        _pending.clear();
        const std::size_t last = _sequences.size();
        for (std::size_t i = first; i < last; ++i) {
            Sequence& s = *_sequences[i];
            if (s._credit > 0) play(s, 0);
        }
    }
    for (auto& p : _pending) _sequences.push_back(std::move(p));
    _pending.clear();
    _carry = 0;
    _ticking = false;

    // Freed after the list is settled: a dying callback's captures may reach back into the manager.
    for (auto& s : _sequences) {
        if (s->_dead) _graveyard.push_back(std::move(s));
    }
    _sequences.erase(std::remove(_sequences.begin(), _sequences.end(), nullptr), _sequences.end());
    for (auto& s : _graveyard) Recycle(std::move(s));
    _graveyard.clear();
}

void TweenManager::Recycle(std::unique_ptr<Sequence> sequence) {
    if (_spare.size() >= kMaxSpare) return;
    Sequence& s = *sequence;
    // What it holds goes in the order its destructor would let it go, before its life ends.
    s._onKill = nullptr;
    s._onComplete = nullptr;
    std::vector<Sequence::Late> late = std::move(s._late);
    std::vector<std::function<void()>> callbacks = std::move(s._callbacks);
    std::vector<Tween> tweens = std::move(s._tweens);
    std::vector<Sequence::Item> items = std::move(s._items);
    late.clear();
    callbacks.clear();
    tweens.clear();
    items.clear();
    // Made anew in the same place: every field starts as a new sequence's, and a new life.
    s.~Sequence();
    ::new (static_cast<void*>(&s)) Sequence(Sequence::Key(), *this, LifetimeRef());
    s._late = std::move(late);
    s._callbacks = std::move(callbacks);
    s._tweens = std::move(tweens);
    s._items = std::move(items);
    _spare.push_back(std::move(sequence));
}

template <class Match>
int TweenManager::KillWhere(Match match, bool complete) {
    int killed = 0;
    // Sizes taken first: what the kill callbacks start is not killed with them.
    const std::size_t counts[2] = {_sequences.size(), _pending.size()};
    std::vector<std::unique_ptr<Sequence>>* lists[2] = {&_sequences, &_pending};
    for (int l = 0; l < 2; ++l) {
        for (std::size_t i = 0; i < counts[l] && i < lists[l]->size(); ++i) {
            Sequence* s = (*lists[l])[i].get();
            if (!s || s->_dead || !match(*s)) continue;
            s->Kill(complete);
            ++killed;
        }
    }
    return killed;
}

int TweenManager::KillById(std::string_view id, bool complete) {
    return KillWhere([id](const Sequence& s) { return s.Id() == id; }, complete);
}

int TweenManager::KillTarget(const GameObject& target, bool complete) {
    return KillWhere([&target](const Sequence& s) { return s.Targets(target); }, complete);
}

int TweenManager::KillAll(bool complete) {
    return KillWhere([](const Sequence&) { return true; }, complete);
}

std::size_t TweenManager::Count() const {
    std::size_t n = 0;
    for (const auto& s : _sequences) n += s->_dead ? 0 : 1;
    for (const auto& s : _pending) n += s->_dead ? 0 : 1;
    return n;
}

bool TweenManager::IsTweening(std::string_view id) const {
    for (const auto* list : {&_sequences, &_pending}) {
        for (const auto& s : *list) {
            if (!s->_dead && s->Id() == id) return true;
        }
    }
    return false;
}

bool TweenManager::IsTweening(const GameObject& target) const {
    for (const auto* list : {&_sequences, &_pending}) {
        for (const auto& s : *list) {
            if (!s->_dead && s->Targets(target)) return true;
        }
    }
    return false;
}

}  // namespace pv
