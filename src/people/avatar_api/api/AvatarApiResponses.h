#pragma once

#include <optional>
#include <string>
#include <vector>

#include "foundation/model/avatar/AvatarPreset.h"
#include "foundation/model/avatar/StyleObject.h"

// The envelope of every answer of the avatar back end, and the answers themselves. Keys are the member names.
namespace atrium::avatar_api {

struct AvatarApiErrorResponseData {
    std::string type, message;
    /// Rich text over several lines.
    std::string Print() const;
    void ListFields(Fields& fields);
};

struct AvatarApiResponseAbstract {
    /// From the HTTP status, whatever the body says.
    bool isSuccessStatusCode = false;
    /// From the body only; 0 when it has none.
    int statusCode = 0;
    std::optional<AvatarApiErrorResponseData> error;
    /// The HTTP status of the answer. Not part of the JSON.
    int httpStatus = 0;
    void ListFields(Fields& fields);
};

template <class Data>
struct AvatarApiResponse : AvatarApiResponseAbstract {
    std::optional<Data> data;
    void ListFields(Fields& fields);
};

struct AvatarApiTokenResponseData {
    std::string tokenKey, iss;
    int64_t iat = 0, exp = 0;
    std::string usr, uuid;
    /// The claims without the token.
    std::string Print() const;
    void ListFields(Fields& fields);
};

struct AvatarApiTokenRequestData {
    std::string email, pass;
    void Clear() { email.clear(), pass.clear(); }
    void ListFields(Fields& fields);
};

/// Its own fields, beside the envelope's, which stay as the back end sent them.
struct AvatarApiImageUploadResponseData : AvatarApiResponseAbstract {
    std::string fileName, url;
    void ListFields(Fields& fields);
};

struct AvatarApiUserListDeleteResponseData {
    std::string message;
    void ListFields(Fields& fields);
};

struct AvatarApiRedeemIdentityData {
    std::string identity, user, code;
    bool setAsCurrent = false;
    void ListFields(Fields& fields);
};

/// The empty base of several payloads.
struct AvatarApiResponseDataAbstract {};
using AvatarApiShopProductResponseData = model::ShopProduct;
using AvatarApiUserListResponseData = model::UserList;
using AvatarApiVirtualGoodResponseData = model::VirtualGood;

using AvatarApiTokenResponse = AvatarApiResponse<AvatarApiTokenResponseData>;
using AvatarApiAvatarResponse = AvatarApiResponse<model::AvatarPreset>;
using AvatarApiAvatarIdentityResponse = AvatarApiResponse<model::AvatarPreset>;
using AvatarApiAvatarStyleResponse = AvatarApiResponse<model::AvatarPreset>;
using AvatarApiAvatarIdentityListResponse = AvatarApiResponse<std::vector<model::AvatarIdentityData>>;
using AvatarApiAvatarStyleListResponse = AvatarApiResponse<std::vector<model::AvatarStyleData>>;
using AvatarApiAvatarPresetListResponse = AvatarApiResponse<model::AvatarPresets>;
using AvatarApiAvatarIdentityDeleteResponse = AvatarApiResponse<std::string>;
using AvatarApiImageUploadResponse = AvatarApiResponse<AvatarApiImageUploadResponseData>;
using AvatarApiSetupResponse = AvatarApiResponse<model::AvatarApiSetupResponseData>;
using AvatarApiConfigResponse = AvatarApiResponse<model::BlendShapeConfig>;
using AvatarApiUserMediaResponse = AvatarApiResponse<model::AvatarApiUserMediaNode>;
using AvatarApiProductListResponse = AvatarApiResponse<std::vector<std::shared_ptr<model::ShopProduct>>>;
using AvatarApiProductResponse = AvatarApiResponse<std::shared_ptr<model::ShopProduct>>;
using AvatarApiUserListsResponse = AvatarApiResponse<std::vector<model::UserList>>;
using AvatarApiUserListResponse = AvatarApiResponse<model::UserList>;
using AvatarApiUserListDeleteResponse = AvatarApiResponse<AvatarApiUserListDeleteResponseData>;
// Answers that no operation reads yet.
using AvatarApiVirtualGoodListResponse = AvatarApiResponse<std::vector<model::VirtualGood>>;
using AvatarApiExportedIdentitiesResponse = AvatarApiResponse<std::vector<model::AvatarApiExportedIdentityData>>;
using AvatarApiIdentityExportedResponse = AvatarApiResponse<model::AvatarApiExportedIdentityData>;
using AvatarApiRedeemIdentityResponse = AvatarApiResponse<AvatarApiRedeemIdentityData>;

}  // namespace atrium::avatar_api
