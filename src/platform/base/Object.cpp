#include "platform/base/Object.h"

#include <fmt/core.h>

#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "platform/base/Ref.h"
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

namespace {

/// Lifelines' blocks, handed out from large runs: a frame checks the blocks of many objects that were made together,
/// and those then lie together in a few cache lines, not one apiece across the heap. Runs are kept for the process's
/// life; each thread keeps the blocks it frees for its own next ones.
class BlockPool {
public:
    template <class Block>
    static Block* Take() {
        static_assert(sizeof(Block) <= sizeof(Slot) && alignof(Block) <= alignof(Slot));
        Slot* slot = _free;
        if (slot) {
            _free = slot->next;
        } else {
            if (_unused == _end) _grow();
            slot = _unused++;
        }
        return new (slot) Block;
    }

    template <class Block>
    static void Give(Block* block) {
        block->~Block();
        Slot* slot = reinterpret_cast<Slot*>(block);
        slot->next = _free;
        _free = slot;
    }

private:
    union Slot {
        Slot* next;
        alignas(8) unsigned char bytes[8];
    };
    static constexpr size_t kRun = 4096;

    static void _grow() {
        // Never destroyed: objects that outlive the statics still give their blocks back at exit.
        static std::mutex& guard = *new std::mutex;
        static auto& runs = *new std::vector<std::unique_ptr<Slot[]>>;
        const std::scoped_lock lock(guard);
        _unused = runs.emplace_back(std::make_unique_for_overwrite<Slot[]>(kRun)).get();
        _end = _unused + kRun;
    }

    static inline thread_local Slot* _free = nullptr;
    static inline thread_local Slot* _unused = nullptr;
    static inline thread_local Slot* _end = nullptr;
};

}  // namespace

Lifeline::~Lifeline() {
    if (_block && --_block->holders == 0) BlockPool::Give(_block);
}

Lifeline Lifeline::Start() {
    Lifeline lifeline;
    lifeline._block = BlockPool::Take<Block>();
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
