#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/api/ApiTypes.h"
#include "foundation/api/Result.h"
#include "foundation/api/Route.h"
#include "foundation/model/config/SystemConfig.h"
#include "foundation/model/content/BillboardSet.h"
#include "foundation/model/content/CubeShelf.h"
#include "foundation/model/content/DisplayConfigObject.h"
#include "foundation/model/content/PlaylistItem.h"
#include "foundation/model/content/Slideshow.h"
#include "foundation/model/notices/StatusMessageObject.h"
#include "foundation/model/saved/CameraBookmark.h"
#include "foundation/model/saved/LineInformation.h"
#include "foundation/model/saved/SpawnInfo.h"
#include "foundation/model/saved/ToolConfig.h"
#include "foundation/model/user/UserObject.h"
#include "foundation/model/workspace/Listing.h"
#include "platform/net/Http.h"

namespace atrium::graphics {
class Texture;
}

namespace atrium::api {

struct ApiErrorResponseData;
struct ApiTokenResponseData;
struct ApiTokenData;
struct ApiThreeDItemsQueryApiResponseData;

/// The gateway to the back end. Nothing is retried and no answer is cached. Its calls come in three shapes:
///
/// - A *guarded* action does nothing while the device is offline, and fetches the server's time first.
/// - A typed read gives a `Result`, whose error text is what to test.
/// - An upload fails its task when it is refused. It alone goes on after the gateway is dropped.
///
/// A request that gets no response fails its task with `RequestFailure`, unless the call says otherwise.
class ApiV2 : public Object {
public:
    template <class T>
    using Read = Task<Result<T>>;
    template <class T>
    using ReadList = Read<std::vector<T>>;
    using Id = const std::string&;

    /// Starts logged out and restores a stored login; then, in a later frame and come what may, calls back once.
    explicit ApiV2(Action<> onIsInitialized = {});
    /// The gateway in use, or null. The login sets and clears it; see also `Gateway()`.
    static std::shared_ptr<ApiV2>& Current();
    /// False when it was made offline, and so could not restore a stored login.
    bool FoundConnection() const { return _foundConnection; }

    const std::string ApiUri;
    static constexpr const char* AuthenticationHeaderScheme = "Bearer";

    // The login, which all gateways of an app share.
    static const std::string& Token();
    static bool IsAuthorized() { return !Token().empty(); }
    /// Id and name of the last user, also after a logout.
    static std::optional<model::UserObject> GetUserData();
    /// The stored nick, or "".
    static std::string GetLoggedInUserName();
    /// The id of the user whose login is stored for the app's branch, or "".
    static std::string StoredUserId();
    /// Adds the bearer header, for an embedded browser. Throws when there is one already.
    static net::Headers GetBrowserAuthToken(net::Headers headers = {});
    /// Forgets the login in memory only.
    static void Dispose();
    void LogOutUser();
    /// Guarded. `userPin` is enciphered by the caller.
    Task<> AuthUser(std::string deviceCookie, std::string userPin, std::string deviceType, bool storeLogin,
                    Action<> onSuccess, OnError onError);
    /// Guarded. Takes over a token that was issued elsewhere.
    Task<> AuthUserToken(std::string token, std::string tokenData, bool storeLogin, Action<> onSuccess,
                         OnError onError);
    /// Renews and stores the device's login. True whenever the back end answered with token data, even data that is
    /// then refused; when it refuses, the user is logged out.
    Task<bool> AuthValidate(std::string deviceCookie);
    /// From the gateway's own table, which nothing fills: callers take roles from the listing's table.
    const model::UserRole& GetRole(Id role) const { return _userRoles.GetRole(role); }

    // Invitations and the user's avatar record; all guarded.
    /// Logs out, and in again as the invited user.
    Task<> InviteJoin(std::string deviceCookie, std::string inviteCode, std::string deviceType, bool storeLogin,
                      Action<> onSuccess, OnError onError);
    /// For the user who is logged in. The device type is not sent.
    Task<> InviteAccept(Id deviceCookie, Id inviteCode, Id deviceType, Action<> onSuccess, OnError onError);
    Task<> InviteReject(Id inviteCode, Action<> onSuccess, OnError onError);
    /// None on any failure.
    Task<std::optional<ApiUserAvatarResponseData>> UserAvatarGet();
    /// False without a response too.
    Task<bool> UserAvatarSet(model::ApiUserAvatarObject avatar, Action<> onSuccess = {}, OnError onError = {});

    // What needs no login.
    Read<model::VersionControl> GetMinimumAppVersion();
    ReadList<model::StatusMessageObject> GetStatusMessages(Id version, Id os);
    Read<model::ApiLogServerConfig> GetLogConfig();
    Read<model::RegionObject> GetNetworkRegion();
    ReadList<model::TrialMessageObject> GetCityWorkspaces();
    ReadList<model::TrialMessageObject> GetTrialWorkspaces();

    // Legal documents.
    Read<model::LegalResponseObject> GetLegalStartup();
    Read<model::LegalObject> GetLegalWorkspace(Id workspaceId, Id userId);
    /// Guarded; false without a response too.
    Task<bool> SaveLegalState(std::string legalString, bool isWorkspace);

