/*
 * Takes a join from an accepted login to a validated user, and queues the back end's status
 * messages at start-up. The login events drive it: a successful authentication puts the account
 * and the user into the session store, and a successful workspace join then starts the load, which
 * reads them from there. The load fetches the session config, then the tool config, then optional
 * content, and ends in `OnUserValidated`, either directly or after a check of the build number. If
 * a config is missing or the build is refused, the join is abandoned instead.
 */
#include "app/lobby/login/SessionLoader.h"

#include <fmt/core.h>

#include <algorithm>

#include "app/lobby/login/LoginManager.h"
#include "foundation/api/ApiV2.h"
#include "foundation/api/Core.h"
#include "foundation/core/CommandLineManager.h"
#include "foundation/model/config/BuildVersion.h"
#include "foundation/rendering/lod/AvatarManager.h"
#include "foundation/session/MessageFactory.h"
#include "foundation/session/SessionManager.h"
#include "foundation/view/analytics/Analytics.h"
#include "platform/base/App.h"
#include "platform/base/Json.h"
#include "platform/base/Preferences.h"
#include "platform/base/Text.h"
#include "world/assets/ModelAssetDatabase.h"
#include "world/room/Connection.h"

namespace atrium::lobby {

namespace {

constexpr double kStatusDelay = 2, kValidationDelay = 2;
// The first is how long the failure text stays in the store, the second is handed to the message
// about a refused build.
constexpr float kFailureSeconds = 3, kOutdatedSeconds = 60;

// The level before any workspace shifted it. `_loadConfig` adds its offset to this value and not
// to the current one, so joins do not add up: from level 1 with an offset of 2, a second join
// gives 3 again, not 5.
struct LevelAtStart {
    int skipAvatarLevel = rendering::AvatarManager::SkipAvatarLevel();
};

session::SessionManager& Store() {
    return session::SessionManager::Current();
}

/// Each step of a load, when debug output is on.
void Trace(const char* step) {
    if (session::SessionManager::IsDebug()) Log::Info("{}", step);
}

// The text goes in as an argument, so braces in a server's answer are not read as placeholders.
void LogError(const std::string& text) {
    Log::Error("{}", text);
}

/// The back end's messages meant to be shown once, that this profile has shown: each by `ShownId`.
constexpr const char* kShownKey = "ShownStatusMessages";

/// A message by what makes it the same message: its kind, title and text.
std::string ShownId(const model::StatusMessageObject& message) {
    // The line breaks keep the parts apart: "ab" with "c" differs from "a" with "bc". The id is
    // kept in the preferences between runs, so a change to this format makes messages already
    // shown appear once more.
    return std::to_string(StableHash(fmt::format("{}\n{}\n{}", message.type, message.title, message.message)));
}

std::vector<std::string> ShownMessages() {
    const std::string stored = Preferences::Current().GetText(kShownKey);
    if (stored.empty()) return {};
    try {
        return FromJson<std::vector<std::string>>(stored);
    } catch (const ValueError& error) {
        // An unreadable list counts as empty: messages may be shown again, and the next
        // `RememberShown` writes a new list over it.
        Log::Error("The status messages shown once cannot be read: {}", error.what());
        return {};
    }
}

void RememberShown(const std::string& id) {
    // Read afresh each time, since several messages of one start close one after another and each
    // must add to what the last one stored.
    std::vector<std::string> shown = ShownMessages();
    if (std::ranges::find(shown, id) != shown.end()) return;
    shown.push_back(id);
    Preferences::Current().Set(kShownKey, ToJson(shown));
}

/// The messages to show at this start: those meant to be shown once are left out once they have been on screen, and
/// are remembered when they close, however they close.
std::vector<model::StatusMessageObject> ToShow(std::vector<model::StatusMessageObject> messages) {
    const std::vector<std::string> shown = ShownMessages();
    // Messages without `singleTime` pass at each start, whatever is stored.
    std::erase_if(messages, [&](const model::StatusMessageObject& message) {
        return message.singleTime && std::ranges::find(shown, ShownId(message)) != shown.end();
    });
    // The id is worked out now and held by value, so the callback needs neither the message nor
    // this loader.
    for (model::StatusMessageObject& message : messages) {
        // Without an owner: the box may close it after the start-up scene has gone.
        if (message.singleTime) message.onCloseResult = [id = ShownId(message)](bool) { RememberShown(id); };
    }
    return messages;
}

}  // namespace

void SessionLoader::OnCreate() {
    Store().Open();
    // Both handlers are in place before `_validateApp` can ask for a result, which comes back only
    // through them.
    _validation = std::make_unique<session::AppValidationProviderBuildId>();
    _validation->OnValidate = {this, &SessionLoader::_onAppValidated};
    _validation->OnError = {this, &SessionLoader::_onAppValidationFailed};
    session::LoginState::Current().OnAuthSuccess.Add(this, &SessionLoader::_onAuthSuccess);
    session::LoginState::Current().OnJoinWorkspaceSuccess.Add(this, &SessionLoader::_continueLogin);
}

void SessionLoader::OnDestroy() {
    Store().Close();
}

Task<> SessionLoader::_start() {
    if (auto& analytics = view::Analytics::Instance()) analytics->ReportGameStart();
    Store().TimeSyncService->FetchAsync();
    co_await Seconds(kStatusDelay);
    // The delay alone does not ensure that the API object exists, so the request waits for it.
    co_await Until([] { return api::ApiV2::Current() != nullptr; });
    Store().UpdateHistoryBucket();
    try {
        const auto [messages, error] =
            co_await api::Core::GetStatusMessages(model::BuildVersion::Instance().BuildNumber, "");
        // Error and messages are looked at separately: an error is logged, and messages that came
        // along are still queued.
        if (!error.empty()) LogError(error);
        if (messages) session::MessageQueue::Current().QueueMessages(ToShow(*messages));
    } catch (const api::RequestFailure& failure) {
        LogError(failure.what());
    }
}

void SessionLoader::_onAuthSuccess(const model::AccountObject& account, const model::UserObject& user) {
    Store().AccountObject = account;
    Store().UserObject = user;
}

// Runs once the workspace is joined. Both configs must load or the join fails, while the content
// may fail without stopping it. `_onAuthSuccess` must have run before, since the account and the
// user are read from the store.
Task<> SessionLoader::_continueLogin() {
    bool loaded = false;
    try {
        // The tool config is requested only if the session config loaded, as `&&` stops at the
        // first false.
        loaded = co_await _loadConfig() && co_await _loadToolConfig();
    } catch (const api::ServerUnreachable& failure) {
        Log::Warning("The server cannot be reached: {}", failure.what());
    } catch (const Cancelled&) {
        // A cancelled load is passed on, so that it does not end in `_failCritically` like a
        // failed one.
        throw;
    } catch (const std::runtime_error&) {
        Log::CurrentException();
    }
    if (!loaded) co_return _failCritically();
    co_await _loadContent();

    if (App::Current().Options().isDebugBuild) Log::Info("Login callback");
    Store().OnUserInfoUpdated(Store().UserObject.value());
    if (Store().SessionConfig->joinSolo || core::CommandLineManager::Has("-joinSolo")) room::Connection::SetSolo(true);
    // With a minimum version required, `OnUserValidated` is left to `_onAppValidated`, and this
    // coroutine ends without raising it.
    if (Store().SessionConfig->RequireMinimumVersion) {
        co_await Seconds(kValidationDelay);
        co_return _validateApp();
    }
    Store().OnUserValidated(*Store().AccountObject, *Store().UserObject);
}

// Fills the store from the loaded workspace. False means that the join cannot go on, and
// `_continueLogin` then gives it up.
Task<bool> SessionLoader::_loadConfig() {
    if (App::Current().Options().isDebugBuild) Log::Info("GetVersionConfig");
    // The version config is optional here: on an error `VersionControl` keeps its value and the
    // load continues.
    if (auto version = co_await api::Core::GetVersionConfig(); version.error.empty()) {
        Store().VersionControl = std::move(version.value);
    }
    const session::Workspace::Data& data = session::Workspace::Loaded();
    if (!data.Config) {
        Log::Error("Failed to receive workspace config. ");
        co_return false;
    }
    co_await assets::ModelAssetDatabase::Current().LoadCatalog(Store().Workspace->WorkspaceId());
    // Demo content is used only if the config asks for it and the workspace has it; otherwise a
    // null pointer is passed.
    const bool isDemo = data.Config->demoContent && data.DemoContent;
    Store().SetSessionConfig(
        model::SessionConfig::GetSessionConfig(*data.Config, isDemo ? &*data.DemoContent : nullptr));
    Store().QualitySettings = data.QualitySettings;
    Store().ToolDefinition = data.ToolDefinition;
    const int lodOffset = data.QualitySettings ? data.QualitySettings->avatarLodOffset : 0;
    rendering::AvatarManager::SkipAvatarLevel() = Slot<LevelAtStart>().skipAvatarLevel + lodOffset;
    // An empty speech language is taken as the sign of an unusable config, so neither the flag nor
    // the event below follows.
    if (Store().SessionConfig->SpeechLanguage.empty()) {
        Log::Error("Failed to load workspace config");
        co_return false;
    }
    if (Store().SessionConfig->Debug || App::Current().Options().isDebugBuild)
        Log::Info("{}", ToJson(*Store().SessionConfig));
    // Set before the event, so that its handlers already find the flag true.
    Store().workspaceConfigLoaded = true;
    Store().OnWorkspaceConfigLoaded();
    co_return true;
}

Task<bool> SessionLoader::_loadToolConfig() {
    Trace("GetToolConfig");
    auto [config, error] = co_await Store().Workspace->GetToolConfig();
    if (error.empty()) {
        // An answer without an error and without a config gives a default `ToolConfig`, so the
        // dereference below always has a value.
        Store().ToolConfig = std::move(config).value_or(model::ToolConfig());
        Store().toolConfigLoaded = true;
        Store().OnToolConfigLoadSuccess(*Store().ToolConfig);
        co_return true;
    }

    // The error is only text, so a config that was never saved is told by its wording. That is no
    // failure: a default config is put in place and the join continues.
    const bool wasNeverSaved = Contains(error, "404") || Contains(error, "not found");
    if (wasNeverSaved) {
        Log::Info("There is no tool config: {}", error);
        Store().ToolConfig.emplace();
    } else {
        Log::Error("Critical Error: {}", error == "OK" ? "Failed to parse json data" : error);
    }
    co_return wasNeverSaved;
}

// The room works without any of this.
Task<> SessionLoader::_loadContent() {
    // A reference into the store, so the default poster is written to the stored account itself.
    std::string& poster = Store().AccountObject.value().videodisplayposter;
    if (poster.empty()) poster = "/GlobalResources/Images/display_posterframe.jpg";
    try {
        Trace("GetMusicStation");
        // An error in the answer is logged and the slide shows are still requested, while a thrown
        // `RequestFailure` skips what is left.
        if (auto [playlist, error] = co_await Store().Workspace->GetMusicStation(); !error.empty()) {
            LogError(error);
        } else if (playlist) {
            Store().MusicStationPlaylist = std::move(*playlist);
        }
        Trace("GetSlideShows");
        if (auto [slideshows, error] = co_await Store().Workspace->GetSlideShows(); !error.empty()) {
            LogError(error);
        } else {
            // Assigned even when there are none, so slide shows of an earlier workspace do not
            // stay; the event needs an actual list.
            Store().Slideshows = slideshows;
            if (slideshows) Store().OnSlideshowsUpdated(*slideshows);
        }
    } catch (const api::RequestFailure& failure) {
        LogError(failure.what());
    }
}

// Ends a join whose config did not load: listeners and the message text are told first, then the
// workspace is disposed of and the join abandoned. The text is cleared three seconds later.
void SessionLoader::_failCritically() {
    const std::string text = "Failed to load Workspace configuration";
    Store().OnToolConfigLoadFailed(text);
    Store().SetMessage(text);
    session::Workspace::Dispose();
    LoginManager::Instance()->AbandonJoin();
    CallAfter("_resetLogin", kFailureSeconds, [] { Store().SetMessage(""); });
}

void SessionLoader::_validateApp() {
    const std::optional<int> build = ParseInt(model::BuildVersion::Instance().BuildNumber);
    if (!build) {
        // Not a build of ours that the back end could know: it joins no room, and says why.
        Log::Error("The build number \"{}\" is no number", model::BuildVersion::Instance().BuildNumber);
        return _onAppValidationFailed(session::IAppValidationProvider::ErrorCodeEnum::InvalidCode,
                                      "Your installed app is outdated.\nPlease update to join the session");
    }
    // The result arrives later or at once in `_onAppValidated` or `_onAppValidationFailed`.
    _validation->Validate(*build);
}

void SessionLoader::_onAppValidated() {
    Store().OnUserValidated(Store().AccountObject.value(), Store().UserObject.value());
}

// Ends the join without `OnUserValidated`, so the room is not entered. The code is not looked at;
// the user sees the message text.
void SessionLoader::_onAppValidationFailed(session::IAppValidationProvider::ErrorCodeEnum, const std::string& message) {
    session::MessageQueue::Current().QueueMessage(
        session::MessageFactory::CreateMessage("Failed to join", message, kOutdatedSeconds));
    // Without this the listing would wait for the join for good.
    LoginManager::Instance()->AbandonJoin();
}

}  // namespace atrium::lobby
