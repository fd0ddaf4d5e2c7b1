#include "foundation/api/TypedRead.h"
#include "foundation/core/DebugFlag.h"
#include "foundation/core/encryption/AES.h"
#include "foundation/model/config/AppConfig.h"
#include "foundation/model/config/PreferenceKeys.h"
#include "platform/base/Log.h"
#include "platform/base/Preferences.h"
#include "platform/base/Time.h"

// Logging in and out, the stored login, invitations and the user's avatar record.
namespace atrium::api {
namespace {

constexpr const char* kAuthorization = "Authorization";
constexpr const char* kTokenKey = model::PreferenceKeys::TokenPrefKeyName;
constexpr const char* kExpiryKey = model::PreferenceKeys::TokenExpireDate;
constexpr const char* kUserIdKey = model::PreferenceKeys::LoggedInUserUuid;
constexpr const char* kNickKey = model::PreferenceKeys::LoggedInUserNick;

struct Login {
    static Login& Current() { return Slot<Login>(); }

    std::string token;
    int tokenExpireTime = 0;
    std::string userUuid, userName;
};

std::string BearerValue() {
    return fmt::format("{} {}", ApiV2::AuthenticationHeaderScheme, Login::Current().token);
}

/// Each branch has a back end of its own, and so a login of its own.
std::string StoreKey(const char* base) {
    return fmt::format("{}_{}", base, EnumName(model::AppConfig::DevelopmentBranch()));
}

std::optional<ApiTokenData> Decipher(const ApiTokenResponseData& issued) {
    if (issued.token.empty() || issued.tokenData.empty()) return std::nullopt;
    return FromJson<std::optional<ApiTokenData>>(core::AES().DecryptString(issued.tokenData), Dialect::Plain);
}

}  // namespace

// The stored login.

void ApiV2::_savePrefString(const char* key, const std::string& value) {
    Preferences::Current().Set(StoreKey(key), value);
}

void ApiV2::_savePrefInt(const char* key, int value) {
    Preferences::Current().Set(StoreKey(key), value);
}

std::string ApiV2::_loadPrefString(const char* key) {
    return Preferences::Current().GetText(StoreKey(key));
}

int ApiV2::_loadPrefInt(const char* key) {
    return Preferences::Current().GetInt(StoreKey(key), -1);
}

bool ApiV2::_hasPref(const char* key) {
    return Preferences::Current().Has(StoreKey(key));
}

void ApiV2::_clearPref(const char* key) {
    if (_hasPref(key)) Preferences::Current().Remove(StoreKey(key));
}

bool ApiV2::_hasStoredToken() {
    return _hasPref(kTokenKey) && _hasPref(kUserIdKey);
}

void ApiV2::_saveToken() {
    const Login& login = Login::Current();
    _savePrefString(kTokenKey, core::AES().EncryptString(login.token));
    _savePrefInt(kExpiryKey, login.tokenExpireTime);
    if (!_tokenData) return;
    _savePrefString(kUserIdKey, login.userUuid);
    _savePrefString(kNickKey, login.userName);
}

void ApiV2::_loadToken() {
    Login& login = Login::Current();
    login.token = _loadPrefString(kTokenKey);
    try {
        login.token = core::AES().DecryptString(login.token);
    } catch (const ValueError&) {
        // A token that was stored in the clear still counts.
    }
    login.tokenExpireTime = _loadPrefInt(kExpiryKey);
    login.userUuid = _loadPrefString(kUserIdKey);
    login.userName = _loadPrefString(kNickKey);
}

void ApiV2::_clearStoredData() {
    if (core::IsDebug()) Log::Info("API V2 - Clear stored data");
    for (const char* key : {kTokenKey, kExpiryKey, kUserIdKey, kNickKey}) _clearPref(key);
}

// The login in memory.

const std::string& ApiV2::Token() {
    return Login::Current().token;
}

std::optional<model::UserObject> ApiV2::GetUserData() {
    const Login& login = Login::Current();
    if (login.userUuid.empty()) return std::nullopt;
    return model::UserObject{login.userUuid, login.userName};
}

std::string ApiV2::GetLoggedInUserName() {
    return _loadPrefString(kNickKey);
}

std::string ApiV2::StoredUserId() {
    return Preferences::Current().GetText(StoreKey(kUserIdKey));
}

net::Headers ApiV2::GetBrowserAuthToken(net::Headers headers) {
    if (headers.Has(kAuthorization)) throw std::invalid_argument("The headers hold an authorization already");
    headers.Set(kAuthorization, BearerValue());
    return headers;
}

void ApiV2::Dispose() {
    Login::Current() = {};
}

void ApiV2::LogOutUser() {
    _removeDefaultAuthHeader();
    _clearStoredData();
}

void ApiV2::_setDefaultAuthHeader() {
    _client.defaultHeaders.Set(kAuthorization, BearerValue());
}

void ApiV2::_removeDefaultAuthHeader() {
    Login::Current().token.clear();
    _client.defaultHeaders.Remove(kAuthorization);
}

// Restoring.

Task<> ApiV2::_validateTokenOnLoad(Action<> onIsInitialized) {
    Login::Current().token.clear();
    try {
        _foundConnection = _isConnected();
        if (_foundConnection) {
            _serverTime = co_await _getServerTime();
            _restoreLogin();
        } else {
            co_await NextFrame();  // whoever makes the gateway gets to keep it first
        }
    } catch (const Cancelled&) {
        throw;
    } catch (const std::exception& failure) {
        Log::Warning("API V2 - Starting logged out: {}", failure.what());
    }
    onIsInitialized();
}

void ApiV2::_restoreLogin() {
    if (!_hasStoredToken()) return Log::Info("Has no stored token");
    _loadToken();
    _isValidToken(Login::Current().tokenExpireTime) ? _setDefaultAuthHeader() : LogOutUser();
}

/// By the server's clock alone. Without it (-1), every expiry from 0 on passes: the back end still refuses a token
/// that has run out, and that refusal logs the user out.
bool ApiV2::_isValidToken(int tokenExpireTime) const {
    if (core::IsDebug()) {
        Log::Info("tokenExpireTime:{}  _serverTime:{}  expires in:{}", tokenExpireTime, _serverTime,
                  FormatTimeSpan(double(int64_t(tokenExpireTime) - _serverTime), R"(dd\:hh\:mm\:ss\:fff)"));
    }
    return int32_t(_serverTime) < int32_t(tokenExpireTime);
}

// Logging in.

Task<> ApiV2::AuthUser(std::string deviceCookie, std::string userPin, std::string deviceType, bool storeLogin,
                       Action<> onSuccess, OnError onError) {
    if (!co_await _beginGuarded()) co_return;
    if (_hasStoredToken()) LogOutUser();
    if (deviceType.empty()) Log::Error("Empty device type during auth");
    const ApiTokenRequestContent content{deviceCookie, userPin, deviceType};
    co_await _requestToken({ApiRoutes::AuthToken, Serialize(content)}, storeLogin, onSuccess, onError);
}

Task<> ApiV2::AuthUserToken(std::string token, std::string tokenData, bool storeLogin, Action<> onSuccess,
                            OnError onError) {
    if (!co_await _beginGuarded()) co_return;
    LogOutUser();
    _parseTokenData({token, tokenData}, storeLogin, onSuccess, onError);
}

Task<bool> ApiV2::AuthValidate(std::string deviceCookie) {
    const std::string body = WriteJson(Value::Map{{"devicecookie", deviceCookie}});
    const auto [issued, error] = co_await _getConfig<ApiTokenResponseData>({ApiRoutes::AuthValidate, body});
    if (issued && error.empty()) {
        _parseTokenData(*issued, true);
        co_return true;
    }
    LogOutUser();
    Log::Info("Invalid token: {}", error);
    co_return false;
}

Task<> ApiV2::_requestToken(Call call, bool storeLogin, Action<> onSuccess, OnError onError) {
    const net::Response response = co_await _sendGuarded(std::move(call));
    ApiTokenResponse answer;
    try {
        answer = ReadResponse<ApiTokenResponse>(response);
    } catch (const ValueError&) {
        _parseInvalidTokenData();
        throw;
    }
    if (answer.isSuccessStatusCode) {
        _parseTokenData(answer.data.value_or(ApiTokenResponseData()), storeLogin, onSuccess, onError);
    } else {
        _handleErrorCodes(answer.statusCode, answer.error, onError);
    }
}

bool ApiV2::_parseTokenData(const ApiTokenResponseData& issued, bool storeLogin, const Action<>& onSuccess,
                            const OnError& onError) {
    std::string refusal = "Received invalid token";
    try {
        const std::optional<ApiTokenData> data = Decipher(issued);
        _tokenData = data ? std::make_shared<const ApiTokenData>(*data) : nullptr;
        if (data && _isValidToken(data->exp)) {
            Login::Current() = {issued.token, data->exp, data->uuuid, data->unick};
            _setDefaultAuthHeader();
            if (storeLogin) _saveToken();
            onSuccess();
            return true;
        }
        Log::Error("{}", refusal);
    } catch (const std::exception& failure) {
        refusal = "Login error";
        Log::Error("{}: {}", refusal, failure.what());
    }
    onError(refusal);
    return false;
}

/// The answer to a login did not fit its record; the login fails with that.
void ApiV2::_parseInvalidTokenData() {
    Log::Error("Did not receive proper auth response");
}

// Invitations.

Task<> ApiV2::InviteJoin(std::string deviceCookie, std::string inviteCode, std::string deviceType, bool storeLogin,
                         Action<> onSuccess, OnError onError) {
    if (!co_await _beginGuarded()) co_return;
    LogOutUser();
    const ApiInviteAcceptRequestContent content{deviceCookie, inviteCode, deviceType};
    co_await _requestToken({ApiRoutes::AuthInviteAccept, Serialize(content)}, storeLogin, onSuccess, onError);
}

Task<> ApiV2::InviteAccept(Id deviceCookie, Id inviteCode, Id deviceType, Action<> onSuccess, OnError onError) {
    const ApiInviteAcceptRequestContent content{deviceCookie, inviteCode};
    return _answerInvitation({ApiRoutes::AuthInviteAccept, Serialize(content)}, onSuccess, onError);
}

Task<> ApiV2::InviteReject(Id inviteCode, Action<> onSuccess, OnError onError) {
    const ApiInviteRejectRequestContent content{inviteCode};
    return _answerInvitation({ApiRoutes::AuthInviteReject, Serialize(content)}, onSuccess, onError);
}

Task<> ApiV2::_answerInvitation(Call call, Action<> onSuccess, OnError onError) {
    if (!co_await _beginGuarded()) co_return;
    const auto answer = ReadResponse(co_await _sendGuarded(std::move(call)));
    answer.isSuccessStatusCode ? onSuccess() : _handleErrorCodes(answer.statusCode, answer.error, onError);
}

// The avatar record.

Task<std::optional<ApiUserAvatarResponseData>> ApiV2::UserAvatarGet() {
    const Answer response = co_await _tryGuarded({ApiRoutes::UserAvatar});
    try {
        if (response) co_return DataOf<ApiUserAvatarResponseData>(*response);
    } catch (const ValueError&) {
        // Logged; a login must not fail over an old record.
    }
    co_return std::nullopt;
}

Task<bool> ApiV2::UserAvatarSet(model::ApiUserAvatarObject avatar, Action<> onSuccess, OnError onError) {
    const ApiUserAvatarRequestContent content{Serialize(avatar)};
    const Answer response = co_await _tryGuarded({ApiRoutes::UserAvatar, Serialize(content)});
    if (!response) co_return false;
    const bool accepted = ReadResponse(*response).isSuccessStatusCode;
    accepted ? onSuccess() : onError(ReportRefusal(*response));
    co_return accepted;
}

}  // namespace atrium::api
