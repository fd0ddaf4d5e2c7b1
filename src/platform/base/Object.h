#pragma once

#include <cstdint>
#include <utility>

#include "platform/base/detail/Link.h"

namespace atrium::inline base {

namespace detail {
class TaskState;

/// What references to an object share, so that they can tell when it is gone. Main thread only.
class Lifeline {
public:
    Lifeline() = default;
    Lifeline(const Lifeline& other);
    Lifeline(Lifeline&& other) noexcept : _block(std::exchange(other._block, nullptr)) {}
    Lifeline& operator=(Lifeline other) noexcept;
    ~Lifeline();

    static Lifeline Start();
    void Cut();
    bool IsAlive() const { return _block && _block->alive; }
    bool WasStarted() const { return _block != nullptr; }
    /// Asks the memory for what `IsAlive` reads, ahead of it.
    void AskAhead() const noexcept { __builtin_prefetch(_block); }
    bool operator==(const Lifeline&) const = default;

private:
    struct Block {
        uint32_t holders = 1;
        bool alive = true;
    };
    Block* _block = nullptr;
};

/// The lifeline of the running coroutine frame into which a callback's captures point, or none: the callback lapses
/// when that frame ends.
Lifeline FrameReferredBy(const void* callback, size_t size);
}  // namespace detail

/// Anything that a `Ref` can point to, that subscribes to events or that owns tasks: nodes, components and
/// long-lived services. When it ends, its references read as empty, its subscriptions lapse and its tasks stop.
class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    bool IsAlive() const { return _lifeline.IsAlive(); }
    const detail::Lifeline& Lifeline() const { return _lifeline; }

protected:
    /// Ends the object's life ahead of its memory.
    void Expire();
    /// Cancels the tasks that were marked as routines.
    void StopRoutines();

private:
    friend class detail::TaskState;

    detail::Lifeline _lifeline = detail::Lifeline::Start();
    mutable detail::Link<detail::TaskState> _tasks;
};

}  // namespace atrium::inline base
