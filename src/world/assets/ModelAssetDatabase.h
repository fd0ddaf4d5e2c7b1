#pragma once

#include "foundation/model/media/ThreeDGroup.h"
#include "platform/scene/Scenes.h"
#include "world/assets/AssetBase.h"

namespace atrium::assets {

/// An item of the catalogue.
struct AssetDatabaseObject {
    std::string Uid;
    model::MediaType Type = model::MediaType::Text;
    std::shared_ptr<model::ThreeDNode> Node;
    /// Null for an item without a download path.
    std::shared_ptr<AssetBase> Asset;
};

/// The 3D content of the workspace: its symbols, models, scenes, locations and add-ons, in groups.
class ModelAssetDatabase : public Object {
public:
    using Entry = std::shared_ptr<const AssetDatabaseObject>;
    using Group = std::shared_ptr<const model::ThreeDGroup>;
    using Source = model::ThreeDGroup::SourceEnum;

    static ModelAssetDatabase& Current() { return Slot<ModelAssetDatabase>(); }

    /// A large model is being imported, and other models wait.
    bool IsProcessQueueBlocked = false;
    bool IsUpdating = false;

    /// Adds the back end's groups and the connectors'. The load is the catalogue's, and goes on when its caller stops
    /// waiting.
    Task<> LoadCatalog(std::string workspaceId);
    /// These two add items without a group.
    void LoadCatalog(std::string workspaceId, std::vector<model::ZarnPictureInformationDataObject> files);
    Task<> LoadMissingAssets(std::vector<std::string> ids);
    /// Unloads and forgets everything. A load that is under way ends as cancelled.
    void Dispose();

    // Empty where there is none.
    std::vector<Group> GetGroupsByType(const std::string& type, Source source = Source::All) const;
    Group GetGroupById(const std::string& groupId) const;
    std::vector<std::shared_ptr<model::ThreeDNode>> GetGroupMediaById(const std::string& groupId) const;
    std::shared_ptr<model::ThreeDNode> GetMediaById(const std::string& id) const;
    std::vector<Entry> GetByType(model::MediaType type) const;
    Ref<AssetBase> FindAsset(const std::string& id) const;
    /// Asks the back end for an id that it lacks, once for all who wait.
    Task<Ref<AssetBase>> GetAssetById(std::string id);

    // Each does nothing for an id that it lacks.
    void LoadAsset(const std::string& id) const;
    void UnloadAsset(const std::string& id) const;
    void Instantiate(const std::string& id, std::string subAsset, Place place) const;
    void LoadScene(const std::string& id, scene::LoadMode mode) const;

    /// The storage paths of the bundles below a folder of the storage, built for this platform. None when the
    /// listing fails or lists nothing.
    Task<std::optional<std::vector<std::string>>> GetBundles(std::string bundlePath) const;

    /// Only the copies of bundles are counted.
    static void AddInstance(AssetInstance& instance);
    static void RemoveInstance(AssetInstance& instance);
    static void RemoveOldFiles();

private:
    struct Content {
        std::vector<Entry> entries;
        std::map<std::string, Entry> entriesById;
        std::vector<Group> groups;
        std::map<std::string, std::vector<Entry>> entriesByGroup;
        std::map<std::string, Task<>> pendingResolves;
    };

    Task<> _loadCatalog(std::string workspaceId);
    void _addGroup(model::ThreeDGroup group);
    Entry _add(model::ZarnPictureInformationDataObject& file, const std::string& groupType = {});
    void _setAssetType(AssetDatabaseObject& entry, const std::string& groupType) const;

    Content _content;
    std::string _workspace;
    CancelSource _cancellation;
    Task<> _catalogLoad;
};

}  // namespace atrium::assets
