#pragma once

#include <map>

#include "foundation/model/saved/SpawnInfo.h"
#include "foundation/model/saved/ToolConfig.h"
#include "world/room/sync/RoomBehaviour.h"

namespace atrium::tooling {

class ToolSelector;

/// Gets tools into the room and out of it, which only the master may do, and keeps the record of what stands at the
/// selectors' slots. There is one in the room's scene.
class ToolManager : public room::RoomBehaviour {
public:
    // Places in a spawned tool's instantiation data.
    static constexpr size_t kConfigIndex = 3, kIdentityIndex = 4, kParentIndex = 6, kSaveItemsIndex = 7;
    enum class SlotAction : uint8_t { Spawn, Remove };

    static Ref<ToolManager>& Instance() { return Slot<Ref<ToolManager>>(); }

    /// Asks the master for a tool. Only one that was made here, offline, is returned.
    static Ref<scene::Node> SpawnViaMaster(const model::SpawnInfo& spawnInfo, bool allowOffline = false);
    /// Makes the tool now: for the room on the master, and for this client alone when offline.
    static Ref<scene::Node> ParseSpawnData(const model::SpawnInfo& spawnInfo);
    /// Removes a networked object, with the networked objects below it, for everybody.
    Task<> KillPhotonObject(Ref<relay::View> view);
    /// Whether the master is removing the object of this view, which a save then leaves out.
    bool IsRemoving(const relay::View& view) const;
    /// Keeps the ids of an object's views occupied on every client, also after it has gone.
    static void ReserveViewId(int viewId);
    static void ReserveViewId(const std::vector<int>& viewIds);

    static void RegisterSelector(ToolSelector& selector);
    static void UnregisterSelector(ToolSelector& selector);
    static Ref<ToolSelector> GetToolSelectorById(const std::string& id);
    /// Hands a tool to the slot that it was made for. False when there is no such slot.
    static bool RegisterToolInstance(const std::string& selectorId, scene::Node& tool, int toolIndex);
    static void RemoveToolInstance(const std::string& selectorId);
    /// Refreshes the slots' records, and uploads them when the workspace saves.
    void SaveConfig();

private:
    void OnCreate() override { Instance() = this; }
    void OnDestroy() override;
    void OnEvent(const relay::RoomEvent& event) override;
    void _handleDynamicTools(const relay::RoomEvent& event);
    void _handleStaticTools(const relay::RoomEvent& event);
    void _handleDelete(const relay::RoomEvent& event);
    Task<> _holdViewIds(std::vector<int> viewIds);
    void _removeTool(const std::string& selectorId);
    void _updateConfig(const std::string& selectorId, int toolIndex);
    void _saveAfter(float seconds);
    static void _updateToolConfigData(model::ToolConfigItem& record);
    static std::map<std::string, Ref<ToolSelector>>& ToolSelectorsDict();

    int _lastSourceViewId = 0;
    std::vector<Ref<relay::View>> _removing;
};

}  // namespace atrium::tooling
