/*
 * Drives a single app by hand: a frame moves the virtual clock on and then steps the app, so
 * simulated time passes only through these methods.
 */
#include "tests/stage/Stage.h"

#include <cmath>

namespace atrium::test {
namespace {

AppOptions Staged(AppOptions options, std::shared_ptr<IClock> clock, const Path& folder) {
    options.clock = std::move(clock);
    // A caller's own data folder is kept, while the other settings here override what was passed
    // in.
    if (options.dataFolder.empty()) options.dataFolder = folder;
    options.inlineJobs = true;
    options.printLog = false;
    return options;
}

}  // namespace

// `clock` and `folder` are used here, so they must be declared before `app`.
Stage::Stage(AppOptions options) : app(Staged(std::move(options), clock, folder.Get())) {
    log.Watch("stage");
}

void Stage::Step(int frames) {
    while (frames-- > 0) {
        clock->Advance(frameSeconds);
        app.Step();
    }
}

void Stage::Run(Duration duration) {
    // Rounds to whole frames: 1 s at 0.02 s makes 50.
    Step(int(std::lround(duration.count() / frameSeconds)));
}

bool Stage::RunUntil(const std::function<bool()>& condition, Duration limit) {
    app.MakeCurrent();
    // The condition is tested before the first step and once more at the limit, ahead of the time.
    for (double end = clock->Seconds() + limit.count(); !condition(); Step()) {
        if (clock->Seconds() >= end) return false;
    }
    return true;
}

}  // namespace atrium::test
