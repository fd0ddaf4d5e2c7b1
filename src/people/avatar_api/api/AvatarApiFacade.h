#pragma once

#include <memory>

#include "people/avatar_api/api/AvatarApiRequest.h"

namespace atrium::graphics {
class Texture;
}

namespace atrium::avatar_api {

/// The app's one way to the avatar back end: the current look, saved identities with their styles, the presets,
/// motives, the product catalogue and the user's lists. Each operation reduces the answer to what callers need;
/// none retries. Ids become single path segments ("." and ".." are refused with `std::invalid_argument`).
class AvatarApiFacade {
public:
    using Preset = std::optional<model::AvatarPreset>;
    using Texture = std::shared_ptr<graphics::Texture>;
    using Upload = Task<std::optional<AvatarApiImageUploadResponseData>>;
    using Products = std::optional<std::vector<std::shared_ptr<model::ShopProduct>>>;
    using Lists = std::optional<std::vector<model::UserList>>;

    /// False until the first `Init`, and never again after.
    static bool IsInitialized();
    /// Addresses the back end of the app's branch, with a new request object.
    static void Init(const std::string& token = {});
    /// An empty token is ignored.
    static void SetToken(const std::string& token);
    static void ResetToken();
    /// Whether requests go with a login token.
    static bool HasToken();
    /// An empty id is ignored. Forgets the stand-alone login that is kept in the settings store.
    static void SetUserId(const std::string& userId);

    /// The setting "avatarApiUrl", or else the setting "avatarApiHost" below the branch's sub-domain.
    static std::string BaseAddress();
    /// "AvatarApiToken_" and the branch.
    static std::string TokenSettingKey();
    /// The token of the last stand-alone login, or none.
    static std::optional<std::string> StoredToken();
    /// "" on success, else what to tell the user.
    static Task<std::string> Login(std::string user, std::string password);
    /// False when the back end says the token is not valid (HTTP 401, or 401 in the body).
    static Task<bool> ValidateToken();

    static Task<Preset> GetCurrent();
    /// The whole answer, so that "there is none" can be told from a failure. Throws `RequestFailure` without one.
    static Task<std::optional<AvatarApiAvatarResponse>> FetchCurrent();
    static Task<bool> SetCurrent(model::AvatarPreset avatarPreset);
    static Upload UploadImgCurrent(Texture texture);

    static Task<std::optional<std::vector<model::AvatarIdentityData>>> GetIdentityAll();
    static Task<Preset> GetIdentity(std::string uid);
    static Task<Preset> GetIdentityLatest(std::string uid);
    static Task<Preset> NewIdentity(model::AvatarPreset avatarPreset);
    static Task<Preset> UpdateIdentity(model::AvatarPreset avatarPreset, std::string uid);
    static Task<Preset> UpdateIdentityLatest(model::AvatarPreset avatarPreset, std::string uid);
    /// Refused, with an error logged, when fewer than two identities are stored.
    static Task<bool> DeleteIdentity(std::string uid);
    static Upload UploadImgIdentity(std::string uid, Texture texture);
    static Upload UploadImgIdentityLatest(std::string uid, Texture texture);

    static Task<std::optional<std::vector<model::AvatarStyleData>>> GetStyleAll(std::string uidIdentity);
    static Task<Preset> GetStyle(std::string uidIdentity, std::string uidStyle);
    static Task<Preset> NewStyle(model::AvatarPreset avatarPreset, std::string uidIdentity);
    static Task<Preset> UpdateStyle(model::AvatarPreset avatarPreset, std::string uidIdentity, std::string uidStyle);
    static Task<bool> DeleteStyle(std::string uidIdentity, std::string uidStyle);
    static Upload UploadImgStyle(std::string uidIdentity, std::string uidStyle, Texture texture);

    /// Keeps what came, when it holds presets.
    static Task<std::optional<model::AvatarPresets>> GetPresetsAll();
    static Task<Preset> GetPreset(std::string id);
    /// Keeps the user's own motives.
    static Task<std::optional<model::AvatarApiSetupResponseData>> GetSetup();
    static Task<std::optional<model::BlendShapeConfig>> GetUiConfig();
    /// A motive among those of the presets, or else among the user's own.
    static std::optional<model::AvatarUserClothImage> GetClothImage(const std::string& uid);
    /// The address of a user's motive picture, or its storage path; "" for ids that cannot name a file.
    static Task<std::string> GetMediaUrl(std::string userId, std::string assetId);

    /// Waits for `Init`.
    static Task<Products> GetProductListAll();
    static Task<Products> GetProductListByCategory(std::string category);
    static Task<Products> GetProductListByCategory(std::string searchKey, std::string searchValue);
    static Task<std::shared_ptr<model::ShopProduct>> GetProductById(std::string uid);

    static Task<Lists> GetUserListsAll();
    static Task<Lists> GetUserListsByType(std::string listType);
    /// The whole answer, so that a refusal can be told from "there is none".
    static Task<std::optional<AvatarApiUserListsResponse>> FetchUserListsByType(std::string listType);
    static Task<std::optional<model::UserList>> GetUserListsByTypeAndId(std::string listType, std::string uid);
    static Task<std::optional<model::UserList>> UserListAddItemToNewList(std::string listType,
                                                                         model::UserListEntry userListEntry);
    static Task<std::optional<model::UserList>> UserListAddItemToNewList(std::string listType, std::string uid);
    static Task<std::optional<model::UserList>> UserListAddItemToListById(std::string listType, std::string listUid,
                                                                          model::UserListEntry userListEntry);
    static Task<std::optional<model::UserList>> UserListAddItemToListById(std::string listType, std::string listUid,
                                                                          std::string itemUid);
    static Task<std::optional<model::UserList>> DeleteUserListEntryById(std::string listType, std::string listUid,
                                                                        std::string entryUid);
    static Task<bool> DeleteUserListById(std::string listType, std::string uid);
    /// Deletes the user's lists of that type; false when they could not be read or one could not be deleted.
    static Task<bool> DeleteAllUserListsByType(std::string listType);

private:
    static std::shared_ptr<AvatarApiRequest> _request();
    static Upload _uploadImage(Route route, Texture texture);
};

}  // namespace atrium::avatar_api
