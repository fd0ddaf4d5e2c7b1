#pragma once

#include <chrono>
#include <functional>

#include "platform/base/App.h"
#include "platform/base/Task.h"
#include "tests/stage/LogWatch.h"
#include "tests/stage/TemporaryFolder.h"

namespace atrium::test {

using namespace std::chrono_literals;
using Duration = std::chrono::duration<double>;

/// One bare app on a virtual clock, with an empty scene and no ports: for testing a few components by themselves.
class Stage {
public:
    /// The clock, the data folder and inline jobs are filled in.
    explicit Stage(AppOptions options = {});

    void Step(int frames = 1);
    void Run(Duration duration);
    /// False when the time ran out first.
    bool RunUntil(const std::function<bool()>& condition, Duration limit = 10s);
    /// Runs until the task is done, and gives its result.
    template <class T>
    T Await(Task<T> task, Duration limit = 60s) {
        RunUntil([&] { return task.IsDone(); }, limit);
        return task.Result();
    }

    double frameSeconds = 0.02;
    std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>();
    TemporaryFolder folder;
    LogWatch log;
    App app;
};

}  // namespace atrium::test
