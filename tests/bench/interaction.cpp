// The teleport arc's and the UI ray's limits: points, allocations and lengths.

#include "platform/graphics/LineRenderer.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Template.h"
#include "platform/toolkit/rig/Rig.h"
#include "tests/bench/support/Bench.h"
#include "tests/puppet/Puppet.h"
#include "tests/stage/Stage.h"
#include "world/interaction/rig/BuildRig.h"
#include "world/interaction/teleport/VRTK_Custom_BezierPointerRenderer.h"

namespace atrium::interaction {
namespace {

using toolkit::Rig;

constexpr int kFrames = 200;

size_t ArcPoints() {
    Ref<scene::Node> hand = Rig::Hand(xr::Side::Right);
    size_t most = 0;
    for (const auto& line : hand->GetAllInChildren<graphics::LineRenderer>())
        if (line->IsActiveAndEnabled()) most = std::max(most, line->points.size());
    return most;
}

void MeasureArc() {
    test::Stage stage;
    test::Puppet user{[&] { stage.Step(); }};
    scene::Build("Rig", BuildRig);
    scene::Node& room = scene::Node::Create("Room");
    physics::AddBoxCollider(room, {200, 1, 200}, {0, -0.5f, 0});
    physics::AddBoxCollider(room.AddChild("Wall", {0, 1.5f, 3}), {4, 3, 0.2f});
    user.Wait(2.1f);

    // Each frame the hand sways a little, so that the arc, the proxy and the snapping are worked out afresh.
    float sway = 0.002f;
    auto swayFor = [&](int frames) {
        return bench::CountAllocations([&] {
            for (int frame = 0; frame < frames; ++frame) {
                user.MoveHandBy({sway, 0, 0}, xr::Side::Right, 0);
                sway = -sway;
            }
        });
    };
    user.PointAt({0, 0, 2.8f});
    user.Wait(0.3f);
    int64_t idle = swayFor(kFrames);
    // The rig with its input, its managers and the panels' ray, which points at the wall.
    bench::Report("interaction.rig_allocations", double(idle) / kFrames, "per_frame");

    user.PointAt({0, 0, 0.6f});
    user.Press(xr::Button::Primary);
    user.Wait(0.3f);
    bench::Report("interaction.arc_points_near", double(ArcPoints()), "points");
    user.PointAt({0, 0, 2.8f});
    user.Wait(0.3f);
    int64_t aiming = swayFor(kFrames);
    // What the arc and its proxy add to a frame of the rig.
    bench::Report("interaction.arc_allocations", double(aiming - idle) / kFrames, "per_frame");
    user.PointAt({40, 0, 80});
    user.Wait(0.3f);
    bench::Report("interaction.arc_points_far", double(ArcPoints()), "points");
    user.LetGo(xr::Button::Primary);
}

}  // namespace
}  // namespace atrium::interaction

int main() {
    atrium::interaction::MeasureArc();
}
