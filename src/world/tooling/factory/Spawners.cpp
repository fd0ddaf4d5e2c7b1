/*
 * Spawners wait for the location to load, register with the ToolFactory, and then adapt the
 * finished tool in ConfigureTool. The base version remembers the tool, ties it to a surrounding
 * group and anchors its lighting; the overrides call it and add what their kind needs, mostly
 * after it, since it may change the tool's parent. ArchiveSpawner goes round the factory and
 * spawns its drawers through the relay itself. RegisterSpawners makes the concrete types known by
 * name.
 */
#include "world/tooling/factory/Spawners.h"

#include <algorithm>

#include "foundation/model/media/MediaEnums.h"
#include "foundation/rendering/quality/Optimizers.h"
#include "foundation/session/LocationLoading.h"
#include "foundation/session/SessionManager.h"
#include "platform/base/Text.h"
#include "platform/canvas/RectTransform.h"
#include "platform/physics/Colliders.h"
#include "platform/relay/Client.h"
#include "platform/relay/Views.h"
#include "platform/toolkit/point/TeleportSpot.h"
#include "world/interaction/actions/TransformAction.h"
#include "world/interaction/actions/Watchers.h"
#include "world/tooling/factory/ToolFactory.h"
#include "world/tooling/session/SpawnManager.h"
#include "world/tooling/slots/ToolSelector.h"

