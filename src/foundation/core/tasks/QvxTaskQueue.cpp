/*
 * Keeps the running task at the head of the list until its complete callback calls `Remove`, which
 * takes it out and starts the next. While `_current` is set, no other task is started.
 */
#include "foundation/core/tasks/QvxTaskQueue.h"

#include <algorithm>

#include "platform/base/Log.h"

namespace atrium::core {

QvxTaskQueueAbstract& QvxTaskQueueAbstract::Start() {
    _started = true;
    _runHead();
    return *this;
}

QvxTaskQueueAbstract& QvxTaskQueueAbstract::Add(QvxTaskHandle task) {
    _tasks.push_back(std::move(task));
    _runHead();
    return *this;
}

QvxTaskQueueAbstract& QvxTaskQueueAbstract::Remove(QvxTaskHandle task) {
    auto found = std::ranges::find(_tasks, task);
    if (found == _tasks.end()) return *this;
    _tasks.erase(found);
    if (_current == task.Get()) {
        task->RemoveCompleteCallback({this, &QvxTaskQueueAbstract::_onTaskComplete});
        _current = nullptr;
    }
    _runHead();
    return *this;
}

void QvxTaskQueueAbstract::Dispose() {
    _current = nullptr;
    _started = false;
    // The list is emptied first, so a task added during these calls is not disposed with them.
    for (const QvxTaskHandle& task : std::exchange(_tasks, {})) {
        if (task.Get()) task->Dispose();
    }
    Log::Info("Task queue disposed");
}

void QvxTaskQueueAbstract::_runHead() {
    if (!_started || _current) return;
    while (!_tasks.empty() && !_tasks.front().Get()) _tasks.pop_front();
    if (_tasks.empty()) return;

    QvxTaskHandle head = _tasks.front();
    // Set before `Run`, since a task that completes at once calls `Remove` from inside it, which
    // must find it current to free the queue.
    _current = head.Get();
    head->AddCompleteCallback({this, &QvxTaskQueueAbstract::_onTaskComplete}).Run();
}

}  // namespace atrium::core
