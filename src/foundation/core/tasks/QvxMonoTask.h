#pragma once

#include "foundation/core/tasks/IQvxTask.h"
#include "platform/scene/Component.h"

namespace atrium::core {

/// A task that is given its name once it stands on its node.
class IQvxMonoTask {
public:
    virtual ~IQvxMonoTask() = default;
    virtual IQvxTask& Init(std::string taskName = {}) = 0;
};

/// A task that is a component, for work that needs frame hooks or timed calls.
class QvxMonoTaskAbstract : public scene::Component, public IQvxTask, public IQvxMonoTask {
public:
    using IQvxTask::Run;

    IQvxTask& Init(std::string taskName = {}) override;
    /// Completes it without progress reports, and without running its children.
    IQvxTask& Cancel() override;
    bool IsCancelled() const { return _cancelled; }

private:
    void _onComplete(bool dispose) override;

    bool _cancelled = false;
};

/// Waits for a time, rounded up to whole ticks.
class QvxMonoWaitTask : public QvxMonoTaskAbstract {
public:
    using QvxMonoTaskAbstract::Init;
    IQvxTask& Init(float waitForSeconds, std::string pName = {});
    void Dispose() override;

protected:
    void _execute() override;

private:
    float _waitForSeconds = 0;
    float _tick = 0.5f;
    float _ticks = 0;
};

}  // namespace atrium::core
