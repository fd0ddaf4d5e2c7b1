#pragma once

#include <stdexcept>

#include "foundation/api/Route.h"
#include "people/avatar_api/api/AvatarApiResponses.h"
#include "platform/base/Bytes.h"
#include "platform/base/Json.h"
#include "platform/base/Task.h"
#include "platform/net/Http.h"

namespace atrium::avatar_api {

using api::Route;

namespace AvatarApiMimeTypes {
inline constexpr const char *Json = "application/json", *ImageJpeg = "image/jpeg", *ImagePng = "image/png",
                            *ImageGif = "image/gif", *TextPlain = "text/plain";
}

/// The avatar back end answered a login with nothing that can be used.
class AvatarApiFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The transport to the avatar back end. All instances of an app share one HTTP client, whose base address is the
/// first one given, and whose default header carries the bearer token. HTTP error statuses raise nothing: the
/// answer's body is read all the same. No answer at all throws `api::RequestFailure`, and a body that does not fit
/// `T` throws `ValueError`.
class AvatarApiRequest {
public:
    static constexpr const char* AuthenticationHeaderScheme = "Bearer";
    static constexpr const char* DefaultFileFilter = "*";

    explicit AvatarApiRequest(const std::string& endpoint);

    const std::string& TokenKey() const { return _tokenKey; }
    /// Also sets the default header; an empty token leaves the scheme alone in it.
    void SetTokenKey(std::string token);
    std::string UserId;

    /// A form with the fields "email" and "pass". Sends no bearer token, and leaves none after a refusal.
    Task<AvatarApiTokenResponse> AuthLogin(std::string email, std::string password);

    /// Absent for an empty body.
    template <class T>
    Task<std::optional<T>> Get(Route route) {
        return _defaultRequest<T>("GET", std::move(route), std::nullopt);
    }
    template <class T>
    Task<std::optional<T>> Put(Route route, std::string serializedData) {
        return _defaultRequest<T>("PUT", std::move(route), std::move(serializedData));
    }
    template <class T>
    Task<std::optional<T>> Delete(Route route) {
        return _defaultRequest<T>("DELETE", std::move(route), std::nullopt);
    }
    template <class T>
    Task<std::optional<T>> Post(Route route, std::string serializedData) {
        return _defaultRequest<T>("POST", std::move(route), std::move(serializedData));
    }
    /// One PNG as the form field "img", file "preview.png".
    template <class T>
    Task<std::optional<T>> Post(Route route, Bytes pngBytes) {
        net::Request request;
        net::SetMultipartBody(request,
                              {{"img", "preview.png", AvatarApiMimeTypes::ImagePng, std::string(AsText(pngBytes))}});
        return _send<T>(route.Text(), std::move(request));
    }

private:
    template <class T>
    Task<std::optional<T>> _defaultRequest(std::string method, Route route, std::optional<std::string> data) {
        net::Request request = data ? _getRequestMessage(*data, method) : net::Request{.method = method};
        return _send<T>(route.Text(), std::move(request));
    }
    template <class T>
    Task<std::optional<T>> _send(std::string route, net::Request request) {
        const net::Response response = co_await _exchange(std::move(route), std::move(request));
        co_return _getResponse<T>(response);
    }
    template <class T>
    static std::optional<T> _getResponse(const net::Response& response) {
        if (IsEmptyBody(response.body)) return std::nullopt;
        std::optional<T> result = FromJson<T>(response.body);
        if constexpr (std::is_base_of_v<AvatarApiResponseAbstract, T>) {
            result->isSuccessStatusCode = response.IsSuccess();
            result->httpStatus = response.status;
        }
        return result;
    }
    static bool IsEmptyBody(std::string_view body);
    static net::Request _getRequestMessage(const std::string& content, std::string method);
    Task<net::Response> _exchange(std::string route, net::Request request);
    void _setDefaultAuthHeader();
    void _removeDefaultAuthHeader();

    std::optional<AvatarApiTokenResponseData> _tokenData;
    std::string _tokenKey;
};

}  // namespace atrium::avatar_api
