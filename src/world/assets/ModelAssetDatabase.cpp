/*
 * Keeps the 3D content of the current workspace: groups, their entries, and for each entry with an
 * address the asset that loads it. Catalogue groups, connector groups, plain file lists and single
 * missing items all pass through _add, which creates one entry per id and picks the asset class.
 * Lookups, loading and placing then go by id. Loads that wait for the network take a token first
 * and check it before they write, because Dispose can empty the content meanwhile and a new
 * workspace may already be loading.
 */
#include "world/assets/ModelAssetDatabase.h"

#include <algorithm>

#include "foundation/api/ApiV2.h"
#include "foundation/core/DebugFlag.h"
#include "foundation/core/network/Web.h"
#include "foundation/model/config/AppConfig.h"
#include "platform/base/FileTimes.h"
#include "platform/base/Text.h"
#include "world/assets/Connector.h"
#include "world/assets/bundles/BundleAsset.h"
#include "world/assets/bundles/BundleScene.h"
#include "world/assets/models/ModelAsset.h"

namespace atrium::assets {

using model::AppConfig;
using model::MediaType;
using model::ThreeDGroup;
using model::ThreeDNode;
using Database = ModelAssetDatabase;

namespace {

// Thirty days, which is 2,592,000 seconds.
constexpr double kUnusedFileSeconds = 30 * 24 * 3600;

std::optional<MediaType> TypeOfGroup(std::string_view type) {
    if (type == "symbols") return MediaType::Symbol;
    if (type == "models") return MediaType::Model;
    if (type == "scenes") return MediaType::Scene;
    if (type == "locations") return MediaType::Location;
    if (type == "locationaddons") return MediaType::LocationAddon;
    return {};
}

std::string AddressOf(const ThreeDNode& node, const std::string& workspace) {
    std::string path = node.GetUrl();
    if (node.isBundle) {
        bool hasRoot =
            Contains(path, "/GlobalResources/") || Contains(path, "/Teams/") || Contains(path, "/Workspaces/");
        // A bundle path that names none of the three roots is taken as relative to the workspace:
        // "a/b" in workspace "w" becomes "/Workspaces/w/a/b".
        if (!hasRoot) path = "/Workspaces/" + workspace + "/" + path;
    } else if (path.starts_with("http://") || path.starts_with("https://")) {
        return path;
    }
    return AppConfig::StorageUrl() + "/" + path;
}

/// Lets cancelled loads clean up after themselves before their assets go.
Task<> KeepUntilQuiet(std::vector<Database::Entry> entries) {
    // The parameter is taken by value, so the coroutine holds the shared pointers during the wait,
    // after Dispose has returned. Taken by reference, the entries would vanish at once.
    co_await Seconds(1);
}

}  // namespace

Task<> Database::LoadCatalog(std::string workspaceId) {
    // The load is the catalogue's: a login that stops waiting for it leaves it running, or `IsUpdating` would stand
    // for ever and no workspace could be entered.
    _catalogLoad = _loadCatalog(std::move(workspaceId));
    return _catalogLoad;
}

Task<> Database::_loadCatalog(std::string workspaceId) {
    if (core::IsDebug()) Log::Info("Start load model asset database");
    // Taken before the first wait, so it belongs to this load. Dispose replaces the source, and a
    // token fetched later would be the new one, which isn't cancelled.
    const CancelToken token = _cancellation.Token();
    IsUpdating = true;
    try {
        std::vector<ThreeDGroup> groups = co_await api::Gateway().GetThreeDCatalog(workspaceId);
        token.ThrowIfCancelled();
        // Must be set before the groups are added, since _add builds bundle addresses from it.
        _workspace = workspaceId;
        // Connector groups go behind the catalogue's own. As _add keeps the first entry for an id,
        // the catalogue wins when both offer the same item.
        for (ThreeDGroup& group : co_await GetConnectorGroups(workspaceId)) groups.push_back(std::move(group));
        token.ThrowIfCancelled();
        for (ThreeDGroup& group : groups) _addGroup(std::move(group));
    } catch (...) {
        // After a cancel the flag is no longer this load's: Dispose has reset it, and a newer load
        // may have set it again.
        if (!token.IsCancelled()) IsUpdating = false;
        throw;
    }
    IsUpdating = false;
    RemoveOldFiles();
    if (core::IsDebug()) Log::Info("Finished loading asset database");
}

void Database::LoadCatalog(std::string workspaceId, std::vector<model::ZarnPictureInformationDataObject> files) {
    // These files come without a group, so they can be found by id or type but not through the
    // group lookups.
    _workspace = std::move(workspaceId);
    for (auto& file : files) _add(file);
    RemoveOldFiles();
}

Task<> Database::LoadMissingAssets(std::vector<std::string> ids) {
    const CancelToken token = _cancellation.Token();
    auto files = co_await api::Gateway().GetThreeDQueryItems(_workspace, std::move(ids));
    token.ThrowIfCancelled();
    for (auto& file : files) _add(file);
}

void Database::_addGroup(ThreeDGroup group) {
    if (!TypeOfGroup(group.type))
        return Log::Error("Skipped the 3D group {} of the unknown type {}", group.uid, group.type);
    // This has to come before the cast below: -1 as size_t would be huge and would let all items
    // in.
    if (group.numItems <= 0) return;
    std::vector<Entry>& members = _content.entriesByGroup[group.uid];
    // The smaller number counts: 5 announced with 3 present takes 3, and 2 announced with 3
    // present takes 2.
    for (auto& item : std::span(group.items).first(std::min(size_t(group.numItems), group.items.size()))) {
        item.source = group.source;
        Entry entry = _add(item, group.type);
        // An entry may belong to several groups but is listed once in each. Null means the file
        // was no 3D node.
        if (entry && std::ranges::count(members, entry) == 0) members.push_back(entry);
    }
    // A second group with a known uid adds its members to the first one's list, while the first
    // group's own data stays.
    if (!GetGroupById(group.uid)) _content.groups.push_back(std::make_shared<ThreeDGroup>(std::move(group)));
}

Database::Entry Database::_add(model::ZarnPictureInformationDataObject& file, const std::string& groupType) {
    auto node = std::dynamic_pointer_cast<ThreeDNode>(file.ToMediaNode());
    if (!node) return nullptr;
    // The first file with an id wins; a later one gets the existing entry, and its own data is
    // ignored.
    if (_content.entriesById.contains(node->Uid)) return _content.entriesById[node->Uid];
    auto entry = std::make_shared<AssetDatabaseObject>(AssetDatabaseObject{.Uid = node->Uid, .Node = node});
    _content.entries.push_back(_content.entriesById[node->Uid] = entry);
    // Without an address the entry is still listed, but its Asset stays null, so code that walks
    // the entries must check for that.
    if (node->GetUrl().empty()) return entry;

    _setAssetType(*entry, groupType);
    AssetBase& asset = *entry->Asset;
    if (node->meta) {
        asset.PreScaleFactor = node->meta->preScaleFactor;
        asset.ScaleFactor = node->meta->scaleFactor;
    }
    for (const model::TextureInfo& texture : node->textures)
        asset.textures.emplace_back(AppConfig::StorageUrl() + "/" + texture.fullPath, texture.lastModified,
                                    texture.fileSize);
    // This wish comes before autoLoad and doesn't fall back to it: if the asset is no BundleScene,
    // LoadScene does nothing. It finds the asset by id, so the entry must be registered by now.
    if (node->autoLoadScene) {
        LoadScene(node->Uid, scene::LoadMode::Additive);
    } else if (node->autoLoad) {
        // The returned task can be dropped because the asset keeps it and later callers of Load
        // join it.
        asset.Load();
    }
    return entry;
}

void Database::_setAssetType(AssetDatabaseObject& entry, const std::string& groupType) const {
    ThreeDNode& node = *entry.Node;
    // An unknown group type falls back to Symbol, and the result is written to both the node and
    // the entry.
    const MediaType type = entry.Type = node.MediaType = TypeOfGroup(groupType).value_or(MediaType::Symbol);
    model::UrlObject url(AddressOf(node, _workspace), node.GetLastModified(), node.GetFileSize());
    const bool mayHoldScene = groupType != "symbols" && groupType != "models";
    // A bundle from a "scenes" group counts as a scene if its address contains "_scene" or its
    // meta says so; for other groups only the meta decides. Locations are settled before this is
    // used.
    const bool holdsScene =
        (node.meta && node.meta->containsScene) || (type == MediaType::Scene && Contains(url.url, "_scene"));
    if (!node.isBundle) {
        entry.Asset = std::make_shared<ModelAsset>(url);
    } else if (type == MediaType::Location) {
        entry.Asset = std::make_shared<BundleLocation>(url);
    } else if (mayHoldScene && holdsScene) {
        entry.Asset = std::make_shared<BundleScene>(url);
    } else {
        entry.Asset = std::make_shared<BundleAsset>(url);
    }
}

void Database::Dispose() {
    // Old work is cancelled while a new source takes its place, so the database can be filled
    // again right away.
    std::exchange(_cancellation, {}).Cancel();
    // The content is emptied before the assets are cancelled, so whatever looks something up
    // during the loop finds nothing old.
    std::vector<Entry> entries = std::exchange(_content, {}).entries;
    for (const Entry& entry : entries) {
        if (!entry->Asset) continue;
        Guarded([&] {
            entry->Asset->Cancel();  // also forgets its copies, which would keep a bundle open
            entry->Asset->Unload(true);
        });
    }
    // A cancelled catalogue load leaves IsUpdating alone, so it has to be cleared here.
    IsProcessQueueBlocked = IsUpdating = false;
    Log::Info("ModelAssetDatabased disposed");
    AssetBase::ResetCache();
    ModelAsset::ResetCache();
    if (!entries.empty()) KeepUntilQuiet(std::move(entries));
}

std::vector<Database::Group> Database::GetGroupsByType(const std::string& type, Source source) const {
    std::vector<Group> groups = _content.groups;
    std::erase_if(groups, [&](const Group& group) {
        // Sources are compared as bits, and one shared bit is enough; a group with bit 2 is
        // removed when only bit 1 is wanted.
        return group->type != type || (source != Source::All && (int(group->GetSource()) & int(source)) == 0);
    });
    return groups;
}

Database::Group Database::GetGroupById(const std::string& groupId) const {
    auto found = std::ranges::find(_content.groups, groupId, &ThreeDGroup::uid);
    return found == _content.groups.end() ? nullptr : *found;
}

std::vector<std::shared_ptr<ThreeDNode>> Database::GetGroupMediaById(const std::string& groupId) const {
    std::vector<std::shared_ptr<ThreeDNode>> nodes;
    if (auto found = _content.entriesByGroup.find(groupId); found != _content.entriesByGroup.end()) {
        for (const Entry& entry : found->second) nodes.push_back(entry->Node);
    }
    return nodes;
}

std::shared_ptr<ThreeDNode> Database::GetMediaById(const std::string& id) const {
    return _content.entriesById.contains(id) ? _content.entriesById.at(id)->Node : nullptr;
}

std::vector<Database::Entry> Database::GetByType(MediaType type) const {
    std::vector<Entry> entries = _content.entries;
    std::erase_if(entries, [&](const Entry& entry) { return entry->Type != type; });
    return entries;
}

Ref<AssetBase> Database::FindAsset(const std::string& id) const {
    // Null stands for an unknown id and equally for an entry without an address.
    return _content.entriesById.contains(id) ? _content.entriesById.at(id)->Asset.get() : nullptr;
}

Task<Ref<AssetBase>> Database::GetAssetById(std::string id) {
    if (!FindAsset(id)) {
        // Callers that want the same missing id at the same time share one query. When it has
        // ended without yielding an asset, the next call asks again.
        if (_content.pendingResolves[id].IsDone()) _content.pendingResolves[id] = LoadMissingAssets({id});
        // Waits on a copy of the handle, because the map's slot may be replaced or emptied by
        // Dispose in the meantime.
        co_await Task<>(_content.pendingResolves[id]);
    }
    co_return FindAsset(id);
}

void Database::LoadAsset(const std::string& id) const {
    if (Ref<AssetBase> asset = FindAsset(id)) asset->Load();
}

void Database::UnloadAsset(const std::string& id) const {
    if (Ref<AssetBase> asset = FindAsset(id)) asset->Unload(false);
}

void Database::Instantiate(const std::string& id, std::string subAsset, Place place) const {
    if (Ref<AssetBase> asset = FindAsset(id)) asset->Instantiate(std::move(subAsset), std::move(place));
}

void Database::LoadScene(const std::string& id, scene::LoadMode mode) const {
    if (Ref<BundleScene> asset = FindAsset(id).As<BundleScene>()) asset->LoadSceneAsync(mode);
}

Task<std::optional<std::vector<std::string>>> Database::GetBundles(std::string bundlePath) const {
    const std::string url = AppConfig::ApiBaseUrlV1() + "/storage/?action=get/files&id=" + PercentEncode(_workspace) +
                            "&filter=bundle,assetbundle,assetBundle&path=" +
                            PercentEncode(bundlePath + "/" + std::string(model::kBundlePlatform));
    const auto listing = co_await core::Web::GetJsonMapped<model::ZarnPictureInformationData>(
        url, {.requestHeaders = {{AppConfig::AppTokenIdentifier(), AppConfig::AppToken()}}});
    // A failed request and an empty folder give the same answer, so a returned list has at least
    // one path.
    if (!listing || listing->files.empty()) co_return std::nullopt;
    std::vector<std::string> paths;
    for (const model::ZarnPictureInformationDataObject& file : listing->files) paths.push_back(file.fullpath);
    co_return paths;
}

void Database::AddInstance(AssetInstance& instance) {
    // Only copies whose address belongs to a known bundle are counted; for others the marker has
    // no effect.
    if (BundleBase::GetBundle(instance.bundle)) AssetBase::AddInstance(instance);
}

void Database::RemoveInstance(AssetInstance& instance) {
    // Goes through the asset and not a static call, because the last removal has to unload that
    // very asset.
    if (Ref<BundleBase> asset = BundleBase::GetBundle(instance.bundle)) asset->RemoveInstance(instance);
}

void Database::RemoveOldFiles() {
    ClearOldFiles(AppConfig::Instance().assetCacheDirectory, kUnusedFileSeconds, true);
}

}  // namespace atrium::assets
