#include "app/lobby/listing/WorkspaceTrial.h"

#include "app/lobby/login/LoginManager.h"
#include "foundation/api/ApiV2.h"
#include "foundation/api/Core.h"
#include "platform/base/Text.h"
#include "world/room/Connection.h"

namespace atrium::lobby {

using session::LoginState;

void WorkspaceTrial::Init(const model::TrialMessageObject& trial, bool joinable) {
    _trial = trial;
    BuildParts();
    SetJoinable(joinable);
    card->SetInfo(" ", trial.title, trial.description);
    card->SetProperty("Capacity", trial.maxUsers > 0 ? std::to_string(trial.maxUsers) : "");
    card->SetProperty("Language", ToUpper(trial.language.substr(0, trial.language.find('-'))));
    card->SetProperty("Age", trial.ageRestriction.empty() ? "0" : trial.ageRestriction);
    card->LoadPicture("/Workspaces/" + trial.workspace + "/tile.jpg", 0);
}

void WorkspaceTrial::BeginJoin() {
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
    if (LoginState::Current().IsTrialWorkspace) LoginManager::Instance()->Logout();
}

Task<> WorkspaceTrialList::_fetch() {
    co_await Until([] { return LoginState::Current().IsReady; });
    const auto fetch = source == Source::Trial ? api::Core::GetTrialWorkspace : api::Core::GetCityWorkspace;
    try {
        co_await fetch({this, &WorkspaceTrialList::_onResult},
                       [](const std::string& error) { Log::Info("{}", error); });
    } catch (const api::RequestFailure& failure) {
        Log::Warning("No public workspaces: {}", failure.what());
    }
}

void WorkspaceTrialList::OnDisable() {
    for (const Ref<scene::Node>& tile : GetNode().Children()) tile->Destroy();
}

void WorkspaceTrialList::_onResult(const std::optional<std::vector<model::TrialMessageObject>>& entries) {
    if (!entries || !IsActiveAndEnabled() || !GetNode().Children().empty()) return;
    for (int placed = 0; const model::TrialMessageObject& entry : *entries) {
        if (!entry.enabled) continue;
        const Vec2 cell(float(placed % columnLimit) - 0.5f, placed / columnLimit);
        const Vec3 place = entries->size() > 1 ? Vec3(cell * spawnDirection, 0) : Vec3();
        WorkspaceTrial& tile = GetNode().AddChild(entry.workspace, place).Add<WorkspaceTrial>();
        tile.joinSolo = joinSolo;
        tile.Init(entry, !disabled);
        ++placed;
    }
}

}  // namespace atrium::lobby
