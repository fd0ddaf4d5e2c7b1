#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/model/Record.h"
#include "foundation/model/media/ThreeDNode.h"

namespace atrium::model {

/// One stored file, as the back end describes it.
struct ZarnPictureInformationDataObject : ThreeDDetails {
    std::string uid;
    /// "ThreeDNode", "geoAsset", "location", "sceneAsset", or anything else for plain media.
    std::string type;
    std::string uploadedBy, originalName, name;
    /// Below the owner's root.
    std::string path;
    /// The back end uses both spellings; the second holds.
    std::string fullpath, fullPath;
    std::string mime;
    int64_t filesize = 0;
    int lastModified = 0, index = 0;
    std::string uri, thumbUri, posterPath, fullPosterPath;
    bool autoLoad = false, autoLoadScene = false;
    void ListFields(Fields& fields);

    /// A new node of the kind that `type` and `mime` call for; a picture when they say nothing.
    /// Fills an empty `fullpath` on the way.
    std::shared_ptr<MediaNode> ToMediaNode();
};

/// A listing of stored files.
struct ZarnPictureInformationData {
    std::string action, id, filter;
    std::vector<ZarnPictureInformationDataObject> files;
    std::vector<std::shared_ptr<ImageNode>> imageNodes;
    std::vector<std::shared_ptr<VideoNode>> videoNodes;
    std::vector<ZarnPictureInformationDataObject> data;
    void ListFields(Fields& fields);
};

}  // namespace atrium::model
