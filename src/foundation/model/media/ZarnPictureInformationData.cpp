/*
 * Turns stored-file records into media nodes. `ToMediaNode` completes the path, lets `MakeNode`
 * pick the node's kind and then copies the fields common to all kinds. Paths of team and workspace
 * files depend on the ids in `LoggedInIds`, so the result can differ before and after login.
 */
#include "foundation/model/media/ZarnPictureInformationData.h"

#include "foundation/model/user/LoggedInIds.h"
#include "platform/base/Fields.h"
#include "platform/base/Text.h"

namespace atrium::model {
namespace {

using FileRecord = ZarnPictureInformationDataObject;

/// "" while the owner is not known.
std::string FullPathOf(const FileRecord& file) {
    // Shared resources have no owner, so their path is complete even before an id is known.
    if (file.source == "globalResources") return "/GlobalResources/Tools/" + file.path;
    const bool ofTeam = file.source == "team";
    const std::string& owner =
        ofTeam ? LoggedInIds::Current().LoggedInTeamId : LoggedInIds::Current().LoggedInWorkspaceId;
    // With source "team", team id "t1" and path "a.glb" this gives "/Teams/t1/a.glb". Any other
    // source is taken as a workspace.
    return owner.empty() ? "" : fmt::format("/{}/{}/{}", ofTeam ? "Teams" : "Workspaces", owner, file.path);
}

std::shared_ptr<MediaNode> MakeThreeDNode(const FileRecord& file, MediaType kind) {
    auto node = std::make_shared<ThreeDNode>();
    node->MediaType = kind;
    node->autoLoad = file.autoLoad;
    node->autoLoadScene = file.autoLoadScene;
    // Copies just the `ThreeDDetails` part of the record. Locations and scenes keep the defaults,
    // so `isBundle` is false and `GetUrl` uses the node's own path.
    if (kind == MediaType::Symbol) static_cast<ThreeDDetails&>(*node) = file;
    return node;
}

std::shared_ptr<MediaNode> MakeNode(const FileRecord& file) {
    // `type` is tested before `mime`, so a 3D item gets its kind whatever its mime says.
    if (file.type == "ThreeDNode" || file.type == "geoAsset") return MakeThreeDNode(file, MediaType::Symbol);
    if (file.type == "location") return MakeThreeDNode(file, MediaType::Location);
    if (file.type == "sceneAsset") return MakeThreeDNode(file, MediaType::Scene);

    // "video/mp4" gives "video". An escaped "text\/plain" is cut to "text\" first, and removing
    // the backslash leaves "text". Without a slash the whole mime is used.
    const std::string major = Replace(file.mime.substr(0, file.mime.find('/')), "\\", "");
    if (major == "text") return std::make_shared<TextNode>();
    if (major == "video") return std::make_shared<VideoNode>();
    return std::make_shared<ImageNode>();
}

}  // namespace

std::shared_ptr<MediaNode> ZarnPictureInformationDataObject::ToMediaNode() {
    // Once filled, the path stays, even if another team or workspace is logged in later. While the
    // owner is unknown it remains empty, and the next call tries again.
    if (fullpath.empty()) fullpath = FullPathOf(*this);
    std::shared_ptr<MediaNode> node = MakeNode(*this);
    node->Uid = uid;
    node->FileName = name;
    node->FilePath = path;
    node->FullFilePath = fullPath.empty() ? fullpath : fullPath;
    // `posterPath` only decides the choice; the address taken is `fullPosterPath`.
    node->ThumbPath = posterPath.empty() ? thumbUri : fullPosterPath;
    node->FullThumbPath = fullPosterPath;
    node->FileSize = filesize;
    node->LastModified = lastModified;
    return node;
}

void ZarnPictureInformationDataObject::ListFields(Fields& fields) {
    ThreeDDetails::ListFields(fields);
    ATRIUM_FIELDS(uid, type, uploadedBy, originalName, name, path, fullpath, fullPath, mime, filesize, lastModified,
                  index, uri, thumbUri, posterPath, fullPosterPath, autoLoad, autoLoadScene);
}

void ZarnPictureInformationData::ListFields(Fields& fields) {
    ATRIUM_FIELDS(action, id, filter, files, imageNodes, videoNodes, data);
}

}  // namespace atrium::model
