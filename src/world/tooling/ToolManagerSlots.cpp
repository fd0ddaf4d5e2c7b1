/*
 * Keeps the tools at selectors' slots in step with the saved tool configuration. A selector
 * registers by id and is joined to its saved record. Slot events then reach _handleStaticTools,
 * which spawns or removes the tool, while the master updates the record and passes unsynced
 * actions on. Changes to records schedule SaveConfig, which refreshes them from the live tools and
 * uploads the whole configuration. The selector map and the session's ToolConfig are the shared
 * state, linked by selector id.
 */
#include <algorithm>

#include "foundation/core/DebugFlag.h"
#include "foundation/core/json/JsonConverters.h"
#include "foundation/model/wire/Vocabulary.h"
#include "foundation/session/RestoreState.h"
#include "foundation/session/SessionManager.h"
#include "platform/base/Text.h"
#include "platform/relay/Client.h"
#include "platform/relay/RelayEvents.h"
#include "world/room/tools/IToolConfig.h"
#include "world/room/tools/ToolInstance.h"
#include "world/tooling/ToolManager.h"
#include "world/tooling/save/KeptWithRoom.h"
#include "world/tooling/save/SaveContributors.h"
#include "world/tooling/slots/ToolGroup.h"
#include "world/tooling/slots/ToolSelector.h"

