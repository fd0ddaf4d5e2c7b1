#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "foundation/api/ApiResponse.h"
#include "foundation/model/Record.h"

// A developer's client for the early form of the storage API. It shares only the envelope with the gateway.
namespace atrium::api::harness {

struct ApiTokenResponseData {
    std::string token, iss;
    int64_t iat = 0, exp = 0;
    std::string name;
    void ListFields(Fields& fields);

    /// With the token masked.
    std::string Print() const;
};

struct ApiMediaNode {
    std::string name, path;
    int64_t fileSize = 0;
    std::string mime;
    int64_t lastModified = 0;
    void ListFields(Fields& fields);

    std::string Print() const;
};

struct ApiStorageScreenshotsResponseData {
    std::string username, filter;
    std::vector<ApiMediaNode> files;
    void ListFields(Fields& fields);
};

struct ApiStorageImageResponseData {
    std::string mimeType;
    Bytes bytes;
    void ListFields(Fields& fields);
};

using ApiTokenResponse = ApiResponse<ApiTokenResponseData>;
using ApiStorageScreenshotsResponse = ApiResponse<ApiStorageScreenshotsResponseData>;
using ApiStorageImageResponse = ApiResponse<ApiStorageImageResponseData>;

/// The app's stored login, restored by a gateway of its own when the scene has none. Done at once when there is a
/// login; for all callers, once the first one's gateway has looked.
Task<> RestoreAppLogin();

/// All of an app's instances share one client, with the first one's base address and the last one's token.
class ApiRequest : public Object {
public:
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

    std::optional<ApiTokenResponseData> tokenData;

private:
    std::string _roomId, _username;
};

}  // namespace atrium::api::harness
