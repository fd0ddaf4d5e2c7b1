// Entering a saved room with a hundred notes snapped onto the studio's board: from the arrival of the saved tools to
// the moment the last note stands in its place again, in the room's time.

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
        for (int i = 0; i < kNotes; ++i) {
            model::SpawnInfo request{.tool = objects::kSnapNoteTemplate, .senderId = uint8_t(relay.Me().ActorNumber())};
            request.SetPose({{float(i % 10) * 0.2f - 1, 1, 2}});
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
    if (!sim.RunUntil([&] { return host.Ask(InPlace) == kNotes; }, 30s)) std::fprintf(stderr, "not snapped\n");
    host.Find<tooling::SessionStore>()->SaveSessionData(true);
    sim.Run(1s);
    host.Kill();
    sim.Run(30s);

    // The room's time from the saved tools' arrival to the frame after which the last note is in place.
    double arrived = 0, done = 0;
    sim.intercept = [&](const net::Request& request) -> std::optional<net::Response> {
        if (request.method == "GET" && request.url.ends_with("/savestate/tools")) arrived = sim.clock->Seconds();
        return std::nullopt;
    };
    sim.onFrame = [&] {
        Client& newest = *sim.Clients().back();
        if (arrived > 0 && done == 0 && newest.IsRunning() && newest.Ask(InPlace) == kNotes)
            done = sim.clock->Seconds();
    };
    sim.Enter("host", "Studio");
    if (!sim.RunUntil([&] { return done > 0; }, 60s))
        std::fprintf(stderr, "only %d in place\n", sim.Clients().back()->Ask(InPlace));
    bench::Report("snap.restore_ms", (done - arrived) * 1e3, "ms");
}
