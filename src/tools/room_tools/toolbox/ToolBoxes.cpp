// The tool box, with a tray that a toggle on its lid raises, and the party asset that it hands out.

#include "platform/graphics/Shapes.h"
#include "platform/graphics/theme/Furniture.h"
#include "platform/graphics/theme/Theme.h"
#include "platform/physics/Colliders.h"
#include "platform/scene/Animator.h"
#include "platform/scene/Resources.h"
#include "tools/room_tools/toolbox/ToolBoxSpawn.h"
#include "world/interaction/buttons/Build.h"
#include "world/interaction/grab/SnapOnSpawn.h"
#include "world/objects/SharedGrab.h"
#include "world/tooling/ToolKinds.h"
#include "world/tooling/session/SpawnManager.h"
#include "world/widgets/menu/FlyoutMenu.h"

namespace atrium::room_tools {

using namespace graphics;
using scene::AnimationClip;
using scene::Node;

namespace {

constexpr const char* kPartyPopper = "TOOL_PartyPopper";
constexpr Vec3 kChest{0.7f, 0.42f, 0.4f};
/// Where the open tray stands, from the toggle on the lid's front.
constexpr Vec3 kTrayOpen{0, 0.24f, kChest.z / 2 + 0.01f};
constexpr float kTrayClosed = 0.001f, kUnfoldSeconds = 0.45f;

/// A cone of card with bands, and confetti bursting from its mouth. It points along +y.
void AddPopperLook(Node& root) {
    constexpr float kLength = 0.16f;
    theme::AddShape(root, "Cone", shapes::Cone(0.012f, kLength, 0.035f), theme::Glossy(theme::kTeal),
                    {0, kLength / 2, 0});
    for (const float along : {0.3f, 0.6f}) {
        theme::AddShape(root, "Band", shapes::Torus(0.012f + 0.023f * along, 0.004f), theme::Glossy(theme::kAmber),
                        {0, kLength * along, 0});
    }
    const Color colors[] = {theme::kAmber, theme::kClay, theme::kBrightTeal, theme::kPaper};
    for (int i = 0; i < 8; ++i) {
        const float turn = 45.f * float(i);
        const Vec3 out = Euler(0, turn, 0) * kForward * (0.02f + 0.006f * float(i % 3));
        theme::AddBlock(root, "Confetti", {0.012f, 0.003f, 0.008f}, theme::Matte(colors[i % 4]),
                        out + kUp * (kLength + 0.012f + 0.008f * float(i % 2)), Euler(30.f * float(i), turn, 20));
    }
}

void BuildPartyPopper(Node& root) {
    objects::AddSharedGrab(root);
    root.Add<interaction::SnapOnSpawn>();
    root.Add<Tool>().toolType = ToolBoxSpawnBase::ToolEnum::PartyAsset;
    Node& look = root.AddChild("Look", {0, -0.05f, 0});
    AddPopperLook(look);
    physics::AddBoxCollider(root, {0.08f, 0.2f, 0.08f}, {0, 0.04f, 0});
}

void AddSpawnPoint(Node& tray, Vec3 position) {
    Node& point = tray.AddChild("SpawnPoint", position);
    auto& spawn = point.Add<ToolBoxSpawn>();
    spawn.tool = ToolBoxSpawnBase::ToolEnum::PartyAsset;
    spawn.singleton = false;
    spawn.toolPrefab = kPartyPopper;
    theme::AddShape(point, "Plate", shapes::Cylinder(0.065f, 0.012f, 0.004f), theme::Matte(theme::kWell));
    auto& highlighter = theme::AddShape(point, "Highlighter", shapes::Torus(0.068f, 0.006f), theme::Flat(theme::kAmber),
                                        {0, 0.008f, 0});
    highlighter.castsShadows = false;
    spawn.highlighter = highlighter;
    AddPopperLook(point.AddChild("Preview", {0, 0.01f, 0}, Euler(0, 0, -12)));
    physics::AddBoxCollider(point, {0.13f, 0.2f, 0.13f}, {0, 0.09f, 0}).SetTrigger();
    point.Add<interaction::ColliderGrabbableObject>();
    point.Add<interaction::ColliderTouchableObject>();
}

AnimationClip Unfold(const char* name, float from, float to) {
    using Channel = AnimationClip::Track::Channel;
    AnimationClip clip{.name = name, .length = kUnfoldSeconds};
    for (const Channel channel : {Channel::ScaleX, Channel::ScaleY, Channel::ScaleZ}) {
        clip.tracks.push_back({"Tray", channel, Curve::EaseInOut(0, from, kUnfoldSeconds, to)});
    }
    const float low = kTrayOpen.y - 0.2f;
    clip.tracks.push_back(
        {"Tray", Channel::PositionY,
         Curve::EaseInOut(0, to > from ? low : kTrayOpen.y, kUnfoldSeconds, to > from ? kTrayOpen.y : low)});
    return clip;
}

void AddFlyout(Node& root) {
    interaction::Toggle& toggle =
        interaction::AddToggle(root, "Flyout", {.icon = "gift", .size = {0.07f, 0.05f}, .color = theme::kTeal},
                               {0, kChest.y + 0.07f, -kChest.z / 2 - 0.012f});
    Node& flyout = toggle.GetNode();
    Node& tray = flyout.AddChild("Tray", kTrayOpen);
    tray.SetSiblingIndex(0);
    theme::AddBlock(tray, "Shelf", {0.5f, 0.02f, 0.2f}, theme::Wood(), {0, -0.01f, 0});
    // The arms that it unfolds on, down to the lid.
    for (const float side : {-1.f, 1.f}) {
        theme::AddBlock(tray, "Arm", {0.02f, 0.2f, 0.12f}, theme::Metal(), {side * 0.23f, -0.115f, 0});
    }
    for (int i = 0; i < 3; ++i) AddSpawnPoint(tray, {0.16f * float(i - 1), 0, 0});
    tray.SetLocalScale(Vec3(kTrayClosed));

    auto& animator = flyout.Add<scene::Animator>();
    animator.clips = {Unfold("Open", kTrayClosed, 1), Unfold("Close", 1, kTrayClosed)};
    animator.layers = {{.states = {{"Close", "Close"}, {"Open", "Open"}}}};
    auto& menu = flyout.Add<widgets::FlyoutMenu>();
    menu.openAnimation = "Open";
    menu.closeAnimation = "Close";
}

void BuildToolBox(Node& root) {
    root.Add<ToolBox>();
    theme::AddBlock(root, "Chest", kChest, theme::Glossy(theme::kDanger), {0, kChest.y / 2 + 0.03f, 0});
    theme::AddBlock(root, "Lid", {kChest.x + 0.02f, 0.08f, kChest.z + 0.02f},
                    theme::Glossy(theme::Pressed(theme::kDanger)), {0, kChest.y + 0.07f, 0});
    theme::AddBlock(root, "Base", {kChest.x - 0.04f, 0.03f, kChest.z - 0.04f}, theme::Matte(theme::kCharcoal),
                    {0, 0.015f, 0});
    for (const float side : {-1.f, 1.f}) {
        theme::AddBlock(root, "Latch", {0.06f, 0.07f, 0.02f}, theme::Metal(),
                        {side * 0.22f, kChest.y + 0.02f, -kChest.z / 2 - 0.01f});
    }
    theme::AddShape(root, "Handle",
                    shapes::Tube({{-0.16f, kChest.y + 0.11f, 0},
                                  {-0.14f, kChest.y + 0.17f, 0},
                                  {0.14f, kChest.y + 0.17f, 0},
                                  {0.16f, kChest.y + 0.11f, 0}},
                                 0.014f),
                    theme::Matte(theme::kCharcoal));
    AddFlyout(root);
    theme::AddContactShadow(root, {0.9f, 0.6f});
    physics::AddBoxCollider(root, {kChest.x, kChest.y + 0.1f, kChest.z}, {0, (kChest.y + 0.1f) / 2, 0});
}

}  // namespace

void RegisterToolBoxes() {
    scene::RegisterComponent<ToolBoxSpawn>("ToolBoxSpawn");
    scene::RegisterComponent<ToolBox>("ToolBox");
    scene::RegisterComponent<Tool>("Tool");
    scene::RegisterTemplate(kPartyPopper, BuildPartyPopper);
    tooling::ToolKinds::Current().AddFixed(tooling::FixedTool::toolBox, "TOOL_ToolBox", BuildToolBox);
    tooling::SpawnManager::CollectAs<ToolBox>(&model::SessionConfig::ToolSpawner);
}

}  // namespace atrium::room_tools
