#pragma once

#include <deque>

#include "foundation/core/tasks/IQvxTask.h"

namespace atrium::core {

/// Runs tasks one at a time, in the order they came, once it was started.
class QvxTaskQueue : public Object {
public:
    explicit QvxTaskQueue(std::string name = {}) : _name(std::move(name)) {}

    const std::string& Name() const { return _name; }
    bool Running() const { return bool(_current); }
    bool Started() const { return _started; }

    QvxTaskQueue& Start();
    QvxTaskQueue& Add(QvxTaskHandle task);
    /// A running task is left to itself, and the next one starts.
    QvxTaskQueue& Remove(QvxTaskHandle task);
    /// Disposes all tasks. The queue can be filled and started again.
    void Dispose();

private:
    void _runHead();
    void _onTaskComplete(IQvxTask& task) { Remove(task); }

    std::string _name;
    std::deque<QvxTaskHandle> _tasks;
    Ref<IQvxTask> _current;
    bool _started = false;
};

}  // namespace atrium::core
