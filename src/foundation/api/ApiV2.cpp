#include "foundation/api/ApiV2.h"

#include "foundation/api/IConnectivity.h"
#include "foundation/api/TypedRead.h"
#include "foundation/model/config/AppConfig.h"
#include "platform/base/Log.h"
#include "platform/base/Slot.h"

namespace atrium::api {
namespace {

constexpr int kBadRequest = 400, kUnauthorized = 401, kInternalServerError = 500, kGatewayTimeout = 504;

/// Errors are shipped to the log server, so these answers are never quoted.
bool AnswerHoldsSecrets(const Route& route) {
    const std::string& path = route.Text();
    return path == ApiRoutes::AuthValidate || path == ApiRoutes::SystemTrial || path == ApiRoutes::SystemCity;
}

ApiErrorResponseData ParseError() {
    return {"PARSE_ERROR", "Error while parsing data"};
}

/// What a body reports, unless that is a success. The HTTP status plays no part. Throws `ValueError`.
std::optional<ApiErrorResponseData> ErrorOf(const Value& body) {
    if (body["statusCode"].IsNull()) return ParseError();
    const int status = FromValue<int>(body["statusCode"]);
    if (status < kBadRequest) return std::nullopt;
    if (body["error"].IsNull()) return ParseError();

    auto error = FromValue<ApiErrorResponseData>(body["error"]);
    if (status >= kInternalServerError) Log::Error("{} {}\n{}", status, error.type, error.description);
    if (error.description.empty()) error.description = fmt::format("General Error: {}", status);
    return error;
}

/// Belongs to the app, like the request itself, so that the gateway may go meanwhile.
Task<net::Response> Exchange(net::HttpClient client, std::string baseUrl, Route route, net::Request request) {
    request.url = baseUrl + route.Text();
    net::Response response = co_await client.Send(std::move(request));
    using enum net::Failure;
    if (response.failure == Unreachable || response.failure == UnknownHost) throw ServerUnreachable(response.Error());
    if (!response.WasAnswered()) throw RequestFailure(response.Error());
    co_return response;
}

Task<> AwaitUpload(Task<net::Response> exchange) {
    try {
        const net::Response response = co_await exchange;
        const std::string refusal = ReportRefusal(response);
        if (!refusal.empty()) throw UploadRefused(refusal, response.status);
    } catch (const RequestFailure& failure) {
        Log::Error("{}", failure.what());
        throw;
    }
}

/// An unreachable server too: the lobby says so in the world, and waits it out.
void LogRequestFailure(const RequestFailure& failure) {
    Log::Error("Auth Exception: {}", failure.what());
}

}  // namespace

ApiV2::ApiV2(Action<> onIsInitialized) : ApiUri(model::AppConfig::ApiBaseUrlV2()) {
    _client.defaultHeaders.Set(model::AppConfig::AppTokenIdentifier(), model::AppConfig::AppToken());
    _validateTokenOnLoad(std::move(onIsInitialized));
}

std::shared_ptr<ApiV2>& ApiV2::Current() {
    return Slot<std::shared_ptr<ApiV2>>();
}

ApiV2& Gateway() {
    if (!ApiV2::Current()) throw MissingReference("There is no gateway to the back end yet");
    return *ApiV2::Current();
}

// Sending.

Task<net::Response> ApiV2::_sendRequest(const Call& call) const {
    if (call.Method() == HttpMethodEnum::Get) return Exchange(_client, ApiUri, call.route, {});
    return Exchange(_client, ApiUri, call.route, _getRequestMessage(*call.json));
}

net::Request ApiV2::_getRequestMessage(std::string content) {
    net::Request request{.method = "POST", .body = std::move(content)};
    request.headers.Set("Content-Type", "application/json; charset=utf-8");
    return request;
}

Task<> ApiV2::_uploadSaveState(const Route& route, std::string json, Id sessionTimeStamp, Id currentTimeStamp,
                               bool isEditMode) {
    const Route slot = route / (isEditMode ? "edit" : "session");
    return _uploadSaveState(slot / sessionTimeStamp / currentTimeStamp, _getRequestMessage(std::move(json)));
}

Task<> ApiV2::_uploadSaveState(const Route& route, net::Request content) {
    content.method = "POST";
    return AwaitUpload(Exchange(_client, ApiUri, route, std::move(content)));
}

Task<> ApiV2::_uploadImage(const Route& route, ByteView jpegBytes, Id overrideFileName) {
    net::Request request;
    const std::string fileName = overrideFileName.empty() ? "image.jpg" : overrideFileName;
    net::SetMultipartBody(request, {{"ufile", fileName, "image/jpeg", std::string(AsText(jpegBytes))}});
    return AwaitUpload(Exchange(_client, ApiUri, route, std::move(request)));
}

// Typed reads.

Task<Result<Value>> ApiV2::_getResponse(Call call, OnDetailedError onError) {
    const net::Response response = co_await _sendRequest(call);
    std::optional<ApiErrorResponseData> error;
    try {
        const Value body = ParseJson(response.body);
        error = ErrorOf(body);
        if (!error) co_return body["data"].IsNull() ? Result<Value>() : Result<Value>{body["data"]};
    } catch (const ValueError& fault) {
        const std::string details =
            AnswerHoldsSecrets(call.route) ? "" : fmt::format("\n{}\n{}", response.body, fault.what());
        Log::Error("Error while parsing json from: {}{}", call.route.Text(), details);
        error = ParseError();
    }
    onError(error->type, error->description, error->code);
    co_return Result<Value>{.error = error->description};
}

std::string ReportUnfitData(const Route& route, const ValueError& error) {
    const std::string text = "Exception while parsing json from: " + route.Text();
    Log::Error("{}{}", text, AnswerHoldsSecrets(route) ? "" : fmt::format("\n{}", error.what()));
    return text;
}

// Guarded actions.

bool ApiV2::_isConnected() {
    IConnectivity* connectivity = FindPort<IConnectivity>();
    return connectivity && connectivity->IsConnected();
}

/// False while offline.
Task<bool> ApiV2::_beginGuarded() {
    if (!_isConnected()) co_return false;
    try {
        _serverTime = co_await _getServerTime();
    } catch (const RequestFailure& failure) {
        LogRequestFailure(failure);
        throw;
    }
    co_return true;
}

Task<net::Response> ApiV2::_sendGuarded(Call call) {
    try {
        co_return co_await _sendRequest(call);
    } catch (const RequestFailure& failure) {
        LogRequestFailure(failure);
        throw;
    }
}

/// Both steps, for the actions that give nothing when there is no response.
Task<ApiV2::Answer> ApiV2::_tryGuarded(Call call) {
    try {
        if (co_await _beginGuarded()) co_return co_await _sendGuarded(std::move(call));
    } catch (const RequestFailure&) {
        // Logged where it was met.
    }
    co_return std::nullopt;
}

Task<int> ApiV2::_getServerTime() {
    const auto answer = ReadResponse<ApiServerTimeResponse>(co_await _sendGuarded({ApiRoutes::ServerTime}));
    if (!answer.isSuccessStatusCode) {
        _handleErrorCodes(answer.statusCode, answer.error);
        co_return kNoServerTime;
    }
    if (!answer.data) throw ValueError("The back end's answer holds no time");
    co_return answer.data->time;
}

void ApiV2::_handleErrorCodes(int status, const ApiErrorResponseData& error, const OnError& onError) {
    const std::string general = "General Error: " + HttpStatusName(status);
    switch (status) {
        case kBadRequest:
            Log::Error("Bad Request: {}", error.description);
            onError("Bad Request");
            break;
        case kUnauthorized:
            _removeDefaultAuthHeader();
            _clearStoredData();
            onError(error.description.empty() || error.description == "Unable to handle request" ? "Unauthorized"
                                                                                                 : error.description);
            _parseInvalidStatusCode(status, error);
            break;
        case kInternalServerError:
            Log::Error("InternalServerError: {} {}", error.type, error.description);
            onError(general);
            break;
        case kGatewayTimeout:
            Log::Error("GatewayTimeout: {} {}", error.type, error.description);
            onError("GatewayTimeout");
            break;
        default: _parseInvalidStatusCode(status, error); onError(general);
    }
}

void ApiV2::_parseInvalidStatusCode(int status, const ApiErrorResponseData& error) {
    LogInvalidStatusCode(status, error);
}

}  // namespace atrium::api
