#include "app/lobby/listing/WorkspaceListUi.h"

#include "app/lobby/LobbyManager.h"
#include "app/lobby/listing/InvitationListUi.h"
#include "app/lobby/login/LoginManager.h"
#include "foundation/api/ApiV2.h"
#include "foundation/view/camera/CameraManager.h"
#include "platform/graphics/Texture.h"
#include "platform/scene/Scenes.h"
#include "platform/scene/Tween.h"
#include "tools/room_tools/tiles/WorkspaceTile.h"
#include "world/interaction/buttons/Build.h"
#include "world/interaction/rig/SeatedManager.h"
#include "world/interaction/rig/XRRig.h"

namespace atrium::lobby {

using namespace graphics;
using room_tools::BaseTile;
using room_tools::kTileSize;
using room_tools::WorkspaceTile;
using scene::Component;
using scene::Node;
using session::LoginState;

namespace {

constexpr float kTeamSpacing = 0.2f, kTileSpacing = 0.1f;
constexpr int kTilesPerColumn = 2;
constexpr float kHeadingStanding = 1.97f, kHeadingSeated = 1.78f, kListBelowHeading = 0.25f, kSeatSeconds = 0.5f;
constexpr float kLodSeconds = 0.5f, kFacingAway = -0.3f;
// Below the row, away from the lobby's screen: the page's number between the two page buttons.
constexpr float kPageButton = 0.07f, kPageButtonGap = 0.13f;
constexpr float kPageControlsHeight = -(2.6f * kTileSpacing + 2 * kTileSize.y);

void SetText(Node& node, std::string text) {
    node.Get<TextRenderer>()->text = std::move(text);
}

/// Destroys the children that no record names.
template <class Record>
void RemoveStale(Node& parent, const std::vector<Record>& records) {
    for (const Ref<Node>& child : std::vector(parent.Children())) {
        if (std::ranges::count(records, child->name, &Record::uuid) == 0) child->DestroyNow();
    }
}

constexpr float kLogoWidth = 0.07f;
constexpr int kLogoPixels = 512;

/// A team's logo, at the right of its header. It loads again only when the logo has changed.
class TeamLogo : public Component {
public:
    void Show(const std::optional<model::FileItem>& logo) {
        if (!logo || logo->path.empty()) {
            if (logo) Log::Error("empty path");
            return _hide();
        }
        if (_shown && _shown->path == logo->path && _shown->lastModified == logo->lastModified) return;
        _shown = logo;
        _loading.Cancel();
        _loading = _load(*logo);
    }

private:
    void _hide() {
        _shown.reset();
        _loading.Cancel();
        Require<Renderer>()->SetEnabled(false);
    }

    Task<> _load(model::FileItem logo) {
        const auto texture = co_await api::ApiV2::GetStorageImage(
            logo.path, kLogoPixels, api::ImageCompressionEnum::astc, std::to_string(logo.lastModified));
        Renderer& picture = *Require<Renderer>();
        picture.SetEnabled(bool(texture));
        if (!texture) co_return;
        picture.OwnMaterial().SetMainTexture(texture);
        picture.OwnMaterial().SetMainColor(kWhite);
        GetNode().SetLocalScale({1, float(texture->Height()) / float(texture->Width()), 1});
    }

