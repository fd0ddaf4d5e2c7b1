/*
 * Shows public workspaces as tiles and lets a visitor join one, logged in or not.
 * WorkspaceTileListBase fetches the entries while it is active and hands them to new tiles through
 * Init; a tile without a list makes its own entry in OnStart. Init shows what the entry holds at
 * once, then a background request fills the gaps and loads the picture. A join goes through
 * LoginManager, and a failed one undoes the solo setting and the trial login.
 */
#include "app/lobby/listing/WorkspaceTrial.h"

#include "app/lobby/login/LoginManager.h"
#include "foundation/api/ApiV2.h"
#include "foundation/api/Core.h"
#include "foundation/model/config/AppConfig.h"
#include "platform/base/Text.h"
#include "tools/room_tools/tiles/PropertyIcons.h"
#include "world/room/Connection.h"

namespace atrium::lobby {

using session::LoginState;

/// A demo tile's picture comes at the size it was stored.
constexpr int kWholePicture = 0;

void WorkspaceTrial::OnStart() {
    // A list calls Init itself, and its entry must not be replaced by the branch's workspace.
    if (_hasEntry) return;
    using enum model::DevelopmentBranchEnum;
    std::string workspaceId;
    switch (model::AppConfig::DevelopmentBranch()) {
        case Experimental: workspaceId = experimentalWorkspaceId; break;
        case Development: workspaceId = devWorkspaceId; break;
        case Staging: workspaceId = stagingWorkspaceId; break;
        case Production: workspaceId = publicWorkspaceId; break;
        case Localhost: break;
    }
    Init({.workspace = workspaceId}, true);
}

void WorkspaceTrial::Init(const model::TrialMessageObject& trial, bool joinable) {
    _trial = trial;
    _hasEntry = true;
    BuildParts();
    SetJoinable(joinable);
    _show();
    _completeFromWorkspace();
}

// What the entry leaves open comes from the workspace itself.
Task<> WorkspaceTrial::_completeFromWorkspace() {
    model::FileItem picture;
    // A tile that stands alone may come before the gateway.
    co_await Until([] { return api::ApiV2::Current() != nullptr; });
    try {
        const auto answer = co_await api::Gateway().GetWorkspace(_trial.workspace);
        if (answer.value && answer.value->config) {
            const model::WorkspaceConfigObject& config = *answer.value->config;
            // The entry wins over the workspace's own settings; just empty texts, or a user limit
            // of 0 or less, are filled in.
            if (_trial.title.empty()) _trial.title = config.title;
            if (_trial.description.empty()) _trial.description = config.description;
            if (_trial.language.empty()) _trial.language = config.speechToTextLocale;
            if (_trial.maxUsers <= 0) _trial.maxUsers = config.numMaxUsers;
            picture = answer.value->images.tile.value_or(picture);
            _show();
        }
    } catch (const api::RequestFailure& failure) {
        Log::Warning("No details of {}: {}", _trial.workspace, failure.what());
    }
    // Reached after a failed request too: without a known picture, the path is built from the
    // workspace's id.
    card->LoadPicture(picture.path.empty() ? "/Workspaces/" + _trial.workspace + "/tile.jpg" : picture.path,
                      picture.lastModified, kWholePicture);
}

void WorkspaceTrial::_show() {
    card->SetInfo(" ", _trial.title, _trial.description);
    // The age property takes a whole workspace, so the restriction is wrapped in one; an empty
    // restriction counts as "0".
    const model::Workspace aged{
        .config = {.ageRestriction = _trial.ageRestriction.empty() ? "0" : _trial.ageRestriction}};
    if (const auto age = card->GetNode().GetInChildren<room_tools::WorkspaceAgeProperty>(scene::Search::All)) {
        age->GetNode().SetActive(true);
        age->Init(aged);
    }
    // These two lay the row out, the age among them.
    card->SetProperty("Capacity", _trial.maxUsers > 0 ? std::to_string(_trial.maxUsers) : "");
    // Keeps what comes before the dash: "en-US" gives "EN". Without a dash, find returns npos and
    // the whole text is taken.
    card->SetProperty("Language", ToUpper(_trial.language.substr(0, _trial.language.find('-'))));
}

void WorkspaceTrial::BeginJoin() {
    // Set before either way in, since both lead on to the join.
    room::Connection::SetSolo(joinSolo);
    if (LoginState::IsLoggedIn()) {
        LoginManager::Instance()->JoinWorkspace(_trial.workspace, true);
    } else {
        LoginManager::Instance()->LoginTrial(_trial.loginPin, _trial.deviceHash, _trial.workspace);
    }
}

void WorkspaceTrial::OnJoinFailed(const std::string& message) {
    JoinTile::OnJoinFailed(message);
    room::Connection::SetSolo(false);
    // The shared login served this join alone, so it ends with it; a user's own login stays.
    if (LoginState::Current().IsTrialWorkspace) LoginManager::Instance()->Logout();
}

Task<> WorkspaceTileListBase::_fetch() {
    co_await Until([] { return LoginState::Current().IsReady; });
    const auto fetch = source == Source::Trial ? api::Core::GetTrialWorkspace : api::Core::GetCityWorkspace;
    try {
        const auto [entries, error] = co_await fetch();
        error.empty() ? _onResult(entries) : Log::Info("{}", error);
    } catch (const api::RequestFailure& failure) {
        Log::Warning("No public workspaces: {}", failure.what());
    }
}

void WorkspaceTileListBase::OnEnable() {
    // One fetch at a time: if the list is hidden and shown again meanwhile, the running fetch
    // serves the new showing.
    if (_fetching.IsDone()) _fetching = _fetch();
}

void WorkspaceTileListBase::OnDisable() {
    _isShown = false;
    for (const Ref<scene::Node>& tile : GetNode().Children()) tile->Destroy();
}

void WorkspaceTileListBase::_onResult(const std::optional<std::vector<model::TrialMessageObject>>& entries) {
    // The tiles of an earlier showing may still be on their way out.
    if (!entries || !IsActiveAndEnabled() || std::exchange(_isShown, true)) return;
    for (int placed = 0; const model::TrialMessageObject& entry : *entries) {
        if (!entry.enabled) continue;
        // The integer division gives the row. With two columns and the default direction, the
        // first three tiles stand at (-0.25, 0), (0.25, 0) and (-0.25, -0.4).
        const Vec2 cell(float(placed % columnLimit) - 0.5f, placed / columnLimit);
        const Vec3 place = entries->size() > 1 ? Vec3(cell * spawnDirection, 0) : Vec3();
        WorkspaceTrial& tile = GetNode().AddChild(entry.workspace, place).Add<WorkspaceTrial>();
        tile.joinSolo = joinSolo;
        // Counts on Init setting _hasEntry before the tile's OnStart looks at it.
        tile.Init(entry, !disabled);
        // Counted here, past the check for disabled entries, so that those leave no gap.
        ++placed;
    }
}

}  // namespace atrium::lobby
