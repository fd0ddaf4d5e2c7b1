// The studio's snapping corner: its table of notes, boxes and models, the board and the canvas; a note brought to
// the board, and the vase set down with its shadow.

#include "tests/harness/Simulation.h"
#include "tests/tour/Tour.h"
#include "world/objects/physics/PhysicsTemplate.h"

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
    host.StandAt(table + Vec3(-1.9f, 0, 0));
    host.LookAt(table + Vec3(0, 0.7f, 0));
    host.Wait(1);
    host.Screenshot(album.Next("the-snapping-corner"));

    scene::Node& note = ModelOf(host, "Memo");
    host.StandAt(host.Ask([&] { return note.Position(); }) + Vec3(-0.45f, 0, 0));
    host.LookAt(host.Ask([&] { return note.Position(); }));
    if (host.Grab(note)) {
        const Vec3 board = host.Ask([&] { return ModelOf(host, "Board").Position(); });
        host.MoveHandTo(board + Vec3(-0.12f, 0.1f, 0));
        host.LookAt(board);
        host.Wait(0.5f);
        host.Screenshot(album.Next("a-note-on-the-board"));
        host.Release();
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
        host.Wait(1.2f);
        host.LookAt(host.Ask([&] { return vase.Position(); }));
        host.Screenshot(album.Next("the-vase-set-down"));
    }
}

}  // namespace atrium::tour
