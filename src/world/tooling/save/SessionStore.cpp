/*
 * Collects what stands in the room and uploads it, on the master only. A timer, lost focus, a
 * headset taken off, a forced save from the connection and the hook in `RestoreState` all lead to
 * `SaveSessionData`. It checks whether a save may run, then writes the tools, the tool
 * configuration, the contributors' documents and the lines, and returns a guess of the time this
 * takes. The flags in `RestoreState` and in the room's properties hold saves back while the room
 * has not been fully read, since an upload would replace the stored room with an incomplete one.
 */
#include "world/tooling/save/SessionStore.h"

#include "foundation/core/device/DeviceInfo.h"
#include "foundation/model/wire/Vocabulary.h"
#include "foundation/session/SessionManager.h"
#include "platform/base/Json.h"
#include "platform/base/Text.h"
#include "platform/relay/Client.h"
#include "platform/scene/Scenes.h"
#include "platform/xr/Tracking.h"
#include "world/room/Connection.h"
#include "world/room/parenting/VRParentContainer.h"
#include "world/room/tools/IToolConfig.h"
#include "world/room/tools/ToolInstance.h"
#include "world/tooling/ToolKinds.h"
#include "world/tooling/ToolManager.h"
#include "world/tooling/save/KeptInPlace.h"
#include "world/tooling/save/SaveContributors.h"
#include "world/tooling/save/SaveItems.h"

