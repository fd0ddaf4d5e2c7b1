#include "foundation/api/harness/ApiRequest.h"

#include "foundation/api/ApiV2.h"
#include "foundation/api/Result.h"
#include "platform/base/Fields.h"
#include "platform/base/Slot.h"
#include "platform/base/Text.h"
#include "platform/base/Wait.h"

namespace atrium::api::harness {
namespace {

namespace ApiRoutes {
constexpr const char* AuthToken = "/auth/token";
constexpr const char* StorageScreenshots = "/storage/screenshots";
constexpr const char* StorageImage = "/storage/image";
constexpr const char* StorageUpload = "/storage/upload";
}  // namespace ApiRoutes

constexpr int kNotFound = 404;

struct SharedClient {
    std::optional<std::string> baseUrl;
    net::HttpClient http;
};

Task<net::Response> Send(const char* route, net::Request request) {
    request.url = *Slot<SharedClient>().baseUrl + route;
    net::Response response = co_await Slot<SharedClient>().http.Send(std::move(request));
    if (!response.WasAnswered()) throw RequestFailure(response.Error());
    co_return response;
}

Task<net::Response> Post(const char* route, const Value::Map& content, net::Headers headers = {}) {
    headers.Set("Content-Type", "application/json; charset=utf-8");
    return Send(route, {.method = "POST", .headers = std::move(headers), .body = WriteJson(content)});
}

struct Restoring {
    std::shared_ptr<ApiV2> gateway;
    bool isDone = false;
};

}  // namespace

Task<> RestoreAppLogin() {
    Restoring& restoring = Slot<Restoring>();
    if (ApiV2::IsAuthorized() || ApiV2::Current()) co_return;
    if (!restoring.gateway) restoring.gateway = std::make_shared<ApiV2>([] { Slot<Restoring>().isDone = true; });
    co_await Until([] { return Slot<Restoring>().isDone; });
}

std::string ApiTokenResponseData::Print() const {
    return fmt::format(
        "ApiTokenResponseData\n<b>token</b>: {}\n<b>iss</b>: {}\n<b>iat:</b> {}\n<b>exp</b>: {}\n<b>name</b>: {}",
        ApiRequest::kMaskedToken, iss, iat, exp, name);
}

std::string ApiMediaNode::Print() const {
    return fmt::format(
        "ApiMediaNode\n<b>name</b>: {}\n<b>path</b>: {}\n<b>fileSize:</b> {}\n<b>mime</b>: {}\n<b>lastModified</b>: {}",
        name, path, fileSize, mime, lastModified);
}

ApiRequest::ApiRequest(std::string baseUrl) {
    if (!Slot<SharedClient>().baseUrl) Slot<SharedClient>().baseUrl = std::move(baseUrl);
}

Task<ApiTokenResponse> ApiRequest::GetToken(std::string id, std::string uid) {
    _roomId = id;
    net::Headers& headers = Slot<SharedClient>().http.defaultHeaders;
    headers.Remove("Authorization");
    const Value::Map content{{"id", id}, {"uid", uid}};
    // A token for the room is given only to someone logged in to the app, never for the asking.
    const net::Headers login = ApiV2::IsAuthorized() ? ApiV2::GetBrowserAuthToken() : net::Headers();
    const auto answer = ReadResponse<ApiTokenResponse>(co_await Post(ApiRoutes::AuthToken, content, login));
    if (answer.isSuccessStatusCode && answer.data) {
        tokenData = answer.data;
        _username = tokenData->name;
        headers.Set("Authorization", "Bearer " + tokenData->token);
    }
    co_return answer;
}

Task<ApiStorageScreenshotsResponse> ApiRequest::GetScreenshots(std::string username, std::string filter) {
    const Value::Map content{{"id", _roomId}, {"username", username}, {"filter", filter}};
    co_return ReadResponse<ApiStorageScreenshotsResponse>(co_await Post(ApiRoutes::StorageScreenshots, content));
}

Task<ApiStorageScreenshotsResponse> ApiRequest::GetUserScreenshots(std::string filter) {
    return GetScreenshots(_username, std::move(filter));
}

Task<ApiStorageImageResponse> ApiRequest::GetImage(ApiMediaNode mediaNode) {
    const Value::Map content{{"id", _roomId}, {"path", mediaNode.path}, {"width", 0}};
    const net::Response response = co_await Post(ApiRoutes::StorageImage, content);
    ApiStorageImageResponse answer;
    answer.statusCode = response.status;
    answer.isSuccessStatusCode = response.IsSuccess();
    if (response.IsSuccess() || response.status == kNotFound) {
        answer.data = {response.headers.Get("Content-Type"), ToBytes(response.body)};
    } else {
        answer.error = {HttpStatusName(response.status), response.Reason()};
    }
    co_return answer;
}

Task<> ApiRequest::UploadScreenshot(Bytes jpegBytes) {
    const Value::Map content{{"id", _roomId}, {"username", _username}, {"path", "screenshot"}};
    net::Request request;
    net::SetMultipartBody(request, {{"data", "", "application/json", WriteJson(content)},
                                    {"ufile", "screenshot.jpg", "image/jpeg", std::string(AsText(jpegBytes))}});
    const std::string refusal = ReportRefusal(co_await Send(ApiRoutes::StorageUpload, std::move(request)));
    if (!refusal.empty()) throw UploadRefused(refusal);
}

void ApiTokenResponseData::ListFields(Fields& fields) {
    ATRIUM_FIELDS(token, iss, iat, exp, name);
}

void ApiMediaNode::ListFields(Fields& fields) {
    ATRIUM_FIELDS(name, path, fileSize, mime, lastModified);
}

void ApiStorageScreenshotsResponseData::ListFields(Fields& fields) {
    ATRIUM_FIELDS(username, filter, files);
}

void ApiStorageImageResponseData::ListFields(Fields& fields) {
    ATRIUM_FIELDS(mimeType, bytes);
}

}  // namespace atrium::api::harness
