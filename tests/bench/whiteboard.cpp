// One point painted on a whiteboard: on the pen's own client, where the tip's receivers paint it and keep it for the
// others, and on another client, where it arrives in a block of 20 and is replayed into the board.

#include "tools/drawing/whiteboard/Whiteboard.h"

#include "platform/base/App.h"
#include "platform/toolkit/paint/Paint.h"
#include "tests/bench/support/Bench.h"
#include "tools/drawing/whiteboard/DrawSync.h"
#include "tools/drawing/whiteboard/DrawSyncPhoton.h"

using namespace atrium;

namespace {

struct Board {
    Board() {
        scene::Node& board = scene::Node::Create("Board");
        board.SetPosition({0, 1.45f, 0});
        paintable = board.Add<toolkit::PaintableTexture>(
            [](toolkit::PaintableTexture& paint) { paint.size = drawing::kWhiteboardSurface; });
        scene::Node& tip = scene::Node::Create("Tip");
        drawing::AddWhiteboardTip(tip, kBlack);
        sphere = tip.Get<toolkit::PaintSphere>();
        sync = tip.Get<drawing::DrawSync>();
        transport = tip.Get<drawing::DrawSyncPhoton>();
        app.Step();
    }
    /// The next point of a stroke that winds over the board, 2 mm from the one before.
    drawing::HitDataPoint Next() {
        ++count;
        const float t = float(count % 4000) * 0.002f;
        return {.Pressure = 0.8f, .Position = {-0.7f + std::fmod(t, 1.4f), 1.1f + 0.05f * float(count / 700 % 12), 0}};
    }
    void PaintHere() {
        const drawing::HitDataPoint p = Next();
        sphere->HandleHitPoint(p.Preview, p.Priority, p.Pressure, p.Seed, p.Position, p.Rotation);
        sync->HandleHitPoint(p.Preview, p.Priority, p.Pressure, p.Seed, p.Position, p.Rotation);
        if (sync->hitDataPointsList.size() >= 4096) sync->hitDataPointsList.clear();
    }

    std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>();
    App app{{.clock = clock, .inlineJobs = true}};
    Ref<toolkit::PaintableTexture> paintable;
    Ref<toolkit::PaintSphere> sphere;
    Ref<drawing::DrawSync> sync;
    Ref<drawing::DrawSyncPhoton> transport;
    int count = 0;
};

}  // namespace

int main() {
    Board board;
    // In runs of 100, so that the clock's own cost does not count.
    const double here = bench::MedianSeconds(500,
                                             [&] {
                                                 for (int i = 0; i < 100; ++i) board.PaintHere();
                                             }) /
                        100;

    // A block of 20 as a peer sends it: unpacked, checked and replayed.
    std::vector<drawing::HitDataPoint> points;
    for (int i = 0; i < 20; ++i) points.push_back(board.Next());
    const Bytes block = drawing::pointblock::ToArray(points, true);
    const double replay = bench::MedianSeconds(2000, [&] { board.transport->Receive_AddNewPoints(block); });

    bench::Report("whiteboard.paint_us", here * 1e6, "us per point painted here");
    bench::Report("whiteboard.replay_us", replay / 20 * 1e6, "us per point replayed from a peer");
}
