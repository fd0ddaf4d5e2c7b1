#include "people/avatar_api/api/AvatarApiRequest.h"

#include "foundation/api/Result.h"
#include "platform/base/Fields.h"
#include "platform/base/Slot.h"
#include "platform/base/Text.h"
#include "platform/net/Url.h"

namespace atrium::avatar_api {
namespace {

/// One for the app, as the first request object made it.
struct SharedClient {
    std::optional<net::HttpClient> client;
    std::string baseUrl;
};

SharedClient& Shared() {
    return Slot<SharedClient>();
}

}  // namespace

void AvatarApiErrorResponseData::ListFields(Fields& fields) {
    ATRIUM_FIELDS(type, message);
}

std::string AvatarApiErrorResponseData::Print() const {
    return fmt::format("{}\n<b>type</b>: {}\n<b>message</b>: {}", "atrium::avatar_api::AvatarApiErrorResponseData",
                       type, message);
}

void AvatarApiResponseAbstract::ListFields(Fields& fields) {
    ATRIUM_FIELDS(isSuccessStatusCode, statusCode, error);
}

template <class Data>
void AvatarApiResponse<Data>::ListFields(Fields& fields) {
    AvatarApiResponseAbstract::ListFields(fields);
    ATRIUM_FIELDS(data);
}

template struct AvatarApiResponse<AvatarApiTokenResponseData>;
template struct AvatarApiResponse<model::AvatarPreset>;
template struct AvatarApiResponse<std::vector<model::AvatarIdentityData>>;
template struct AvatarApiResponse<std::vector<model::AvatarStyleData>>;
template struct AvatarApiResponse<model::AvatarPresets>;
template struct AvatarApiResponse<std::string>;
template struct AvatarApiResponse<AvatarApiImageUploadResponseData>;
template struct AvatarApiResponse<AvatarApiRedeemIdentityData>;
template struct AvatarApiResponse<model::AvatarApiSetupResponseData>;
template struct AvatarApiResponse<model::BlendShapeConfig>;
template struct AvatarApiResponse<model::AvatarApiUserMediaNode>;
template struct AvatarApiResponse<std::vector<std::shared_ptr<model::ShopProduct>>>;
template struct AvatarApiResponse<std::shared_ptr<model::ShopProduct>>;
template struct AvatarApiResponse<std::vector<model::UserList>>;
template struct AvatarApiResponse<model::UserList>;
template struct AvatarApiResponse<AvatarApiUserListDeleteResponseData>;
template struct AvatarApiResponse<std::vector<model::VirtualGood>>;
template struct AvatarApiResponse<std::vector<model::AvatarApiExportedIdentityData>>;
template struct AvatarApiResponse<model::AvatarApiExportedIdentityData>;

void AvatarApiTokenResponseData::ListFields(Fields& fields) {
    ATRIUM_FIELDS(tokenKey, iss, iat, exp, usr, uuid);
}

std::string AvatarApiTokenResponseData::Print() const {
    return fmt::format("{}\n<b>iss</b>: {}\n<b>iat</b>: {}\n<b>exp</b>: {}\n<b>usr</b>: {}\n<b>uuid</b>: {}",
                       "atrium::avatar_api::AvatarApiTokenResponseData", iss, iat, exp, usr, uuid);
}

void AvatarApiTokenRequestData::ListFields(Fields& fields) {
    ATRIUM_FIELDS(email, pass);
}

void AvatarApiImageUploadResponseData::ListFields(Fields& fields) {
    AvatarApiResponseAbstract::ListFields(fields);
    ATRIUM_FIELDS(fileName, url);
}

void AvatarApiRedeemIdentityData::ListFields(Fields& fields) {
    ATRIUM_FIELDS(identity, user, code, setAsCurrent);
}

void AvatarApiUserListDeleteResponseData::ListFields(Fields& fields) {
    ATRIUM_FIELDS(message);
}

AvatarApiRequest::AvatarApiRequest(const std::string& endpoint) {
    if (Shared().client) return;
    if (!net::Url::Parse(endpoint)) throw std::invalid_argument("The avatar back end's address is not absolute");
    Shared().client.emplace();
    std::string base = endpoint;
    while (base.ends_with('/')) base.pop_back();
    Shared().baseUrl = std::move(base);
}

void AvatarApiRequest::SetTokenKey(std::string token) {
    _tokenKey = std::move(token);
    _setDefaultAuthHeader();
}

void AvatarApiRequest::_setDefaultAuthHeader() {
    const std::string scheme = AuthenticationHeaderScheme;
    Shared().client->defaultHeaders.Set("Authorization", _tokenKey.empty() ? scheme : scheme + " " + _tokenKey);
}

void AvatarApiRequest::_removeDefaultAuthHeader() {
    Shared().client->defaultHeaders.Remove("Authorization");
}

bool AvatarApiRequest::IsEmptyBody(std::string_view body) {
    const std::string trimmed = Trim(body);
    return trimmed.empty() || trimmed == "null";
}

net::Request AvatarApiRequest::_getRequestMessage(const std::string& content, std::string method) {
    net::Request request{.method = method.empty() ? "POST" : std::move(method), .body = content};
    request.headers.Set("Content-Type", "application/json; charset=utf-8");
    return request;
}

Task<net::Response> AvatarApiRequest::_exchange(std::string route, net::Request request) {
    request.url = Shared().baseUrl + route;
    const net::HttpClient client = *Shared().client;
    net::Response response = co_await client.Send(std::move(request));
    if (!response.WasAnswered()) throw api::RequestFailure(response.Error());
    co_return response;
}

Task<AvatarApiTokenResponse> AvatarApiRequest::AuthLogin(std::string email, std::string password) {
    _removeDefaultAuthHeader();
    net::Request request;
    const std::string text = std::string(AvatarApiMimeTypes::TextPlain) + "; charset=utf-8";
    net::SetMultipartBody(request, {{"email", "", text, std::move(email)}, {"pass", "", text, std::move(password)}});
    std::optional<AvatarApiTokenResponse> answer = co_await _send<AvatarApiTokenResponse>("/auth/login", request);
    if (!answer) throw AvatarApiFailure("The avatar back end answered the login with nothing");
    if (answer->isSuccessStatusCode) {
        if (!answer->data) throw AvatarApiFailure("The avatar back end's login holds no token");
        _tokenData = answer->data;
        UserId = answer->data->usr;
        _tokenKey = answer->data->tokenKey;
        _setDefaultAuthHeader();
    }
    co_return *answer;
}

}  // namespace atrium::avatar_api
