/*
 * Measures what occlusion costs per frame, first with 2000 still props and then with avatars that
 * move. The main function builds a camera, a wall and the props under one root, lets the system
 * settle for three steps, and reports how many props are hidden, the frame time and the
 * allocations of a frame. The avatars come last and join the same stage, so their frames still
 * include the props.
 */
#include "foundation/rendering/lod/AvatarManager.h"
#include "foundation/rendering/occlusion/Occludable.h"
#include "foundation/rendering/occlusion/OcclusionSystem.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/LodGroup.h"
#include "platform/physics/Colliders.h"
#include "tests/bench/support/Bench.h"
#include "tests/stage/Stage.h"

using namespace atrium;
using scene::Node;

namespace {

// Empty methods, so that the tag itself adds no work to the avatars' frames.
struct Nametag : scene::Component, rendering::INametag {
    void HideNametag() override {}
    void ShowNametag() override {}
    void SetNametagLookAtCamera(Ref<graphics::Camera>) override {}
    void SetNametagToggle(bool) override {}
};

/// As many avatars as there are slots, half of them behind the wall, walking to and fro across a band's edge, so that
/// their levels and their rays change in every frame.
void MeasureAvatars(test::Stage& stage) {
    constexpr int kAvatars = 100;
    Node::Create("Avatars").Add<rendering::AvatarManager>();
    std::vector<Ref<Node>> avatars;
    for (int i = 0; i < kAvatars; ++i) {
        Node& avatar = Node::Create("Avatar");
        // Ten columns, with five avatars on each spot. The first fifty stand at z 1, beyond the
        // wall's plane at 0; the others at z -6, two metres in front of the camera's plane.
        avatar.SetPosition({float(i % 10) - 4.5f, 1, i < kAvatars / 2 ? 1.f : -6.f});
        avatar.AddChild("Highlighter").Add<Nametag>();
        auto& controller = avatar.Add<rendering::LodController>();
        controller.lodGroup = avatar.Add<graphics::LodGroup>();
        controller.lodGroup->levels.resize(6);
        controller.initialized = true;
        // An avatar that gets a negative result is left out, so the reported slots are those
        // granted, at most 100.
        if (rendering::AvatarManager::RegisterAvatar(controller, avatar, 0.3f) >= 0) avatars.push_back(avatar);
    }
    bench::Report("occlusion.avatar_slots", double(avatars.size()), "slots");
    int frame = 0;
    const auto walk = [&] {
        // Odd frames go forward and even ones back, so the avatars swap between two places, such
        // as z 1 and 1.6, and never drift away.
        const float step = ++frame % 2 ? 0.6f : -0.6f;
        for (const Ref<Node>& avatar : avatars) avatar->SetPosition(avatar->Position() + Vec3(0, 0, step));
        stage.Step();
    };
    for (int i = 0; i < 3; ++i) walk();
    bench::Report("occlusion.avatar_allocations",
                  double(bench::CountAllocations([&] {
                      for (int i = 0; i < 10; ++i) walk();
                  })) /
                      10,
                  "allocations");
}

}  // namespace

// The occlusion of a full room: as many props as the system is sized for, half of them behind a wall, each with the
// nine points of its box.
int main() {
    constexpr int kProps = 2000, kRow = 50;
    test::Stage stage;
    Node& root = Node::Create("Room");
    auto& camera = root.AddChild("Camera", {0, 1.6f, -8}).Add<graphics::Camera>();
    camera.GetNode().tag = "MainCamera";
    // Covers x from -12 to 0 and y from 0 to 3. Of the 50 columns of props, 24 have x below 0 and
    // lie wholly behind it as the camera sees them: 960 props.
    physics::AddBoxCollider(root.AddChild("Wall", {-6, 1.5f, 0}), {12, 3, 0.2f});
    auto& system = root.Add<rendering::OcclusionSystem>();
    system.SetCamera(camera);
    for (int i = 0; i < kProps; ++i) {
        Node& prop = root.AddChild("Prop", {float(i % kRow) * 0.5f - 12, 0, 2 + float(i / kRow) * 0.5f});
        rendering::MakeOccludable(prop, {{0, 0.2f, 0}, {0.3f, 0.4f, 0.3f}});
    }
    for (int i = 0; i < 3; ++i) stage.Step();

    size_t hidden = 0;
    // The children include the camera and the wall, which have no Occludable and are passed over.
    for (const Ref<Node>& prop : root.Children()) {
        if (const auto occludable = prop->Get<rendering::Occludable>()) hidden += occludable->WasToldInvisible();
    }
    bench::Report("occlusion.hidden_props", double(hidden), "props");
    bench::Report("occlusion.frame_ms", bench::MedianSeconds(15, [&] { stage.Step(); }) * 1000, "ms");
    bench::Report("occlusion.idle_allocations", double(bench::CountAllocations([&] { stage.Step(); })), "allocations");
    MeasureAvatars(stage);
}
