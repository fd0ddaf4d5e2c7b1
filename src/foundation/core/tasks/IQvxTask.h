#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/core/CallbackList.h"

namespace atrium::core {

class IQvxTask;

/// Holds a task of either kind: it shares a plain one, and refers to a component.
class QvxTaskHandle {
public:
    template <std::derived_from<IQvxTask> T>
    QvxTaskHandle(std::shared_ptr<T> task) : _task(task.get()), _share(std::move(task)) {}
    template <std::derived_from<IQvxTask> T>
    QvxTaskHandle(const Ref<T>& task) : QvxTaskHandle(*task) {}
    QvxTaskHandle(IQvxTask& task);

    IQvxTask* Get() const { return _task.Get(); }
    IQvxTask* operator->() const { return &*_task; }
    bool operator==(const QvxTaskHandle& other) const { return Get() == other.Get(); }

private:
    Ref<IQvxTask> _task;
    std::shared_ptr<IQvxTask> _share;
};

/// A named unit of work that first does its own part and then runs its children, one after the other.
/// Derive from `QvxTaskAbstract` or `QvxMonoTaskAbstract`: work in `_execute`, and call `_complete` when it is done.
class IQvxTask {
public:
    using Callback = Action<IQvxTask&>;

    virtual ~IQvxTask() = default;

    std::string name;

    bool Running() const { return _running; }
    /// From 0 to 1. The task's own work and each child have an equal share.
    float Progress() const { return _progress; }
    Ref<IQvxTask> Parent() const { return _parent; }

    IQvxTask& Run();
    virtual IQvxTask& Cancel() { return *this; }
    /// Drops callbacks, children and parent.
    virtual void Dispose();

    IQvxTask& AddChild(QvxTaskHandle task) { return AddChildAt(std::move(task), -1); }
    /// An index outside the list appends.
    IQvxTask& AddChildAt(QvxTaskHandle task, int index);
    IQvxTask& RemoveChild(const QvxTaskHandle& task);

    IQvxTask& AddStartCallback(Callback callback);
    IQvxTask& RemoveStartCallback(const Callback& callback);
    IQvxTask& AddProgressCallback(Callback callback);
    IQvxTask& RemoveProgressCallback(const Callback& callback);
    IQvxTask& AddCompleteCallback(Callback callback);
    IQvxTask& RemoveCompleteCallback(const Callback& callback);

    /// Adds a part of one share.
    IQvxTask& AdvanceProgress(float value);

protected:
    virtual void _execute() {}
    /// Reports the progress of the task's own work.
    void _setProgress(float value);
    void _complete(bool dispose = true);

    /// Whether the task's own work has a share of its progress.
    bool DoProgressSelf = true;

private:
    friend class QvxTaskHandle;
    friend class QvxTaskAbstract;
    friend class QvxMonoTaskAbstract;

    /// Keeps a plain task alive while its callbacks run, which may drop its last handle.
    virtual std::shared_ptr<IQvxTask> _share() { return nullptr; }
    virtual void _onComplete(bool dispose);
    void _runNextChild();

    CallbackList<IQvxTask&> _startCallbacks, _progressCallbacks, _completeCallbacks;
    std::vector<QvxTaskHandle> _children;
    size_t _nextChild = 0;
    Ref<IQvxTask> _parent;
    float _progress = 0;
    float _myProgress = 0;
    bool _running = false;
};

}  // namespace atrium::core
