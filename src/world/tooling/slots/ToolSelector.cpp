/*
 * Runs the slots in which users place tools. A slot registers with ToolManager under its id, and
 * InitSelector then settles what stands in it from the saved record or the default. A press in the
 * menu sends a request to the master; networked tools are spawned for the room with the slot's id
 * in their spawn data, local ones are instantiated directly. On a networked tool, ToolConfigurator
 * reads that id back and registers the tool with its slot. FindToolBySpawner follows whichever
 * tool a slot holds.
 */
#include "world/tooling/slots/ToolSelector.h"

#include "foundation/core/DebugFlag.h"
#include "foundation/model/wire/Vocabulary.h"
#include "foundation/session/LocationLoading.h"
#include "foundation/session/SessionManager.h"
#include "platform/base/Text.h"
#include "platform/graphics/theme/Furniture.h"
#include "platform/relay/Client.h"
#include "platform/relay/Views.h"
#include "world/interaction/buttons/Build.h"
#include "world/room/Connection.h"
#include "world/room/tools/ToolInstance.h"
#include "world/tooling/ToolKinds.h"
#include "world/tooling/ToolManager.h"
#include "world/tooling/slots/ToolGroup.h"
#include "world/widgets/menu/MenuBuilder.h"

namespace atrium::tooling {

using model::ToolEnum;
using relay::Client;
using scene::Node;
using session::SessionManager;

namespace {

constexpr float kRegisterDelay = 1, kSlotPollSeconds = 0.1f, kFollowSeconds = 0.3f;

/// The caption and the icon of each kind, by `ToolEnum`.
constexpr std::pair<const char*, const char*> kEntries[ToolSelector::kToolCount] = {
    {"Canvas", "brush"},
    {"Cubes", "cube"},
    {"Whiteboard", "pencil"},
    {"Poster", "image"},
    {"Display", "monitor"},
    {"Table S", "table"},
    {"Table M", "table"},
    {"Table L", "table-large"},
    {"Task desk", "clipboard-text"},
    {"World map", "earth"},
    {"Shelf", "library-books"},
    {"Remote desk", "laptop"},
    {"Music", "music-note"},
    {"3D stage", "cube-outline"},
    {"Persona", "account"},
    {"Learn pod", "school"},
    {"Plateau", "checkbox-blank-circle"},
    {"Plateau 1/2", "chart-pie"},
    {"Plateau 1/3", "chart-pie"},
    {"Plateau 1/4", "chart-pie"},
    {"Plateau 1/6", "chart-pie"},
    {"Plateau 3/4", "chart-arc"},
    {"Lookout", "stairs"}};

bool IsEditMode() {
    // Without a session configuration this is false, so slots hide as usual.
    const auto& config = SessionManager::Current().SessionConfig;
    return config && config->ToolEditMode;
}

void Trace(const char* text) {
    if (core::IsDebug()) Log::Info("{}", text);
}

// The order of the elements is the message's layout. A spawn request gets the instance
// configuration as a sixth element, a removal stays at five.
Value::Array Request(const std::string& id, int toolIndex, bool isSynced, ToolManager::SlotAction action) {
    return {uint8_t(Client::Current().Me().ActorNumber()), id, uint8_t(toolIndex), isSynced, uint8_t(action)};
}

}  // namespace

bool ToolSelector::Tool::IsSyncedTool() const {
    return ToolKinds::Current().IsNetworked(source);
}

bool ToolSelector::HidesIfEmpty() {
    const auto& config = SessionManager::Current().SessionConfig;
    // Hiding is also the rule while there is no session configuration.
    return !config || config->HideEmptyToolSpawner;
}

Task<> ToolSelector::_startUp() {
    _menu = GetNode().GetInChildren<widgets::MenuView>();
    co_await Frames(2);
    // A node named "Slot 4 || north" gives the id "Slot 4". An id that is already set stands, for
    // instance one that a ToolGroup has qualified.
    if (id.empty()) id = Split(GetNode().name, " || ").front();
    _registerPlacedViews();
    if (label) label->text = id;
    _configureGroup();
    co_await Until([] { return Client::Current().InRoom() && ToolManager::Instance(); });
    co_await Seconds(kRegisterDelay);
    // The id must be final by now, because requests and spawned tools find the slot by it.
    ToolManager::RegisterSelector(*this);
    _initMenu();
}

void ToolSelector::OnUpdate() {
    // Notices a tool that disappeared without the slot being told. Clearing _hadTool makes this
    // happen once per lost tool.
    if (!_hadTool || ToolInstance) return;
    _hadTool = false;
    if (!HidesIfEmpty()) _setShown(true);
}

void ToolSelector::OnDisable() {
    ToolManager::UnregisterSelector(*this);
}

void ToolSelector::OnDestroy() {
    ParseRemoveTool();
}

// With default 3, a slot without a record gets tool 3, as does a record that names no tool but
// still has an instance configuration. A record without either stays empty. Without a definition
// the tool list remains as it was.
void ToolSelector::InitSelector(const model::ToolSelectorConfig* definition,
                                std::shared_ptr<model::ToolConfigItem> saved) {
    if (definition) _configureSelector(*definition);
    CurrentConfig = saved ? saved : std::make_shared<model::ToolConfigItem>();
    CurrentConfig->id = id;
    if (CurrentConfig->toolIndex == kNoTool && defaultToolIndex >= 0) {
        // A record that was cleared on purpose has no identity left.
        const bool wasEmptied = saved && saved->instanceConfig.value_or("").empty();
        // Any record without a tool overrides what the scene placed here, even if the slot then
        // stays empty.
        if (saved) _dropPlacedTool();
        Trace(wasEmptied ? "empty. do nothing" : saved ? "old. spawn default" : "missing. spawn default");
        if (!wasEmptied) CurrentConfig->toolIndex = defaultToolIndex;
    }
    const Tool* tool = GetToolByIndex(CurrentConfig->toolIndex);
    if (!tool || !tool->source) return;
    // A local tool is made by each client for itself. For a networked one only the master sends a
    // request, and the others hide the slot until the tool arrives.
    if (!tool->IsSyncedTool()) {
        SpawnTool(0, false, CurrentConfig->toolIndex);
    } else if (Client::Current().IsMaster()) {
        _sendInstantiate(CurrentConfig->toolIndex);
    } else {
        Hide();
    }
}

void ToolSelector::_registerPlacedViews() {
    if (!ToolInstance) return;
    // A placed tool that starts out of sight has not taken its views' ids yet, and would miss the calls sent to them.
    for (const Ref<relay::View>& view : ToolInstance->GetAllInChildren<relay::View>(scene::Search::All)) {
        // Skips views that have an id, views without a scene id, and those whose scene id another
        // registered view already holds.
        if (view->Id() != 0 || view->sceneId == 0 || relay::View::Find(view->sceneId)) continue;
        if (core::IsDebug()) Log::Info("Register photonView of fixed tool");
        view->SetId(view->sceneId);
    }
}

void ToolSelector::_dropPlacedTool() {
    // The slot lets go of the tool first, so it counts as empty on every path below.
    const Ref<Node> tool = std::exchange(ToolInstance, {});
    if (!tool) return;
    const Ref<relay::View> view = tool->Get<relay::View>();
    if (!view) return tool->Destroy();
    // Only the master may take a networked tool out of the room; other clients have just dropped
    // their reference.
    if (!Client::Current().IsMaster()) return;
    // The id has to be read and reserved while the view still exists.
    ToolManager::ReserveViewId(view->Id());
    relay::Views::Current().Destroy(*view);
    Client::Current().Flush();
}

void ToolSelector::_configureSelector(const model::ToolSelectorConfig& definition) {
    for (int i = 0; i < kToolCount; ++i) {
        Tool& tool = toolList[i];
        tool.enabled = definition.Allows(ToolEnum(i));
        for (const model::ToolOffsetInfo& offset : definition.offsets) {
            // Kinds are matched by name regardless of case. If several offsets name the same kind,
            // the last one wins, and a kind that is not allowed keeps its old offsets.
            if (!tool.enabled || !EqualsIgnoringCase(offset.toolType, EnumName(ToolEnum(i)))) continue;
            tool.positionOffset = offset.position;
            tool.rotationOffset = offset.rotation;
        }
    }
}

void ToolSelector::_configureGroup() {
    // Slots inside the placed tool get this slot's id as prefix, so "Left" within slot "A" becomes
    // "A_Left" and two copies of the tool do not clash.
    if (const Ref<ToolGroup> group = ToolInstance ? ToolInstance->Get<ToolGroup>() : nullptr) group->SetPrefix(id);
}

void ToolSelector::_initMenu() {
    for (int i = 0; i < kToolCount; ++i) {
        const Ref<widgets::MenuViewItem> item = toolList[i].menuButton;
        // Kinds without a source were given no button.
        if (!item) continue;
        item->SetDisabled(!toolList[i].enabled);
        item->GetButton()->OnPressCallback.Add(this, [this, i] {
            if (_menu) _menu->HideItemsInstant();
            _sendInstantiate(i);
        });
    }
}

// Replaces whatever the slot holds. The index goes into toolList unchecked, so callers pass only
// one they have looked up or counted through.
Task<> ToolSelector::_sendInstantiate(int toolIndex) {
    _prepareSendToolRemove();
    while (ToolInstance) co_await NextFrame();
    Value::Array request = Request(id, toolIndex, toolList[toolIndex].IsSyncedTool(), ToolManager::SlotAction::Spawn);
    request.push_back(CurrentConfig->instanceConfig.value_or(""));
    Client::Current().Raise(model::PhotonEvents::StaticToolInstantiate, request,
                            {.receivers = relay::Receivers::Master});
    Client::Current().Flush();
}

void ToolSelector::_prepareSendToolRemove() {
    if (!ToolInstance) return;
    // A networked tool is removed by the master for everyone, but each client has its own copy of
    // a local one, so that request goes to all. ToolInstance is not cleared here, only when the
    // removal is carried out.
    const bool isSynced = bool(ToolInstance->Get<relay::View>());
    Client::Current().Raise(model::PhotonEvents::StaticToolInstantiate,
                            Request(id, 0, isSynced, ToolManager::SlotAction::Remove),
                            {.receivers = isSynced ? relay::Receivers::Master : relay::Receivers::All});
    Client::Current().Flush();
}

void ToolSelector::SpawnTool(uint8_t senderId, bool isSyncedTool, int toolIndex, const std::string& instanceConfig) {
    const Tool* tool = GetToolByIndex(toolIndex);
    if (!tool) return;
    if (!tool->source) return Log::Error("Tool prefab not found");
    // The position offset is in the slot's local space. Rotations are added as angles, so a slot
    // turned by 90 degrees with an offset of 15 gives 105.
    const Pose pose{GetNode().PointToWorld(tool->positionOffset),
                    Euler(ToEuler(GetNode().Rotation()) + tool->rotationOffset)};
    if (!isSyncedTool) return RegisterToolInstance(scene::Instantiate(tool->source, {.pose = pose}), toolIndex);

    const room::Connection& connection = room::Connection::Current();
    // Networked tools are spawned only at the first session start or after the master has changed.
    if (!connection.IsFirstSessionStart && !connection.MasterClientSwitched) return;
    // _findSlot reads the slot's id at position 1 and the index at position 3. The index stays an
    // int, because only Int32 is accepted there.
    Value::Array data{senderId, id, CurrentConfig->config, toolIndex};
    if (!instanceConfig.empty()) data.push_back(instanceConfig);
    // The slot hides as soon as the spawn succeeds; the tool registers itself later through its
    // ToolConfigurator.
    if (relay::Views::Current().SpawnForRoom(tool->source.name, pose, std::move(data))) Hide();
    Client::Current().Flush();
}

void ToolSelector::RegisterToolInstance(Node& tool, int toolIndex) {
    // Has to be set before _configureGroup, which looks for the group on ToolInstance.
    ToolInstance = CurrentConfig->CurrentSpawnedItem = tool;
    CurrentConfig->toolIndex = toolIndex;
    _hadTool = true;
    _configureGroup();
    Hide();
}

void ToolSelector::RemoveTool() {
    _prepareSendToolRemove();
    // Shown at once, without waiting for the removal and regardless of HidesIfEmpty.
    _setShown(true);
    if (_menu) _menu->HideItemsInstant();
}

// Carries out a removal on this client. The master passes a networked tool to ToolManager, while
// local tools and other clients' copies are destroyed directly. The record is cleared even if
// there was no tool.
void ToolSelector::ParseRemoveTool() {
    if (const Ref<Node> tool = std::exchange(ToolInstance, {})) {
        const Ref<relay::View> view = tool->Get<relay::View>();
        if (!view || !Client::Current().IsMaster()) {
            tool->Destroy();
        } else if (const Ref<ToolManager> manager = ToolManager::Instance()) {
            manager->KillPhotonObject(view);
        }
    }
    CurrentConfig->Clear();
}

void ToolSelector::Hide() {
    // In edit mode slots stay visible, even with a tool in them.
    if (!IsEditMode()) _setShown(false);
}

void ToolSelector::_setShown(bool shown) {
    // Only the children are switched, since the selector itself must stay enabled to keep its
    // registration and to notice a lost tool. The loop runs over a copy, so a change to the
    // children while they are toggled does not disturb it.
    for (const Ref<Node>& child : std::vector(GetNode().Children())) child->SetActive(shown);
}

void ToolConfigurator::Remove() {
    ToolManager::RemoveToolInstance(_selectorId);
}

Task<> ToolConfigurator::_findSlot() {
    const Value::Array data = Require<relay::View>()->SpawnData();
    // A tool without a slot id in its spawn data does not belong to a slot and is left alone.
    if (data.size() < 2 || !data[1].Is(Value::Kind::Text)) co_return;
    _selectorId = data[1].AsText();
    const bool hasIndex = data.size() > 3 && data[3].Is(Value::Kind::Int32);
    // The tool is still registered then, with kNoTool as its index.
    if (!hasIndex) Log::Error("Missing index {}", data.size());
    const int toolIndex = hasIndex ? data[3].AsInt32() : ToolSelector::kNoTool;
    // A slot registers only once its location is there.
    co_await Until(
        [] { return !Client::Current().InRoom() || session::LocationLoading::Current().LocationLoadFinished; });
    while (!ToolManager::RegisterToolInstance(_selectorId, GetNode(), toolIndex)) co_await Seconds(kSlotPollSeconds);
}

void FindToolBySpawner::OnEnable() {
    if (!spawnerId.empty()) CallEvery("_updateTool", 0, kFollowSeconds, {this, &FindToolBySpawner::_updateTool});
}

void FindToolBySpawner::_updateTool() {
    const Ref<ToolSelector> slot = ToolManager::GetToolSelectorById(spawnerId);
    const Ref<Node> tool = slot ? slot->ToolInstance : nullptr;
    // Reports a tool only when it is new: from none to A calls SetTool with A, losing A is silent,
    // and B after that is reported again.
    if (std::exchange(_cachedTool, tool) != tool && tool) Require<IFoundTool>()->SetTool(*tool);
}

void BuildToolSelector(Node& root) {
    namespace theme = graphics::theme;
    auto& selector = root.Add<ToolSelector>();
    auto& menu = widgets::AddMenu(root, "Menu", {}, 0.1f, 4);
    menu.offset = {0, 0.24f};
    for (int i = 0; i < ToolSelector::kToolCount; ++i) {
        ToolSelector::Tool& tool = selector.toolList[i];
        tool.source = ToolKinds::Current().Find(ToolEnum(i));
        const auto [caption, icon] = kEntries[i];
        // A kind without a source gets no button, and _initMenu skips its empty entry.
        if (tool.source)
            tool.menuButton = widgets::AddMenuButton(menu, EnumName(ToolEnum(i)), {.icon = icon, .caption = caption});
    }
    auto& add = interaction::AddButton(
        root, "btn_AddNewTool",
        {.icon = "plus", .size = {0.11f, 0.11f}, .color = theme::kTeal, .round = true, .depth = 0.02f});
    add.OnPressCallback.Add(&menu, [&menu] { menu.ToggleMenu(false, {}, {}); });
    theme::AddContactShadow(add.GetNode(), {0.3f, 0.3f}, {0, -1.25f, 0}).GetNode().name = "icon_add_tool_fake_shadow";
    selector.label =
        theme::AddLabel(root, "Label", "", {0, -0.085f, 0}, {.size = theme::kHeadingSize, .color = theme::kInk});
}

void AddSlotToolParts(Node& root, Vec3 removeButtonPosition) {
    // ToolConfigurator requires a view to read its spawn data; one that the tool already has is
    // kept.
    root.GetOrAdd<relay::View>();
    root.Add<room::ToolInstance>();
    auto& configurator = root.Add<ToolConfigurator>();
    auto& menu = widgets::AddMenu(root, "Menu", removeButtonPosition + Vec3(0, 0.08f, 0), 0.09f);
    menu.isRemoteMenu = true;
    widgets::AddMenuButton(menu, "Remove", {.icon = "delete", .caption = "Remove", .color = graphics::theme::kDanger},
                           {&configurator, &ToolConfigurator::Remove});
    interaction::AddButton(root, "Options", {.icon = "dots-horizontal", .size = {0.06f, 0.06f}, .round = true},
                           removeButtonPosition)
        .OnPressCallback.Add(&menu, [&menu] { menu.ToggleMenu(false, {}, {}); });
}

}  // namespace atrium::tooling
