// The budgets of lines in space: a newcomer in a room of 300 full lines, the frame of a room with 600, and what a
// stroke allocates once its first segment is done.

#include "platform/base/App.h"
#include "tests/bench/support/Bench.h"
#include "tests/bench/support/Lines.h"
#include "tests/harness/Simulation.h"
#include "tools/drawing/lines/VRDrawManager.h"
#include "tools/drawing/lines/VRLine.h"

using namespace atrium;
using namespace std::chrono_literals;

namespace {

int FinishedLines(test::Client& client) {
    return client.Ask([] {
        const Ref<drawing::VRDrawManager> store = scene::FindFirst<drawing::VRDrawManager>();
        if (!store) return 0;
        int finished = 0;
        for (const Ref<drawing::VRLine>& line : store->GetAllLines()) finished += line->IsLineFinished();
        return finished;
    });
}

void Join() {
    test::Simulation sim;
    test::Client& host = sim.Enter("host", "Studio");
    // 10 ms each way: a round trip of 20 ms.
    host.device->delay = 0.01;
    bench::FillWithLines(host, 300);
    sim.Run(2s);

    double entering = 0, shown = 0, longest = 0, longestOfTheRoom = 0;
    sim.onFrame = [&] {
        test::Client* joiner = sim.Clients().size() > 1 ? sim.Clients()[1] : nullptr;
        if (shown || !joiner || !joiner->Find<drawing::VRDrawManager>()) return;
        // The frame that builds the scene is the room's, not the lines'.
        if (!entering) return void(entering = sim.clock->Seconds());
        // Until the lines arrive, the frames are those of a room that is starting.
        const int finished = FinishedLines(*joiner);
        const bool arrived =
            finished || joiner->Ask([] { return scene::FindFirst<drawing::VRDrawManager>()->IsReadingLines(); });
        (arrived ? longest : longestOfTheRoom) =
            std::max(arrived ? longest : longestOfTheRoom, joiner->lastFrameSeconds);
        if (finished == 300) shown = sim.clock->Seconds();
    };
    test::Client& user = sim.Enter("user", "Studio");
    user.device->delay = 0.01;
    const bool arrived = sim.RunUntil([&] { return shown > 0; }, 60s);
    sim.onFrame = {};
    if (!arrived) fmt::print("  only {} of 300 lines arrived\n", FinishedLines(user));
    fmt::print("  the longest frame before the lines arrived: {:.1f} ms\n", 1e3 * longestOfTheRoom);
    bench::Report("drawing.join_ms_300", 1e3 * ((arrived ? shown : sim.clock->Seconds()) - entering), "ms");
    bench::Report("drawing.join_ms_300.longest_frame", 1e3 * longest, "ms");
}

void Frame() {
    test::Simulation empty(1), full(2);
    test::Client& alone = empty.Enter("host", "Studio");
    test::Client& busy = full.Enter("host", "Studio");
    bench::FillWithLines(busy, 600);
    empty.Run(3s);
    full.Run(3s);
    const std::vector<double> frames = bench::SteadyFrames(2, [&](size_t which) {
        test::Simulation& sim = which == 0 ? empty : full;
        test::Client& client = which == 0 ? alone : busy;
        sim.Step();
        return client.lastFrameSeconds;
    });
    fmt::print("  {:.2f} ms a frame with 600 lines, {:.2f} ms without\n", 1e3 * frames[1], 1e3 * frames[0]);
    bench::Report("drawing.frame_ms_600", frames[1] / frames[0], "ratio");
}

void Stroke() {
    test::Simulation sim;
    test::Client& host = sim.Enter("host", "Studio");
    const Vec3 from{0, 1.2f, 3};
    const Ref<drawing::VRDrawManager> store = host.Find<drawing::VRDrawManager>();
    const int id = host.Ask([&] { return store->AddNewLine(from, 0.01f, 0.01f, kWhite, 0, 0, true); });
    // A point a physics step, with the app's frames between them, as a pen draws: they send what was queued.
    int point = 1;
    const auto step = [&] {
        host.Ask([&] {
            const float t = float(point++) * 0.002f;
            store->UpdateLine(id, from + Vec3(std::sin(t), std::cos(t) * 0.3f, 0), false, false, true);
        });
    };
    for (int i = 0; i < 2100; ++i) {
        step();
        sim.Step();
    }
    int64_t allocations = 0;
    for (int i = 0; i < 1000; ++i) {
        allocations += bench::CountAllocations(step);
        sim.Step();
    }
    bench::Report("drawing.stroke_allocations", double(allocations) / 1000, "per step");
}

}  // namespace

int main() {
    Join();
    Stroke();
    Frame();
}
