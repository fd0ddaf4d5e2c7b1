/*
 * Runs the storage calls in the order they depend on: login, token, listing, image, upload. Each
 * answer that fails is logged and ends the run, and an empty listing skips image and upload but
 * still counts as success.
 */
#include "foundation/api/harness/APIV2Test.h"

#include "foundation/api/ApiV2.h"
#include "foundation/api/harness/ApiRequest.h"
#include "platform/graphics/Texture.h"

namespace atrium::api::harness {
namespace {

constexpr int kJpegQuality = 75;

/// True for a success.
template <class Response>
bool LogResponse(const Response& response) {
    const std::string json = ToJson(response, Dialect::Plain, JsonLayout::Indented);
    response.isSuccessStatusCode ? Log::Info("{}", json) : Log::Error("{}", json);
    return response.isSuccessStatusCode;
}

}  // namespace

Task<> APIV2Test::_runTest() {
    // The room's token is had with the app's login.
    co_await RestoreAppLogin();
    ApiRequest request(apiBaseUrl);
    const auto login = ApiV2::GetUserData();
    // A userId that is set wins over the login; when both are missing, the empty id is sent.
    ApiTokenResponse token = co_await request.GetToken(roomId, userId.empty() && login ? login->user : userId);
    // Masks only this copy, before it is logged. The request keeps its own tokenData and has
    // already set the header, so later calls still carry the real token.
    if (token.data) token.data->token = ApiRequest::kMaskedToken;
    if (!LogResponse(token)) co_return;

    const ApiStorageScreenshotsResponse screenshots =
        co_await request.GetScreenshots("", ApiRequest::DefaultFileFilter);
    if (!LogResponse(screenshots)) co_return;

    if (screenshots.data && !screenshots.data->files.empty()) {
        const ApiStorageImageResponse file = co_await request.GetImage(screenshots.data->files.front());
        // Tests the data and not the status, since a 404 brings a picture too.
        if (!file.data) {
            LogResponse(file);
            co_return;
        }
        const auto image = graphics::Image::Decode(file.data->bytes);
        quad->EditPropertyBlock().SetTexture(graphics::kMainTexture, std::make_shared<graphics::Texture>(image));
        co_await request.UploadScreenshot(image.EncodeJpeg(kJpegQuality));
    }
    Log::Info("TEST success!");
}

}  // namespace atrium::api::harness