    // Workspaces. Only the portal data and the access check send `isWhiteList`.
    Read<model::WorkspaceResponseObject> GetWorkspace(Id workspaceId, bool isWhiteList = false);
    Read<model::WorkspaceConfigObject> GetWorkspaceConfig(Id workspaceId, bool isWhiteList = false);
    Read<model::WorkspaceUpdateResponseObject> GetWorkspaceRefresh(Id workspaceId, bool isWhiteList = false);
    Read<model::WorkspaceResponseObject> GetWorkspaceConfigPortal(Id workspaceId, bool isWhiteList = false);
    /// Succeeds once a host has opened the session.
    Read<model::WorkspaceResponseObject> GetWorkspaceSessionState(Id workspaceId);
    Task<AccessResult> ValidateWorkspaceAccess(Id workspaceId, Id userId, bool isWhiteList = false);
    /// Guarded; none when refused or without a response. A 401 logs the user out.
    Task<std::optional<model::ApiWorkspaceDataResponseData>> GetWorkspaceListing(bool includeWhitelistData);
    /// Guarded. The id of the first of the user's teams that has this workspace.
    Task<std::optional<std::string>> GetWorkspaceTeam(std::string uid);

    // The saved room.
    Read<model::ToolConfig> GetSaveStateStaticTools(Id workspaceId);
    ReadList<model::SpawnInfo> GetSaveStateSpawnedTools(Id workspaceId);
    /// The value is always there, and empty unless lines were read.
    Read<model::LineInformationList> GetSaveStateLines(std::string workspaceId);
    ReadList<model::CameraBookmark> GetSaveStateBookmarks(Id workspaceId);
    Task<> UploadSaveStateStaticTools(Id workspaceId, std::string json, Id sessionTimeStamp, Id currentTimeStamp,
                                      bool isEditMode);
    Task<> UploadSaveStateSpawnedTools(Id workspaceId, std::string json, Id sessionTimeStamp, Id currentTimeStamp,
                                       bool isEditMode);
    Task<> UploadSaveStateLines(Id workspaceId, std::string json, Id sessionTimeStamp, Id currentTimeStamp,
                                bool isEditMode);
    Task<> UploadSaveStateBookmarks(Id workspaceId, std::string json, Id sessionTimeStamp, Id currentTimeStamp,
                                    bool isEditMode);

    // Wormholes. Creating and updating give no value, only an error text.
    Read<model::WormholeConfig> WormholeGet(Id portalId);
    Read<model::WormholeConfig> WormholeCreate();
    /// For a record, pass `ToValue(record)`.
    Read<model::WormholeConfig> WormholeUpdate(Id portalId, Id parameterName, const Value& parameterValue);
    Task<> WormholePortImageUpload(Id portalId, Id workspaceId, ByteView imageData);
    Task<AccessResult> ValidateWormholeAccess(Id portalId, Id destinationWorkspaceId, Id userId, bool isWhiteList,
                                              OnDetailedError onError = {});

    // What tools show. An empty workspace id asks for the global playlist, presets or billboards.
    Task<> GetAllBloxSets(std::string workspaceId, Action<const model::BloxTemplatesResponse&> onResponse);
    Task<std::optional<model::CubeShelf>> GetBloxSet(std::string workspaceId, std::string id,
                                                     OnResult<model::CubeShelf> onResponse = {});
    Task<std::optional<std::vector<model::CubeShelf>>> GetBloxSets(
        std::string workspaceId, std::vector<std::string> ids, OnResult<std::vector<model::CubeShelf>> onResponse = {});
    ReadList<model::PlaylistItem> GetMusicStation(Id workspaceId);
    ReadList<model::DisplayConfigObject> GetDisplayPresets(Id workspaceId);
    ReadList<model::BillboardSet> GetBillboards(Id workspaceId);
    Read<model::Slideshow> GetSlideShow(Id workspaceId, Id slideshowId);
    Read<model::SlideshowsResult> GetSlideShows(Id workspaceId);
    static std::string GetSlideShowUrl(Id workspaceId);

    // Media.
    Read<model::MediaContainer> GetWorkspaceImages(Id workspaceId, MediaSourceFilterEnum filter);
    Read<model::MediaContainer> GetWorkspaceVideos(Id workspaceId, MediaSourceFilterEnum filter);
    Read<model::MediaContainer> GetWorkspacePhotos(Id workspaceId, MediaSourceFilterEnum filter);
    Task<MediaNodeResult> SearchMediaNode(std::string workspaceId, std::string mediaNodeId);
    /// Each found node as a plain node, with its title and description.
    ReadList<std::shared_ptr<model::MediaNode>> SearchMediaNodes(std::string workspaceId,
                                                                 std::vector<std::string> mediaNodeIds);
    /// Needs neither a gateway nor a login. A width of 0 or less is the full size; `timeStamp` keys the cached copy.
    /// Null when it cannot be had.
    static Task<std::shared_ptr<graphics::Texture>> GetStorageImage(std::string storagePath, int maxWidth,
                                                                    ImageCompressionEnum compression,
                                                                    std::string timeStamp);
    /// A media list's picture of a node: its thumbnail, else the file itself, 240 wide and compressed.
    static Task<std::shared_ptr<graphics::Texture>> GetThumbnail(const model::MediaNode& node);
    static constexpr int kThumbnailWidth = 240;
    Task<> UploadPhoto(Id workspaceId, ByteView jpegBytes);
    Task<> UploadBrowserStream(Id workspaceId, ByteView jpegBytes, Id fileName);

