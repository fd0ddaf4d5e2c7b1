// The library ladder: a frame on castors whose step rises through three heights, with a post of buttons that raise
// and lower it for everyone.

#include "platform/graphics/Shapes.h"
#include "platform/graphics/theme/Furniture.h"
#include "platform/graphics/theme/Theme.h"
#include "platform/physics/Colliders.h"
#include "platform/scene/Resources.h"
#include "tools/room_tools/ladder/ToolLadder.h"
#include "world/interaction/buttons/Build.h"
#include "world/objects/SharedGrab.h"
#include "world/room/tools/ToolInstance.h"
#include "world/tooling/ToolKinds.h"
#include "world/tooling/session/SpawnManager.h"

namespace atrium::room_tools {

using namespace graphics;
using scene::Node;

namespace {

// Lowest first: the last entry sizes the frame, and an entry's index is its level number. AddLevel
// counts treads in steps of 0.25, so heights that are multiples of it keep the treads evenly
// spaced.
constexpr float kLevels[] = {0.25f, 0.5f, 0.75f};
constexpr float kHalfWidth = 0.3f, kDepth = 0.5f;

/// One height: the step at its top, and the treads below it.
void AddLevel(Node& level, float height) {
    // The slab is 0.04 thick and centred 0.02 below the height, so its top is flush with the
    // collider's. It is 0.54 wide and clears the posts, whose inner faces are 0.565 apart.
    theme::AddShape(level, "Step", shapes::Slab({kHalfWidth * 2 - 0.06f, 0.04f, kDepth - 0.06f}, 0.015f, 0.004f),
                    theme::Wood(), {0, height - 0.02f, 0});
    // The step itself takes the highest rung: a height of 0.25 gives no tread, 0.5 gives one at
    // 0.25, and 0.75 gives two, at 0.25 and 0.5.
    const int treads = int(height / 0.25f) - 1;
    for (int i = 1; i <= treads; ++i) {
        theme::AddBlock(level, "Tread", {kHalfWidth * 2 - 0.06f, 0.03f, 0.16f}, theme::Wood(),
                        {0, 0.25f * float(i) - 0.015f, -kDepth / 2 - 0.08f});
    }
    // What a foot stands on.
    physics::AddBoxCollider(level, {kHalfWidth * 2, height, kDepth}, {0, height / 2, 0});
}

void BuildLadder(Node& root) {
    objects::AddSharedGrab(root);
    root.Add<room::ToolInstance>();
    // The frame is sized once for the highest level and stays as it is when a lower one is active.
    const float top = kLevels[std::size(kLevels) - 1];
    for (const float side : {-1.f, 1.f}) {
        for (const float end : {-1.f, 1.f}) {
            const Vec3 corner{side * kHalfWidth, 0, end * kDepth / 2};
            theme::AddBlock(root, "Post", {0.035f, top + 0.02f, 0.035f}, theme::Metal(), corner + kUp * (top / 2));
            theme::AddShape(root, "Castor", shapes::Sphere(0.03f), theme::Matte(theme::kCharcoal),
                            corner + kUp * 0.03f);
        }
        theme::AddBlock(root, "Rail", {0.03f, 0.03f, kDepth + 0.04f}, theme::Metal(),
                        {side * kHalfWidth, top + 0.5f, 0});
        theme::AddBlock(root, "Upright", {0.03f, 0.5f, 0.03f}, theme::Metal(),
                        {side * kHalfWidth, top + 0.25f, kDepth / 2});
    }
    // Added before the levels, which the loop files into its list in the order of kLevels. The
    // buttons further down call it through its address.
    auto& ladder = root.Add<ToolLadder>();
    Node& levels = root.AddChild("Levels");
    for (size_t i = 0; i < std::size(kLevels); ++i) {
        Node& level = levels.AddChild(fmt::format("Level {}", i));
        AddLevel(level, kLevels[i]);
        // Level 0 starts active to match the initial _currentLadderLevel of ToolLadder. The step,
        // its treads and its collider belong to the level's node, so they switch together.
        level.SetActive(i == 0);
        ladder.ladderLevels.push_back(level);
    }
    // The buttons stand on the right-hand upright, facing whoever comes to the ladder's front.
    Node& panel = root.AddChild("Buttons", {kHalfWidth + 0.06f, 1.05f, -kDepth / 2});
    // The ladder's front is towards -z, so the negative z offset of the two buttons puts them
    // before the card.
    theme::AddCard(panel, "Card", {0.09f, 0.2f});
    interaction::AddButton(panel, "Raise", {.icon = "arrow-up-bold", .size = {0.06f, 0.06f}, .color = theme::kTeal},
                           {0, 0.045f, -theme::kLift})
        .OnPressCallback.Add(&ladder, &ToolLadder::Raise);
    interaction::AddButton(panel, "Lower", {.icon = "arrow-down-bold", .size = {0.06f, 0.06f}},
                           {0, -0.045f, -theme::kLift})
        .OnPressCallback.Add(&ladder, &ToolLadder::Lower);
    theme::AddContactShadow(root, {kHalfWidth * 2 + 0.3f, kDepth + 0.4f});
}

}  // namespace

void RegisterLadder() {
    scene::RegisterComponent<ToolLadder>("ToolLadder");
    tooling::ToolKinds::Current().AddFixed(tooling::FixedTool::ladder, "TOOL_Ladder", BuildLadder);
    tooling::SpawnManager::CollectAs<ToolLadder>(&model::SessionConfig::Ladders);
}

}  // namespace atrium::room_tools
