/*
 * Rebuilds a room from its saved session and tells waiting code how far that has got. A master at
 * the first session start downloads tools and lines, while everyone else just passes the same
 * milestones after the delays. Tools are awaited, but lines run as a stored task that the
 * milestones do not wait for. RestoreState carries the flags and events, and each flag is set
 * before the event that announces it. Documents that cannot be read and tools that cannot be put
 * back are noted in room properties.
 */
#include "foundation/model/wire/Vocabulary.h"
#include "foundation/session/SessionManager.h"
#include "foundation/session/Workspace.h"
#include "platform/base/Json.h"
#include "platform/base/Text.h"
#include "platform/relay/Client.h"
#include "world/room/Connection.h"
#include "world/tooling/ToolKinds.h"
#include "world/tooling/ToolManager.h"
#include "world/tooling/save/KeptInPlace.h"
#include "world/tooling/save/SaveContributors.h"
#include "world/tooling/save/SessionStore.h"

namespace atrium::tooling {

using model::SpawnInfo;
using relay::Client;
using session::RestoreState;
using session::SessionManager;

namespace {

// A master that loads reaches isSpawningFinished after at least 3 + 5 + 3 = 11 seconds plus the
// tool download, everyone else after 3 + 3 = 6.
constexpr float kStartDelay = 3, kSettleSeconds = 5, kEndDelay = 3, kThreeDItemsTimeout = 10, kLinePollSeconds = 0.2f;

/// What the restore learns goes into the room's properties, since it binds every later master too.
void TellRoom(const char* key, Value value) {
    if (const Ref<relay::Room> room = Client::Current().CurrentRoom()) room->SetProperty(key, std::move(value));
}

/// Nothing for a document that was never saved, and for one that could not be read, which is marked under `unreadKey`.
template <class T>
Task<std::optional<T>> Download(Task<api::Result<T>> (session::Workspace::*get)(), const char* unreadKey) {
    api::Result<T> result;
    try {
        // The local shared pointer keeps the workspace alive across the await, even if the session
        // manager lets go of it meanwhile.
        const std::shared_ptr<session::Workspace> workspace = SessionManager::Current().Workspace;
        if (!workspace) throw std::runtime_error("No workspace is joined");
        result = co_await (*workspace.*get)();
    } catch (const Cancelled&) {
        // Cancellation has to pass through, or a restore that was stopped would be marked as an
        // unreadable document.
        throw;
    } catch (const std::runtime_error& error) {
        result.error = error.what();
    }
    const std::string& error = result.error;
    // An error with "404" or "not found" means that nothing was saved yet, so it leaves no mark.
    // "No workspace is joined" contains neither and does mark the document as unread.
    if (!error.empty() && !Contains(error, "404") && !Contains(error, "not found")) {
        Log::Error("{}", error);
        TellRoom(unreadKey, true);
    }
    co_return std::move(result.value);
}

/// These come back with other paths than they were saved with, so their lines would never find them.
bool HangsOnSpawnedTool(const model::LineInformation& line) {
    // A line under "/Primitive_3" with view id 12 counts, while the same path with view id 0 does
    // not.
    const std::string& parent = line.parentContainerParentName;
    return line.parentContainerParentViewId >= 1 && line.parentContainerParentType != model::VRParentObjectType::Line &&
           (parent.starts_with("/Icon") || parent.starts_with("/TOOL_Sticky") || parent.starts_with("/Primitive"));
}

}  // namespace

Task<> SessionStore::_restore() {
    RestoreState& state = RestoreState::Current();
    const Client& client = Client::Current();
    Stopwatch stopwatch;
    co_await Seconds(kStartDelay);
    if (client.IsMaster() && room::Connection::Current().IsFirstSessionStart) {
        state.isLoading = true;
        stopwatch.Start();
        // Kept in a member and not awaited, so isLoaded may be set while lines are still being
        // rebuilt.
        _lineRestore = _downloadLines();
        co_await _downloadTools();
        state.isLoaded = true;
        co_await Seconds(kSettleSeconds);
        stopwatch.Stop();
        state.isLoading = false;
    } else {
        if (client.IsMaster()) Log::Error("Skipped loading saveState into still open session");
        state.isLoaded = true;
    }
    co_await Seconds(kEndDelay);

    state.isSpawningFinished = true;
    if (client.IsMaster()) Log::Info("Finished loading savestate: {}s", FormatNumber(stopwatch.Seconds(), "F1"));
    state.OnSessionRestored();

    // Clients other than the master give 3D items up to 10 more seconds to report themselves;
    // without such an item in the scene they go straight on.
    if (!client.IsMaster() && scene::FindFirst<IThreeDItem>()) {
        co_await Seconds(kThreeDItemsTimeout);
        // The items were reported during the wait, and going on would raise OnThreeDItemsSpawned a
        // second time.
        if (state.isThreeDItemSpawningFinished) co_return;
    }
    // The client may have left the room during the waits, and then there is nothing to announce.
    if (client.InRoom()) OnAllThreeDItemsSpawned();
}

void SessionStore::OnAllThreeDItemsSpawned() {
    RestoreState::Current().isThreeDItemSpawningFinished = true;
    RestoreState::Current().OnThreeDItemsSpawned();
}

Task<> SessionStore::_downloadTools() {
    if (SessionManager::IsDebug()) Log::Info("Download spawned tools");
    const auto records =
        co_await Download(&session::Workspace::GetSaveStateSpawnedTools, model::room_key::kToolsUnread);
    if (records) _spawnSaved(*records);
}

void SessionStore::_spawnSaved(const std::vector<SpawnInfo>& records) {
    std::vector<SpawnInfo> kept;
    for (const SpawnInfo& record : records) {
        // The location's own tools are there already: they only go back where they were left.
        if (const Ref<KeptInPlace> placed = KeptInPlace::Find(KeptInPlace::ToolIdOf(record))) {
            if (!placed->Restore(record)) kept.push_back(record);
            continue;
        }
        // A kind that is not saved is kept without being parsed, and a record that fails to parse
        // joins it, so both survive in the room's property.
        if (!ToolKinds::Current().IsSaved(record.tool) || !ToolManager::ParseSpawnData(record)) kept.push_back(record);
    }
    if (!kept.empty()) TellRoom(model::room_key::kKeptTools, ToJson(kept));
}

Task<> SessionStore::_downloadLines() {
    // Without a line store nothing could take the lines, so they are marked just like a failed
    // download.
    if (!SaveContributors::Current().lines) co_return TellRoom(model::room_key::kLinesUnread, true);
    auto lines = co_await Download(&session::Workspace::GetSaveStateLines, model::room_key::kLinesUnread);
    if (lines) co_await _rebuildLines(std::move(*lines));
}

Task<> SessionStore::_rebuildLines(model::LineInformationList lines) {
    Stopwatch stopwatch;
    stopwatch.Start();
    for (model::LineInformation& line : lines.dataList) {
        if (!HangsOnSpawnedTool(line)) continue;
        Log::Info("Ignore line parent");
        // The line itself stays in the list and is still loaded, only without its parent.
        line.parentContainerHasParent = false;
    }
    Log::Info("Start load {} lines", lines.dataList.size());
    // Looked up again after the download, since the store seen before that wait may be gone.
    const Ref<ILineStore> store = SaveContributors::Current().lines;
    if (store) store->ReadLines(lines);
    // The store may refuse some of them, over its limit: the rebuild's end is what counts, not the number it holds.
    while (store && store->IsReadingLines()) co_await Seconds(kLinePollSeconds);
    Log::Info("end load lines in {}s", FormatNumber(stopwatch.Seconds(), "F1"));
}

}  // namespace atrium::tooling
