// The cube shelf, its cubes and its group labels.

#include "platform/graphics/Shapes.h"
#include "platform/graphics/theme/Theme.h"
#include "platform/physics/Colliders.h"
#include "platform/relay/View.h"
#include "platform/scene/Resources.h"
#include "tools/room_tools/cubes/ToolBloxSpawner.h"
#include "world/interaction/buttons/Build.h"
#include "world/objects/SharedGrab.h"
#include "world/room/tools/ToolInstance.h"
#include "world/tooling/ToolKinds.h"
#include "world/tooling/slots/ToolSelector.h"

namespace atrium::room_tools {

using namespace graphics;
using scene::Node;

namespace {

constexpr float kCube = 0.1f;
/// The shelf's top left, where the first cube stands, above the slot's floor.
constexpr Vec3 kShelfOrigin{-0.55f, 1.75f, 0};
constexpr Vec2 kBack{1.5f, 1.25f};
/// The back reaches this far above the first cube, so that the groups' labels over the top row stand on it, under
/// the title.
constexpr float kBackAbove = 0.32f;

/// A cube that anybody can carry, with its label on the front and the back.
void BuildBloxItem(Node& root) {
    objects::AddSharedGrab(root);
    root.Add<room::ToolInstance>();
    auto& item = root.Add<BloxItem>();
    item.geoRenderer = theme::AddBlock(root, "Cube", Vec3(kCube), theme::Glossy(kWhite));
    const theme::LabelLook look{
        .size = 0.017f, .color = kWhite, .weight = FontWeight::Medium, .box = {kCube * 0.9f, kCube * 0.8f}};
    theme::AddLabel(root, "LabelFront", "", {0, 0, -kCube / 2 - theme::kLift}, look);
    theme::AddLabel(root.AddChild("Back", {}, Euler(0, 180, 0)), "LabelBack", "", {0, 0, -kCube / 2 - theme::kLift},
                    look);
    physics::AddBoxCollider(root, Vec3(kCube));
}

/// A group's title, with a text for each face; its data says which shows.
void BuildGroupLabel(Node& root) {
    auto& view = root.Add<relay::View>();
    view.ownership = relay::Ownership::Fixed;
    auto& label = root.Add<BloxGroupLabel>();
    const theme::LabelLook look{.size = 0.03f, .color = kWhite, .weight = FontWeight::Bold};
    label._labelFront = theme::AddLabel(root, "Front", "", {kCube * 0.5f, 0, 0}, look);
    label._labelBack =
        theme::AddLabel(root.AddChild("Back", {}, Euler(0, 180, 0)), "Back", "", {-kCube * 0.5f, 0, 0}, look);
}

void BuildCubeShelf(Node& root) {
    tooling::AddSlotToolParts(root, {0.7f, 0.3f, -0.12f});
    // A dark back wall on two legs; the cubes stand before it.
    const Vec3 back{kShelfOrigin.x + kBack.x / 2 - 0.1f, kShelfOrigin.y - kBack.y / 2 + kBackAbove, 0.08f};
    theme::AddCard(root, "Back", kBack, back, theme::kCard);
    for (const float side : {-1.f, 1.f}) {
        theme::AddBlock(root, "Leg", {0.04f, back.y, 0.04f}, theme::Wood(theme::kDarkWood),
                        {back.x + side * (kBack.x / 2 - 0.08f), back.y / 2, 0.1f});
    }
    auto& tool = root.Add<Tool_BloxSpawner>();
    tool.shelfOrigin = root.AddChild("Shelf", kShelfOrigin);
    tool.shelfItemPrefab = scene::FindTemplate(kBloxItemTemplate);
    tool.groupLabelPrefab = scene::FindTemplate(kBloxGroupLabelTemplate);
    tool.shelfLabel = theme::AddLabel(root, "Title", "", {back.x, back.y + kBack.y / 2 - 0.06f, 0.08f - theme::kLift},
                                      {.size = theme::kTitleSize});
    const float buttons = back.y - kBack.y / 2 + 0.06f;
    tool.buttonBrowseAll = interaction::AddButton(root, "Previous", {.icon = "chevron-left", .size = {0.09f, 0.06f}},
                                                  {back.x - 0.12f, buttons, 0.07f});
    tool.buttonBrowseUser = interaction::AddButton(root, "Next", {.icon = "chevron-right", .size = {0.09f, 0.06f}},
                                                   {back.x, buttons, 0.07f});
    tool.buttonBrowseClear = interaction::AddButton(root, "Clear", {.icon = "broom", .size = {0.09f, 0.06f}},
                                                    {back.x + 0.12f, buttons, 0.07f});
}

}  // namespace

void RegisterCubeShelf() {
    scene::RegisterComponent<BloxItem>("BloxItem");
    scene::RegisterComponent<BloxGroupLabel>("BloxGroupLabel");
    scene::RegisterComponent<Tool_BloxSpawner>("Tool_BloxSpawner");
    scene::RegisterTemplate(kBloxItemTemplate, BuildBloxItem);
    scene::RegisterTemplate(kBloxGroupLabelTemplate, BuildGroupLabel);
    tooling::ToolKinds::Current().AddChoosable(model::ToolEnum::Blox, kBloxToolTemplate, BuildCubeShelf);
}

}  // namespace atrium::room_tools
