#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/model/Record.h"
#include "foundation/model/media/ThreeDGroup.h"
#include "foundation/model/user/UserAvatarConfig.h"
#include "foundation/model/workspace/WorkspaceResponseObject.h"

// Arguments and results of the gateway that are not records of their own.
namespace atrium::api {

enum class MediaSourceFilterEnum { All, User, All_User, All_Except_User, Public, Team };
ATRIUM_ENUM_NAMES(MediaSourceFilterEnum, All, User, All_User, All_Except_User, Public, Team)

enum class ImageCompressionEnum { none, astc };
ATRIUM_ENUM_NAMES(ImageCompressionEnum, none, astc)

/// Only GET and POST are sent: no call of the back end deletes or puts.
enum class HttpMethodEnum { Get = 0, Post = 1, Delete = 2, Put = 3 };

struct AccessResult {
    bool granted = false;
    std::optional<model::UserInfo> info;
    /// Never empty for a refusal.
    std::string error;
};

struct MediaNodeResult {
    std::shared_ptr<model::MediaNode> value;
    std::string error;
};

struct ApiUserAvatarResponseData {
    std::string uuid;
    std::optional<model::ApiUserAvatarObject> avatar;
    void ListFields(Fields& fields);
};

struct ApiThreeDApiResponseData {
    std::string which;
    std::vector<model::ThreeDGroup> groups;
    void ListFields(Fields& fields);
};

}  // namespace atrium::api