namespace atrium::tooling {

using model::SpawnInfo;
using model::SystemSoundsEnum;
using relay::Client;
using session::RestoreState;
using session::SessionManager;

namespace {

constexpr float kNotSaved = -1;
constexpr float kNoticeAfterFocusLoss = 5, kNoticeAfterUnmount = 2;

// Null when the tool has no view, the data is too short or the entry is of another kind, so
// callers need only one test.
Value SpawnDataAt(const scene::Node& tool, size_t index, Value::Kind kind) {
    const Ref<relay::View> view = tool.Get<relay::View>();
    const bool isThere = view && index < view->SpawnData().size() && view->SpawnData()[index].Is(kind);
    return isThere ? view->SpawnData()[index] : Value();
}

/// Of the media items that carry their whole node, only pictures are worth keeping.
bool IsFleetingMedia(const SpawnInfo& record) {
    if (record.tool != "MediaNodeSpawnItem" || record.config.Size() < 2) return false;
    const Value& node = record.config.At(1);
    // Goes by the text of the node: one that contains `MediaType":2` but no `MediaType":1` is
    // dropped. An item with empty node text is kept.
    return node.Is(Value::Kind::Text) && !node.AsText().empty() && !Contains(node.AsText(), "MediaType\":1");
}

// Empty for a tool without a parent. Otherwise position, rotation and scale are the local ones,
// while the record's own pose is the world's.
std::string ParentText(const scene::Node& tool) {
    const auto container = tool.Get<room::VRParentContainer>();
    if (!container || !container->hasParent) return {};
    const model::ParentInfo parent{container->parentViewId,
                                   container->parentName == "none" ? "" : container->parentName, tool.LocalPosition(),
                                   ToEuler(tool.LocalRotation()), tool.LocalScale()};
    return kSavedVectors.Serialize(parent, JsonLayout::Indented);
}

SpawnInfo Describe(const std::string& name, const scene::Node& tool) {
    SpawnInfo record{.tool = name, .parentInfo = ParentText(tool)};
    record.SetPose(tool.WorldPose());
    // What the tool's component holds now comes first. The data it was spawned with serves only
    // where there is no such component, and the same goes for the identity below.
    const auto configurable = tool.Get<room::IToolConfig>();
    record.config =
        configurable ? configurable->GetConfig() : SpawnDataAt(tool, ToolManager::kConfigIndex, Value::Kind::Array);
    if (const auto identity = tool.Get<room::ToolInstance>()) {
        record.instanceConfig = identity->GetConfig();
    } else if (const Value text = SpawnDataAt(tool, ToolManager::kIdentityIndex, Value::Kind::Text); !text.IsNull()) {
        record.instanceConfig = text.AsText();
    }
    if (const auto items = tool.GetAllInChildren<ISaveItem>(); !items.empty()) {
        record.saveItemsData = SaveItemUtil::GetSerializedSaveItemsData(items);
    }
    return record;
}

/// What the master is removing would come back with the room if it were saved.
bool IsOnItsWayOut(const scene::Node& tool) {
    const Ref<relay::View> view = tool.Get<relay::View>();
    const Ref<ToolManager> manager = ToolManager::Instance();
    return view && manager && manager->IsRemoving(*view);
}

// Records that the room itself holds as JSON text. They go into each tools document ahead of those
// made from the scene; without them the upload would drop these tools from the saved room.
std::vector<SpawnInfo> KeptTools() {
    const Value kept = Client::Current().CurrentRoom()->Property(model::room_key::kKeptTools);
    try {
        if (!kept.IsNull()) return FromJson<std::vector<SpawnInfo>>(kept.AsText());
    } catch (const ValueError& error) {
        Log::Error("The room's list of kept tools is damaged: {}", error.what());
    }
    return {};
}

bool MasterOfOpenRoomSaves() {
    const Client& client = Client::Current();
    return IsSavingEnabled() && client.IsMaster() && RestoreState::Current().isLoaded && client.CurrentRoom()->IsOpen();
}

// Run on creation and on destruction, so that one room's progress is not taken for the next one's.
void ClearFlags() {
    RestoreState& state = RestoreState::Current();
    state.isLoading = state.isLoaded = state.isSpawningFinished = state.isThreeDItemSpawningFinished = false;
}

}  // namespace

void SessionStore::OnCreate() {
    // An additional store leaves before it subscribes to anything. The tests in `OnStart` and
    // `OnDestroy` keep it from starting a timer or clearing the flags of the real one.
    if (Instance()) return Destroy();
    Instance() = this;
    ClearFlags();
    RestoreState::Current().SaveSessionData = [this](bool force) { return SaveSessionData(force); };
    xr::Tracking::Current().OnFocusChanged.Add(this, &SessionStore::_onFocusChanged);
    xr::Tracking::Current().OnTakenOff.Add(this, &SessionStore::_onUnmounted);
    room::Connection::Current().OnForceSave.Add(this, [this] { SaveSessionData(true); });
}

void SessionStore::OnStart() {
    if (Instance() != this) return;
    const SessionManager& session = SessionManager::Current();
    if (session.SessionConfig) {
        CallEvery("_trySave", session.HistorySaveRate, session.HistorySaveRate, [this] { SaveSessionData(false); });
    } else {
        Log::Error("SessionConfig is null. cant save");
    }
    _restore();
}

void SessionStore::OnDestroy() {
    if (Instance() != this) return;
    Instance() = {};
    ClearFlags();
    // The hook captured `this`, so it must not outlive the store.
    RestoreState::Current().SaveSessionData = {};
}

float SessionStore::SaveSessionData(bool force) {
    // With a `saveRate` of 60, a save that is not forced has to come more than 30 seconds after
    // the last one.
    const bool isDue = force || Time::Now() > _lastSaveTime + saveRate / 2;
    if (!Client::Current().IsMaster() || !isDue) return kNotSaved;
    // Comes before the time is noted, so an attempt during the restore does not put off the first
    // real save.
    if (!RestoreState::Current().isSpawningFinished) return 0;
    _lastSaveTime = Time::Now();
    if (!IsSavingEnabled()) return kNotSaved;

    const size_t records = _saveTools();
    if (const Ref<ToolManager> manager = ToolManager::Instance()) manager->SaveConfig();
    SaveContributors::Current().OnSave();
    const size_t lineCharacters = _saveLines();
    _notify(0);
    OnSaveFinished();
    return float(GuessSaveTime(records, lineCharacters));
}

// For 40 records and 20000 characters the lines count 20 ms, and the result is (6 + 600 + 20) /
// 1000 = 0.626 seconds. The logged parts have weights of their own: 104, 300 and 20 ms.
double SessionStore::GuessSaveTime(size_t records, size_t lineCharacters) {
    // Divided rather than multiplied by a tenth or a thousandth, so that a whole number of milliseconds prints whole.
    const double count = double(records), lineMilliseconds = double(lineCharacters) / 1000;
    Log::Info("guessed savetime spawned:{}ms | tools:{}ms lines:{}ms", count / 10 + 100, 300, lineMilliseconds);
    return (count * 0.15 + 600 + lineMilliseconds) / 1000;
}

// A property that is absent or anything but true counts as read. It needs a current room.
bool SessionStore::_isUnread(const char* key) {
    return Client::Current().CurrentRoom()->Property(key) == Value(true);
}

size_t SessionStore::_saveTools() {
    // Nothing is uploaded as long as the room is marked so, and the stored tools stay as they are.
    if (_isUnread(model::room_key::kToolsUnread)) return 0;
    Stopwatch stopwatch;
    stopwatch.Start();
    std::vector<SpawnInfo> records = KeptTools();
    for (const ToolKinds::Saved& kind : ToolKinds::Current().SavedKinds()) {
        const auto tools = kind.findAll();
        if (SessionManager::IsDebug()) Log::Info("Found {} items of {}", tools.size(), kind.name);
        for (const Ref<scene::Component>& tool : tools) {
            if (IsOnItsWayOut(tool->GetNode())) continue;
            SpawnInfo record = Describe(kind.name, tool->GetNode());
            if (!IsFleetingMedia(record)) records.push_back(std::move(record));
        }
    }
    for (const Ref<KeptInPlace>& placed : scene::FindAll<KeptInPlace>(scene::Search::All)) {
        const auto identity = placed->Get<room::ToolInstance>();
        // A tool that still stands at home gets no record, as the location puts it there anyway.
        if (!identity || identity->toolInstanceId <= 0 || placed->IsHome()) continue;
        SpawnInfo record = Describe(KeptInPlace::kRecordName, placed->GetNode());
        // Replaces the configuration that `Describe` found by the bare id, which is where
        // `KeptInPlace::ToolIdOf` looks for it.
        record.config = Value::Array{identity->toolInstanceId};
        records.push_back(std::move(record));
    }
    if (SessionManager::IsDebug()) {
        Log::Info("Compiling {} tools took {}ms. Saving spawned tools now", records.size(), stopwatch.Milliseconds());
    }
    UploadDocument(SavedDocument::Tools, ToJson(records));
    return records.size();
}

size_t SessionStore::_saveLines() {
    const Ref<ILineStore> store = SaveContributors::Current().lines;
    // During a rebuild the store may hold only some of the lines, and saving those would lose the
    // rest.
    if (!store || _lineRestore.IsRunning() || _isUnread(model::room_key::kLinesUnread)) return 0;
    const model::LineInformationList lines = store->GetLines();
    if (SessionManager::IsDebug()) Log::Info("Saving {} lines now", lines.dataList.size());
    // The guess of the upload's time goes by the length of the text that is uploaded.
    std::string json = ToJson(lines);
    const size_t characters = json.size();
    // The text is ready, but this form is used for its counting: a newer save of the lines can
    // replace one still waiting for the worker. The length is taken above because the text is
    // moved away here, and the lambda can therefore give it only once.
    UploadDocument(SavedDocument::Lines, [json = std::move(json)]() mutable { return std::move(json); });
    return characters;
}

// The sound is played in any case, but `OnSave` is raised only if a headset is connected once the
// delay is over.
Task<> SessionStore::_notify(float delay) {
    co_await Seconds(delay);
    if (core::DeviceInfo::IsHeadsetConnected()) OnSave();
    room::PlaySystemSound(SystemSoundsEnum::SavingSessionNotification);
}

void SessionStore::_onFocusChanged(bool focused) {
    if (focused || !MasterOfOpenRoomSaves()) return;
    // Forced, since the application may not get another chance to save after losing focus. The
    // save gives its own notice at once, and the one below follows five seconds later.
    SaveSessionData(true);
    room::PlaySystemSound(SystemSoundsEnum::SavingSessionWait);
    _notify(kNoticeAfterFocusLoss);
}

void SessionStore::_onUnmounted() {
    // With others still in the room, one user taking off the headset is no reason to save.
    if (!MasterOfOpenRoomSaves() || room::Connection::ActivePlayerCount() != 1) return;
    // Both -1 and 0 mean that nothing was uploaded, so the later notice is given only after a real
    // save.
    if (SaveSessionData(false) > 0) _notify(kNoticeAfterUnmount);
}

}  // namespace atrium::tooling
