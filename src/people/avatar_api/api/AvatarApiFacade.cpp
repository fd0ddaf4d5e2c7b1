/*
 * Turns calls on the facade into awaited requests to the avatar back end and unwraps the answers
 * into model data, flags or messages. Init has to come first: it creates the AvatarApiRequest in
 * the shared FacadeState, which the operations obtain through _request(). A typical operation
 * builds a Route, awaits the call and passes the answer through DataOf, with Required in between
 * where an empty body counts as a fault. GetPresetsAll and GetSetup also leave cloth images in the
 * shared state, which GetClothImage searches and GetMediaUrl falls back on.
 */
#include "people/avatar_api/api/AvatarApiFacade.h"

#include "foundation/core/util/StringUtil.h"
#include "foundation/model/config/AppConfig.h"
#include "people/avatar_api/api/AvatarApiRoutes.h"
#include "platform/base/Log.h"
#include "platform/base/Preferences.h"
#include "platform/base/Settings.h"
#include "platform/base/Slot.h"
#include "platform/base/Text.h"
#include "platform/base/Wait.h"
#include "platform/graphics/Texture.h"
#include "platform/net/Url.h"

namespace atrium::avatar_api {

using namespace AvatarApiRoutes;

namespace {

constexpr int kUnauthorized = 401, kOk = 200;
// GetProductListAll looks at isInitialized at this interval: if Init runs 0.5 s after the first
// look, the task goes on at about 0.6 s, on its third wake.
constexpr double kInitPollSeconds = 0.2;

struct FacadeState {
    bool isInitialized = false;
    // Null until Init. A second Init puts a new object here, while operations already under way
    // finish on the one they hold.
    std::shared_ptr<AvatarApiRequest> request;
    // The last good result of GetPresetsAll, kept for GetClothImage.
    std::optional<model::AvatarPresets> presetData;
    // The cloth images of the user from the last GetSetup that brought data; nullopt when that
    // set-up named no user.
    std::optional<std::vector<model::AvatarUserClothImage>> userMotives;
};

FacadeState& State() {
    return Slot<FacadeState>();
}

/// The payload of a successful answer.
template <class Response>
auto DataOf(const Response& answer) -> decltype(answer.data) {
    // Data that comes with a failure status is dropped, so a caller never takes the body of a
    // refusal for a result.
    return answer.isSuccessStatusCode ? answer.data : std::nullopt;
}
// Takes answers that may be missing altogether. The caller gets nullopt for a missing answer, a
// refused one and a successful one without data, and cannot tell them apart.
template <class Response>
auto DataOf(const std::optional<Response>& answer) -> decltype(answer->data) {
    return answer ? DataOf(*answer) : std::nullopt;
}

/// For the operations that take an empty body for a fault.
template <class Response>
const Response& Required(const std::optional<Response>& answer, const Route& route) {
    // The route goes into the message to show which call came back empty. The result refers into
    // the optional passed in, so it is valid only while that optional lives.
    if (!answer) throw AvatarApiFailure("The avatar back end sent nothing for " + route.Text());
    return *answer;
}

std::string Serialize(const model::AvatarPreset& preset) {
    return ToJson(preset, Dialect::Plain);
}

std::string EntryJson(const model::UserListEntry& entry) {
    return ToJson(entry, Dialect::Plain);
}

// The exception's text is just the argument's name. Other operations answer an empty argument with
// nullopt, nullptr or false instead, so check which of the two a method does before relying on it.
void RequireArgument(const std::string& value, const char* name) {
    if (value.empty()) throw std::invalid_argument(name);
}

/// A storage path names one file: an id that holds a separator could lead anywhere.
bool NamesOneSegment(std::string_view id) {
    // "a7" and "a..b" pass; "", "..", "a/b" and "a\b" do not. Both kinds of slash count as
    // separators.
    return !id.empty() && id.find_first_of("/\\") == std::string_view::npos && id != "." && id != "..";
}

/// A product list's goods that came without an id get one of their own, as any new good does.
void GiveGoodsIds(AvatarApiFacade::Products& products) {
    // No list means nothing to do. Null entries and products without a virtual good are skipped,
    // and an id that is already there is kept.
    if (!products) return;
    for (auto& product : *products) {
        if (product && product->virtualGood && product->virtualGood->uid.empty())
            product->virtualGood->uid = core::UuidUtil::GetUuid();
    }
}

// The parameters are taken by value so that the coroutine's frame owns them: callers pass
// temporaries, and the request must outlive the wait. A missing answer gives nullopt here, not an
// exception, because Required is not used.
Task<AvatarApiFacade::Products> ReadProducts(std::shared_ptr<AvatarApiRequest> request, Route route) {
    const auto answer = co_await request->Get<AvatarApiProductListResponse>(route);
    AvatarApiFacade::Products products = DataOf(answer);
    GiveGoodsIds(products);
    co_return products;
}

}  // namespace

// Signing in.

bool AvatarApiFacade::IsInitialized() {
    return State().isInitialized;
}

std::string AvatarApiFacade::BaseAddress() {
    // A whole address stands as it is, like the main back end's; a host gets the branch as a sub-domain, and the
    // production branch none.
    if (std::string address = Setting("avatarApiUrl"); !address.empty()) return address;
    const std::string branch = ToLower(EnumName(model::AppConfig::DevelopmentBranch()));
    return Replace("https://" + branch + "." + Setting("avatarApiHost"), "/production.", "/");
}

// Throws before Init. The caller gets a share in the ownership, and the coroutines keep it in a
// local variable so that the request survives their waits even if Init replaces it meanwhile.
std::shared_ptr<AvatarApiRequest> AvatarApiFacade::_request() {
    if (!State().request) throw std::logic_error("The avatar back end is not initialised");
    return State().request;
}

// The order matters: SetToken reaches the request through _request(), which throws until one is
// stored, and the flag comes last because GetProductListAll takes it as the sign that a request
// exists. A repeated Init starts with a new request, so a token or user id set on the former one
// has to be set again.
void AvatarApiFacade::Init(const std::string& token) {
    State().request = std::make_shared<AvatarApiRequest>(BaseAddress());
    if (!token.empty()) SetToken(token);
    State().isInitialized = true;
}

// An empty token is ignored and leaves the current one in force; clearing it takes ResetToken.
void AvatarApiFacade::SetToken(const std::string& token) {
    if (!token.empty()) _request()->SetTokenKey(token);
}

// Clears the token of the running request only. The one saved in the preferences stays and
// StoredToken still returns it.
void AvatarApiFacade::ResetToken() {
    _request()->SetTokenKey({});
}

// The flag is tested first so that the question can be asked before Init: the answer is then
// false, where _request() alone would throw.
bool AvatarApiFacade::HasToken() {
    return IsInitialized() && !_request()->TokenKey().empty();
}

// The id becomes the default user of GetMediaUrl. Setting one also removes the saved token of the
// current branch, while the token in the running request is left alone. An empty id changes
// nothing.
void AvatarApiFacade::SetUserId(const std::string& userId) {
    if (userId.empty()) return;
    _request()->UserId = userId;
    Preferences::Current().Remove(TokenSettingKey());
}

// Each branch has its own key, so a token saved under one branch is not offered to another. The
// user is not part of the key, so a new login on the same branch overwrites the token before it.
std::string AvatarApiFacade::TokenSettingKey() {
    return "AvatarApiToken_" + EnumName(model::AppConfig::DevelopmentBranch());
}

// Only reads the saved token; to put it to use, the caller passes it to Init or SetToken.
std::optional<std::string> AvatarApiFacade::StoredToken() {
    return Preferences::Current().GetProtected(TokenSettingKey());
}

// An empty result means success, and anything else is text that tells why the login failed. On
// success the token is saved under TokenSettingKey(), where StoredToken finds it after a restart.
Task<std::string> AvatarApiFacade::Login(std::string user, std::string password) {
    const auto request = _request();
    const AvatarApiTokenResponse answer = co_await request->AuthLogin(std::move(user), std::move(password));
    // This comes before the status check, so even a successful status counts as a failed login
    // when no token came with it.
    if (!answer.data || answer.data->tokenKey.empty()) co_return "Login failed";
    if (answer.isSuccessStatusCode) {
        Preferences::Current().SetProtected(TokenSettingKey(), answer.data->tokenKey);
        co_return "";
    }
    if (!answer.error) throw AvatarApiFailure("The avatar back end refused the login without a reason");
    Log::Error("{}", answer.error->message);
    co_return answer.error->message;
}

Task<bool> AvatarApiFacade::ValidateToken() {
    const auto request = _request();
    const auto& answer = Required(co_await request->Get<AvatarApiAvatarResponse>(AvatarCurrent), AvatarCurrent);
    co_return answer.httpStatus != kUnauthorized&& answer.statusCode != kUnauthorized;
}

// The current look.

Task<AvatarApiFacade::Preset> AvatarApiFacade::GetCurrent() {
    co_return DataOf(Required(co_await FetchCurrent(), AvatarCurrent));
}

// Hands over the whole answer, so a caller can read the status codes that GetCurrent drops. A
// missing answer arrives here as nullopt, whereas GetCurrent throws for it.
Task<std::optional<AvatarApiAvatarResponse>> AvatarApiFacade::FetchCurrent() {
    const auto request = _request();
    co_return co_await request->Get<AvatarApiAvatarResponse>(AvatarCurrent);
}

// Only the status counts; the preset that the back end may send back is not passed on.
Task<bool> AvatarApiFacade::SetCurrent(model::AvatarPreset avatarPreset) {
    const auto request = _request();
    const auto answer = co_await request->Put<AvatarApiAvatarResponse>(AvatarCurrent, Serialize(avatarPreset));
    co_return Required(answer, AvatarCurrent).isSuccessStatusCode;
}

// Route and texture are taken by value because the upload methods are plain functions that return
// this task at once: references to their temporaries would be gone before the upload ends.
AvatarApiFacade::Upload AvatarApiFacade::_uploadImage(Route route, Texture texture) {
    const auto request = _request();
    if (!texture) throw std::invalid_argument("texture");
    // The picture is sent as PNG, whatever format the texture has in memory.
    const auto answer = co_await request->Post<AvatarApiImageUploadResponse>(route, texture->ToImage().EncodePng());
    co_return DataOf(Required(answer, route));
}

AvatarApiFacade::Upload AvatarApiFacade::UploadImgCurrent(Texture texture) {
    return _uploadImage(AvatarCurrent, std::move(texture));
}

// Identities and their styles.

Task<std::optional<std::vector<model::AvatarIdentityData>>> AvatarApiFacade::GetIdentityAll() {
    const auto request = _request();
    const auto answer = co_await request->Get<AvatarApiAvatarIdentityListResponse>(AvatarIdentity);
    co_return DataOf(Required(answer, AvatarIdentity));
}

Task<AvatarApiFacade::Preset> AvatarApiFacade::GetIdentity(std::string uid) {
    const auto request = _request();
    // The route is kept in a variable because it serves twice, for the call and for the message
    // that Required throws.
    const Route route = Route(AvatarIdentity) / uid;
    co_return DataOf(Required(co_await request->Get<AvatarApiAvatarIdentityResponse>(route), route));
}

Task<AvatarApiFacade::Preset> AvatarApiFacade::GetIdentityLatest(std::string uid) {
    const auto request = _request();
    const Route route = Route(AvatarIdentityLatest) / uid;
    co_return DataOf(Required(co_await request->Get<AvatarApiAvatarIdentityResponse>(route), route));
}

// Creating and updating both use Put. The route without an id makes a new identity, and
// UpdateIdentity adds the id of the one to change.
Task<AvatarApiFacade::Preset> AvatarApiFacade::NewIdentity(model::AvatarPreset avatarPreset) {
    const auto request = _request();
    const auto answer = co_await request->Put<AvatarApiAvatarResponse>(AvatarIdentity, Serialize(avatarPreset));
    co_return DataOf(Required(answer, AvatarIdentity));
}

Task<AvatarApiFacade::Preset> AvatarApiFacade::UpdateIdentity(model::AvatarPreset avatarPreset, std::string uid) {
    const auto request = _request();
    const Route route = Route(AvatarIdentity) / uid;
    co_return DataOf(Required(co_await request->Put<AvatarApiAvatarResponse>(route, Serialize(avatarPreset)), route));
}

Task<AvatarApiFacade::Preset> AvatarApiFacade::UpdateIdentityLatest(model::AvatarPreset avatarPreset, std::string uid) {
    // Decided before _request(), so an empty id gives nullopt without a call, even before Init.
    if (uid.empty()) co_return std::nullopt;
    const auto request = _request();
    const Route route = Route(AvatarIdentityLatest) / uid;
    co_return DataOf(Required(co_await request->Put<AvatarApiAvatarResponse>(route, Serialize(avatarPreset)), route));
}

// Asks for the identities first, so each deletion costs two calls, and the rule that one must
// remain is judged by the back end's current list.
Task<bool> AvatarApiFacade::DeleteIdentity(std::string uid) {
    const Route route = Route(AvatarIdentity) / uid;
    route.Text();  // a faulty id is refused before anything is read
    const auto identities = co_await GetIdentityAll();
    // With one identity, 1 < 2 refuses the deletion; with two it goes ahead and leaves one. A list
    // that could not be read is refused as well, under the same log message, since the count is
    // then unknown.
    if (!identities || identities->size() < 2) {
        Log::Error("Deleting the last Identity is not allowed");
        co_return false;
    }
    // The request is fetched anew after the wait, so the deletion uses the one that is current by
    // then.
    const auto answer = co_await _request()->Delete<AvatarApiAvatarIdentityDeleteResponse>(route);
    co_return Required(answer, route).isSuccessStatusCode;
}

AvatarApiFacade::Upload AvatarApiFacade::UploadImgIdentity(std::string uid, Texture texture) {
    return _uploadImage(Route(AvatarIdentity) / uid, std::move(texture));
}

AvatarApiFacade::Upload AvatarApiFacade::UploadImgIdentityLatest(std::string uid, Texture texture) {
    return _uploadImage(Route(AvatarIdentityLatest) / uid, std::move(texture));
}

Task<std::optional<std::vector<model::AvatarStyleData>>> AvatarApiFacade::GetStyleAll(std::string uidIdentity) {
    const auto request = _request();
    const Route route = Route(AvatarIdentityStyle) / uidIdentity;
    co_return DataOf(Required(co_await request->Get<AvatarApiAvatarStyleListResponse>(route), route));
}

Task<AvatarApiFacade::Preset> AvatarApiFacade::GetStyle(std::string uidIdentity, std::string uidStyle) {
    const auto request = _request();
    const Route route = Route(AvatarIdentityStyle) / uidIdentity / uidStyle;
    co_return DataOf(Required(co_await request->Get<AvatarApiAvatarStyleResponse>(route), route));
}

// The route ends at the identity, which asks for a new style; UpdateStyle appends the style's id
// to change an existing one.
Task<AvatarApiFacade::Preset> AvatarApiFacade::NewStyle(model::AvatarPreset avatarPreset, std::string uidIdentity) {
    const auto request = _request();
    const Route route = Route(AvatarIdentityStyle) / uidIdentity;
    co_return DataOf(Required(co_await request->Put<AvatarApiAvatarResponse>(route, Serialize(avatarPreset)), route));
}

Task<AvatarApiFacade::Preset> AvatarApiFacade::UpdateStyle(model::AvatarPreset avatarPreset, std::string uidIdentity,
                                                           std::string uidStyle) {
    const auto request = _request();
    const Route route = Route(AvatarIdentityStyle) / uidIdentity / uidStyle;
    co_return DataOf(Required(co_await request->Put<AvatarApiAvatarResponse>(route, Serialize(avatarPreset)), route));
}

Task<bool> AvatarApiFacade::DeleteStyle(std::string uidIdentity, std::string uidStyle) {
    const auto request = _request();
    const Route route = Route(AvatarIdentityStyle) / uidIdentity / uidStyle;
    // Reading the flag within the same expression matters, because Required refers to the awaited
    // answer, a temporary that ends with the statement.
    co_return Required(co_await request->Delete<AvatarApiAvatarIdentityDeleteResponse>(route), route)
        .isSuccessStatusCode;
}

AvatarApiFacade::Upload AvatarApiFacade::UploadImgStyle(std::string uidIdentity, std::string uidStyle,
                                                        Texture texture) {
    return _uploadImage(Route(AvatarIdentityStyle) / uidIdentity / uidStyle, std::move(texture));
}

// Presets, set-up and motives. These judge by the body alone.

Task<std::optional<model::AvatarPresets>> AvatarApiFacade::GetPresetsAll() {
    const auto request = _request();
    const auto answer = co_await request->Get<AvatarApiAvatarPresetListResponse>(AvatarPreset);
    // A missing answer, one without data and an empty list all count as no presets. Returning here
    // leaves presetData as it was, so GetClothImage goes on with the images of the last good
    // fetch.
    if (!answer || !answer->data || answer->data->presets.empty()) {
        Log::Error("No avatar presets found");
        co_return std::nullopt;
    }
    State().presetData = answer->data;
    co_return answer->data;
}

Task<AvatarApiFacade::Preset> AvatarApiFacade::GetPreset(std::string id) {
    const auto request = _request();
    const auto answer = co_await request->Get<AvatarApiAvatarResponse>(Route(AvatarPreset) / id);
    if (!answer || !answer->data) {
        Log::Error("No avatar preset found: {}", id);
        co_return std::nullopt;
    }
    co_return answer->data;
}

Task<std::optional<model::AvatarApiSetupResponseData>> AvatarApiFacade::GetSetup() {
    const auto request = _request();
    const auto answer = co_await request->Get<AvatarApiSetupResponse>(AvatarSetup);
    if (!answer || !answer->data) {
        Log::Error("No avatar setup found");
        co_return std::nullopt;
    }
    // Cleared first so that a set-up without a user does not leave the previous user's images
    // behind. A set-up without data has already returned above and leaves them in place.
    State().userMotives.reset();
    if (answer->data->user) State().userMotives = answer->data->user->clothImages;
    co_return answer->data;
}

Task<std::optional<model::BlendShapeConfig>> AvatarApiFacade::GetUiConfig() {
    const auto request = _request();
    const auto answer = co_await request->Get<AvatarApiConfigResponse>(AvatarConfigUiSettings);
    if (!answer || !answer->data) {
        Log::Error("No avatar config found");
        co_return std::nullopt;
    }
    co_return answer->data;
}

// Searches only what GetPresetsAll and GetSetup have stored and sends no request, so it gives
// nullopt until one of them has succeeded. The result is a copy and stays valid when the stored
// lists are replaced.
std::optional<model::AvatarUserClothImage> AvatarApiFacade::GetClothImage(const std::string& uid) {
    const auto findIn = [&](const std::vector<model::AvatarUserClothImage>& images) {
        const auto found = std::ranges::find(images, uid, &model::AvatarUserClothImage::uid);
        return found == images.end() ? std::nullopt : std::optional(*found);
    };
    std::optional<model::AvatarUserClothImage> found;
    // The presets' images come first: if a uid occurs in both lists, the preset's image wins and
    // the user's is not looked at.
    if (State().presetData) found = findIn(State().presetData->clothImages);
    if (!found && State().userMotives) found = findIn(*State().userMotives);
    return found;
}

// Tries three sources in turn: the address the back end names, the address of a cloth image
// already known, and a path built from the ids. The first result is returned as the back end sent
// it, the last begins with "/Users/", and "" means that no usable path could be built.
Task<std::string> AvatarApiFacade::GetMediaUrl(std::string userId, std::string assetId) {
    const auto request = _request();
    // The division binds tighter than the plus, so "/cloth" lands behind the user id and the asset
    // id follows it.
    const Route route = (Route(AvatarMediaUser) / userId + "/cloth") / assetId;
    const auto answer = co_await request->Get<AvatarApiUserMediaResponse>(route);
    co_await NextFrame();
    if (answer && answer->statusCode == kOk && answer->data && !answer->data->imageUrl.empty())
        co_return answer->data->imageUrl;

    std::string path;
    if (const auto image = GetClothImage(assetId)) {
        // An address that does not parse leaves path empty, which leads on to the built path
        // below.
        if (const auto url = net::Url::Parse(image->url)) path = url->Target();
    }
    if (path.empty()) {
        // An empty userId stands for the user given to SetUserId.
        const std::string& user = userId.empty() ? request->UserId : userId;
        // The ids are joined into the path as plain text, so each must be a single segment. User
        // "u1" and asset "a7" give "/Users/u1/avatar/upload/cloth/a7.jpg"; an asset "../a7" gives
        // "".
        if (!NamesOneSegment(user) || !NamesOneSegment(assetId)) co_return "";
        path = "/Users/" + user + "/avatar/upload/cloth/" + assetId + ".jpg";
    }
    co_return Replace(path, "/production.", "/");
}

// The catalogue.

Task<AvatarApiFacade::Products> AvatarApiFacade::GetProductListAll() {
    while (!IsInitialized()) co_await Seconds(kInitPollSeconds);
    // Past the loop a request is certain to exist, so _request() does not throw as it does for
    // operations called before Init. The wait has no limit: without an Init this task never
    // finishes.
    co_return co_await ReadProducts(_request(), AvatarProducts);
}

Task<AvatarApiFacade::Products> AvatarApiFacade::GetProductListByCategory(std::string category) {
    if (category.empty()) co_return std::nullopt;
    co_return co_await ReadProducts(_request(), Route(AvatarProducts) / category);
}

Task<AvatarApiFacade::Products> AvatarApiFacade::GetProductListByCategory(std::string searchKey,
                                                                          std::string searchValue) {
    // A search needs both halves; if either is empty, nothing is sent.
    if (searchKey.empty() || searchValue.empty()) co_return std::nullopt;
    co_return co_await ReadProducts(_request(), Route(AvatarProductsSearch) / searchKey / searchValue);
}

Task<std::shared_ptr<model::ShopProduct>> AvatarApiFacade::GetProductById(std::string uid) {
    if (uid.empty()) co_return nullptr;
    const auto request = _request();
    const auto answer = co_await request->Get<AvatarApiProductResponse>(Route(AvatarProductsById) / uid);
    // Folds a missing answer, a failure status and absent data into a null pointer, so one test
    // covers them all.
    auto product = DataOf(answer).value_or(nullptr);
    // The same rule as GiveGoodsIds, for a single product. The new id exists only in this copy; it
    // is not sent to the back end.
    if (product && product->virtualGood && product->virtualGood->uid.empty())
        product->virtualGood->uid = core::UuidUtil::GetUuid();
    co_return product;
}

// The user's lists.

Task<AvatarApiFacade::Lists> AvatarApiFacade::GetUserListsAll() {
    const auto request = _request();
    co_return DataOf(co_await request->Get<AvatarApiUserListsResponse>(AvatarUserLists));
}

// Keeps the status codes that GetUserListsByType drops. Nullopt means either an empty listType,
// for which nothing was sent, or a missing answer.
Task<std::optional<AvatarApiUserListsResponse>> AvatarApiFacade::FetchUserListsByType(std::string listType) {
    if (listType.empty()) co_return std::nullopt;
    const auto request = _request();
    co_return co_await request->Get<AvatarApiUserListsResponse>(Route(AvatarUserLists) / listType);
}

Task<AvatarApiFacade::Lists> AvatarApiFacade::GetUserListsByType(std::string listType) {
    co_return DataOf(co_await FetchUserListsByType(std::move(listType)));
}

Task<std::optional<model::UserList>> AvatarApiFacade::GetUserListsByTypeAndId(std::string listType, std::string uid) {
    RequireArgument(listType, "listType");
    RequireArgument(uid, "uid");
    const auto request = _request();
    co_return DataOf(co_await request->Get<AvatarApiUserListResponse>(Route(AvatarUserLists) / listType / uid));
}

// No list id goes into the route, which makes the back end start a new list with this entry;
// UserListAddItemToListById names the list to extend. A missing answer is a fault here, unlike in
// the reading methods.
Task<std::optional<model::UserList>> AvatarApiFacade::UserListAddItemToNewList(std::string listType,
                                                                               model::UserListEntry userListEntry) {
    RequireArgument(listType, "listType");
    const auto request = _request();
    const Route route = Route(AvatarUserLists) / listType;
    co_return DataOf(
        Required(co_await request->Put<AvatarApiUserListResponse>(route, EntryJson(userListEntry)), route));
}

Task<std::optional<model::UserList>> AvatarApiFacade::UserListAddItemToNewList(std::string listType, std::string uid) {
    RequireArgument(listType, "listType");
    RequireArgument(uid, "uid");
    co_return co_await UserListAddItemToNewList(std::move(listType), model::UserListEntry{std::move(uid)});
}

Task<std::optional<model::UserList>> AvatarApiFacade::UserListAddItemToListById(std::string listType,
                                                                                std::string listUid,
                                                                                model::UserListEntry userListEntry) {
    RequireArgument(listType, "listType");
    const auto request = _request();
    const Route route = Route(AvatarUserLists) / listType / listUid;
    co_return DataOf(
        Required(co_await request->Put<AvatarApiUserListResponse>(route, EntryJson(userListEntry)), route));
}

Task<std::optional<model::UserList>> AvatarApiFacade::UserListAddItemToListById(std::string listType,
                                                                                std::string listUid,
                                                                                std::string itemUid) {
    // Not a coroutine: it wraps the id in an entry and returns the other overload's task, which
    // owns the moved values.
    return UserListAddItemToListById(std::move(listType), std::move(listUid), model::UserListEntry{std::move(itemUid)});
}

Task<std::optional<model::UserList>> AvatarApiFacade::DeleteUserListEntryById(std::string listType, std::string listUid,
                                                                              std::string entryUid) {
    RequireArgument(listType, "listType");
    RequireArgument(listUid, "listUid");
    RequireArgument(entryUid, "entryUid");
    const auto request = _request();
    const Route route = Route(AvatarUserLists) / listType / listUid / entryUid;
    // An empty body gives nullopt here and does not throw, so nullopt alone does not prove that
    // the entry is still there.
    co_return DataOf(co_await request->Delete<AvatarApiUserListResponse>(route));
}

Task<bool> AvatarApiFacade::DeleteUserListById(std::string listType, std::string uid) {
    if (listType.empty()) co_return false;
    const auto request = _request();
    const auto answer =
        co_await request->Delete<AvatarApiUserListDeleteResponse>(Route(AvatarUserLists) / listType / uid);
    co_return answer && answer->isSuccessStatusCode;
}

// Fetches the user's lists of all types, picks the matching ones here and deletes them one call at
// a time. It is not all or nothing: if the second of three deletions fails, the first list is
// gone, the third is untouched and the result is false.
Task<bool> AvatarApiFacade::DeleteAllUserListsByType(std::string listType) {
    constexpr int kNotFound = 404;
    if (listType.empty()) co_return false;
    const auto request = _request();
    const auto answer = co_await request->Get<AvatarApiUserListsResponse>(AvatarUserLists);
    // A 404 means there are no lists, so nothing is left to delete and the result is true. Other
    // failure statuses stop here, because the lists are then unknown.
    if (answer && !answer->isSuccessStatusCode && answer->httpStatus != kNotFound) co_return false;
    for (const model::UserList& list : DataOf(answer).value_or(std::vector<model::UserList>())) {
        if (list.type != listType) continue;
        if (!co_await DeleteUserListById(listType, list.uid)) co_return false;
    }
    co_return true;
}

}  // namespace atrium::avatar_api
