#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "foundation/api/ApiResponse.h"
#include "foundation/model/Record.h"

// A developer's client for the early form of the storage API. It shares only the envelope with the gateway.
namespace atrium::api::harness {

namespace ApiMediaType {
inline constexpr const char* Json = "application/json";
inline constexpr const char* ImageJpeg = "image/jpeg";
inline constexpr const char* ImagePng = "image/png";
inline constexpr const char* ImageGif = "image/gif";
}  // namespace ApiMediaType

/// A request's body: the room's id, then the fields of its kind.
struct ApiRequestContentAbstract {
    std::string id;
    void ListFields(Fields& fields);
};

struct ApiTokenRequestContent : ApiRequestContentAbstract {
    std::string uid;
    void ListFields(Fields& fields);
    void Clear() { id.clear(), uid.clear(); }
};

struct ApiStorageScreenshotsContent : ApiRequestContentAbstract {
    std::string username, filter;
    void ListFields(Fields& fields);
    void Clear() { id.clear(), username.clear(), filter.clear(); }
};

struct ApiStorageImageContent : ApiRequestContentAbstract {
    ApiStorageImageContent(std::string roomId, std::string imagePath, int maxWidth = 0)
        : ApiRequestContentAbstract{std::move(roomId)},
          path(std::move(imagePath)),
          width(maxWidth > 0 ? maxWidth : 0) {}

    std::string path;
    /// 0 for the full size.
    int width = 0;
    void ListFields(Fields& fields);
    void Clear() { id.clear(), path.clear(); }
};

struct ApiStorageUploadContent : ApiRequestContentAbstract {
    std::string username, path;
    void ListFields(Fields& fields);
    void Clear() { id.clear(), username.clear(), path.clear(); }
};

/// The compact JSON of a request's body, the room's id first.
template <class Content>
std::string Serialize(const Content& content) {
    return ToJson(content, Dialect::Plain);
}

/// The empty base of the answers' data.
struct ApiResponseDataAbstract {};

struct ApiTokenResponseData : ApiResponseDataAbstract {
    std::string token, iss;
    int64_t iat = 0, exp = 0;
    std::string name;
    void ListFields(Fields& fields);

    /// With the token masked.
    std::string Print() const;
};

struct ApiMediaNode : ApiResponseDataAbstract {
    std::string name, path;
    int64_t fileSize = 0;
    std::string mime;
    int64_t lastModified = 0;
    void ListFields(Fields& fields);

    std::string Print() const;
};

struct ApiStorageScreenshotsResponseData : ApiResponseDataAbstract {
    std::string username, filter;
    std::vector<ApiMediaNode> files;
    void ListFields(Fields& fields);
};

struct ApiStorageImageResponseData : ApiResponseDataAbstract {
    std::string mimeType;
    Bytes bytes;
    void ListFields(Fields& fields);
};

using ApiTokenResponse = ApiResponse<ApiTokenResponseData>;
using ApiStorageScreenshotsResponse = ApiResponse<ApiStorageScreenshotsResponseData>;
using ApiStorageImageResponse = ApiResponse<ApiStorageImageResponseData>;
using ApiErrorResponse = ApiResponseAbstract;

/// The app's stored login, restored by a gateway of its own when the scene has none. Done at once when there is a
/// login; for all callers, once the first one's gateway has looked.
Task<> RestoreAppLogin();

/// All of an app's instances share one client, with the first one's base address and the last one's token.
class ApiRequest : public Object {
public:
    static constexpr const char* AuthenticationHeaderScheme = "Bearer";
    static constexpr const char* DefaultFileFilter = "*";
    static constexpr const char* kMaskedToken = "***";

    explicit ApiRequest(std::string baseUrl);

    Task<ApiTokenResponse> GetToken(std::string id, std::string uid);
    Task<ApiStorageScreenshotsResponse> GetScreenshots(std::string username, std::string filter);
    Task<ApiStorageScreenshotsResponse> GetUserScreenshots(std::string filter);
    /// A 404 has data too: the server's placeholder picture.
    Task<ApiStorageImageResponse> GetImage(ApiMediaNode mediaNode);
    /// Fails when it is refused.
    Task<> UploadScreenshot(Bytes jpegBytes);

    ApiTokenRequestContent tokenRequestContent;
    std::optional<ApiTokenResponseData> tokenData;

private:
    static net::Request _getRequestMessage(std::string content);
    template <class T>
    static T _getResponse(const net::Response& responseMessage) {
        return ReadResponse<T>(responseMessage);
    }
    void _setDefaultAuthHeader();
    void _removeDefaultAuthHeader();

    std::string _roomId, _userid, _username;
};

}  // namespace atrium::api::harness
