// The main thread's time for a frame of a user in the studio while its three screens play the clock on the clip
// decoder, each copying its new frames into its pooled texture: the mean of steady frames, with the same frames
// beside the screens showing their posters for a comparison.

#include "foundation/model/media/MediaNode.h"
#include "foundation/rendering/occlusion/Occludable.h"
#include "tests/bench/support/Bench.h"
#include "tests/harness/Simulation.h"
#include "tools/display/facade/DisplayFacade.h"
#include "tools/display/visibility/DisplayVisibilityController.h"

using namespace atrium;
using namespace std::chrono_literals;

int main() {
    test::Simulation sim;
    sim.frameSeconds = 1.0 / 72;
    test::Client& user = sim.Enter("host", "Studio", {.realVideos = true});
    const std::vector<Ref<display::DisplayFacade>> screens = user.FindAll<display::DisplayFacade>();
    // All three count as seen, wherever the user looks.
    user.Ask([&] {
        for (const auto& screen : screens) {
            screen->Get<rendering::Occludable>()->SetEnabled(false);
            screen->GetNode().GetInChildren<display::DisplayVisibilityController>()->SetVisible(true);
        }
        return 0;
    });
    sim.Run(2s);
    const auto frame = [&](size_t) {
        const double start = bench::ThreadSeconds();
        sim.Step();
        return bench::ThreadSeconds() - start;
    };
    const double idle = bench::SteadyFrames(1, frame).front();

    user.Ask([&] {
        for (const auto& screen : screens) {
            screen->LoadMedia(std::make_shared<model::VideoNode>("Workspaces/studio/videos/Clock.mp4"), true);
            screen->SetLoop(true);
        }
        return 0;
    });
    const bool allPlay = sim.RunUntil(
        [&] {
            return user.Ask(
                [&] { return std::ranges::all_of(screens, [](const auto& screen) { return screen->IsPlaying(); }); });
        },
        60s);
    sim.Run(2s);
    const double playing = bench::SteadyFrames(1, frame).front();
    fmt::print("  {} screens{}; with their posters {:.2f} ms a frame\n", screens.size(),
               allPlay ? " playing" : ", not all playing", 1e3 * idle);
    bench::Report("display.main_thread_ms_3", 1e3 * playing, "ms");
}
