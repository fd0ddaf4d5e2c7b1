// A trigger zone's box check, which runs every two seconds on every client: the cost of one check while a user stands
// in the zone among other heads and shapes on the same layer.

#include "platform/physics/Body.h"
#include "platform/physics/Colliders.h"
#include "platform/relay/View.h"
#include "tests/bench/support/Bench.h"
#include "tests/stage/Stage.h"
#include "tools/content/triggers/Trigger.h"

using namespace atrium;
using scene::Node;

namespace {

Node& Head(Vec3 position) {
    Node& node = Node::Create("HeadTrigger");
    node.tag = "HMD_Trigger";
    node.SetLayer(scene::layer::kIgnoreRaycast);
    node.SetPosition(position);
    physics::AddKinematicBody(node);
    physics::AddSphereCollider(node, 0.1f).SetTrigger();
    return node;
}

double CheckSeconds() {
    test::Stage stage;
    Node& root = Node::Create("Zone");
    root.Add<relay::View>();
    root.SetLayer(scene::layer::kIgnoreRaycast);
    physics::AddBoxCollider(root, {1.4f, 2.6f, 1.2f}).SetTrigger();
    content::TriggerZone& zone = root.Add<content::TriggerZone>();
    // Others in and about the zone, and the local head inside it.
    for (int i = 0; i < 30; ++i) Head({float(i % 6) * 0.5f - 1.5f, 1.6f, float(i / 6) * 0.5f - 1});
    Head({0, 1.6f, 0});
    stage.Step(3);
    zone.CheckBox();
    return bench::MedianSeconds(200,
                                [&] {
                                    for (int i = 0; i < 10; ++i) zone.CheckBox();
                                }) /
           10;
}

}  // namespace

int main() {
    bench::Report("content.zone_check_us", CheckSeconds() * 1e6, "us");
}
