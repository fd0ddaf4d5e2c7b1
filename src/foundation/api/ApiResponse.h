#pragma once

#include <optional>
#include <string>

#include "foundation/model/Record.h"
#include "platform/base/Json.h"
#include "platform/net/Http.h"

// The envelope around every answer: {"statusCode", "data", "error"}.
namespace atrium::api {

struct ApiErrorResponseData {
    std::string type;
    /// For the user.
    std::string description;
    int code = 0;
    void ListFields(Fields& fields);

    std::string Print() const;
};

struct ApiResponseAbstract {
    /// As the body reports it.
    int statusCode = 0;
    ApiErrorResponseData error;
    void ListFields(Fields& fields);

    /// From the HTTP status, never from the body.
    bool isSuccessStatusCode = false;
};

template <class Data>
struct ApiResponse : ApiResponseAbstract {
    std::optional<Data> data;

    void ListFields(Fields& fields) {
        ApiResponseAbstract::ListFields(fields);
        ATRIUM_FIELDS(data);
    }
};

/// "NotFound" for 404; the digits for a status without a name.
std::string HttpStatusName(int status);
/// Logs an error status with what the back end said about it.
void LogInvalidStatusCode(int status, const ApiErrorResponseData& error);
/// "" for a success. Otherwise logs the refusal, whatever its body holds, and gives a text that is never empty.
std::string ReportRefusal(const net::Response& response);

/// Logs "json parse error" and throws `ValueError` when the body does not fit the fields.
void ReadBody(const net::Response& response, const Fields& fields);

template <class Response = ApiResponseAbstract>
Response ReadResponse(const net::Response& response) {
    Response model;
    Fields fields;
    model.ListFields(fields);
    ReadBody(response, fields);
    model.isSuccessStatusCode = response.IsSuccess();
    return model;
}

/// The data of a success. A refusal is logged, and gives none.
template <class Data>
std::optional<Data> DataOf(const net::Response& response) {
    auto answer = ReadResponse<ApiResponse<Data>>(response);
    if (answer.isSuccessStatusCode) return std::move(answer.data);
    LogInvalidStatusCode(response.status, answer.error);
    return std::nullopt;
}

}  // namespace atrium::api
