/*
 * Carries a task from its start through its own work and its children to completion. `Run` ends in
 * `_execute`, whose work calls `_complete`; that starts the children, each of which calls the
 * parent's `_runNextChild` when it completes, and after the last one `_onComplete` tells the
 * listeners and disposes. Progress goes up from a child to its parent.
 */
#include "foundation/core/tasks/IQvxTask.h"

#include <algorithm>

#include "platform/base/Math.h"

namespace atrium::core {

QvxTaskHandle::QvxTaskHandle(IQvxTask& task) : _task(task), _share(task._share()) {}

IQvxTask& IQvxTask::Run() {
    if (_running) return *this;
    auto alive = _share();
    _running = true;
    _startCallbacks.Call(OnThrow::Keep, *this);
    _progressCallbacks.Call(OnThrow::Keep, *this);
    _execute();
    return *this;
}

void IQvxTask::Dispose() {
    _startCallbacks.Clear();
    _progressCallbacks.Clear();
    _completeCallbacks.Clear();
    _children.clear();
    _nextChild = 0;
    _parent = nullptr;
    _running = false;
}

IQvxTask& IQvxTask::AddChildAt(QvxTaskHandle task, int index) {
    // A task already in the list keeps its place, whatever the index says.
    if (std::ranges::count(_children, task) > 0) return *this;
    task->_parent = this;
    bool inside = index >= 0 && size_t(index) < _children.size();
    _children.insert(inside ? _children.begin() + index : _children.end(), std::move(task));
    return *this;
}

IQvxTask& IQvxTask::RemoveChild(const QvxTaskHandle& task) {
    if (std::erase(_children, task) > 0) task->_parent = nullptr;
    return *this;
}

IQvxTask& IQvxTask::AddStartCallback(Callback callback) {
    _startCallbacks.Add(std::move(callback));
    return *this;
}

IQvxTask& IQvxTask::RemoveStartCallback(const Callback& callback) {
    _startCallbacks.Remove(callback);
    return *this;
}

IQvxTask& IQvxTask::AddProgressCallback(Callback callback) {
    _progressCallbacks.Add(std::move(callback));
    return *this;
}

IQvxTask& IQvxTask::RemoveProgressCallback(const Callback& callback) {
    _progressCallbacks.Remove(callback);
    return *this;
}

IQvxTask& IQvxTask::AddCompleteCallback(Callback callback) {
    _completeCallbacks.Add(std::move(callback));
    return *this;
}

IQvxTask& IQvxTask::RemoveCompleteCallback(const Callback& callback) {
    _completeCallbacks.Remove(callback);
    return *this;
}

IQvxTask& IQvxTask::AdvanceProgress(float value) {
    if (value <= 0) return *this;
    auto alive = _share();
    float before = _progress;
    size_t shares = _children.size() + (DoProgressSelf ? 1 : 0);
    // With three children and its own work there are four shares, so a value of 0.5 adds 0.125.
    // The parent gets what was really added after the clamp, and divides it by its own shares.
    _progress = shares == 0 ? 1 : Clamp01(before + value / float(shares));
    if (_parent) _parent->AdvanceProgress(_progress - before);
    _progressCallbacks.Call(OnThrow::Keep, *this);
    return *this;
}

void IQvxTask::_setProgress(float value) {
    value = Clamp01(value);
    // Turns a level into a step: levels of 0.3 and then 0.5 pass on 0.3 and 0.2.
    AdvanceProgress(value - std::exchange(_myProgress, value));
}

void IQvxTask::_complete(bool dispose) {
    if (_children.empty()) return _onComplete(dispose);
    _runNextChild();
}

void IQvxTask::_runNextChild() {
    while (_nextChild < _children.size() && !_children[_nextChild].Get()) ++_nextChild;
    if (_nextChild >= _children.size()) return _onComplete(true);

    // The index moves on before the child runs, and the handle is a copy, because a child that
    // completes at once comes back here from inside `Run` and may even dispose this list.
    QvxTaskHandle child = _children[_nextChild++];
    try {
        child->AddCompleteCallback({this, &IQvxTask::_runNextChild}).Run();
    } catch (...) {
        // The sequence goes on if the child still completes.
    }
}

void IQvxTask::_onComplete(bool dispose) {
    auto alive = _share();
    _progress = 1;
    _progressCallbacks.Call(OnThrow::Keep, *this);
    _completeCallbacks.Call(OnThrow::Keep, *this);
    if (dispose) Dispose();
}

}  // namespace atrium::core