namespace atrium::tooling {

using model::ToolConfigItem;
using relay::Client;
using session::SessionManager;

namespace {

constexpr const char* kSaveCall = "SaveConfig";
// In seconds. These are handed to _saveAfter, where the latest request replaces the one waiting.
constexpr float kSaveAfterNewSlot = 7, kSaveAfterChange = 0.1f, kSaveAfterRemoval = 2;

model::ToolConfig& EnsureToolConfig() {
    auto& config = SessionManager::Current().ToolConfig;
    if (!config) config.emplace();
    return *config;
}

std::shared_ptr<ToolConfigItem> FindRecord(const std::string& id) {
    const auto& config = SessionManager::Current().ToolConfig;
    if (!config) return {};
    const auto found = std::ranges::find_if(config->toolLocations, [&](auto& each) { return each && each->id == id; });
    return found == config->toolLocations.end() ? nullptr : *found;
}

/// Definitions go by the bare id, without what a group has put round it.
const model::ToolSelectorConfig* FindDefinition(const ToolSelector& selector) {
    // With prefix "A" and suffix "2", the id "A_slot_2" becomes "slot", so selectors in several
    // groups share one definition.
    std::string id = selector.id;
    if (const auto group = selector.GetNode().GetInParents<ToolGroup>()) {
        if (!group->idPrefix.empty()) id = Replace(id, group->idPrefix + "_", "");
        if (!group->idSuffix.empty()) id = Replace(id, "_" + group->idSuffix, "");
    }
    for (const model::ToolSelectorConfig& definition : SessionManager::Current().ToolDefinition) {
        // Points into the session's own list, so the result should be used at once and not stored
        // across a change of that list.
        if (!id.empty() && definition.id == id) return &definition;
    }
    return nullptr;
}

model::BrowserConfig ReadBrowserConfig(const relay::Room& room) {
    const Value enabled = room.Property(model::room_key::kSlideshow),
                url = room.Property(model::room_key::kSlideshowUrl);
    // Both properties must have the right type: a true value and a text. Otherwise the default
    // configuration is returned.
    if (enabled != Value(true) || !url.Is(Value::Kind::Text)) return {};
    return {true, url.AsText()};
}

}  // namespace

std::map<std::string, Ref<ToolSelector>>& ToolManager::ToolSelectorsDict() {
    return Slot<std::map<std::string, Ref<ToolSelector>>>();
}

void ToolManager::RegisterSelector(ToolSelector& selector) {
    const model::ToolSelectorConfig* definition = FindDefinition(selector);
    auto& config = SessionManager::Current().ToolConfig;
    // Before a configuration exists, the selector is set up but not entered in the map, so lookups
    // by id do not find it.
    if (!config) return selector.InitSelector(definition, {});
    // A second selector with the same id is still set up, but the first keeps the id and the saved
    // record.
    if (GetToolSelectorById(selector.id)) {
        Log::Error("Spawner already registered: {}", selector.GetNode().name);
        return selector.InitSelector(definition, {});
    }
    ToolSelectorsDict()[selector.id] = selector;
    const std::shared_ptr<ToolConfigItem> saved = FindRecord(selector.id);
    selector.InitSelector(definition, saved);
    // The record is shared with the selector and not copied, so what either side changes is seen
    // by the other. This has to follow InitSelector, which is given no record in this case.
    if (!saved) config->toolLocations.push_back(selector.CurrentConfig);
    if (ToolSelector::HidesIfEmpty() && selector.CurrentConfig->toolIndex == ToolSelector::kNoTool) selector.Hide();
}

void ToolManager::UnregisterSelector(ToolSelector& selector) {
    // A selector that was refused as a duplicate must not remove the one that holds the id.
    if (GetToolSelectorById(selector.id) != &selector) return;
    ToolSelectorsDict().erase(selector.id);
    // The record stays in the list, emptied, and is found again if a selector with this id
    // returns.
    if (const auto record = FindRecord(selector.id)) record->Clear();
}

Ref<ToolSelector> ToolManager::GetToolSelectorById(const std::string& id) {
    const auto found = ToolSelectorsDict().find(id);
    return found == ToolSelectorsDict().end() ? Ref<ToolSelector>() : found->second;
}

bool ToolManager::RegisterToolInstance(const std::string& selectorId, scene::Node& tool, int toolIndex) {
    const Ref<ToolSelector> selector = GetToolSelectorById(selectorId);
    if (selector) selector->RegisterToolInstance(tool, toolIndex);
    return bool(selector);
}

void ToolManager::RemoveToolInstance(const std::string& selectorId) {
    if (const Ref<ToolSelector> selector = GetToolSelectorById(selectorId)) selector->RemoveTool();
}

// Expects sender, selector id, tool index, synced flag and action at places 0 to 4, with an
// optional identity at 5. Null or missing identity becomes empty text.
void ToolManager::_handleStaticTools(const relay::RoomEvent& event) {
    const Value& data = event.data;
    const uint8_t sender = data.At(0).AsByte();
    const std::string& selectorId = data.At(1).AsText();
    const int toolIndex = data.At(2).AsByte();
    const bool isSynced = data.At(3).AsBool();
    const auto action = SlotAction(data.At(4).AsByte());
    const std::string identity = data.Size() > 5 && !data.At(5).IsNull() ? data.At(5).AsText() : "";
    Client& client = Client::Current();

    if (action == SlotAction::Spawn) {
        const bool isFromMaster = event.info.sender && event.info.sender->IsMaster();
        // The master acts on a request from anybody; other clients spawn only on the master's
        // word, so they ignore a user's own request and follow the one passed on.
        if (toolIndex >= ToolSelector::kToolCount || !(client.IsMaster() || isFromMaster)) return;
        if (core::IsDebug()) Log::Info("Spawn toolIndex {} at selector {}", toolIndex, selectorId);
        const Ref<ToolSelector> selector = GetToolSelectorById(selectorId);
        // Of two users who pick at the same moment, the first has the slot.
        if (selector && selector->ToolInstance) return;
        if (client.IsMaster()) _updateConfig(selectorId, toolIndex);
        if (selector) selector->SpawnTool(sender, isSynced, toolIndex, identity);
    } else if (action == SlotAction::Remove) {
        if (core::IsDebug()) Log::Info("Remove toolIndex {} at selector {}", toolIndex, selectorId);
        _removeTool(selectorId);
        if (client.IsMaster()) _updateConfig(selectorId, ToolSelector::kNoTool);
    } else {
        return;
    }
    // Reached only by actions that were carried out. A spawn for an occupied slot returned
    // earlier, so it is neither recorded nor passed on.
    if (client.IsMaster() && !isSynced) client.Raise(event.code, data);
}

void ToolManager::_removeTool(const std::string& selectorId) {
    const std::shared_ptr<ToolConfigItem> record = FindRecord(selectorId);
    const Ref<ToolSelector> selector = GetToolSelectorById(selectorId);
    // The record's item comes first; the selector's own tool serves when there is no record or it
    // holds none.
    Ref<scene::Node> target = record ? record->CurrentSpawnedItem : nullptr;
    if (!target && selector) target = selector->ToolInstance;
    if (!target) return;

    const bool isMaster = Client::Current().IsMaster();
    if (const Ref<relay::View> view = target->Get<relay::View>()) {
        // Before the removal starts, because the ids are read from views that must still exist.
        // The clients then wait for the first id to come free before they occupy it.
        if (isMaster) ReserveViewId(view->Id());
        KillPhotonObject(view);
    } else {
        target->DestroyNow();
    }
    if (isMaster) _saveAfter(kSaveAfterRemoval);
    if (record) record->Clear();
}

// A new record is saved after 7 s and a changed index after 0.1 s; setting the index that is
// already there schedules nothing.
void ToolManager::_updateConfig(const std::string& selectorId, int toolIndex) {
    std::shared_ptr<ToolConfigItem> record = FindRecord(selectorId);
    if (!record) {
        record = EnsureToolConfig().toolLocations.emplace_back(std::make_shared<ToolConfigItem>());
        record->id = selectorId;
        _saveAfter(kSaveAfterNewSlot);
    } else if (record->toolIndex != toolIndex) {
        _saveAfter(kSaveAfterChange);
    }
    record->toolIndex = toolIndex;
    if (toolIndex == ToolSelector::kNoTool) record->Clear();
}

void ToolManager::_saveAfter(float seconds) {
    // Keeps at most one save waiting. If a new slot asks for 7 s and a change follows at once, the
    // save runs 0.1 s after the change and covers both.
    CancelCalls(kSaveCall);
    CallAfter(kSaveCall, seconds, {this, &ToolManager::SaveConfig});
}

void ToolManager::SaveConfig() {
    // Until the saved tools have been spawned, their slots look empty, and the loop below would
    // clear their records and upload the loss.
    if (!session::RestoreState::Current().isSpawningFinished) return;
    model::ToolConfig& config = EnsureToolConfig();
    for (const auto& record : config.toolLocations) {
        if (record) _updateToolConfigData(*record);
    }
    if (const Ref<relay::Room> room = Client::Current().CurrentRoom()) config.browserConfig = ReadBrowserConfig(*room);
    KeptWithRoom::Save(config);
    SaveContributors::Current().OnToolConfig(config);
    const auto& session = SessionManager::Current().SessionConfig;
    if (core::IsDebug() || (session && session->Debug)) Log::Info("Save toolconfig");
    // Comes last, so that the upload includes what the slots, the room's properties and the
    // contributors have put into the configuration.
    UploadDocument(SavedDocument::ToolConfig, kSavedVectors.Serialize(config));
}

void ToolManager::_updateToolConfigData(ToolConfigItem& record) {
    const Ref<ToolSelector> selector = GetToolSelectorById(record.id);
    // A record whose selector is not registered here is left as it was saved.
    if (!selector) return;
    const Ref<scene::Node> tool = selector->ToolInstance;
    if (!tool) {
        // A tool that this app cannot make is still there for the one that can.
        const ToolSelector::Tool* kind = selector->GetToolByIndex(record.toolIndex);
        // An empty slot is cleared when its index names no kind, or names one that has a template.
        // A kind without a template keeps its record.
        if (!kind || kind->source) record.Clear();
        return;
    }
    // The record can still say "no tool" while one stands at the slot; the selector's index then
    // fills it in.
    if (record.toolIndex == ToolSelector::kNoTool && selector->CurrentConfig->toolIndex >= 0)
        record.toolIndex = selector->CurrentConfig->toolIndex;
    if (const auto configurable = tool->Get<room::IToolConfig>()) {
        // A tool that reports no configuration leaves the earlier one in place.
        if (Value config = configurable->GetConfig(); !config.IsNull()) record.config = std::move(config);
    }
    if (const auto identity = tool->Get<room::ToolInstance>()) record.instanceConfig = identity->GetConfig();
    // The grid that the tool carries is written by the module of grids.
    SaveContributors::Current().OnSlot(record, *tool);
}

}  // namespace atrium::tooling