    // The 3D catalogue. All but the last are guarded, and give nothing when refused or without a response.
    using ReadGroups = Task<std::optional<ApiThreeDApiResponseData>>;
    /// The five kinds of group below, one after the other.
    Task<std::vector<model::ThreeDGroup>> GetThreeDCatalog(std::string workspaceId);
    ReadGroups GetThreeDSymbols(Id workspaceId);
    ReadGroups GetThreeDModels(Id workspaceId);
    ReadGroups GetThreeDScenes(Id workspaceId);
    ReadGroups GetThreeDLocations(Id workspaceId);
    ReadGroups GetThreeDLocationAddons(Id workspaceId);
    Task<std::vector<model::ZarnPictureInformationDataObject>> GetThreeDQueryItems(std::string workspaceId,
                                                                                   std::vector<std::string> items);
    Task<std::optional<std::vector<std::string>>> GetThreedDependencies();

private:
    /// A GET, or a POST when it has a body.
    struct Call {
        Route route;
        std::optional<std::string> json;

        HttpMethodEnum Method() const { return json ? HttpMethodEnum::Post : HttpMethodEnum::Get; }
    };
    using Answer = std::optional<net::Response>;

    static bool _isConnected();
    Task<net::Response> _sendRequest(const Call& call) const;
    static net::Request _getRequestMessage(std::string content);
    Task<> _uploadSaveState(const Route& route, std::string json, Id sessionTimeStamp, Id currentTimeStamp,
                            bool isEditMode);
    /// Posts a body as it stands.
    Task<> _uploadSaveState(const Route& route, net::Request content);
    Task<> _uploadImage(const Route& route, ByteView jpegBytes, Id overrideFileName = {});

    Task<Result<Value>> _getResponse(Call call, OnDetailedError onError = {});
    template <class T>
    Read<T> _getConfig(Call call, OnDetailedError onError = {});

    Task<bool> _beginGuarded();
    Task<net::Response> _sendGuarded(Call call);
    Task<Answer> _tryGuarded(Call call);
    Task<int> _getServerTime();
    void _handleErrorCodes(int status, const ApiErrorResponseData& error, const OnError& onError = {});
    static void _parseInvalidStatusCode(int status, const ApiErrorResponseData& error);

    Task<> _validateTokenOnLoad(Action<> onIsInitialized);
    void _restoreLogin();
    Task<> _requestToken(Call call, bool storeLogin, Action<> onSuccess, OnError onError);
    Task<> _answerInvitation(Call call, Action<> onSuccess, OnError onError);
    bool _parseTokenData(const ApiTokenResponseData& issued, bool storeLogin, const Action<>& onSuccess = {},
                         const OnError& onError = {});
    static void _parseInvalidTokenData();
    bool _isValidToken(int tokenExpireTime) const;
    void _setDefaultAuthHeader();
    void _removeDefaultAuthHeader();

    // The stored login, kept per development branch.
    void _saveToken();
    static void _loadToken();
    static bool _hasStoredToken();
    static void _clearStoredData();
    static void _savePrefString(const char* key, const std::string& value);
    static void _savePrefInt(const char* key, int value);
    static std::string _loadPrefString(const char* key);
    static int _loadPrefInt(const char* key);
    static bool _hasPref(const char* key);
    static void _clearPref(const char* key);

    Task<AccessResult> _checkAccess(Route route, std::string userId, bool isWhiteList, OnDetailedError onError);
    Read<model::WormholeConfig> _changeWormhole(Call call);
    ReadList<model::CubeShelf> _getBloxSets(std::string workspaceId, std::vector<std::string> ids);
    Read<model::MediaContainer> _getWorkspaceMedias(Route route, MediaSourceFilterEnum filter, model::MediaType kind);
    ReadGroups _getThreeD(std::string workspaceId, Route route);
    Task<std::optional<ApiThreeDItemsQueryApiResponseData>> _getThreeDQueryItems(std::string workspaceId, Route route,
                                                                                 std::vector<std::string> items);

    static constexpr int kNoServerTime = -1;

    net::HttpClient _client;
    /// The token data last received, deciphered.
    std::shared_ptr<const ApiTokenData> _tokenData;
    int _serverTime = kNoServerTime;
    model::UserRoles _userRoles;
    model::SlotLicences _slotLicences;
    bool _foundConnection = false;
};

/// The gateway in use. Throws `MissingReference` when there is none.
ApiV2& Gateway();

}  // namespace atrium::api
