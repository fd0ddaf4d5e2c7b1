#include "platform/base/Object.h"

#include <fmt/core.h>

#include <new>
#include <string_view>

#include "platform/base/Ref.h"
#include "platform/base/detail/SlabPool.h"
#include "platform/base/detail/TaskState.h"

namespace atrium::inline base {
namespace detail {

Lifeline::Lifeline(const Lifeline& other) : _block(other._block) {
    if (_block) ++_block->holders;
}

Lifeline& Lifeline::operator=(Lifeline other) noexcept {
    std::swap(_block, other._block);
    return *this;
}

/// Blocks of objects that are made together lie together: a frame checks many of them.
using BlockPool = SlabPool<8, 8, 4096>;

Lifeline::~Lifeline() {
    if (_block && --_block->holders == 0) {
        _block->~Block();
        BlockPool::Give(_block);
    }
}

Lifeline Lifeline::Start() {
    Lifeline lifeline;
    static_assert(sizeof(Block) <= 8 && alignof(Block) <= 8);
    lifeline._block = new (BlockPool::Take()) Block;
    return lifeline;
}

void Lifeline::Cut() {
    _block->alive = false;
}

void ThrowMissingReference(const char* where, bool destroyed) {
    // The compiler's name of the calling function ends in "[T = the type]".
    std::string_view type = where;
    type.remove_prefix(type.rfind("= ") + 2);
    type.remove_suffix(1);
    throw MissingReference(
        fmt::format("Missing reference: the {} {}", type, destroyed ? "was destroyed" : "is not set"));
}

}  // namespace detail

Object::~Object() {
    Expire();
}

void Object::Expire() {
    _lifeline.Cut();
    detail::TaskState::CancelAll(_tasks);
}

void Object::StopRoutines() {
    detail::TaskState::CancelAll(_tasks, true);
}

}  // namespace atrium::inline base
