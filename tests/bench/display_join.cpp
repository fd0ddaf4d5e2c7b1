// How long a late joiner waits for the room's picture: the master plays the clock on the studio's wall screen, and a
// second user enters and faces it; the figure runs from the first frame of the joiner's studio to the first at which
// its wall screen plays the clip, free of the loading sign, within the drift threshold of the master's position.

#include <cmath>

#include "foundation/model/media/MediaNode.h"
#include "tests/bench/support/Bench.h"
#include "tests/harness/Simulation.h"
#include "tools/display/facade/DisplayFacade.h"
#include "tools/display/loading/DisplayLoadingIndicator.h"
#include "tools/display/managers/MediaManager.h"
#include "tools/display/managers/PlaybackManager.h"

using namespace atrium;
using namespace std::chrono_literals;

namespace {

constexpr const char* kWall = "Displays/Wall Display";

struct Picture {
    bool playing = false, waiting = true;
    float time = 0;
};

Picture WallOf(const test::Client& client) {
    return client.Ask([&] {
        const Ref<scene::Node> node = client.FindNode(kWall);
        const Ref<display::DisplayFacade> wall = node ? node->Get<display::DisplayFacade>() : nullptr;
        if (!wall) return Picture{};
        return Picture{wall->GetPlaybackManager()->IsPlaying(),
                       wall->IsActivelySyncing() || wall->mediaManager->loadingIndicator->IsVisible(),
                       wall->GetPlaybackManager()->CurrentTime()};
    });
}

}  // namespace

int main() {
    test::Simulation sim;
    sim.frameSeconds = 1.0 / 72;
    test::Client& host = sim.Enter("host", "Studio");
    host.device->delay = 0.01;
    host.StandBefore(host.At(kWall), 2.4f);
    sim.Run(1s);
    host.Ask([&] {
        auto& wall = *host.At(kWall).Get<display::DisplayFacade>();
        wall.LoadMedia(std::make_shared<model::VideoNode>("Workspaces/studio/videos/Clock.mp4"), true);
        wall.SetLoop(true);
        return 0;
    });
    sim.RunUntil([&] { return WallOf(host).playing; }, 20s);
    sim.Run(10s);

    // The joiner's entering is the first frame that its app has the studio: from then on it faces the wall screen.
    double entering = 0, playing = 0, shown = 0;
    sim.onFrame = [&] {
        test::Client* joiner = sim.Clients().size() > 1 ? sim.Clients()[1] : nullptr;
        if (shown || !joiner) return;
        if (!entering) {
            if (!joiner->FindNode(kWall)) return;
            entering = sim.clock->Seconds();
            joiner->StandBefore(joiner->At(kWall), 2.4f);
        }
        const Picture own = WallOf(*joiner), room = WallOf(host);
        if (!playing && own.playing && !own.waiting) playing = sim.clock->Seconds();
        if (own.playing && !own.waiting &&
            std::abs(own.time - room.time) <= display::DisplayFacade::SpeedCorrectionThreshold) {
            shown = sim.clock->Seconds();
        }
    };
    test::Client& user = sim.Enter("user", "Studio");
    user.device->delay = 0.01;
    const double faded = sim.clock->Seconds();
    const bool arrived = sim.RunUntil([&] { return shown > 0; }, 60s);
    sim.onFrame = {};
    fmt::print("  the room faded in {:.0f} ms after its scene was there; the clip played from {:.0f} ms{}\n",
               1e3 * (faded - entering), 1e3 * (playing - entering), arrived ? "" : "; the room's frame never came");
    bench::Report("display.join_ms", 1e3 * ((arrived ? shown : sim.clock->Seconds()) - entering), "ms");
}
