/*
 * Uploads one JPEG frame for the logged-in workspace and reports the outcome through a callback.
 * The data, the gateway and the workspace are checked in that order, and the first one missing
 * ends the call before anything is sent. No state changes between calls.
 */
#include "tools/media/streaming/StreamWriter.h"

#include "foundation/api/ApiV2.h"
#include "foundation/model/user/LoggedInIds.h"
#include "platform/base/Cancellation.h"
#include "platform/base/Log.h"

namespace atrium::media {

Task<> StreamWriter::UploadData(Bytes jpeg, Action<> onUploaded, Action<const std::string&> onError) {
    if (jpeg.empty()) {
        Log::Error("[StreamWriter] UploadData called with null/empty data — skipping upload");
        co_return onError("null or empty data");
    }
    // Holding the pointer in a local keeps the gateway alive while the upload is awaited.
    const std::shared_ptr<api::ApiV2> gateway = api::ApiV2::Current();
    if (!gateway) {
        Log::Error("[StreamWriter] LoginManager.Instance or ApiV2 is null — cannot upload stream");
        co_return onError("LoginManager not available");
    }
    // A copy, so a change of login during the upload does not alter it.
    const std::string workspaceId = model::LoggedInIds::Current().LoggedInWorkspaceId;
    if (workspaceId.empty()) {
        Log::Error("[StreamWriter] LoggedInWorkspaceId is null/empty — cannot upload stream");
        co_return onError("no workspace id");
    }
    try {
        co_await gateway->UploadBrowserStream(workspaceId, jpeg, _fileName);
    } catch (const api::UploadRefused& refusal) {
        // Viewers would be told of a frame that is not there.
        const std::string message = fmt::format("{} {}", refusal.status, refusal.what());
        Log::Error("[StreamWriter] The upload was refused: {}", message);
        co_return onError(message);
    } catch (const Cancelled&) {
        // Cancellation goes on to whoever awaits the task, and neither callback runs. This handler
        // must stay ahead of the general one, which could report it as a failed upload.
        throw;
    } catch (const std::exception& error) {
        Log::Error("[StreamWriter] Upload failed: {}", error.what());
        co_return onError(error.what());
    }
    // Outside the `try`, so that an exception thrown by this callback is not also reported through
    // `onError`.
    onUploaded();
}

}  // namespace atrium::media
