/*
 * Keeps the lobby's listing in step with the session: LoginState's events arrive in the handlers
 * below, which update the team tiles, the heading and the status text. A new list goes through
 * _buildWorkSpaceList, which reuses the teams it knows by uuid, adds and drops others, lays out
 * the row and gathers the tiles again for hovering and detail levels. _isJoining ties the handlers
 * together: from the start of a load until its failure, hovering, autostart and the heading's
 * actions rest. The component relies on node names and containers that AddWorkspaceList sets up.
 */
#include "app/lobby/listing/WorkspaceListUi.h"

#include "app/lobby/LobbyManager.h"
#include "app/lobby/listing/InvitationListUi.h"
#include "app/lobby/listing/TeamItem.h"
#include "app/lobby/login/LoginManager.h"
#include "foundation/api/ApiV2.h"
#include "foundation/session/SessionManager.h"
#include "foundation/view/camera/CameraManager.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Scenes.h"
#include "platform/scene/Tween.h"
#include "tools/room_tools/tiles/BaseTile.h"
#include "world/interaction/buttons/Build.h"
#include "world/interaction/rig/SeatedManager.h"
#include "world/interaction/rig/XRRig.h"
#include "world/room/Connection.h"

namespace atrium::lobby {

using namespace graphics;
using room_tools::BaseTile;
using scene::Node;
using session::LoginState;

namespace {

constexpr float kHeadingStanding = 1.97f, kHeadingSeated = 1.78f, kListBelowHeading = 0.25f, kSeatSeconds = 0.5f;
// kFacingAway is a cosine: two forward directions may differ by about 107 degrees before a tile
// counts as facing away.
constexpr float kLodSeconds = 0.5f, kFacingAway = -0.3f, kHandSearchSeconds = 5;
constexpr const char* kHandTag = "VRController";

void SetText(Node& node, std::string text) {
    node.Get<TextRenderer>()->text = std::move(text);
}

bool& IsWhiteList() {
    return LoginState::Current().isWhitelist;
}

}  // namespace

void WorkspaceListUi::OnStart() {
    LoginState& login = LoginState::Current();
    login.onWorkspaceListUpdated.Add(this, &WorkspaceListUi::_onWorkspaceListUpdated);
    login.onWorkspaceListUpdateFailed.Add(this, &WorkspaceListUi::_onWorkspaceListUpdateFailed);
    login.onAutostartWorkspaceReceived.Add(this, &WorkspaceListUi::_onAutostartWorkspaceReceived);
    login.onErrorCallback.Add(this, &WorkspaceListUi::_onApiError);
    login.OnAuthSuccess.Add(this, [this] { _setStatus(""); });
    login.OnAuthFail.Add(this, &WorkspaceListUi::_onAuthFailed);
    login.OnLogout.Add(this, &WorkspaceListUi::_onLogout);
    login.OnLoadWorkspaceStarted.Add(this, &WorkspaceListUi::_onLoadWorkspaceStarted);
    login.OnLoadWorkspaceFailed.Add(this, &WorkspaceListUi::_onJoinWorkspaceFailed);
    login.OnJoinWorkspaceFailed.Add(this, &WorkspaceListUi::_onJoinWorkspaceFailed);
    login.OnJoinWorkspaceSuccess.Add(this, &WorkspaceListUi::_onJoinWorkspaceSuccess);
    // The event reports changes, so the present posture is read once here as well.
    if (const auto& seat = interaction::SeatedManager::Instance()) {
        seat->OnSeatedChanged.Add(this, &WorkspaceListUi::_toggleMenuSeated);
        _toggleMenuSeated(seat->IsSeated());
    }
    // A status message left from startup counts as a tried autostart, so
    // _onAutostartWorkspaceReceived will not join on its own.
    _hasTriedAutostart = LobbyManager::Current().StartupStatusMessage.has_value();
    _findHandCollider();
    // A second try, for a rig that was not there yet; if the hands are found already, it returns
    // at once.
    CallAfter("_findHandCollider", kHandSearchSeconds, {this, &WorkspaceListUi::_findHandCollider});
    _updateUi();
    // A stored login's first list may have come before the lobby did.
    if (login.IsReady) LoginManager::Instance()->RestartListing();
}

void WorkspaceListUi::OnDestroy() {
    CancelCalls();
    room::Connection::Current().OnCancelJoin.RemoveAll(this);
    room::Connection::Current().OnJoinError.RemoveAll(this);
    session::SessionManager::Current().OnToolConfigLoadFailed.RemoveAll(this);
    if (const auto& seat = interaction::SeatedManager::Instance()) seat->OnSeatedChanged.RemoveAll(this);
}

void WorkspaceListUi::OnUpdate() {
    if (!_isJoining) _checkTileState();
}

// Tile by tile, until one that is pressed. A tile is hovered by the first hand that is near enough.
void WorkspaceListUi::_checkTileState() {
    for (const Ref<BaseTile>& tile : _tilesList) {
        if (!tile || !tile->IsActiveAndEnabled()) continue;
        // Ends the whole pass, so the tiles after a pressed one keep the hover state they had.
        if (tile->isPressed) return;
        for (const Ref<physics::Collider>& hand : handColliders) {
            if (!hand) continue;
            // Measured between the two nodes' positions, not their surfaces, with a limit that
            // belongs to the tile.
            if (glm::distance(hand->GetNode().Position(), tile->GetNode().Position()) > tile->hoverDistance) {
                tile->EndHover();
                continue;
            }
            if (!tile->isHovering) tile->StartHover();
            break;
        }
    }
}

// Without both hands nothing is added, so that a later call can still find the pair.
void WorkspaceListUi::_findHandCollider() {
    if (!handColliders.empty()) return;
    const Ref<interaction::XRRig> rig = scene::FindFirst<interaction::XRRig>();
    if (!rig || !rig->leftHandTransform || !rig->rightHandTransform) return;
    for (const Ref<Node>& hand : {rig->leftHandTransform, rig->rightHandTransform}) {
        for (const Ref<physics::Collider>& collider : hand->GetAllInChildren<physics::Collider>(scene::Search::All)) {
            if (collider->GetNode().tag == kHandTag) handColliders.push_back(collider);
        }
    }
}

void WorkspaceListUi::_onWorkspaceListUpdated(const model::ApiWorkspaceDataResponseData& data) {
    if (const auto& seat = interaction::SeatedManager::Instance()) _toggleMenuSeated(seat->IsSeated());
    // The fields come before _updateUi, which reads them for the Invites button, its count and the
    // WhiteList button.
    _invitations = data.invitations;
    _hasWhiteList = data.whitelist.has_value();
    _updateUi();
    _setStatus("");
    _buildWorkSpaceList(data);
    _firstLoadSuccessful = true;
}

// Changes the row in place. The order matters: old teams go before the positions are worked out,
// because _calcTeamPositions dereferences the entries unchecked, and the tiles are gathered last,
// from what is left in the tree.
void WorkspaceListUi::_buildWorkSpaceList(const model::ApiWorkspaceDataResponseData& data) {
    const auto& whitelisted = data.whitelistedTeamSlotsWithWorkspaceList;
    // The full list also serves when the whitelist is chosen but the answer has none. Either way
    // the reference points into data, with no copy.
    const std::vector<model::Team>& teams =
        IsWhiteList() && whitelisted ? *whitelisted : data.teamSlotsWithWorkspaceList;
    teamColumnCount = 2;
    for (const model::Team& team : teams) {
        const auto shown = std::ranges::find(_teamDict, team.uuid, &decltype(_teamDict)::value_type::first);
        // A known team is updated even when its slots are gone; an unknown one without slots is
        // passed over. A team whose item has vanished gets a new one if it has slots, and its
        // empty entry goes in _removeOldTeams.
        if (shown != _teamDict.end() && shown->second) {
            _updateTeam(*shown->second, team);
        } else if (!team.slots.empty()) {
            _createTeam(team);
        }
    }
    _removeOldTeams(teams);
    _calcTeamPositions();
    _updateTileList();
}

// Makes the container that the other methods reach as the item's parent: to move or destroy a
// team, they move or destroy that node, tiles included.
void WorkspaceListUi::_createTeam(const model::Team& team) {
    Node& container = listContainer->AddChild("Team - " + team.name + " Container");
    container.SetPosition({});
    TeamItem& item = AddTeamItem(container);
    item.ShowEmptySlots = ShowEmptySlots;
    item.ShowUnConfiguredWorkspaces = ShowUnConfiguredWorkspaces;
    item.Init(team, tileSize, tileSpacing, teamColumnCount);
    _teamDict.emplace_back(team.uuid, item);
}

void WorkspaceListUi::_updateTeam(TeamItem& item, const model::Team& team) {
    // Passed on again with each list, since the public settings may have changed after the team
    // was made.
    item.ShowEmptySlots = ShowEmptySlots;
    item.ShowUnConfiguredWorkspaces = ShowUnConfiguredWorkspaces;
    item.UpdateTeamItem(team, tileSize, tileSpacing, teamColumnCount);
}

void WorkspaceListUi::_removeOldTeams(const std::vector<model::Team>& teams) {
    std::erase_if(_teamDict, [&](const auto& entry) {
        if (std::ranges::count(teams, entry.first, &model::Team::uuid) > 0 && entry.second) return false;
        // Destroyed at once, because _updateTileList searches the tree straight afterwards and
        // should not pick up tiles on their way out.
        if (entry.second) entry.second->GetNode().Parent()->DestroyNow();
        return true;
    });
}

// The teams in a row, each after a gap, and the row centred.
void WorkspaceListUi::_calcTeamPositions() {
    // x is the row's length so far. With a gap of 0.2 and teams 1 and 0.45 wide, the containers
    // start at 0.2 and 1.4, and the row ends at 1.85.
    float x = 0;
    for (const auto& [uuid, item] : _teamDict) {
        item->GetNode().Parent()->SetLocalPosition({x + teamSpacing, 0, 0});
        x += teamSpacing + TeamItem::GetWidth(item->SlotCount(), teamColumnCount, tileSize.x, tileSpacing);
    }
    // The full length is known only now, hence a second pass: in that example, moving back by
    // 0.925 leaves the containers at -0.725 and 0.475.
    for (const auto& [uuid, item] : _teamDict) {
        Node& container = *item->GetNode().Parent();
        container.SetLocalPosition(container.LocalPosition() - Vec3(x / 2, 0, 0));
    }
}

void WorkspaceListUi::_updateTileList() {
    _tilesList = GetNode().GetAllInChildren<BaseTile>();
    // The name is the handle by which _onLogout cancels the repeating call.
    CallEvery("_updateLod", 0, kLodSeconds, {this, &WorkspaceListUi::_updateLod});
}

void WorkspaceListUi::_clearUi() {
    for (const auto& [uuid, item] : _teamDict) {
        if (item) item->GetNode().Parent()->DestroyNow();
    }
    _teamDict.clear();
    _tilesList.clear();
}

void WorkspaceListUi::_onWorkspaceListUpdateFailed(const std::string& text) {
    _clearUi();
    // _updateUi leaves the status alone, so the text stays on show above the emptied listing.
    _setStatus(text);
    _updateUi();
}

void WorkspaceListUi::_onLoadWorkspaceStarted() {
    _isJoining = true;
    _toggleUi(false);
}

// Serves a failed load as well as a failed join, and is the one place that clears _isJoining.
// _updateUi brings back the buttons that _onJoinWorkspaceSuccess hid; _toggleUi then makes the
// tiles pressable again.
void WorkspaceListUi::_onJoinWorkspaceFailed(const std::string&) {
    _isJoining = false;
    LoginState::Current().WorkspaceJoinInfo.Dispose();
    _updateUi();
    _toggleUi(true);
}

// The join goes on in the room. Should it fail there, the login manager gives it up, which ends as a failed load,
// and the listing says why and fetches the list afresh.
void WorkspaceListUi::_onJoinWorkspaceSuccess() {
    SetText(_part("Greeting"), "");
    _setStatus("");
    for (const char* button : {"WhiteList", "Logout", "Invites"}) _part(button).SetActive(false);
    _toggleUi(false);
    room::Connection& connection = room::Connection::Current();
    // Removed before it is added, like the two below, so that a second join from the same lobby
    // does not call a handler twice.
    connection.OnCancelJoin.RemoveAll(this);
    connection.OnCancelJoin.Add(this, &WorkspaceListUi::_onCancelJoin);
    connection.OnJoinError.RemoveAll(this);
    connection.OnJoinError.Add(this, &WorkspaceListUi::_onPhotonJoinError);
    session::SessionManager& store = session::SessionManager::Current();
    store.OnToolConfigLoadFailed.RemoveAll(this);
    store.OnToolConfigLoadFailed.Add(this, &WorkspaceListUi::_onWorkspaceConfigLoadFailed);
}

// The tile that was joined says why it failed and gives its button back later, so the tiles stay while the list is
// fetched afresh.
void WorkspaceListUi::_onCancelJoin() {
    LoginManager::Instance()->GetWorkspaces();
    // One call per join: the next successful join adds the handler again.
    room::Connection::Current().OnCancelJoin.RemoveAll(this);
}

void WorkspaceListUi::_onPhotonJoinError() {
    // Stays until the new list arrives, as _onWorkspaceListUpdated clears the status.
    _setStatus("Please try again");
    LoginManager::Instance()->GetWorkspaces();
}

void WorkspaceListUi::_onWorkspaceConfigLoadFailed(const std::string& text) {
    _setStatus(text);
    LoginManager::Instance()->GetWorkspaces();
}

void WorkspaceListUi::_onAuthFailed(const std::string&) {
    _toggleUi(false);
    // What the failed login left is gone already; a logout would also take the PIN pad's answer away.
    if (LoginState::IsLoggedIn()) LoginManager::Instance()->Logout();
    // Set last, because a logout ends in _onLogout, which clears the status.
    _setStatus("Login Failed");
}

void WorkspaceListUi::_onApiError(const std::string& text) {
    _setStatus(text);
}

void WorkspaceListUi::_doLogout() {
    _toggleUi(false);
    LoginManager::Instance()->Logout();
}

// What a hand or a ray could press, in the heading and the listing.
void WorkspaceListUi::_toggleUi(bool state) {
    // Switches colliders, not nodes, so both parts stay visible. The invitation panel hangs on the
    // root and is not reached.
    for (const Ref<Node>& part : {headingContainer, listContainer}) {
        for (const Ref<physics::Collider>& collider : part->GetAllInChildren<physics::Collider>(scene::Search::All))
            collider->SetEnabled(state);
    }
}

void WorkspaceListUi::_onAutostartWorkspaceReceived(const model::ApiAutostartWorkspaceObject& autostart) {
    // The exchange comes last in the condition, so an answer without a workspace, or one during a
    // join, does not use up the single attempt.
    if (!autostart.workspace || _isJoining || std::exchange(_hasTriedAutostart, true)) return;
    LoginManager::PrepareAutostart(autostart);
    LoginManager::Instance()->JoinWorkspace(autostart.workspace->uuid, false);
}

void WorkspaceListUi::_onLogout() {
    CancelCalls("_updateLod");
    // The whitelist flag lives in the session and is reset there. Clearing _hasTriedAutostart lets
    // the next login autostart again.
    IsWhiteList() = _hasWhiteList = _hasTriedAutostart = _firstLoadSuccessful = false;
    _invitations.clear();
    _part("InvitationList").Get<InvitationListUi>()->Hide();
    _clearUi();
    _setStatus("");
    _updateUi();
}

void WorkspaceListUi::ToggleWhiteList() {
    if (_isJoining) return;
    // Turned before the fetch, since _buildWorkSpaceList reads the flag when the answer comes;
    // until then the listing is empty.
    IsWhiteList() = !IsWhiteList();
    teamColumnCount = 2;
    _clearUi();
    LoginManager::Instance()->GetWorkspaces();
}

void WorkspaceListUi::ToggleInvitations() {
    InvitationListUi& panel = *_part("InvitationList").Get<InvitationListUi>();
    if (_isJoining) return panel.Hide();
    panel.Init(_invitations);
}

void WorkspaceListUi::Logout() {
    if (!_isJoining) _doLogout();
}

// Sets the heading's parts from the session and the fields and keeps nothing of its own, so it can
// be called again after a change to either.
void WorkspaceListUi::_updateUi() {
    const std::string nick = api::ApiV2::GetLoggedInUserName();
    headingContainer->SetActive(LoginState::IsLoggedIn());
    SetText(_part("Greeting"), nick.empty() ? "" : "Welcome " + nick);
    _part("Greeting").Get<TextRenderer>()->SetEnabled(!nick.empty());
    _part("Logout").SetActive(LoginState::IsLoggedIn());
    _part("WhiteList").SetActive(_hasWhiteList);
    _part("WhiteList").Get<interaction::Toggle>()->IsActive = IsWhiteList();
    _part("Invites").SetActive(LoginState::IsLoggedIn() && !_invitations.empty());
    // A join may have switched them off.
    for (const char* button : {"WhiteList", "Logout", "Invites"}) {
        for (const Ref<physics::Collider>& collider : _part(button).GetAllInChildren<physics::Collider>())
            collider->SetEnabled(true);
    }
    // One gives "1 invitation", three give "3 invitations"; with none, the button is hidden.
    SetText(*_part("Invites").Find("Cap/Label"),
            fmt::format("{} invitation{}", _invitations.size(), _invitations.size() > 1 ? "s" : ""));
}

void WorkspaceListUi::_setStatus(const std::string& text) {
    _part("ListStatus").SetActive(!text.empty());
    SetText(*_part("ListStatus").Find("Text"), text);
}

void WorkspaceListUi::_updateLod() {
    const Ref<Node> head = view::CameraManager::CurrentHead();
    // Without a head the tiles keep their last level.
    if (!head) return;
    for (const Ref<BaseTile>& tile : _tilesList) {
        if (!tile) continue;
        const Node& node = tile->GetNode();
        const bool isFaced = Dot(head->Forward(), node.Forward()) > kFacingAway;
        // A tile turned away counts as infinitely far, however near it stands.
        tile->SetLod(isFaced ? glm::distance(head->Position(), node.Position()) : INFINITY);
    }
}

void WorkspaceListUi::_toggleMenuSeated(bool seated) {
    const float height = seated ? kHeadingSeated : kHeadingStanding;
    const auto toHeight = [](Node& node, float y) {
        scene::TweenLocalPosition(node, {node.LocalPosition().x, y, node.LocalPosition().z}, kSeatSeconds);
    };
    toHeight(*headingContainer, height);
    toHeight(*listContainer, height - kListBelowHeading);
}

// The names given here are the ones that _part and Find look up without a check, so renaming a
// node means changing both places.
WorkspaceListUi& AddWorkspaceList(Node& parent, Vec3 position) {
    Node& root = parent.AddChild("WorkspaceList", position);
    Node& heading = root.AddChild("Heading", kUp * kHeadingStanding);
    theme::AddCard(heading, "Card", {0.86f, 0.22f});
    theme::AddLabel(heading, "Greeting", "", {0, 0.042f, 0},
                    {.size = 0.062f, .weight = FontWeight::Medium, .box = {0.8f, 0.09f}});
    // A child of the heading, so it moves with it when the user sits down.
    Node& status = theme::AddCard(heading, "ListStatus", {0.86f, 0.16f}, {0, -0.3f, 0}).GetNode();
    theme::AddLabel(status, "Text", "", {0, 0, -0.01f}, {.size = 0.028f, .color = theme::kAmber, .box = {0.8f, 0.14f}});
    status.SetActive(false);
    AddInvitationList(root, {0, 1.38f, -0.1f});

    WorkspaceListUi& ui = root.Add<WorkspaceListUi>();
    // Each team's tiles stand to the right of its first column's middle: so much further right, the row is centred.
    const float rowCentring = (ui.tileSize.x - ui.teamSpacing) / 2;
    // With tiles 0.45 wide and a gap of 0.2 the offset is 0.125. A lone team 0.45 wide gets its
    // container at 0.2 - 0.325 = -0.125, so its column's middle lands on 0.
    ui.listContainer = root.AddChild("Teams", {rowCentring, kHeadingStanding - kListBelowHeading, 0});
    // Both containers must be set before OnStart, which uses them unchecked.
    ui.headingContainer = heading;
    constexpr Vec2 kButton{0.24f, 0.056f};
    interaction::AddButton(heading, "Logout", {.label = "Logout", .icon = "logout", .size = kButton, .round = true},
                           {0, -0.056f, 0})
        .OnPressCallback.Add(&ui, &WorkspaceListUi::Logout);
    interaction::AddButton(heading, "Invites",
                           {.label = "0 invitations", .size = kButton, .color = theme::kAmber, .round = true},
                           {0.27f, -0.056f, 0})
        .OnReleaseCallback.Add(&ui, &WorkspaceListUi::ToggleInvitations);
    interaction::AddToggle(heading, "WhiteList", {.label = "Whitelist", .size = kButton, .round = true},
                           {-0.27f, -0.056f, 0})
        .OnReleaseCallback.Add(&ui, &WorkspaceListUi::ToggleWhiteList);
    return ui;
}

}  // namespace atrium::lobby