namespace atrium::tooling {

using relay::Client;
using scene::Node;

namespace {

constexpr float kDrawerStep = 0.136f;
constexpr float kMinPosterSide = 0.2f, kMaxPosterSide = 20, kPosterUnitsPerMetre = 1000;
/// How far a billboard comes down for a user who sits.
constexpr float kSeatedBillboardDrop = -0.3f;

// Outside a room there is no location load to wait for, so this is true at once.
bool IsLocationReady() {
    return !Client::Current().InRoom() || session::LocationLoading::Current().LocationLoadFinished;
}

void AnchorLighting(Node& tool, Ref<Node> anchor) {
    if (const auto optimizer = tool.Get<rendering::OptimizePerformance>()) {
        optimizer->probeAnchor = anchor;
        // With an optimizer on the tool, the anchor goes through it and the renderers aren't
        // touched from here.
        return optimizer->UpdateMeshes();
    }
    for (const auto& renderer : tool.GetAllInChildren<graphics::MeshRenderer>(scene::Search::All))
        renderer->probeAnchor = anchor;
}

/// Moves the tool by `distance` while its user sits, and back when they stand.
void AdjustToSeated(Node& tool, float distance) {
    using interaction::SeatedAction, interaction::TransformAction;
    Ref<SeatedAction> seated = tool.GetInChildren<SeatedAction>(scene::Search::All);
    Ref<TransformAction> move;
    if (seated) {
        move = tool.GetInChildren<TransformAction>(scene::Search::All);
        // The tool has a SeatedAction but no move to drive, so it is left as it is.
        if (!move) return;
    } else {
        // Made now, the move takes the tool's present pose as the one to return to.
        move = tool.Add<TransformAction>();
        seated = tool.Add<SeatedAction>();
        seated->onSeatedChangedCallback.Add(&*move, &TransformAction::DoTransform);
    }
    // The distance is signed: -0.3 puts the destination 0.3 below the original.
    move->destinationPosition = kUp * distance;
    // Takes the tool's pose as it is now, so a caller must have placed the tool under its final
    // parent before this.
    move->SetOriginal(tool.LocalPosition(), ToEuler(tool.LocalRotation()), tool.LocalScale());
    // Enabled last, when the move has both its destination and its original pose.
    seated->SetEnabled(true);
}

}  // namespace

Task<> ToolSpawnerBase::_register() {
    // The factory is looked up after the wait, not before, and without one the spawner stays
    // unregistered.
    co_await Until(IsLocationReady);
    if (const Ref<ToolFactory> factory = ToolFactory::instance()) factory->RegisterSpawner(*this);
}

void ToolSpawnerBase::ConfigureTool(Node& tool) {
    // Kept so that OnDestroy can remove the tool along with its spawner.
    _spawnedToolInstance = tool;
    if (const auto group = GetNode().GetInParents<ToolGroup>()) {
        // A tool that follows its user's seat stays where it is, and goes with the group.
        if (const auto seated = tool.GetInChildren<interaction::SeatedAction>(scene::Search::All)) {
            group->OnDestroyed.Add(&*seated, &interaction::SeatedAction::HandleToolGroupDestroyed);
        } else {
            tool.SetParent(group->GetNode());
        }
    }
    if (probePivot) AnchorLighting(tool, probePivot);
}

void ToolSpawnerBase::ConfigureTools(const std::vector<Ref<Node>>& tools) {
    for (const Ref<Node>& tool : tools) {
        // The call is virtual, so each tool gets the treatment of the spawner's own kind; empty
        // entries are skipped.
        if (tool) ConfigureTool(*tool);
    }
}

void ToolSpawnerBase::OnDestroy() {
    // A tool with a relay view outlives its spawner here; one without a view is destroyed with it.
    if (_spawnedToolInstance && !_spawnedToolInstance->Get<relay::View>()) _spawnedToolInstance->Destroy();
}

std::vector<ToolSelectorSpawner::Choice> ToolSelectorSpawner::DefaultChoices() {
    std::vector<Choice> choices;
    for (int kind = 0; kind < ToolSelector::kToolCount; ++kind) {
        if (kind != int(model::ToolEnum::Whiteboard) && kind != int(model::ToolEnum::Poster))
            choices.push_back({model::ToolEnum(kind), false});
    }
    return choices;
}

void ToolSelectorSpawner::OnCreate() {
    if (id.empty()) id = GetNode().name;
}

void ToolSelectorSpawner::ConfigureTool(Node& tool) {
    // The id must be filled before the two uses below: the lookup of the definition and the
    // selector's own id.
    if (id.empty()) id = GetNode().name;
    if (overrideToolConfig) _overrideDefinition();
    ToolSpawnerBase::ConfigureTool(tool);
    const auto selector = tool.Get<ToolSelector>();
    if (!selector) return;
    selector->id = id;
    // With None, the index the selector came with stays.
    if (defaultTool != model::ToolEnum::None) selector->defaultToolIndex = int(defaultTool);
    // Shifts the children and not the tool, whose own pose stays that of the slot.
    for (const Ref<Node>& child : tool.Children()) child->SetLocalPosition(child->LocalPosition() + selectorOffset);
    if (const Ref<Node> shadow = tool.Find("btn_AddNewTool/icon_add_tool_fake_shadow")) {
        // The shadow sits below a child that has just moved, so the offset is taken off again to
        // keep it in place. With an offset of 0.1 up and an unrotated, unscaled button, the button
        // rises by 0.1 and the shadow drops by 0.1 within it.
        shadow->SetLocalPosition(shadow->LocalPosition() - selectorOffset);
    }
}

void ToolSelectorSpawner::_overrideDefinition() const {
    auto& definitions = session::SessionManager::Current().ToolDefinition;
    auto definition = std::ranges::find(definitions, id, &model::ToolSelectorConfig::id);
    // An unknown id gets a new entry at the end, and insert returns its position, so `definition`
    // points at an entry either way. The method is const, yet it changes the session's shared
    // list.
    if (definition == definitions.end()) definition = definitions.insert(definition, {.id = id});
    // A definition's keys are the kinds' names, which are read in any case.
    Value::Map choices;
    // If a kind is listed twice, the later entry wins. DefaultChoices has no whiteboard or poster,
    // so the default list gives no key for either.
    for (const Choice& choice : toolList) choices[EnumName(choice.toolType)] = choice.isActive;
    ReadValue(choices, *definition);
}

void MusicStationSpawner::ConfigureTool(Node& tool) {
    ToolSpawnerBase::ConfigureTool(tool);
    Log::Info("Music station {}", tool.name);
    if (const Ref<SpawnManager> manager = SpawnManager::Instance()) {
        // A reference, so that the instance lands in the manager's own config.
        // MusicStationDoubleSpawner inherits this method, and its stations join the same list.
        model::Tool& stations = manager->SessionConfig.MusicStation;
        stations.AddInstance(tool);
        Log::Info("Music stations: {}", stations.Objects.size());
    }
}

void MusicSpeakerSpawner::ConfigureTool(Node& tool) {
    ToolSpawnerBase::ConfigureTool(tool);
    // Hides just the first child; the tool itself and its other children stay active.
    if (!isVisible && !tool.Children().empty()) tool.Children().front()->SetActive(false);
}

void BrandingLogoSpawner::ConfigureTool(Node& tool) {
    ToolSpawnerBase::ConfigureTool(tool);
    // Multiplied axis by axis with the spawner's world scale: a logo of 0.5 under a spawner scaled
    // by 2 ends at 1.
    if (useScale) tool.SetLocalScale(tool.LocalScale() * GetNode().LossyScale());
}

void TeleportDestinationSpawner::ConfigureTool(Node& tool) {
    ToolSpawnerBase::ConfigureTool(tool);
    if (const auto seated = tool.GetInChildren<interaction::SeatedAction>(scene::Search::All); seated && adjustToSeated)
        seated->SetEnabled(true);
    // Stands in the spawner's own node for a reference left empty, so the positions and the scale
    // below can be read without a check.
    const auto orOwn = [this](const Ref<Node>& node) -> Node& { return node ? *node : GetNode(); };
    if (const auto sphere = tool.Get<physics::SphereCollider>()) {
        const Vec3 scale = orOwn(teleportCollider).LossyScale();
        sphere->SetEnabled(true);
        // A sphere has one radius, so the largest axis decides: a scale of (1, 2, 0.5) gives 2 / 2
        // = 1.
        sphere->SetRadius(std::max({scale.x, scale.y, scale.z}) / 2);
        // The centre is in the spawner's local space, which suits a tool that shares the spawner's
        // pose. Without a `teleportCollider` it comes out as zero.
        sphere->SetCenter(GetNode().PointToLocal(orOwn(teleportCollider).Position()));
    }
    const auto spot = tool.Get<toolkit::TeleportSpot>();
    if (!spot) return;
    if (spot->landing) spot->landing->SetPosition(orOwn(teleportDestination).Position());
    for (const Ref<Node>& cursor : {spot->defaultCursor, spot->hoverCursor, spot->lockedCursor}) {
        if (cursor) cursor->SetPosition(orOwn(teleportVisual).Position());
    }
}

void WorkspacePosterSpawner::ConfigureTool(Node& tool) {
    ToolSpawnerBase::ConfigureTool(tool);
    const auto rect = tool.Get<canvas::RectTransform>();
    if (!rect) return;
    // A negative side counts by its length and a zero one becomes 0.2. The default 1.35 by 1 gives
    // 1350 by 1000 units, which the scale of 1 / 1000 below brings back to 1.35 by 1.
    const Vec2 units = glm::clamp(glm::abs(size), kMinPosterSide, kMaxPosterSide) * kPosterUnitsPerMetre;
    tool.SetLocalScale(Vec3(1 / kPosterUnitsPerMetre));
    rect->SetSize(units);
    // The backdrop lies under the scaled-down tool, so it is sized in canvas units too.
    if (const Ref<Node> backDrop = tool.Find("BackDrop")) backDrop->SetLocalScale(Vec3(units, 1));
}

void BillboardSpawner::ConfigureTool(Node& tool) {
    ToolSpawnerBase::ConfigureTool(tool);
    // Replaces the parent that the base may have set from a group. The local pose is reset next,
    // and both must precede AdjustToSeated, which records that pose as the one to return to.
    tool.SetParent(GetNode());
    tool.SetLocalPose({});
    if (enableSeatedAdjustment) AdjustToSeated(tool, kSeatedBillboardDrop);
}

Task<> ArchiveSpawner::_spawnRow() {
    co_await Until(IsLocationReady);
    // The exchange stands last, so `_hasRow` is set only by a client that goes on to spawn. One
    // that isn't master yet, or lacks the template, can still make the row when the component is
    // enabled again.
    if (!Client::Current().IsMaster() || !scene::FindTemplate(kDrawerTemplate) || std::exchange(_hasRow, true))
        co_return;
    constexpr model::MediaType kFirstDrawers[] = {model::MediaType::Symbol, model::MediaType::Model,
                                                  model::MediaType::Scene};
    for (int i = 0; i < drawerCount; ++i) {
        // By default the drawers stand at 0, -0.136, -0.272 and so on; in the negative direction
        // at 0.136, 0.272 and on, so that row leaves the spawner's own spot free.
        const float along = kDrawerStep * float(negativeDirection ? i + 1 : -i);
        // The first three drawers get a media type and the rest an empty value. The pivot is sent
        // as a position, not as a node.
        const Value::Array data{i < std::ssize(kFirstDrawers) ? Value(int(kFirstDrawers[i])) : Value(),
                                probePivot ? Value(probePivot->Position()) : Value()};
        // The offset is applied within the spawner's pose, so the row turns with the node.
        relay::Views::Current().SpawnForRoom(kDrawerTemplate, GetNode().WorldPose() * Pose{kRight * along}, data);
    }
}

void RegisterSpawners() {
    using scene::RegisterComponent;
    // The types up to WoolKnotSpawner are plain ToolSpawner aliases that differ only in their kind
    // and use the base ConfigureTool. A new spawner type needs its own line in this list.
    RegisterComponent<ToolBoxSpawner>("ToolBoxSpawner");
    RegisterComponent<BinSpawner>("BinSpawner");
    RegisterComponent<BuildVersionSpawner>("BuildVersionSpawner");
    RegisterComponent<CameraPanelSpawner>("CameraPanelSpawner");
    RegisterComponent<ChairSpawner>("ChairSpawner");
    RegisterComponent<GameBasketballSpawner>("GameBasketballSpawner");
    RegisterComponent<LadderSpawner>("LadderSpawner");
    RegisterComponent<LoungeChairSpawner>("LoungeChairSpawner");
    RegisterComponent<MediaMenuSpawner>("MediaMenuSpawner");
    RegisterComponent<SpawnLocationSpawner>("SpawnLocationSpawner");
    RegisterComponent<WeatherStationSpawner>("WeatherStationSpawner");
    RegisterComponent<WoolKnotSpawner>("WoolKnotSpawner");
    RegisterComponent<ToolSelectorSpawner>("ToolSelectorSpawner");
    RegisterComponent<MusicStationSpawner>("MusicStationSpawner");
    RegisterComponent<MusicStationDoubleSpawner>("MusicStationDoubleSpawner");
    RegisterComponent<MusicSpeakerSpawner>("MusicSpeakerSpawner");
    RegisterComponent<BrandingLogoSpawner>("BrandingLogoSpawner");
    RegisterComponent<TeleportDestinationSpawner>("TeleportDestinationSpawner");
    RegisterComponent<WorkspacePosterSpawner>("WorkspacePosterSpawner");
    RegisterComponent<BillboardSpawner>("BillboardSpawner");
    RegisterComponent<ArchiveSpawner>("ArchiveSpawner");
}

}  // namespace atrium::tooling
