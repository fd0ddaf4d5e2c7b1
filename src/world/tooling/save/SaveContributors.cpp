#include "world/tooling/save/SaveContributors.h"

#include "foundation/api/ApiV2.h"
#include "foundation/model/user/LoggedInIds.h"
#include "foundation/session/SessionManager.h"
#include "platform/base/Log.h"

namespace atrium::tooling {

using session::SessionManager;

bool IsSavingEnabled() {
    const auto& config = SessionManager::Current().SessionConfig;
    return config && (config->AutoSaveState || config->ToolEditMode);
}

Task<> UploadDocument(SavedDocument document, std::string json) {
    using api::ApiV2;
    static constexpr std::array kUploads{&ApiV2::UploadSaveStateStaticTools, &ApiV2::UploadSaveStateSpawnedTools,
                                         &ApiV2::UploadSaveStateLines, &ApiV2::UploadSaveStateBookmarks};
    if (!IsSavingEnabled()) co_return;
    const SessionManager& session = SessionManager::Current();
    try {
        co_await (api::Gateway().*kUploads[size_t(document)])(
            model::LoggedInIds::Current().LoggedInWorkspaceId, std::move(json),
            SessionManager::CurrentSessionTimeStamp(), session.CurrentHistoryTimeStamp,
            session.SessionConfig->ToolEditMode);
    } catch (const std::runtime_error& error) {
        Log::Warning("The room was not saved: {}", error.what());
    }
}

}  // namespace atrium::tooling
