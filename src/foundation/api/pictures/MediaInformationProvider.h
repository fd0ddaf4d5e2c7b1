/*
 * Plain data that describes a media provider and a request for media, both tagged with the same
 * provider type.
 */
#pragma once

#include <memory>
#include <string>

#include "foundation/model/media/MediaContainer.h"
#include "platform/base/Action.h"

namespace atrium::api {

enum class MediaInformationProviderType { ZarnPicture, ZarnVideo, Vimeo, Youtube };

/// A source of media. Only the one for pictures exists.
struct MediaInformationProvider {
    std::string Name;
    std::shared_ptr<model::MediaNode> Icon;
    // The member bears the name of its type, so the enum has to be qualified with `api::` here.
    api::MediaInformationProviderType MediaInformationProviderType = api::MediaInformationProviderType::ZarnPicture;
};

struct MediaInformationRequest {
    api::MediaInformationProviderType MediaInformationProviderType;
    model::MediaType MediaType;
    bool GetData = false;
    Action<const model::MediaContainer&> OnRequestFinished;
    std::string Username, Directory, FilePath, FileExtension;
};

}  // namespace atrium::api
