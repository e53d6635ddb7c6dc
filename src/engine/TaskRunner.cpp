#include "engine/TaskRunner.hpp"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "engine/Log.hpp"
#include "engine/TaskStrand.hpp"

namespace pv {

using detail::Strand;
using detail::WaitKind;

namespace {

std::string Describe(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "an exception that is not a std::exception";
    }
}

}  // namespace

TaskRunner::TaskRunner(const Time& time) : _time(time) {}

TaskRunner::~TaskRunner() {
    _destroying = true;
    ++_depth;
    // Latest first; a root's frame takes its WhenAny branches with it.
    for (size_t i = _strands.size(); i-- > 0;) {
        Strand& s = *_strands[i];
        if (!s.dead && s.root == &s) DestroyRoot(s);
    }
    --_depth;
}

TaskId TaskRunner::Start(Task task, LifetimeRef owner, CancellationToken token) {
    if (!task.Valid()) {
        Log::Warning("TaskRunner: ignored an empty task");
        return 0;
    }
    if (_destroying || owner.Expired() || token.IsCancelled()) return 0;

    auto record = std::make_unique<Strand>();
    Strand& s = *record;
    const TaskId id = _nextId++;
    s.runner = this;
    s.id = id;
    s.root = &s;
    s.task = std::move(task);
    s.owner = std::move(owner);
    s.token = std::move(token);
    _strands.push_back(std::move(record));

    Task::Handle h = detail::RunnerAccess::HandleOf(s.task);
    h.promise().strand = &s;
    ++_depth;
    Carry outer = std::exchange(_carry, Carry{});
    h.resume();
    _carry = outer;
    if (!s.dead && s.task.Done()) FinishRoot(s);
    --_depth;
    // May free the record of a task that already ended.
    if (_depth == 0 && _dirty) StopAndCompact();
    return id;
}

Strand* TaskRunner::FindRoot(TaskId id) const {
    auto it =
        std::lower_bound(_strands.begin(), _strands.end(), id,
                         [](const std::unique_ptr<Strand>& s, TaskId wanted) { return s->id < wanted; });
    if (it == _strands.end() || (*it)->id != id || (*it)->root != it->get()) return nullptr;
    return it->get();
}

bool TaskRunner::ShouldStop(const Strand& root) const {
    return root.cancelRequested || root.owner.Expired() || root.token.IsCancelled();
}

void TaskRunner::Cancel(TaskId id) {
    Strand* root = FindRoot(id);
    if (!root || root->dead) return;
    root->cancelRequested = true;
    _dirty = true;
    if (_depth == 0) StopAndCompact();
}

bool TaskRunner::IsRunning(TaskId id) const {
    const Strand* root = FindRoot(id);
    return root && !root->dead && !ShouldStop(*root);
}

size_t TaskRunner::Count() const {
    size_t n = 0;
    for (const auto& s : _strands) n += (s->root == s.get() && !s->dead && !ShouldStop(*s)) ? 1 : 0;
    return n;
}

bool TaskRunner::WaitOver(Strand& s) {
    switch (s.wait) {
        case WaitKind::Delay:
            return _time.Nanos(s.delayKind) >= s.due;
        case WaitKind::NextFrame:
            return _tickCount > s.frame;
        case WaitKind::Until:
            if (!s.condition || !*s.condition) return true;
            try {
                return (*s.condition)();
            } catch (...) {
                if (s.conditionError) *s.conditionError = std::current_exception();
                return true;
            }
        case WaitKind::None:
        case WaitKind::Children:
            return false;
    }
    return false;
}

int64_t TaskRunner::NextGameDue(int64_t after) const {
    int64_t next = Time::kNever;
    for (const auto& s : _strands)
        if (!s->dead && s->leaf && s->wait == WaitKind::Delay && s->delayKind == TimeKind::Game &&
            s->due > after && s->due < next)
            next = s->due;
    return next;
}

void TaskRunner::Tick() {
    if (_depth > 0) {
        Log::Error("TaskRunner: Tick called from inside a task; ignored");
        return;
    }
    ++_tickCount;
    ++_depth;
    // Tasks started during this Tick sit past `count` and wait for the next one.
    const size_t count = _strands.size();
    for (size_t i = 0; i < count; ++i) {
        Strand& s = *_strands[i];
        if (s.dead) continue;
        Strand& root = *s.root;
        // Every root is checked here, so a task whose owner died is freed even while it waits on a race.
        if ((&root == &s || s.leaf) && ShouldStop(root)) {
            DestroyRoot(root);
            continue;
        }
        if (!s.leaf || !WaitOver(s)) continue;
        _carry = s.wait == WaitKind::Delay ? Carry{true, s.delayKind, s.due} : Carry{};
        // A game delay resumes the task at its end, inside the frame; anything else at the moment of
        // the Tick's caller.
        const bool gameDelay = s.wait == WaitKind::Delay && s.delayKind == TimeKind::Game;
        const Time::MomentScope at(_time, gameDelay ? s.due : _time.MomentNanos());
        s.wait = WaitKind::None;
        std::exchange(s.leaf, {}).resume();
        _carry = Carry{};
        if (!root.dead && root.task.Done()) FinishRoot(root);
    }
    --_depth;
    // Cancel(id) during the Tick, or tasks that ended or were destroyed; a token or an owner that ends
    // after its task was visited is seen at the next Tick.
    if (_dirty) StopAndCompact();
}

void TaskRunner::DestroyRoot(Strand& root) {
    root.dead = true;
    root.leaf = {};
    root.wait = WaitKind::None;
    _dirty = true;
    // Destroying the frame runs the locals' destructors, which may start or cancel other tasks.
    Task frame = std::move(root.task);
}

void TaskRunner::FinishRoot(Strand& root) {
    std::exception_ptr error = detail::RunnerAccess::HandleOf(root.task).promise().exception;
    DestroyRoot(root);
    if (error) Log::Error("[Task] Task " + std::to_string(root.id) + " failed: " + Describe(error));
}

void TaskRunner::StopAndCompact() {
    // Between resumes and at the end of a Tick nothing of a task is on the stack, so frames may go.
    ++_depth;
    for (size_t i = 0; i < _strands.size(); ++i) {
        Strand& s = *_strands[i];
        if (!s.dead && s.root == &s && ShouldStop(s)) DestroyRoot(s);
    }
    --_depth;
    if (_dirty) {
        _strands.erase(std::remove_if(_strands.begin(), _strands.end(),
                                      [](const std::unique_ptr<Strand>& s) { return s->dead; }),
                       _strands.end());
        _dirty = false;
    }
}

}  // namespace pv
