#pragma once

#include <optional>
#include <string>
#include <vector>

#include "foundation/api/ApiResponse.h"
#include "foundation/api/ApiTypes.h"
#include "foundation/model/Record.h"
#include "foundation/model/content/CubeShelf.h"
#include "foundation/model/media/ThreeDGroup.h"
#include "foundation/model/user/UserAvatarConfig.h"
#include "foundation/model/workspace/Listing.h"

// The bodies that only the gateway writes and reads.
namespace atrium::api {

/// Compact, with every field present.
template <class Content>
std::string Serialize(const Content& content) {
    return ToJson(content, Dialect::Plain);
}

struct ApiTokenRequestContent {
    std::string devicecookie, pin, deviceType;
    void ListFields(Fields& fields);
};

struct ApiInviteAcceptRequestContent {
    std::string devicecookie, code, deviceType;
    void ListFields(Fields& fields);
};

struct ApiInviteRejectRequestContent {
    std::string code;
    void ListFields(Fields& fields);
};

struct ApiUserAvatarRequestContent {
    /// The JSON of an `ApiUserAvatarObject`, as a text.
    std::string avatar;
    void ListFields(Fields& fields);
};

struct ApiWorkspaceDataRequestContent {
    bool includeWhitelistData = false;
    void ListFields(Fields& fields);
};

struct ApiThreeDRequestContent {
    std::string id;
    bool includeItems = true;
    void ListFields(Fields& fields);
};

struct ApiThreeDItemsQueryContent {
    std::string id;
    std::vector<std::string> items;
    void ListFields(Fields& fields);
};

struct ApiServerTimeResponseData {
    /// In seconds, on the clock that tokens expire by.
    int time = 0;
    /// Only carried, so whatever their types they must not fail a login.
    Value date, dayShort, day, month, isLeapYear, timezone;
    void ListFields(Fields& fields);
};

struct ApiTokenResponseData {
    std::string token;
    /// An `ApiTokenData`, enciphered.
    std::string tokenData;
    void ListFields(Fields& fields);

    /// Shows neither value.
    std::string Print() const { return "ApiTokenResponseData\n<b>token</b>: ***\n<b>tokenData</b>: ***"; }
};

struct ApiTokenData {
    /// Issued and expires, in seconds.
    int iat = 0, exp = 0;
    /// The issuer, and the user's id and nick.
    std::string iss, uuuid, unick;
    void ListFields(Fields& fields);
};

struct ApiThreeDItemsQueryApiResponseData {
    std::vector<model::ZarnPictureInformationDataObject> items;
    void ListFields(Fields& fields);
};

struct MediaResponse {
    std::string option, workspace, user;
    std::optional<std::vector<model::ZarnPictureInformationDataObject>> ImageNodes, VideoNodes;
    void ListFields(Fields& fields);
};

struct BloxResponse {
    std::optional<std::vector<model::CubeShelf>> groups;
    void ListFields(Fields& fields);
};

using ApiServerTimeResponse = ApiResponse<ApiServerTimeResponseData>;
using ApiTokenResponse = ApiResponse<ApiTokenResponseData>;
using ApiWorkspaceListResponse = ApiResponse<model::ApiWorkspaceDataResponseData>;
using ApiLegalSaveResponse = ApiResponseAbstract;
using ApiUserAvatarResponse = ApiResponse<ApiUserAvatarResponseData>;
using ApiThreeDResponse = ApiResponse<ApiThreeDApiResponseData>;
using ApiThreeDItemsQueryResponse = ApiResponse<ApiThreeDItemsQueryApiResponseData>;

}  // namespace atrium::api
