/*
 * Sends the documents of a saved room to the back end, provided that the session allows saving.
 * Both forms of `UploadDocument` fix the destination at the call and end in `Upload`. The form
 * with a writer also counts its requests per document in a shared slot, so that an outdated text
 * can be dropped after the worker has made it.
 */
#include "world/tooling/save/SaveContributors.h"

#include "foundation/api/ApiV2.h"
#include "foundation/model/user/LoggedInIds.h"
#include "foundation/session/SessionManager.h"
#include "platform/base/Jobs.h"
#include "platform/base/Log.h"
#include "platform/base/Slot.h"

namespace atrium::tooling {

using session::SessionManager;

// Either setting is enough, and without a session configuration nothing is saved.
bool IsSavingEnabled() {
    const auto& config = SessionManager::Current().SessionConfig;
    return config && (config->AutoSaveState || config->ToolEditMode);
}

namespace {

/// Where and as which session a document goes, taken when its save is asked for.
struct Destination {
    std::string workspace;
    std::string sessionTime, historyTime;
    bool editMode = false;

    // Reads the session configuration without a test, so `IsSavingEnabled` must have been true
    // just before.
    static Destination Now() {
        const SessionManager& session = SessionManager::Current();
        return {model::LoggedInIds::Current().LoggedInWorkspaceId, SessionManager::CurrentSessionTimeStamp(),
                session.CurrentHistoryTimeStamp, session.SessionConfig->ToolEditMode};
    }
};

/// Counts the uploads asked for of each document.
struct UploadOrder {
    // One counter per value of `SavedDocument`, which is the index. A further document needs a
    // further place here and in `kUploads`.
    std::array<uint64_t, 4> asked{};
};

Task<> Upload(SavedDocument document, std::string json, Destination to) {
    using api::ApiV2;
    // The order must be that of `SavedDocument`, since the enum's value picks the function.
    static constexpr std::array kUploads{&ApiV2::UploadSaveStateStaticTools, &ApiV2::UploadSaveStateSpawnedTools,
                                         &ApiV2::UploadSaveStateLines, &ApiV2::UploadSaveStateBookmarks};
    try {
        co_await (api::Gateway().*kUploads[size_t(document)])(to.workspace, std::move(json), to.sessionTime,
                                                              to.historyTime, to.editMode);
    } catch (const std::runtime_error& error) {
        Log::Warning("The room was not saved: {}", error.what());
    }
}

}  // namespace

Task<> UploadDocument(SavedDocument document, std::string json) {
    if (!IsSavingEnabled()) co_return;
    co_await Upload(document, std::move(json), Destination::Now());
}

Task<> UploadDocument(SavedDocument document, std::function<std::string()> write) {
    if (!IsSavingEnabled()) co_return;
    // Taken before the wait, since the workspace or the session may be another one by the time the
    // text is ready.
    const Destination to = Destination::Now();
    const uint64_t mine = ++Slot<UploadOrder>().asked[size_t(document)];
    std::string json = co_await base::OnWorker(std::move(write));
    // If a first call got 1 and a second raised the counter to 2 while the first was being
    // written, the first finds 2 here and ends without an upload. Calls with a finished text do
    // not touch the counter.
    if (Slot<UploadOrder>().asked[size_t(document)] != mine) co_return;
    co_await Upload(document, std::move(json), to);
}

}  // namespace atrium::tooling
