// One snap tick of a held note in a room of 200 colliders: its time, and what it allocates. The note is first near
// a board, with its guide ray shown, then snapped and following the hand along the board.

#include "foundation/session/RestoreState.h"
#include "platform/base/App.h"
#include "platform/physics/Body.h"
#include "platform/physics/Colliders.h"
#include "tests/bench/support/Bench.h"
#include "world/objects/Register.h"
#include "world/objects/snapping/SnappableObject.h"
#include "world/widgets/Register.h"

using namespace atrium;

namespace {

constexpr int kColliders = 200;

struct Room {
    Room() {
        Time::SetFixedDelta(0.02f);
        session::RestoreState::Current().isSpawningFinished = true;
        widgets::Register();
        objects::Register();
        for (int i = 0; i < kColliders; ++i) {
            scene::Node& box = scene::Node::Create("Box");
            box.SetPosition({float(i % 20) * 0.6f - 6, float(i / 20) * 0.4f, 4});
            physics::AddBoxCollider(box, Vec3(0.3f));
        }
        scene::Node& board = scene::Node::Create("Board");
        board.SetPosition({0, 1, 0});
        physics::AddBoxCollider(board, {1, 1, 0.02f});
        board.Add<physics::Body>().SetKinematic(true);

        scene::Node& node = scene::Node::Create("Note");
        node.SetPosition({0, 1, -0.09f});
        physics::AddBoxCollider(node, {0.1f, 0.1f, 0.01f});
        node.Add<physics::Body>().SetKinematic(true);
        scene::Node& origin = node.AddChild("RayOrigin", {0, 0, 0.005f});
        note = node.Add<objects::SnappableObject>([&](objects::SnappableObject& s) {
            s.rayOrigin = origin;
            s.snapAxis = model::AxisEnum::Forward;
        });
        hand = scene::Node::Create("Hand");
        hand->SetPosition({0, 1, -0.2f});
        Run(3);
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            clock->Advance(0.02);
            app.Step();
        }
    }
    /// One tick of the ray, as the note's timer runs it; the hand sways so that each tick finds work.
    void Tick() {
        sway = -sway;
        hand->SetPosition(hand->Position() + Vec3(sway, 0, 0));
        note->SnapRaycast->Raycast(*note->rayOrigin, *hand);
    }

    std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>();
    App app{{.clock = clock, .inlineJobs = true}};
    Ref<objects::SnappableObject> note;
    Ref<scene::Node> hand;
    float sway = 0.001f;
};

}  // namespace

int main() {
    Room room;
    room.note->OnGrabbedCallback(room.hand);
    // Near the board: the guide ray shows and follows.
    room.Tick();
    if (room.note->SnapRaycast->State() != objects::SnapRaycastState::NearSnap) std::fprintf(stderr, "not near\n");
    for (int i = 0; i < 10; ++i) room.Tick();
    const int64_t near = bench::CountAllocations([&] {
        for (int i = 0; i < 100; ++i) room.Tick();
    });
    const double nearSeconds = bench::MedianSeconds(2000, [&] { room.Tick(); });

    // Snapped: the tracking ray follows the hand along the board.
    room.note->GetNode().SetPosition({0, 1, -0.04f});
    room.note->SnapRaycast->ResetRay();
    room.Tick();
    if (room.note->SnapRaycast->State() != objects::SnapRaycastState::Snapped) std::fprintf(stderr, "not snapped\n");
    for (int i = 0; i < 10; ++i) room.Tick();
    const int64_t snapped = bench::CountAllocations([&] {
        for (int i = 0; i < 100; ++i) room.Tick();
    });
    const double snappedSeconds = bench::MedianSeconds(2000, [&] { room.Tick(); });

    bench::Report("snap.tick_allocations", double(near + snapped) / 200, "per tick");
    bench::Report("snap.tick_us", std::max(nearSeconds, snappedSeconds) * 1e6, "us");
}
