#include <algorithm>

#include "foundation/api/TypedRead.h"
#include "foundation/api/pictures/ZarnPictureInformationProvider.h"
#include "foundation/model/TextOrNull.h"
#include "foundation/model/config/AppConfig.h"
#include "platform/base/Log.h"
#include "platform/base/Text.h"

// What a workspace has to show: the tools' content, its media and its 3D catalogue.
namespace atrium::api {

using namespace model;

namespace {

Route GlobalOrOfWorkspace(Route route, const std::string& workspaceId) {
    return workspaceId.empty() ? route : route / workspaceId;
}

/// A node as the search lists it: with its title and description, which a node does not write of itself.
struct FoundMediaNode : MediaNode {
    void ListFields(Fields& fields) override {
        MediaNode::ListFields(fields);
        fields.Add("title", &title, kTextOrNull);
        fields.Add("description", &description, kTextOrNull);
    }
};

}  // namespace

Task<> ApiV2::GetAllBloxSets(std::string workspaceId, Action<const BloxTemplatesResponse&> onResponse) {
    const std::string body = fmt::format(R"({{"id": {},"includeItems": true}})", WriteJson(workspaceId));
    const auto [answer, error] = co_await _getConfig<BloxResponse>({ApiRoutes::WorkspaceToolsBloxAll, body});
    onResponse({.templates = answer ? answer->groups : std::nullopt});
}

Task<std::optional<std::vector<CubeShelf>>> ApiV2::GetBloxSets(std::string workspaceId, std::vector<std::string> ids,
                                                               OnResult<std::vector<CubeShelf>> onResponse) {
    const auto shelves = (co_await _getBloxSets(workspaceId, std::move(ids))).value;
    onResponse(shelves);
    co_return shelves;
}

Task<std::optional<CubeShelf>> ApiV2::GetBloxSet(std::string workspaceId, std::string id,
                                                 OnResult<CubeShelf> onResponse) {
    const auto shelves = (co_await _getBloxSets(workspaceId, {id})).value;
    const auto shelf = shelves && !shelves->empty() ? std::optional(shelves->front()) : std::nullopt;
    onResponse(shelf);
    co_return shelf;
}

ApiV2::ReadList<CubeShelf> ApiV2::_getBloxSets(std::string workspaceId, std::vector<std::string> ids) {
    const std::string body = WriteJson(Value::Map{{"id", workspaceId}, {"groups", ToValue(ids)}}, JsonLayout::Indented);
    auto [answer, error] = co_await _getConfig<BloxResponse>({ApiRoutes::WorkspaceToolsBloxAll, body});
    if (!error.empty()) co_return Result<std::vector<CubeShelf>>{.error = std::move(error)};
    co_return Result<std::vector<CubeShelf>>{answer ? std::move(answer->groups) : std::nullopt};
}

ApiV2::ReadList<PlaylistItem> ApiV2::GetMusicStation(Id workspaceId) {
    return _getConfig<std::vector<PlaylistItem>>(
        {GlobalOrOfWorkspace(ApiRoutes::WorkspaceToolsMusicStationPlaylist, workspaceId)});
}

ApiV2::ReadList<DisplayConfigObject> ApiV2::GetDisplayPresets(Id workspaceId) {
    return _getConfig<std::vector<DisplayConfigObject>>(
        {GlobalOrOfWorkspace(ApiRoutes::WorkspaceToolsDisplayPresets, workspaceId)});
}

ApiV2::ReadList<BillboardSet> ApiV2::GetBillboards(Id workspaceId) {
    return _getConfig<std::vector<BillboardSet>>(
        {GlobalOrOfWorkspace(ApiRoutes::WorkspaceToolsBillboards, workspaceId)});
}

ApiV2::Read<Slideshow> ApiV2::GetSlideShow(Id workspaceId, Id slideshowId) {
    const Route slideshows = Route::OfWorkspace(workspaceId) + ApiRoutes::WorkspaceSlideshowGet;
    return _getConfig<Slideshow>({slideshows / slideshowId + "/true"});
}

ApiV2::Read<SlideshowsResult> ApiV2::GetSlideShows(Id workspaceId) {
    return _getConfig<SlideshowsResult>({Route::OfWorkspace(workspaceId) + ApiRoutes::WorkspaceSlideshowsGet});
}

std::string ApiV2::GetSlideShowUrl(Id workspaceId) {
    return AppConfig::ApiBaseUrlV2() + (Route::OfWorkspace(workspaceId) + ApiRoutes::WorkspaceSlideshowsView).Text();
}

// Media.

ApiV2::Read<MediaContainer> ApiV2::GetWorkspaceImages(Id workspaceId, MediaSourceFilterEnum filter) {
    return _getWorkspaceMedias(Route::OfWorkspace(workspaceId) + ApiRoutes::WorkspaceImagesGet, filter,
                               MediaType::Image);
}

ApiV2::Read<MediaContainer> ApiV2::GetWorkspaceVideos(Id workspaceId, MediaSourceFilterEnum filter) {
    return _getWorkspaceMedias(Route::OfWorkspace(workspaceId) + ApiRoutes::WorkspaceVideosGet, filter,
                               MediaType::Video);
}

ApiV2::Read<MediaContainer> ApiV2::GetWorkspacePhotos(Id workspaceId, MediaSourceFilterEnum filter) {
    return _getWorkspaceMedias(Route::OfWorkspace(workspaceId) + ApiRoutes::WorkspacePhotosGet, filter,
                               MediaType::Image);
}

ApiV2::Read<MediaContainer> ApiV2::_getWorkspaceMedias(Route route, MediaSourceFilterEnum filter, MediaType kind) {
    auto [answer, error] = co_await _getConfig<MediaResponse>({route / Replace(ToLower(EnumName(filter)), "_", "-")});
    if (!answer) co_return Result<MediaContainer>{.error = error};
    auto& files = kind == MediaType::Video ? answer->VideoNodes : answer->ImageNodes;
    if (!files) throw ValueError("The answer holds no media list: " + route.Text());
    MediaContainer container;
    container.AddMedia(std::move(*files));
    co_return Result<MediaContainer>{std::move(container)};
}

Task<MediaNodeResult> ApiV2::SearchMediaNode(std::string workspaceId, std::string mediaNodeId) {
    const std::string body = WriteJson(Value::Map{{"id", workspaceId}, {"uid", mediaNodeId}});
    auto [file, error] = co_await _getConfig<ZarnPictureInformationDataObject>({ApiRoutes::MediaNodeSearch, body});
    co_return MediaNodeResult{file ? file->ToMediaNode() : nullptr, error};
}

ApiV2::ReadList<std::shared_ptr<MediaNode>> ApiV2::SearchMediaNodes(std::string workspaceId,
                                                                    std::vector<std::string> mediaNodeIds) {
    const std::string body = WriteJson(Value::Map{{"id", workspaceId}, {"uids", ToValue(mediaNodeIds)}});
    auto [found, error] = co_await _getConfig<std::vector<FoundMediaNode>>({ApiRoutes::MediaNodeSearch, body});
    if (!found) co_return Result<std::vector<std::shared_ptr<MediaNode>>>{.error = std::move(error)};
    std::vector<std::shared_ptr<MediaNode>> nodes;
    for (FoundMediaNode& node : *found) nodes.push_back(std::make_shared<MediaNode>(std::move(node)));
    co_return Result<std::vector<std::shared_ptr<MediaNode>>>{std::move(nodes)};
}

Task<std::shared_ptr<graphics::Texture>> ApiV2::GetStorageImage(std::string storagePath, int maxWidth,
                                                                ImageCompressionEnum compression,
                                                                std::string timeStamp) {
    if (storagePath.empty()) {
        Log::Error("Empty storage path provided");
        co_return nullptr;
    }
    if (!storagePath.starts_with('/')) storagePath.insert(0, "/");
    storagePath = Replace(storagePath, AppConfig::StorageUrl(), "");

    const bool compressed = compression != ImageCompressionEnum::none;
    std::string url = AppConfig::ApiBaseUrlV2() + ApiRoutes::StorageImage + "?path=" + PercentEncode(storagePath, "/");
    if (compressed) url += "&compression=" + EnumName(compression);
    if (maxWidth > 0) url += fmt::format("&width={}", maxWidth);
    co_return co_await ZarnPictureInformationProvider::GetTexture(url, compressed, timeStamp);
}

Task<std::shared_ptr<graphics::Texture>> ApiV2::GetThumbnail(const model::MediaNode& node) {
    std::string path = node.FullThumbPath;
    if (path.empty()) path = node.ThumbPath;
    // A video's own file is no picture: only its poster is.
    if (path.empty() && node.MediaType != model::MediaType::Video) path = node.FullFilePath;
    // A node with no picture at all asks for the storage's placeholder.
    if (path.empty()) path = "404.jpg";
    return GetStorageImage(path, kThumbnailWidth, ImageCompressionEnum::astc, std::to_string(node.LastModified));
}

Task<> ApiV2::UploadPhoto(Id workspaceId, ByteView jpegBytes) {
    return _uploadImage(Route::OfWorkspace(workspaceId) + ApiRoutes::WorkspacePhotosUpload, jpegBytes);
}

Task<> ApiV2::UploadBrowserStream(Id workspaceId, ByteView jpegBytes, Id fileName) {
    return _uploadImage(Route::OfWorkspace(workspaceId) + ApiRoutes::WorkspaceBrowserStreamUpload, jpegBytes, fileName);
}

// The 3D catalogue.

Task<std::vector<ThreeDGroup>> ApiV2::GetThreeDCatalog(std::string workspaceId) {
    static constexpr std::array kKinds{&ApiV2::GetThreeDSymbols, &ApiV2::GetThreeDModels, &ApiV2::GetThreeDScenes,
                                       &ApiV2::GetThreeDLocations, &ApiV2::GetThreeDLocationAddons};
    std::vector<ThreeDGroup> catalogue;
    for (const auto getKind : kKinds) {
        auto kind = co_await (this->*getKind)(workspaceId);
        if (kind) std::ranges::move(kind->groups, std::back_inserter(catalogue));
    }
    co_return catalogue;
}

ApiV2::ReadGroups ApiV2::GetThreeDSymbols(Id workspaceId) {
    return _getThreeD(workspaceId, ApiRoutes::ThreeDGroupsSymbols);
}

ApiV2::ReadGroups ApiV2::GetThreeDModels(Id workspaceId) {
    return _getThreeD(workspaceId, ApiRoutes::ThreeDGroupsModels);
}

ApiV2::ReadGroups ApiV2::GetThreeDScenes(Id workspaceId) {
    return _getThreeD(workspaceId, ApiRoutes::ThreeDGroupsScenes);
}

ApiV2::ReadGroups ApiV2::GetThreeDLocations(Id workspaceId) {
    return _getThreeD(workspaceId, ApiRoutes::ThreeDGroupsLocations);
}

ApiV2::ReadGroups ApiV2::GetThreeDLocationAddons(Id workspaceId) {
    return _getThreeD(workspaceId, ApiRoutes::ThreeDGroupsLocationAddons);
}

ApiV2::ReadGroups ApiV2::_getThreeD(std::string workspaceId, Route route) {
    const Answer response = co_await _tryGuarded({route, Serialize(ApiThreeDRequestContent{workspaceId})});
    co_return response ? DataOf<ApiThreeDApiResponseData>(*response) : std::nullopt;
}

Task<std::vector<ZarnPictureInformationDataObject>> ApiV2::GetThreeDQueryItems(std::string workspaceId,
                                                                               std::vector<std::string> items) {
    auto found = co_await _getThreeDQueryItems(workspaceId, ApiRoutes::ThreeDQueryItems, std::move(items));
    co_return found ? std::move(found->items) : std::vector<ZarnPictureInformationDataObject>();
}

Task<std::optional<ApiThreeDItemsQueryApiResponseData>> ApiV2::_getThreeDQueryItems(std::string workspaceId,
                                                                                    Route route,
                                                                                    std::vector<std::string> items) {
    const ApiThreeDItemsQueryContent content{workspaceId, std::move(items)};
    const Answer response = co_await _tryGuarded({route, Serialize(content)});
    co_return response ? DataOf<ApiThreeDItemsQueryApiResponseData>(*response) : std::nullopt;
}

Task<std::optional<std::vector<std::string>>> ApiV2::GetThreedDependencies() {
    co_return (co_await _getConfig<std::vector<std::string>>({ApiRoutes::ThreeDDependencyDirectories})).value;
}

}  // namespace atrium::api
