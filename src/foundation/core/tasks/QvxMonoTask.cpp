/*
 * Ends component tasks early by a cancel, or after a wait made of timed calls. `_running` is
 * already false when the complete callbacks are called.
 */
#include "foundation/core/tasks/QvxMonoTask.h"

namespace atrium::core {

IQvxTask& QvxMonoTaskAbstract::Init(std::string taskName) {
    name = std::move(taskName);
    return *this;
}

IQvxTask& QvxMonoTaskAbstract::Cancel() {
    _cancelled = true;
    _progressCallbacks.Clear();
    _onComplete(true);
    return *this;
}

void QvxMonoTaskAbstract::_onComplete(bool dispose) {
    IQvxTask::_running = false;
    IQvxTask::_onComplete(dispose);
}

IQvxTask& QvxMonoWaitTask::Init(float waitForSeconds, std::string pName) {
    _waitForSeconds = waitForSeconds;
    // A wait shorter than a tick becomes one tick of its own length.
    _tick = std::min(_tick, waitForSeconds);
    return QvxMonoTaskAbstract::Init(std::move(pName));
}

void QvxMonoWaitTask::Dispose() {
    CancelCalls("tick");
    IQvxTask::Dispose();
}

void QvxMonoWaitTask::_execute() {
    if (_ticks >= _waitForSeconds) return _complete();
    // A wait of 1.2 with ticks of 0.5 gets here three times and completes on the fourth call, at
    // 1.5.
    _ticks += _tick;
    CallAfter("tick", _tick, {this, &QvxMonoWaitTask::_execute});
    if (DoProgressSelf) _setProgress(_ticks / _waitForSeconds);
}

}  // namespace atrium::core
