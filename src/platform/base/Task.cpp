#include "platform/base/Task.h"

#include <cstring>
#include <functional>
#include <map>

#include "platform/base/App.h"
#include "platform/base/Log.h"
#include "platform/base/detail/Frames.h"

namespace atrium::inline base {
namespace detail {

TaskState::~TaskState() {
    if (error && !errorSeen) Guarded([&] { std::rethrow_exception(error); });
}

FrameMemory& LastFrame() {
    thread_local FrameMemory last;
    return last;
}

namespace {
/// The frames of this thread's running coroutines, by where they begin.
std::map<const char*, TaskState*>& LiveFrames() {
    thread_local std::map<const char*, TaskState*> frames;
    return frames;
}

int64_t& FramesOffTheHeap() {
    thread_local int64_t count = 0;
    return count;
}

/// The tasks that frames left behind, and how deep the destruction of frames runs now.
struct LeftBehind {
    std::vector<std::shared_ptr<TaskState>> tasks;
    int destroying = 0;
    bool looking = false;
};
LeftBehind& TasksLeftBehind() {
    thread_local LeftBehind left;
    return left;
}

/// Cancels each task left behind that only itself and this list still hold. A task that a cancelled one held (a
/// copy in its frame) may be free after it, so the list is gone over until nothing changes.
void CancelWhatNobodyHolds() {
    LeftBehind& left = TasksLeftBehind();
    if (left.tasks.empty() || left.destroying > 0 || left.looking) return;
    left.looking = true;
    for (bool cancelled = true; cancelled && !left.tasks.empty();) {
        cancelled = false;
        std::vector<std::shared_ptr<TaskState>> tasks = std::exchange(left.tasks, {});
        for (std::shared_ptr<TaskState>& task : tasks) {
            if (task->status != TaskState::Status::Pending) continue;
            if (task.use_count() <= 2) {
                task->Cancel();
                cancelled = true;
            } else {
                left.tasks.push_back(std::move(task));
            }
        }
    }
    left.tasks.clear();
    left.looking = false;
}
}  // namespace

int64_t FramesOfUnknownExtent() {
    return FramesOffTheHeap();
}

void EndWithTheFrame(std::vector<std::shared_ptr<TaskState>> tasks) {
    LeftBehind& left = TasksLeftBehind();
    for (std::shared_ptr<TaskState>& task : tasks) {
        if (task && task->status == TaskState::Status::Pending && task->IsCoroutine() && !task->detached) {
            left.tasks.push_back(std::move(task));
        }
    }
    CancelWhatNobodyHolds();
}

Lifeline FrameReferredBy(const void* callback, size_t size) {
    const auto& frames = LiveFrames();
    if (frames.empty()) return {};
    const auto* begin = static_cast<const char*>(callback);
    for (size_t at = 0; at + sizeof(void*) <= size; at += alignof(void*)) {
        const char* word = nullptr;
        std::memcpy(&word, begin + at, sizeof word);
        // What points into the callback itself is a capture's own part, such as a short text, wherever it lies.
        if (std::less_equal<>()(begin, word) && std::less<>()(word, begin + size)) continue;
        auto found = frames.upper_bound(word);
        if (found == frames.begin()) continue;
        TaskState& task = *(--found)->second;
        if (task.FrameHolds(word)) return task.FrameLifeline();
    }
    return {};
}

void TaskState::Begin(std::coroutine_handle<> coroutine, const Object* newOwner, std::shared_ptr<TaskState> self) {
    _coroutine = coroutine;
    if (const FrameMemory last = std::exchange(LastFrame(), {}); last.begin == coroutine.address()) {
        _frameBegin = static_cast<const char*>(last.begin);
        _frameSize = last.size;
        LiveFrames()[_frameBegin] = this;
    } else {
        ++FramesOffTheHeap();
    }
    _self = std::move(self);
    _running = true;
    if (App* app = App::Find()) app->_tasks.Append(_appLink);
    if (newOwner && newOwner->IsAlive()) {
        owner = newOwner;
        owner->_tasks.Append(_ownerLink);
    } else if (newOwner) {
        _cancelAtNextWait = true;
    }
}

bool TaskState::Suspend() {
    _running = false;
    if (!_cancelAtNextWait) return true;
    Finish(Status::Cancelled);
    return false;
}

void TaskState::Resume() {
    if (_cancelAtNextWait) return Finish(Status::Cancelled);
    _running = true;
    _coroutine.resume();
}

void TaskState::Finish(Status outcome) {
    if (status != Status::Pending) return;
    std::shared_ptr<TaskState> keepAlive = std::move(_self);
    ownHolders = keepAlive ? 1 : 0;
    status = outcome;
    _ownerLink.Leave();
    _appLink.Leave();
    if (_frameBegin) LiveFrames().erase(_frameBegin);
    if (auto coroutine = std::exchange(_coroutine, nullptr)) {
        ++TasksLeftBehind().destroying;
        coroutine.destroy();
        --TasksLeftBehind().destroying;
    }
    owner = nullptr;
    if (_frame.WasStarted()) _frame.Cut();
    while (Waiter* waiter = waiters.First()) {
        waiter->link.Leave();
        waiter->Wake();
    }
    ownHolders = 0;
    CancelWhatNobodyHolds();
}

void TaskState::Cancel() {
    if (!_running) return Finish(Status::Cancelled);
    _cancelAtNextWait = true;
    Detach();
}

void TaskState::CancelAll(Link<TaskState>& ring, bool onlyRoutines) {
    ring.ForEach([&](TaskState& task) { task._cancelAtNextWait |= task.isRoutine || !onlyRoutines; });
    ring.ForEach([](TaskState& task) {
        if (task._cancelAtNextWait) task.Cancel();
    });
}

void TaskState::Detach() {
    _ownerLink.Leave();
    owner = nullptr;
}

bool TaskState::FrameHolds(const void* address) const {
    const auto* at = static_cast<const char*>(address);
    return _frameBegin && std::less_equal<>()(_frameBegin, at) && std::less<>()(at, _frameBegin + _frameSize);
}

const Lifeline& TaskState::FrameLifeline() {
    if (!_frame.WasStarted()) _frame = Lifeline::Start();
    if (status != Status::Pending) _frame.Cut();
    return _frame;
}

void TaskState::MakeRoutineOf(const Object& newOwner) {
    isRoutine = true;
    if (owner || !_coroutine) return;
    owner = &newOwner;
    owner->_tasks.Append(_ownerLink);
}

void TaskState::Rethrow() {
    errorSeen = true;
    if (status == Status::Cancelled) throw Cancelled();
    if (error) std::rethrow_exception(error);
}

void TaskState::Catch() {
    try {
        throw;
    } catch (const Cancelled&) {
        ending = Status::Cancelled;
    } catch (...) {
        ending = Status::Failed;
        error = std::current_exception();
    }
}

TaskAwaiter::~TaskAwaiter() {
    if (!link.IsLinked()) return;
    link.Leave();
    // What a frame awaits ends with the frame, whoever owns it: a task that nobody else holds stops with the task that
    // waited for it. Such a task has three holders: itself, this awaiter, and the handle that was awaited, a temporary
    // or one that lives in the frame (a parameter or a local). Work that must go on is held by someone else, or
    // detached.
    const bool frameHandle = _ownsHandle || (_handle && _waiting->FrameHolds(_handle));
    if (frameHandle && _awaited->IsCoroutine() && !_awaited->detached && _awaited.use_count() <= 3) {
        _awaited->Cancel();
    }
}

void TaskAwaiter::_park(TaskState& waiting) {
    _waiting = &waiting;
    _awaited->waiters.Append(link);
    waiting.Suspend();
}

}  // namespace detail

namespace {
Task<> Await(Wait wait) {
    co_await wait;
}
}  // namespace

AnyTask::AnyTask(Wait wait) : AnyTask(Await(std::move(wait))) {}

void AnyTask::Cancel() const {
    if (IsRunning()) std::shared_ptr(_state)->Cancel();
}

void AnyTask::Detach() const {
    if (!_state) return;
    if (_state->owner) throw std::logic_error("A task that belongs to an object cannot outlive it");
    _state->detached = true;
}

}  // namespace atrium::inline base
