#pragma once

#include "foundation/core/tasks/IQvxTask.h"

namespace atrium::core {

/// A task that is a plain object. Make it with `std::make_shared`; its queue or parent keeps it alive.
class QvxTaskAbstract : public Object, public IQvxTask, public std::enable_shared_from_this<QvxTaskAbstract> {
public:
    explicit QvxTaskAbstract(std::string taskName = {}) { name = std::move(taskName); }

private:
    std::shared_ptr<IQvxTask> _share() override { return weak_from_this().lock(); }
};

/// A group: it only runs its children.
class QvxTask : public QvxTaskAbstract {
public:
    using QvxTaskAbstract::QvxTaskAbstract;

protected:
    void _execute() override {
        if (DoProgressSelf) _setProgress(1);
        _complete();
    }
};

}  // namespace atrium::core
