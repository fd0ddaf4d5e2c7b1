// The tool box: an open chest with a place for each hand-held tool that the app has, a menu of the same tools, and a
// tray that a toggle on its front raises, with the party assets.

#include "platform/graphics/Shapes.h"
#include "platform/graphics/theme/Furniture.h"
#include "platform/graphics/theme/Theme.h"
#include "platform/physics/Colliders.h"
#include "platform/scene/Animator.h"
#include "platform/scene/Resources.h"
#include "tools/drawing/notes/StickyNotes.h"
#include "tools/drawing/notes/ToolSticky.h"
#include "tools/drawing/notes/ToolStickyBlock.h"
#include "tools/room_tools/toolbox/ToolBoxSpawn.h"
#include "world/interaction/buttons/Build.h"
#include "world/interaction/grab/SnapOnSpawn.h"
#include "world/objects/SharedGrab.h"
#include "world/tooling/ToolKinds.h"
#include "world/tooling/session/SpawnManager.h"
#include "world/widgets/menu/FlyoutMenu.h"
#include "world/widgets/menu/MenuBuilder.h"

namespace atrium::room_tools {

using namespace graphics;
using scene::AnimationClip;
using scene::Node;

namespace {

constexpr const char* kPartyPopper = "TOOL_PartyPopper";
constexpr const char* kStickyBlockTemplate = "TOOL_StickyBlock";
constexpr Vec3 kChest{0.7f, 0.42f, 0.4f};
/// Where the open tray stands, from the toggle on the lid's front.
constexpr Vec3 kTrayOpen{0, 0.3f, kChest.z + 0.14f};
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

/// The pad of notes for the hand: the other hand pulls notes off it.
void BuildStickyBlock(Node& root) {
    objects::AddSharedGrab(root);
    drawing::AddStickyPadParts(root);
    Node& sheet = *root.Find(drawing::ToolStickyBlock::kSpawnerName);
    sheet.Add<ToolBoxSpawn>([](ToolBoxSpawn& spawn) {
        spawn.tool = ToolBoxSpawnBase::ToolEnum::Sticky;
        spawn.singleton = false;
        spawn.toolPrefab = drawing::ToolSticky::kTemplate;
    });
    sheet.Add<interaction::ColliderGrabbableObject>();
    sheet.Add<interaction::ColliderTouchableObject>();
}

void BuildPartyPopper(Node& root) {
    objects::AddSharedGrab(root);
    Node& look = root.AddChild("Look", {0, -0.05f, 0});
    AddPopperLook(look);
    physics::AddBoxCollider(root, {0.08f, 0.2f, 0.08f}, {0, 0.04f, 0});
}

/// A tool's icon, where the font has it.
std::string IconOf(const tooling::HandTool& entry) {
    return HasIcon(entry.icon) ? entry.icon : "wrench";
}

/// Where a hand takes a tool: a trigger that lights while touched, and hands out the tool when gripped.
ToolBoxSpawn& AddSpawnPoint(Node& parent, const tooling::HandTool& entry, Vec3 position, Vec3 reach) {
    Node& point = parent.AddChild("SpawnPoint", position);
    auto& spawn = point.Add<ToolBoxSpawn>();
    spawn.tool = entry.kind.value_or(ToolBoxSpawnBase::ToolEnum::PartyAsset);
    spawn.singleton = entry.kind && *entry.kind != ToolBoxSpawnBase::ToolEnum::PartyAsset;
    spawn.toolPrefab = entry.name;
    auto& highlighter =
        theme::AddShape(point, "Highlighter", shapes::Torus(0.06f, 0.006f), theme::Flat(theme::kAmber), {0, 0.008f, 0});
    highlighter.castsShadows = false;
    spawn.highlighter = highlighter;
    physics::AddBoxCollider(point, reach, {0, reach.y / 2, 0}).SetTrigger();
    point.Add<interaction::ColliderGrabbableObject>();
    point.Add<interaction::ColliderTouchableObject>();
    return spawn;
}

/// A tray's place for a party asset, with the asset's look on a plate.
void AddTraySpawnPoint(Node& tray, const tooling::HandTool& entry, Vec3 position) {
    ToolBoxSpawn& spawn = AddSpawnPoint(tray, entry, position, {0.13f, 0.2f, 0.13f});
    Node& point = spawn.GetNode();
    theme::AddShape(point, "Plate", shapes::Cylinder(0.065f, 0.012f, 0.004f), theme::Matte(theme::kWell));
    if (entry.name == kPartyPopper) {
        AddPopperLook(point.AddChild("Preview", {0, 0.01f, 0}, Euler(0, 0, -12)));
    } else {
        theme::AddIcon(point, "Icon", IconOf(entry), 0.07f, {0, 0.06f, 0}, theme::kAmber);
    }
}

/// A compartment of the open chest for a tool, with a card at its back that names it.
void AddCompartment(Node& top, const tooling::HandTool& entry, Vec3 position, Vec2 cell) {
    Node& compartment = top.AddChild(entry.label.empty() ? entry.name : entry.label, position);
    AddSpawnPoint(compartment, entry, {}, {cell.x - 0.02f, 0.18f, cell.y - 0.02f});
    theme::AddBlock(compartment, "Floor", {cell.x - 0.012f, 0.006f, cell.y - 0.012f}, theme::Matte(theme::kWell),
                    {0, -0.004f, 0});
    // The card stands above the rim at the back, leaning away from the one who reaches in.
    Node& card = compartment.AddChild("Card", {0, 0.075f, cell.y / 2 - 0.025f}, Euler(-15, 0, 0));
    theme::AddCard(card, "Back", {cell.x - 0.02f, 0.13f});
    theme::AddIcon(card, "Icon", IconOf(entry), 0.06f, {0, 0.02f, -theme::kLift}, theme::kBrightTeal);
    theme::AddLabel(card, "Label", entry.label, {0, -0.04f, -theme::kLift},
                    {.size = 0.024f, .weight = FontWeight::Medium, .box = {cell.x - 0.03f, 0.03f}});
}

/// The tools whose templates this app has, in their order; party assets apart, for the tray.
std::pair<std::vector<tooling::HandTool>, std::vector<tooling::HandTool>> BoxTools() {
    std::pair<std::vector<tooling::HandTool>, std::vector<tooling::HandTool>> tools;
    for (const tooling::HandTool& entry : tooling::ToolKinds::Current().HandTools()) {
        if (!scene::FindTemplate(entry.name)) continue;
        const bool party = entry.kind == ToolBoxSpawnBase::ToolEnum::PartyAsset;
        (party ? tools.second : tools.first).push_back(entry);
    }
    return tools;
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

void AddFlyout(Node& root, Vec3 chest) {
    interaction::Toggle& toggle =
        interaction::AddToggle(root, "Flyout", {.icon = "gift", .size = {0.07f, 0.05f}, .color = theme::kTeal},
                               {0, chest.y - 0.01f, -chest.z / 2 - 0.012f});
    Node& flyout = toggle.GetNode();
    Node& tray = flyout.AddChild("Tray", kTrayOpen);
    tray.SetSiblingIndex(0);
    theme::AddBlock(tray, "Shelf", {0.5f, 0.02f, 0.2f}, theme::Wood(), {0, -0.01f, 0});
    // The arms that it unfolds on, down to the lid.
    for (const float side : {-1.f, 1.f}) {
        theme::AddBlock(tray, "Arm", {0.02f, 0.2f, 0.12f}, theme::Metal(), {side * 0.23f, -0.115f, 0});
    }
    const std::vector<tooling::HandTool> party = BoxTools().second;
    // Three places on the tray, shared out among the party assets that there are.
    for (int i = 0; i < 3 && !party.empty(); ++i) {
        AddTraySpawnPoint(tray, party[size_t(i) % party.size()], {0.16f * float(i - 1), 0, 0});
    }
    tray.SetLocalScale(Vec3(kTrayClosed));

    auto& animator = flyout.Add<scene::Animator>();
    animator.clips = {Unfold("Open", kTrayClosed, 1), Unfold("Close", 1, kTrayClosed)};
    animator.layers = {{.states = {{"Close", "Close"}, {"Open", "Open"}}}};
    auto& menu = flyout.Add<widgets::FlyoutMenu>();
    menu.openAnimation = "Open";
    menu.closeAnimation = "Close";
}

/// A menu of the same tools, for a hand that presses rather than grips.
void AddToolMenu(Node& root, const std::vector<tooling::HandTool>& tools, float height) {
    widgets::MenuView& menu = widgets::AddMenu(root, "ToolMenu", {0, height + 0.35f, 0}, 0.07f, 4);
    menu.isRemoteMenu = true;
    for (const tooling::HandTool& entry : tools) {
        widgets::MenuButton& item =
            widgets::AddMenuButton(menu, entry.name, {.icon = IconOf(entry), .caption = entry.label});
        item.GetNode().Add<MenuToolSpawn>([&](MenuToolSpawn& spawn) {
            spawn.tool = entry.kind.value_or(ToolBoxSpawnBase::ToolEnum::PartyAsset);
            spawn.singleton = entry.kind && *entry.kind != ToolBoxSpawnBase::ToolEnum::PartyAsset;
            spawn.toolPrefab = entry.name;
        });
    }
}

void BuildToolBox(Node& root) {
    root.Add<ToolBox>();
    const std::vector<tooling::HandTool> tools = BoxTools().first;
    constexpr int kColumns = 4;
    const int rows = std::max(1, (int(tools.size()) + kColumns - 1) / kColumns);
    const Vec2 cell{(kChest.x - 0.04f) / kColumns, 0.17f};
    const Vec3 chest{kChest.x, kChest.y, std::max(kChest.z, cell.y * float(rows) + 0.05f)};
    constexpr float kWall = 0.02f;
    const float floor = chest.y - 0.06f;
    // An open chest: its walls stand round a floor a little below the rim, on which the tools lie.
    theme::AddBlock(root, "Chest", {chest.x, floor, chest.z}, theme::Glossy(theme::kDanger), {0, floor / 2 + 0.03f, 0});
    for (const float side : {-1.f, 1.f}) {
        theme::AddBlock(root, "Wall", {chest.x, 0.08f, kWall}, theme::Glossy(theme::kDanger),
                        {0, chest.y - 0.01f, side * (chest.z - kWall) / 2});
        theme::AddBlock(root, "Wall", {kWall, 0.08f, chest.z}, theme::Glossy(theme::kDanger),
                        {side * (chest.x - kWall) / 2, chest.y - 0.01f, 0});
        theme::AddShape(root, "Handle",
                        shapes::Tube({{side * (chest.x / 2 + 0.005f), chest.y - 0.04f, -0.09f},
                                      {side * (chest.x / 2 + 0.045f), chest.y - 0.02f, -0.07f},
                                      {side * (chest.x / 2 + 0.045f), chest.y - 0.02f, 0.07f},
                                      {side * (chest.x / 2 + 0.005f), chest.y - 0.04f, 0.09f}},
                                     0.012f),
                        theme::Matte(theme::kCharcoal));
    }
    theme::AddBlock(root, "Base", {chest.x - 0.04f, 0.03f, chest.z - 0.04f}, theme::Matte(theme::kCharcoal),
                    {0, 0.015f, 0});
    for (const float side : {-1.f, 1.f}) {
        theme::AddBlock(root, "Latch", {0.06f, 0.05f, 0.02f}, theme::Metal(),
                        {side * 0.22f, chest.y - 0.07f, -chest.z / 2 - 0.01f});
    }
    Node& top = root.AddChild("Tools", {0, floor + 0.03f, 0});
    for (size_t i = 0; i < tools.size(); ++i) {
        const int column = int(i) % kColumns, row = int(i) / kColumns;
        const Vec3 at{cell.x * (float(column) - (kColumns - 1) / 2.f), 0,
                      cell.y * (float(row) - float(rows - 1) / 2.f)};
        AddCompartment(top, tools[i], at, cell);
    }
    AddFlyout(root, chest);
    AddToolMenu(root, tools, chest.y);
    theme::AddContactShadow(root, {chest.x + 0.2f, chest.z + 0.2f});
    physics::AddBoxCollider(root, {chest.x, floor, chest.z}, {0, floor / 2 + 0.03f, 0});
}

}  // namespace

void RegisterToolBoxes() {
    scene::RegisterComponent<ToolBoxSpawn>("ToolBoxSpawn");
    scene::RegisterComponent<ToolBox>("ToolBox");
    scene::RegisterComponent<MenuToolSpawn>("MenuToolSpawn");
    scene::RegisterComponent<Tool>("Tool");
    tooling::ToolKinds& kinds = tooling::ToolKinds::Current();
    kinds.markHandTool = [](Node& tool, ToolBoxSpawnBase::ToolEnum kind) {
        if (!tool.Get<Tool>()) tool.Add<Tool>().toolType = kind;
    };
    kinds.AddHandTool({.name = kPartyPopper,
                       .label = "Party popper",
                       .icon = "gift",
                       .kind = ToolBoxSpawnBase::ToolEnum::PartyAsset,
                       .order = 90},
                      BuildPartyPopper);
    kinds.AddHandTool({.name = kStickyBlockTemplate,
                       .label = "Notes",
                       .icon = "note-text",
                       .kind = ToolBoxSpawnBase::ToolEnum::Sticky,
                       .order = 20},
                      BuildStickyBlock);
    tooling::ToolKinds::Current().AddFixed(tooling::FixedTool::toolBox, "TOOL_ToolBox", BuildToolBox);
    tooling::SpawnManager::CollectAs<ToolBox>(&model::SessionConfig::ToolSpawner);
}

}  // namespace atrium::room_tools
