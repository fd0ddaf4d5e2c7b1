#include "foundation/api/ApiResponse.h"

#include "platform/base/Fields.h"
#include "platform/base/Log.h"

namespace atrium::api {
namespace {

constexpr std::pair<int, const char*> kStatusNames[] = {
    {200, "OK"},
    {201, "Created"},
    {202, "Accepted"},
    {204, "NoContent"},
    {301, "MovedPermanently"},
    {302, "Found"},
    {303, "SeeOther"},
    {304, "NotModified"},
    {307, "TemporaryRedirect"},
    {308, "PermanentRedirect"},
    {400, "BadRequest"},
    {401, "Unauthorized"},
    {402, "PaymentRequired"},
    {403, "Forbidden"},
    {404, "NotFound"},
    {405, "MethodNotAllowed"},
    {406, "NotAcceptable"},
    {407, "ProxyAuthenticationRequired"},
    {408, "RequestTimeout"},
    {409, "Conflict"},
    {410, "Gone"},
    {411, "LengthRequired"},
    {412, "PreconditionFailed"},
    {413, "RequestEntityTooLarge"},
    {414, "RequestUriTooLong"},
    {415, "UnsupportedMediaType"},
    {416, "RequestedRangeNotSatisfiable"},
    {417, "ExpectationFailed"},
    {422, "UnprocessableEntity"},
    {423, "Locked"},
    {426, "UpgradeRequired"},
    {429, "TooManyRequests"},
    {500, "InternalServerError"},
    {501, "NotImplemented"},
    {502, "BadGateway"},
    {503, "ServiceUnavailable"},
    {504, "GatewayTimeout"},
    {505, "HttpVersionNotSupported"},
    {507, "InsufficientStorage"},
};

}  // namespace

std::string ApiErrorResponseData::Print() const {
    return fmt::format("ApiErrorResponseData\n<b>type</b>: {}\n<b>description</b>: {}", type, description);
}

std::string HttpStatusName(int status) {
    for (const auto& [number, name] : kStatusNames) {
        if (number == status) return name;
    }
    return std::to_string(status);
}

void LogInvalidStatusCode(int status, const ApiErrorResponseData& error) {
    Log::Error("API Error: {}\n{}: {}", HttpStatusName(status), error.type, error.description);
}

std::string ReportRefusal(const net::Response& response) {
    if (response.IsSuccess()) return {};
    ApiErrorResponseData error;
    try {
        error = FromJson<ApiResponseAbstract>(response.body).error;
    } catch (const ValueError&) {
        // A proxy's error page has no envelope; the status says enough.
    }
    LogInvalidStatusCode(response.status, error);
    return error.description.empty() ? fmt::format("General Error: {}", response.status) : error.description;
}

void ReadBody(const net::Response& response, const Fields& fields) {
    try {
        fields.Read(ParseJson(response.body).AsMap(), {});
    } catch (const ValueError&) {
        // The parser's own message may quote the body, and the body may hold a token.
        Log::Error("json parse error");
        throw ValueError("json parse error");
    }
}

void ApiErrorResponseData::ListFields(Fields& fields) {
    ATRIUM_FIELDS(type, description, code);
}

void ApiResponseAbstract::ListFields(Fields& fields) {
    ATRIUM_FIELDS(statusCode, error);
}

}  // namespace atrium::api
