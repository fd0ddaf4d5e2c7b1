/*
 * Talks to the storage API through one HTTP client kept in a shared slot. GetToken has to come
 * first: it stores the room, the user's name and the token, and puts the token into the client's
 * default headers, from which the later calls take it. Those calls send a JSON body, or a
 * multipart one for the upload, through Send, which throws when nothing answered. Because the
 * headers belong to the client, a new token replaces the one used by other instances too.
 */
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
    // The base address is dereferenced unchecked, so an ApiRequest must have been constructed
    // before. The two texts are simply joined, and the routes begin with a slash, so the base
    // should not end in one.
    request.url = *Slot<SharedClient>().baseUrl + route;
    net::Response response = co_await Slot<SharedClient>().http.Send(std::move(request));
    // Only a missing response throws; an answer with an error status is returned for the caller to
    // read.
    if (!response.WasAnswered()) throw RequestFailure(response.Error());
    co_return response;
}

struct Restoring {
    std::shared_ptr<ApiV2> gateway;
    bool isDone = false;
};

}  // namespace

// Returns at once when the user is authorized or a gateway is current. Otherwise the first caller
// creates a gateway, and later callers who get past that test wait for the same one.
Task<> RestoreAppLogin() {
    Restoring& restoring = Slot<Restoring>();
    if (ApiV2::IsAuthorized() || ApiV2::Current()) co_return;
    // The slot holds the gateway, so it outlives the caller that made it. The callback captures
    // nothing and writes to the slot for the same reason. Nothing here resets isDone, so later
    // waits end immediately.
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

net::Request ApiRequest::_getRequestMessage(std::string content) {
    net::Request request{.method = "POST", .body = std::move(content)};
    request.headers.Set("Content-Type", fmt::format("{}; charset=utf-8", ApiMediaType::Json));
    return request;
}

// Changes the shared client, so the header goes out with the requests of all instances.
void ApiRequest::_setDefaultAuthHeader() {
    const std::string token = tokenData ? tokenData->token : "";
    Slot<SharedClient>().http.defaultHeaders.Set("Authorization",
                                                 fmt::format("{} {}", AuthenticationHeaderScheme, token));
}

void ApiRequest::_removeDefaultAuthHeader() {
    Slot<SharedClient>().http.defaultHeaders.Remove("Authorization");
}

// The first instance fixes the base address; one passed to a later instance is ignored.
ApiRequest::ApiRequest(std::string baseUrl) {
    if (!Slot<SharedClient>().baseUrl) Slot<SharedClient>().baseUrl = std::move(baseUrl);
}

Task<ApiTokenResponse> ApiRequest::GetToken(std::string id, std::string uid) {
    _roomId = id;
    _userid = uid;
    // Keeps an earlier room's token out of this request, which carries the app's login instead. If
    // no token is granted, the header stays off.
    _removeDefaultAuthHeader();
    tokenRequestContent.id = id, tokenRequestContent.uid = uid;
    net::Request request = _getRequestMessage(Serialize(tokenRequestContent));
    // A token for the room is given only to someone logged in to the app, never for the asking.
    if (ApiV2::IsAuthorized()) request.headers = ApiV2::GetBrowserAuthToken(std::move(request.headers));
    const auto answer = _getResponse<ApiTokenResponse>(co_await Send(ApiRoutes::AuthToken, std::move(request)));
    if (answer.isSuccessStatusCode && answer.data) {
        // Keeps a copy apart from the returned answer, so callers may alter theirs, for instance
        // to mask the token. The name stored next is what GetUserScreenshots and UploadScreenshot
        // send.
        tokenData = answer.data;
        _username = tokenData->name;
        _setDefaultAuthHeader();
    }
    co_return answer;
}

Task<ApiStorageScreenshotsResponse> ApiRequest::GetScreenshots(std::string username, std::string filter) {
    ApiStorageScreenshotsContent content;
    content.id = _roomId, content.username = username, content.filter = filter;
    const net::Response response = co_await Send(ApiRoutes::StorageScreenshots, _getRequestMessage(Serialize(content)));
    co_return _getResponse<ApiStorageScreenshotsResponse>(response);
}

Task<ApiStorageScreenshotsResponse> ApiRequest::GetUserScreenshots(std::string filter) {
    return GetScreenshots(_username, std::move(filter));
}

// The answer is put together by hand because the body is the picture itself and not a JSON
// envelope. For a 404, isSuccessStatusCode is false although data is set; another failure, such as
// 500, has an error and no data.
Task<ApiStorageImageResponse> ApiRequest::GetImage(ApiMediaNode mediaNode) {
    // No width is given, so it stays 0 and the full size is asked for.
    const ApiStorageImageContent content(_roomId, mediaNode.path);
    const net::Response response = co_await Send(ApiRoutes::StorageImage, _getRequestMessage(Serialize(content)));
    ApiStorageImageResponse answer;
    answer.statusCode = response.status;
    answer.isSuccessStatusCode = response.IsSuccess();
    if (response.IsSuccess() || response.status == kNotFound) {
        // The empty braces initialize the empty base struct, which comes before the members in
        // aggregate initialization.
        answer.data = {{}, response.headers.Get("Content-Type"), ToBytes(response.body)};
    } else {
        answer.error = {HttpStatusName(response.status), response.Reason()};
    }
    co_return answer;
}

// Sends two parts, the JSON description and the JPEG, so it does not use _getRequestMessage, which
// would set a JSON content type.
Task<> ApiRequest::UploadScreenshot(Bytes jpegBytes) {
    ApiStorageUploadContent content;
    content.id = _roomId, content.username = _username, content.path = "screenshot";
    net::Request request;
    net::SetMultipartBody(request,
                          {{"data", "", ApiMediaType::Json, Serialize(content)},
                           {"ufile", "screenshot.jpg", ApiMediaType::ImageJpeg, std::string(AsText(jpegBytes))}});
    const std::string refusal = ReportRefusal(co_await Send(ApiRoutes::StorageUpload, std::move(request)));
    // Only the text is passed on, so the exception's status keeps its default of 0.
    if (!refusal.empty()) throw UploadRefused(refusal);
}

void ApiRequestContentAbstract::ListFields(Fields& fields) {
    ATRIUM_FIELDS(id);
}

// Listing the base first puts the room ahead of the rest, as in {"id":"0000","uid":"test-user"}.
void ApiTokenRequestContent::ListFields(Fields& fields) {
    ApiRequestContentAbstract::ListFields(fields);
    ATRIUM_FIELDS(uid);
}

void ApiStorageScreenshotsContent::ListFields(Fields& fields) {
    ApiRequestContentAbstract::ListFields(fields);
    ATRIUM_FIELDS(username, filter);
}

void ApiStorageImageContent::ListFields(Fields& fields) {
    ApiRequestContentAbstract::ListFields(fields);
    ATRIUM_FIELDS(path, width);
}

void ApiStorageUploadContent::ListFields(Fields& fields) {
    ApiRequestContentAbstract::ListFields(fields);
    ATRIUM_FIELDS(username, path);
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
