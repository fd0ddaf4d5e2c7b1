// The studio's snapping corner: its table of notes, boxes and models, the board and the canvas; a note brought to
// the board, the vase set down with its shadow, a box stacked on another, and the notes that the workshop keeps on its
// board and canvas.

#include "foundation/model/saved/SpawnInfo.h"
#include "foundation/model/wire/Vocabulary.h"
#include "platform/relay/Client.h"
#include "platform/relay/View.h"
#include "tests/harness/Simulation.h"
#include "tests/tour/Tour.h"
#include "world/interaction/buttons/Button.h"
#include "world/objects/physics/PhysicsTemplate.h"
#include "world/objects/snapping/DynamicSnappableObject.h"
#include "world/objects/templates/SnapTools.h"

namespace atrium::tour {

using namespace std::chrono_literals;

namespace {

/// The first tool whose model has that name: a tool's own name carries its id.
scene::Node& ModelOf(test::Client& client, std::string_view model) {
    return *client.Ask([&] {
        for (const Ref<objects::BuiltInModel>& each : scene::FindAll<objects::BuiltInModel>())
            if (each->model && each->model->name == model) return each->model;
        throw std::invalid_argument(fmt::format("no model {}", model));
    });
}

}  // namespace

void Snapping(Album& album) {
    test::Simulation sim;
    test::Client& host = sim.Enter("host", "Studio");
    const Vec3 table = host.Ask([&] { return host.At("Snap Table").Position(); });
    // From the hall's side of the table: the table, the board and the canvas.
    host.StandAt(table + Vec3(-2.1f, 0, -0.2f));
    host.LookAt(table + Vec3(0, 0.8f, 0.75f));
    host.Wait(1);
    host.Screenshot(album.Next("the-snapping-corner"));

    // A note spawned before the board, its back to it, brought on and let go.
    scene::Node& board = ModelOf(host, "Board");
    const Pose before = host.Ask([&] { return Pose{board.PointToWorld({0.25f, 0.1f, -0.3f}), board.Rotation()}; });
    host.Ask([&] {
        relay::Client& relay = relay::Client::Current();
        model::SpawnInfo request{.tool = objects::kSnapNoteTemplate, .senderId = uint8_t(relay.Me().ActorNumber())};
        request.SetPose(before);
        relay.Raise(model::PhotonEvents::DynamicToolInstantiate, request.GetShortData(),
                    {.receivers = relay::Receivers::Master});
        relay.Flush();
        return 0;
    });
    host.StandAt(host.Ask([&] { return board.PointToWorld({0.1f, 0, -0.9f}); }) * Vec3(1, 0, 1));
    host.LookAt(host.Ask([&] { return board.Position(); }));
    host.Wait(1.5f);
    const Ref<scene::Node> spawned = host.Ask([&] {
        for (const Ref<objects::BuiltInModel>& each : scene::FindAll<objects::BuiltInModel>())
            if (each->model && each->model->name == "Memo" && each->Get<relay::View>()->sceneId == 0)
                return each->model;
        return Ref<scene::Node>();
    });
    if (spawned && host.Grab(*spawned)) {
        host.MoveHandBy(host.Ask([&] { return board.DirectionToWorld({0, 0, 0.27f}); }), test::Side::Right, 0.5f);
        host.Wait(0.5f);
        host.Release();
        host.Wait(0.5f);
        host.Screenshot(album.Next("a-note-on-the-board"));
    }
    scene::Node& vase = ModelOf(host, "Vase_SNAP-Y");
    host.StandAt(host.Ask([&] { return vase.Position(); }) + Vec3(-0.45f, 0, 0));
    host.LookAt(host.Ask([&] { return vase.Position(); }));
    if (host.Grab(vase)) {
        host.MoveHandBy({0, 0.15f, 0});
        host.Wait(0.3f);
        host.MoveHandBy({0, -0.13f, 0});
        host.Wait(0.5f);
        host.Release();
        host.RestHand();
        host.StandAt(host.Ask([&] { return vase.Position(); }) + Vec3(-0.7f, 0, 0.25f));
        host.LookAt(host.Ask([&] { return vase.Position(); }));
        host.Wait(1.2f);
        host.Screenshot(album.Next("the-vase-set-down"));

        // With the snap toggles on, one box is stacked on the other.
        const std::vector<Ref<scene::Node>> boxes = host.Ask([&] {
            std::vector<Ref<scene::Node>> found;
            for (const Ref<objects::BuiltInModel>& each : scene::FindAll<objects::BuiltInModel>())
                if (each->model && each->model->name == "Box") found.push_back(each->model);
            return found;
        });
        if (boxes.size() >= 2) {
            scene::Node &below = *boxes[0], &box = *boxes[1];
            const Ref<objects::DynamicSnappableObject> snappable =
                host.Ask([&] { return box.Parent()->Get<objects::DynamicSnappableObject>(); });
            host.StandAt(host.Ask([&] { return box.Position(); }) * Vec3(1, 0, 1) + Vec3(-0.6f, 0, 0));
            host.LookAt(host.Ask([&] { return box.Position(); }));
            if (snappable) host.Poke(*host.Ask([&] { return Ref<scene::Node>(snappable->snappingButton->GetNode()); }));
            host.Wait(0.3f);
            const Vec3 belowAt = host.Ask([&] { return below.Position(); });
            if (host.Grab(box)) {
                host.MoveHandBy({0, 0.25f, 0});
                host.MoveHandBy(belowAt + Vec3(0, 0.3f, 0) - host.Ask([&] { return box.Position(); }),
                                test::Side::Right, 0.4f);
                host.MoveHandBy({0, -0.12f, 0}, test::Side::Right, 0.4f);
                host.Wait(0.5f);
                host.Release();
                host.RestHand();
                host.StandAt(belowAt * Vec3(1, 0, 1) + Vec3(-0.9f, 0, 0.35f));
                host.LookAt(belowAt + Vec3(0, 0.1f, 0));
                host.Wait(1.2f);
                host.Screenshot(album.Next("a-box-stacked-on-the-other"));
            }
        }
    }

    // The workshop keeps a stack of notes on the board and a note on the canvas.
    test::Client& visitor = sim.Enter("user", "Workshop");
    visitor.Wait(12);
    const Vec3 corner = visitor.Ask([&] { return visitor.At("Snap Table").Position(); });
    visitor.StandAt(corner + Vec3(-2.2f, 0, 0));
    visitor.LookAt(corner + Vec3(0, 1.1f, 0));
    visitor.Wait(0.5f);
    visitor.Screenshot(album.Next("the-workshops-saved-notes"));
}

}  // namespace atrium::tour
