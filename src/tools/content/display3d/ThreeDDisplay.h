#pragma once

#include <map>

#include "foundation/session/MessageFactory.h"
#include "platform/scene/Template.h"
#include "tools/content/display3d/IMediaDisplay.h"
#include "world/room/sync/RoomBehaviour.h"
#include "world/room/tools/IToolConfig.h"

namespace atrium::assets {
class AssetBase;
}
namespace atrium::scene {
class Scene;
}

namespace atrium::content {

/// Shows one entry of the workspace's 3D catalogue at its place, alike for everybody in the room: a model or a
/// bundle's asset placed below it, every member of a 3D group, or a scene moved to it. A cover-flow list sends it
/// the ids to show; it saves the id that it shows with its slot.
class ThreeDDisplay : public room::RoomBehaviour,
                      public IMediaDisplay,
                      public room::IToolConfig,
                      public room::IToolSpawnedTarget {
public:
    static constexpr const char* kTemplate = "TOOL_Stage3d";
    static constexpr float kQueryDelay = 1, kConfigDelay = 0.2f, kMessageSeconds = 30, kMessageLift = 1.5f;
    /// What a level of detail keeps of the view before it hides a shown object.
    static constexpr float kLodScreenHeight = 0.018f;

    /// Marks the empty display; hidden while something is shown.
    Ref<scene::Node> spawnAreaIndicator;

    IMediaDisplay& ShowMediaNode(const model::MediaNode& node, OnPlaced onPlaced = {}) override;
    IMediaDisplay& ShowMediaContainer(const model::MediaContainer& container, OnPlaced onPlaced = {}) override;
    void UpdateTexture() override {}
    IMediaDisplay& Remove(const model::MediaNode& node) override;
    int GetId() const override;
    void Dispose() {}

    void SetTool(room::ToolInstance& tool) override;
    void ParseInstantiationData(const Value::Array& instantiationData) override;
    void SetConfig(const Value::Array& config) override;
    Value GetConfig() const override;

    /// Empty when nothing is shown.
    const std::string& Shown() const { return _loadedThreeDScene; }
    bool IsLoading() const { return _isLoading; }
    bool IsChanging() const { return _isSceneChangePending; }
    const std::map<std::string, Ref<scene::Node>>& SpawnedObjects() const { return _spawnedDict; }
    const std::map<std::string, Ref<scene::Scene>>& LoadedScenes() const { return _loadedScenesDict; }
    /// The display's error, while it is queued or shown.
    const session::StatusMessage& Message() const { return messageObject; }

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
    void OnStart() override;

    Task<> _queryUpdate();
    void _threeDDisplayQueryUpdate(int player);
    void _threeDDisplayParseConfig(std::string uid);
    void _threeDDisplayRemove();
    Task<> _setConfigLater(Value::Array config);
    Task<> _changeScene();
    Task<> _clearSpawnedAssets();
    /// False when nothing could be shown of the asset.
    bool _spawnAsset(const std::string& uid, assets::AssetBase& asset);
    Task<> _spawnGroup(std::vector<std::string> members);
    void _onInstantiated(Ref<scene::Node> copy, std::string uid, Ref<assets::AssetBase> asset);
    void _onSceneLoaded(scene::Scene& loaded, std::string uid, Ref<assets::AssetBase> asset);
    void _setLod(scene::Node& root);
    void _onError(const std::string& message);
    void _withdrawMessage();
    void _showIndicator(bool shown);

    bool _isLoading = false;
    std::map<std::string, Ref<scene::Node>> _spawnedDict;
    std::map<std::string, Ref<scene::Scene>> _loadedScenesDict;
    std::string _loadedThreeDScene, _pendingSceneUid;
    /// The last id of which nothing could be shown.
    std::string _failedSpawn;
    bool _isSceneChangePending = false;
    /// Counts the clearings, so that a copy or a scene that arrives after one is not shown.
    int _generation = 0;
    session::StatusMessage messageObject;
};

/// The avatar store's display: a good chosen in a list dresses the avatar being edited.
class AvatarStoreDisplay : public scene::Component, public IMediaDisplay {
public:
    IMediaDisplay& ShowMediaNode(const model::MediaNode& node, OnPlaced onPlaced = {}) override;
    // The store shows one good at a time, chosen by hand: these are not offered.
    IMediaDisplay& ShowMediaContainer(const model::MediaContainer& container, OnPlaced onPlaced = {}) override;
    void UpdateTexture() override;
    IMediaDisplay& Remove(const model::MediaNode& node) override;
    int GetId() const override;
    void Dispose() {}
};

/// A seat of a 3D display's scene; whether it seats whoever takes it is for the scene's author.
class ToolChair : public scene::Component {
public:
    bool forceSeated = false;
    void ListFields(Fields& fields) override { ATRIUM_FIELDS(forceSeated); }
};

/// Hangs a list of all the catalogue's scene groups on its display, once, from the master; with no scenes, a
/// placeholder stands on the display.
class ThreeDScenesListLoader : public scene::Component {
public:
    static constexpr float kDelay = 0.1f;

    Ref<ThreeDDisplay> display;
    scene::Template placeHolderPrefab;

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(display, placeHolderPrefab); }

private:
    void OnStart() override { Run(_load()); }
    Task<> _load();
};

/// The 3D display's template: a low round stage with its area marked, and the loader of its scenes list.
void BuildThreeDDisplay(scene::Node& root);

}  // namespace atrium::content
