#pragma once

#include <deque>

#include "foundation/core/tasks/IQvxTask.h"

namespace atrium::core {

/// Tasks that run one at a time, in the order they came.
class IQvxTaskQueue {
public:
    virtual ~IQvxTaskQueue() = default;
    virtual const std::string& Name() const = 0;
    virtual bool Running() const = 0;
    virtual bool Started() const = 0;
    virtual IQvxTaskQueue& Start() = 0;
    virtual IQvxTaskQueue& Add(QvxTaskHandle task) = 0;
    virtual IQvxTaskQueue& Remove(QvxTaskHandle task) = 0;
};

/// Runs tasks one at a time, in the order they came, once it was started.
class QvxTaskQueueAbstract : public Object, public IQvxTaskQueue {
public:
    explicit QvxTaskQueueAbstract(std::string name = {}) : _name(std::move(name)) {}

    const std::string& Name() const override { return _name; }
    bool Running() const override { return bool(_current); }
    bool Started() const override { return _started; }

    QvxTaskQueueAbstract& Start() override;
    QvxTaskQueueAbstract& Add(QvxTaskHandle task) override;
    /// A running task is left to itself, and the next one starts.
    QvxTaskQueueAbstract& Remove(QvxTaskHandle task) override;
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

class QvxTaskQueue final : public QvxTaskQueueAbstract {
public:
    using QvxTaskQueueAbstract::QvxTaskQueueAbstract;
};

}  // namespace atrium::core