    std::optional<model::FileItem> _shown;
    Task<> _loading;
};

Node& AddTeam(Node& list, const std::string& teamId) {
    Node& team = list.AddChild(teamId);
    Node& header = team.AddChild("Header", {kTileSize.x / 2, -0.015f, 0});
    theme::AddCard(header, "Card", {kTileSize.x, 0.1f}, {}, theme::kTeal);
    const Vec2 textBox{kTileSize.x - kLogoWidth - 0.05f, 0.045f};
    const float textX = -(kLogoWidth + 0.01f) / 2;
    theme::AddLabel(header, "Title", "", {textX, 0.016f, 0},
                    {.size = 0.03f, .align = Align::Left, .weight = FontWeight::Medium, .box = textBox});
    theme::AddLabel(header, "About", "", {textX, -0.024f, 0},
                    {.size = 0.016f, .align = Align::Left, .box = {textBox.x, 0.026f}});
    theme::AddPicture(header, "Logo", Vec2(kLogoWidth), {},
                      {kTileSize.x / 2 - kLogoWidth / 2 - 0.015f, 0, -theme::kLift}, 0.008f)
        .SetEnabled(false);
    header.Find("Logo")->Add<TeamLogo>();
    team.AddChild("Tiles");
    return team;
}

WorkspaceTile& TileOf(Node& tiles, const model::Team::Slot& slot) {
    for (const Ref<Node>& child : tiles.Children()) {
        if (child->name == slot.uuid) return *child->Get<WorkspaceTile>();
    }
    WorkspaceTile& tile = tiles.AddChild(slot.uuid).Add<WorkspaceTile>();
    tile.BuildParts();
    return tile;
}

}  // namespace

void WorkspaceListUi::OnStart() {
    LoginState& login = LoginState::Current();
    login.onWorkspaceListUpdated.Add(this, &WorkspaceListUi::_onWorkspaceListUpdated);
    login.onWorkspaceListUpdateFailed.Add(this, &WorkspaceListUi::_onWorkspaceListUpdateFailed);
    login.onAutostartWorkspaceReceived.Add(this, &WorkspaceListUi::_onAutostartWorkspaceReceived);
    login.OnLogout.Add(this, &WorkspaceListUi::_onLogout);
    login.OnLoadWorkspaceStarted.Add(this, [this] { _isJoining = true; });
    login.OnLoadWorkspaceFailed.Add(this, [this] {
        _isJoining = false;
        LoginState::Current().WorkspaceJoinInfo.Dispose();
    });
    if (const auto& seat = interaction::SeatedManager::Instance()) {
        seat->OnSeatedChanged.Add(this, &WorkspaceListUi::_toggleMenuSeated);
        _toggleMenuSeated(seat->IsSeated());
    }
    _hasTriedAutostart = LobbyManager::Current().StartupStatusMessage.has_value();
    CallEvery("_updateLod", 0, kLodSeconds, {this, &WorkspaceListUi::_updateLod});
    _updateUi();
    // A stored login's first list may have come before the lobby did.
    if (login.IsReady) LoginManager::Instance()->RestartListing();
}

void WorkspaceListUi::OnUpdate() {
    const Ref<interaction::XRRig> rig = scene::FindFirst<interaction::XRRig>();
    if (!rig || _isJoining) return;
    for (const Ref<BaseTile>& tile : GetNode().GetAllInChildren<BaseTile>()) {
        if (!tile->IsEnabled() || tile->isPressed) continue;
        const auto isNear = [&](const Ref<Node>& hand) {
            return glm::distance(hand->Position(), tile->GetNode().Position()) <= tile->hoverDistance;
        };
        isNear(rig->leftHandTransform) || isNear(rig->rightHandTransform) ? tile->StartHover() : tile->EndHover();
    }
}

void WorkspaceListUi::_onWorkspaceListUpdated(const model::ApiWorkspaceDataResponseData& data) {
    _invitations = data.invitations;
    _hasWhiteList = data.whitelist.has_value();
    _setStatus("");
    _updateUi();
    const auto& whitelisted = data.whitelistedTeamSlotsWithWorkspaceList;
    _showTeams(LoginState::Current().isWhitelist && whitelisted ? *whitelisted : data.teamSlotsWithWorkspaceList);
    _part("InvitationList").Get<InvitationListUi>()->Refresh(_invitations);
}

void WorkspaceListUi::_onWorkspaceListUpdateFailed(const std::string& text) {
    _showTeams({});
    _setStatus(text);
    _updateUi();
}

void WorkspaceListUi::_onAutostartWorkspaceReceived(const model::ApiAutostartWorkspaceObject& autostart) {
    if (_isJoining || std::exchange(_hasTriedAutostart, true)) return;
    LoginManager::PrepareAutostart(autostart);
    LoginManager::Instance()->JoinWorkspace(*autostart.workspace, false);
}

void WorkspaceListUi::_onLogout() {
    LoginState::Current().isWhitelist = _hasWhiteList = _hasTriedAutostart = false;
    _invitations.clear();
    _part("InvitationList").Get<InvitationListUi>()->Hide();
    _onWorkspaceListUpdateFailed("");
}

void WorkspaceListUi::ToggleWhiteList() {
    if (_isJoining) return;
    LoginState::Current().isWhitelist = !LoginState::Current().isWhitelist;
    _showTeams({});
    LoginManager::Instance()->GetWorkspaces();
}

void WorkspaceListUi::ToggleInvitations() {
    InvitationListUi& panel = *_part("InvitationList").Get<InvitationListUi>();
    panel.IsVisible() || _isJoining ? panel.Hide() : panel.Show(_invitations);
}

void WorkspaceListUi::Logout() {
    if (!_isJoining) LoginManager::Instance()->Logout();
}

void WorkspaceListUi::_showTeams(const std::vector<model::Team>& teams) {
    Node& list = *GetNode().Find("Teams");
    RemoveStale(list, teams);
    _shown.clear();
    for (const model::Team& team : teams) {
        Ref<Node> container = list.Find(team.uuid);
        if (!container && team.slots.empty()) continue;
        if (!container) container = AddTeam(list, team.uuid);
        _shown.push_back({container, _updateTeam(*container, team)});
    }
    _layOut();
}

std::vector<Ref<Node>> WorkspaceListUi::_updateTeam(Node& container, const model::Team& team) {
    SetText(*container.Find("Header/Title"), team.name.empty() ? "Team Untitled" : team.name);
    const bool hasBoth = !team.company.empty() && !team.description.empty();
    SetText(*container.Find("Header/About"), team.company + (hasBoth ? " · " : "") + team.description);
    container.Find("Header/Logo")->Get<TeamLogo>()->Show(team.images.logo);

    Node& tiles = *container.Find("Tiles");
    RemoveStale(tiles, team.slots);
    std::vector<Ref<Node>> shown;
    for (const model::Team::Slot& slot : team.slots) {
        WorkspaceTile& tile = TileOf(tiles, slot);
        tile.UpdateWorkspaceItem(slot);
        const bool isShown = slot.workspace ? ShowUnConfiguredWorkspaces || tile.IsEnabled() : ShowEmptySlots;
        tile.GetNode().SetActive(isShown);
        if (isShown) shown.push_back(tile.GetNode());
    }
    return shown;
}

void WorkspaceListUi::_layOut() {
    // Each team's columns in turn, with the team's gap before its first; a column that would go past the page's
    // width starts the next page, where its team begins again with its header.
    struct Column {
        size_t team;
        int page;
        float x;
    };
    std::vector<std::vector<Column>> columnsOf(_shown.size());
    std::vector<float> widths{0};
    const Vec2 step = kTileSize + Vec2(kTileSpacing);
    for (size_t team = 0; team < _shown.size(); ++team) {
        const int count = (std::max(int(_shown[team].tiles.size()), 1) - 1) / kTilesPerColumn + 1;
        for (int column = 0; column < count; ++column) {
            const bool opensTeam = column == 0 || columnsOf[team].back().page != int(widths.size()) - 1;
            float x = widths.back() == 0 ? 0 : widths.back() + (opensTeam ? kTeamSpacing : kTileSpacing);
            if (x > 0 && x + kTileSize.x > _pageWidth) {
                widths.push_back(0);
                x = 0;
            }
            columnsOf[team].push_back({team, int(widths.size()) - 1, x});
            widths.back() = x + kTileSize.x;
        }
    }
    _pageCount = int(widths.size());
    _page = std::clamp(_page, 0, _pageCount - 1);

    const float centring = widths[size_t(_page)] / 2;
    for (size_t team = 0; team < _shown.size(); ++team) {
        const auto& columns = columnsOf[team];
        const auto first = std::ranges::find(columns, _page, &Column::page);
        Node& container = *_shown[team].container;
        container.SetActive(first != columns.end());
        if (first == columns.end()) continue;
        container.SetLocalPosition({first->x - centring, 0, 0});
        for (size_t k = 0; k < _shown[team].tiles.size(); ++k) {
            const Column& column = columns[k / kTilesPerColumn];
            const int row = int(k % kTilesPerColumn);
            Node& tile = *_shown[team].tiles[k];
            tile.SetActive(column.page == _page);
            tile.SetLocalPosition(
                {kTileSize.x / 2 + column.x - first->x, -(kTileSize.y / 2 + kTileSpacing + float(row) * step.y), 0});
        }
    }

    Node& pages = *GetNode().Find("Pages");
    pages.SetActive(_pageCount > 1);
    SetText(*pages.Find("PageNumber"), fmt::format("{} / {}", _page + 1, _pageCount));
}

void WorkspaceListUi::NextPage() {
    _page = (_page + 1) % _pageCount;
    _layOut();
}

void WorkspaceListUi::PreviousPage() {
    _page = (_page + _pageCount - 1) % _pageCount;
    _layOut();
}

void WorkspaceListUi::_updateUi() {
    const std::string nick = api::ApiV2::GetLoggedInUserName();
    _part("Heading").SetActive(LoginState::IsLoggedIn());
    SetText(_part("Greeting"), nick.empty() ? "" : "Welcome " + nick);
    _part("WhiteList").SetActive(_hasWhiteList);
    _part("WhiteList").Get<interaction::Toggle>()->IsActive = LoginState::Current().isWhitelist;
    _part("Invites").SetActive(!_invitations.empty());
    SetText(*_part("Invites").Find("Cap/Label"),
            fmt::format("{} invitation{}", _invitations.size(), _invitations.size() > 1 ? "s" : ""));
}

void WorkspaceListUi::_setStatus(const std::string& text) {
    _part("ListStatus").SetActive(!text.empty());
    SetText(*_part("ListStatus").Find("Text"), text);
}

void WorkspaceListUi::_updateLod() {
    const Ref<Node> head = view::CameraManager::CurrentHead();
    if (!head) return;
    for (const Ref<BaseTile>& tile : GetNode().GetAllInChildren<BaseTile>()) {
        const Node& node = tile->GetNode();
        const bool isFaced = Dot(head->Forward(), node.Forward()) > kFacingAway;
        tile->SetLod(isFaced ? glm::distance(head->Position(), node.Position()) : INFINITY);
    }
}

void WorkspaceListUi::_toggleMenuSeated(bool seated) {
    const float height = seated ? kHeadingSeated : kHeadingStanding;
    scene::TweenLocalPosition(_part("Heading"), kUp * height, kSeatSeconds);
    scene::TweenLocalPosition(*GetNode().Find("Teams"), kUp * (height - kListBelowHeading), kSeatSeconds);
    scene::TweenLocalPosition(*GetNode().Find("Pages"), kUp * (height - kListBelowHeading), kSeatSeconds);
}

WorkspaceListUi& AddWorkspaceList(Node& parent, Vec3 position) {
    Node& root = parent.AddChild("WorkspaceList", position);
    Node& heading = root.AddChild("Heading", kUp * kHeadingStanding);
    theme::AddCard(heading, "Card", {0.86f, 0.22f});
    theme::AddLabel(heading, "Greeting", "", {0, 0.042f, 0},
                    {.size = 0.062f, .weight = FontWeight::Medium, .box = {0.8f, 0.09f}});
    Node& status = theme::AddCard(heading, "ListStatus", {0.86f, 0.16f}, {0, -0.3f, 0}).GetNode();
    theme::AddLabel(status, "Text", "", {0, 0, -0.01f}, {.size = 0.028f, .color = theme::kAmber, .box = {0.8f, 0.14f}});
    status.SetActive(false);
    AddInvitationList(root, {0, 1.38f, -0.1f});
    root.AddChild("Teams", kUp * (kHeadingStanding - kListBelowHeading));
    Node& pages = root.AddChild("Pages", kUp * (kHeadingStanding - kListBelowHeading));
    theme::AddLabel(pages, "PageNumber", "", {0, kPageControlsHeight, 0},
                    {.size = 0.035f, .color = theme::kInk, .weight = FontWeight::Medium});
    pages.SetActive(false);

    WorkspaceListUi& ui = root.Add<WorkspaceListUi>();
    interaction::AddButton(pages, "PagePrevious", {.icon = "chevron-left", .size = Vec2(kPageButton), .round = true},
                           {-kPageButtonGap, kPageControlsHeight, 0})
        .OnReleaseCallback.Add(&ui, &WorkspaceListUi::PreviousPage);
    interaction::AddButton(pages, "PageNext", {.icon = "chevron-right", .size = Vec2(kPageButton), .round = true},
                           {kPageButtonGap, kPageControlsHeight, 0})
        .OnReleaseCallback.Add(&ui, &WorkspaceListUi::NextPage);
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
