// Entering a saved room with a hundred notes snapped onto the studio's board: from the arrival of the saved tools to
// the moment the last note stands in its place again, in the room's time; and the time of the frame that snaps them.

#include <chrono>

#include "app/scenes/studio/StudioSnapCorner.h"
#include "foundation/model/saved/SpawnInfo.h"
#include "foundation/model/wire/Vocabulary.h"
#include "platform/relay/Client.h"
#include "platform/relay/View.h"
#include "platform/scene/Scenes.h"
#include "tests/bench/support/Bench.h"
#include "tests/harness/Simulation.h"
#include "world/objects/snapping/SnappableObject.h"
#include "world/objects/templates/SnapTools.h"
#include "world/room/tools/ToolRegistry.h"
#include "world/tooling/save/SessionStore.h"

using namespace atrium;
using namespace atrium::test;

namespace {

constexpr int kNotes = 100;

/// On the board's face, in a grid of ten by ten, in the board's frame.
Vec3 PlaceOf(int note) {
    return {float(note % 10) * 0.11f - 0.5f, float(note / 10) * 0.07f - 0.33f, -0.015f};
}

std::vector<Ref<objects::SnappableObject>> SpawnedNotes() {
    std::vector<Ref<objects::SnappableObject>> notes;
    for (const Ref<objects::SnappableObject>& note : scene::FindAll<objects::SnappableObject>()) {
        const Ref<relay::View> view = note->Get<relay::View>();
        if (view && view->sceneId == 0) notes.push_back(note);
    }
    return notes;
}

/// How many notes stand where they were saved.
int InPlace() {
    const Ref<scene::Node> board = room::ToolRegistry::FindToolInstance(scenes::kSnapBoardToolId);
    int count = 0;
    for (const Ref<objects::SnappableObject>& note : SpawnedNotes()) {
        if (!board || !note->IsSnapped || note->SnapTarget().Get() != board.Get()) continue;
        const Vec3 at = board->PointToLocal(note->rayOrigin->Position());
        if (Distance(Vec3(at.x, at.y, 0), Vec3(note->LocalHitPoint.x, note->LocalHitPoint.y, 0)) < 0.01f) ++count;
    }
    return count;
}

}  // namespace

int main() {
    Simulation sim;
    Client& host = sim.Enter("host", "Studio");
    host.Ask([] {
        relay::Client& relay = relay::Client::Current();
        const Ref<scene::Node> board = room::ToolRegistry::FindToolInstance(scenes::kSnapBoardToolId);
        for (int i = 0; i < kNotes; ++i) {
            model::SpawnInfo request{.tool = objects::kSnapNoteTemplate, .senderId = uint8_t(relay.Me().ActorNumber())};
            // Where it stands once snapped: its back a centimetre off the board's face.
            request.SetPose({board->PointToWorld(PlaceOf(i) - Vec3(0, 0, 0.013f)), board->Rotation()});
            relay.Raise(model::PhotonEvents::DynamicToolInstantiate, request.GetShortData(),
                        {.receivers = relay::Receivers::Master});
        }
        relay.Flush();
        return 0;
    });
    if (!sim.RunUntil([&] { return host.Ask([] { return SpawnedNotes().size() == kNotes; }); }, 60s))
        std::fprintf(stderr, "the notes did not come\n");
    sim.Run(1s);
    // Each note snaps onto the board as a saved one would.
    host.Ask([] {
        int i = 0;
        for (const Ref<objects::SnappableObject>& note : SpawnedNotes()) {
            note->SetSaveState({Value(true), Value(int(model::AxisEnum::Forward)), Value(PlaceOf(i++)),
                                Value(scenes::kSnapBoardToolId)});
        }
        return 0;
    });
    if (!sim.RunUntil([&] { return host.Ask(InPlace) == kNotes; }, 30s))
        std::fprintf(stderr, "only %d snapped\n", host.Ask(InPlace));
    host.Find<tooling::SessionStore>()->SaveSessionData(true);
    sim.Run(1s);
    host.Kill();
    sim.Run(30s);

    // The room's time from the saved tools' arrival to the frame after which the last note is in place, and how
    // long that frame took: the room's own waits for its tools to settle are most of the first.
    double arrived = 0, done = 0, frameSeconds = 0;
    auto last = std::chrono::steady_clock::now();
    sim.intercept = [&](const net::Request& request) -> std::optional<net::Response> {
        if (request.method == "GET" && request.url.ends_with("/savestate/tools")) arrived = sim.clock->Seconds();
        return std::nullopt;
    };
    sim.onFrame = [&] {
        const auto now = std::chrono::steady_clock::now();
        Client& newest = *sim.Clients().back();
        if (arrived > 0 && done == 0 && newest.IsRunning() && newest.Ask(InPlace) == kNotes) {
            done = sim.clock->Seconds();
            frameSeconds = std::chrono::duration<double>(now - last).count();
        }
        last = std::chrono::steady_clock::now();
    };
    sim.Enter("host", "Studio");
    if (!sim.RunUntil([&] { return done > 0; }, 60s))
        std::fprintf(stderr, "only %d in place\n", sim.Clients().back()->Ask(InPlace));
    bench::Report("snap.restore_ms", (done - arrived) * 1e3, "ms");
    bench::Report("snap.restore_frame_ms", frameSeconds * 1e3, "ms");
}
