/*
 * Shows the user's invitations on a panel that grows with their number. Init opens or closes the
 * panel; while it is open, each update of the workspace list goes through _refresh, which builds
 * items for new codes, lays them out and has those that are gone removed a frame later. An answer
 * goes to the login manager and clears the items at once, and the next update builds them again
 * from its data. Hide drops both the items and the event ties, so that each opening starts afresh.
 */
#include "app/lobby/listing/InvitationListUi.h"

#include "app/lobby/login/LoginManager.h"
#include "foundation/api/ApiV2.h"
#include "foundation/session/SessionManager.h"
#include "platform/base/Tasks.h"
#include "platform/canvas/Build.h"
#include "tools/room_tools/tiles/WorkspaceCard.h"
#include "world/interaction/buttons/Build.h"

namespace atrium::lobby {

namespace theme = graphics::theme;
using scene::Node;
using session::LoginState;

namespace {

constexpr int kRows = 2, kPictureWidth = 1024;
/// The panel's units, and what it keeps around the items: a margin at each side, the title above and a margin below.
constexpr float kUnitsPerMetre = 1365, kMarginsAcross = 225, kMarginsDown = 330, kSideMargin = kMarginsAcross / 2,
                kTopMargin = 240;
/// The items stand before the panel.
constexpr float kLift = 0.012f;

/// A node in metres, pinned to a corner or an edge of the panel.
Node& Pin(canvas::Canvas& panel, const std::string& name, Vec2 anchor, Vec2 offset) {
    Node& pin = canvas::AddRect(panel.GetNode(), name, canvas::Place::Pinned(anchor, offset, {})).GetNode();
    // The canvas is scaled down by the same factor, so children of the pin measure in metres
    // again: 0.1 m is 136.5 units on the panel.
    pin.SetLocalScale(Vec3(kUnitsPerMetre));
    return pin;
}

// The labels stay empty and the buttons without effect until InvitationItem::Init is called.
InvitationItem& AddInvitationItem(Node& container, const std::string& code) {
    Node& node = container.AddChild(code);
    InvitationItem& item = node.Add<InvitationItem>();
    item.info = room_tools::WorkspaceCard::Build(node);
    item.AddBorders();
    // Positions count from the item's middle: with the default tile size the lower left corner is
    // at -0.225, -0.15.
    const auto addDate = [&](const char* name, float y) {
        return Ref(&theme::AddLabel(node, name, "", {-0.205f, y, 0},
                                    {.size = 0.012f, .color = theme::kAmber, .align = graphics::Align::Left}));
    };
    item.inviteDate = addDate("InviteDate", -0.117f);
    item.expireDate = addDate("ExpireDate", -0.134f);
    const auto addAnswer = [&](const char* name, const char* icon, Color color, float x) {
        return Ref(&interaction::AddButton(
            node, name, {.icon = icon, .size = Vec2(0.046f), .color = color, .round = true}, {x, -0.115f, 0}));
    };
    item.acceptButton = addAnswer("Accept", "check", theme::kTeal, 0.19f);
    item.rejectButton = addAnswer("Reject", "close", theme::kControl, 0.128f);
    return item;
}

}  // namespace

std::string InvitationItem::_getTimeString(int64_t seconds) {
    // A time that has passed, or clocks that disagree, would give a negative span; it reads "0
    // minutes".
    seconds = std::max<int64_t>(seconds, 0);
    // Each unit is what the larger one leaves, rounded down. 273900 seconds are 3 days, 4 hours
    // and 5 minutes, and read "3 days and 4 hours".
    const int64_t minutes = seconds / 60 % 60, hours = seconds / 3600 % 24, days = seconds / 86400;
    if (days > 0) return fmt::format("{} days", days) + fmt::format(" and {} hours", hours);
    if (hours > 0) return fmt::format("{} hours", hours) + fmt::format(" and {} minutes", minutes);
    return fmt::format("{} minutes", minutes);
}

void InvitationItem::Init(const model::Invitation& invitation, Action<InvitationItem&> onAccept,
                          Action<InvitationItem&> onReject) {
    _data = invitation;
    // The handlers are added, not replaced, so Init belongs once to each item, as _buildList does
    // it.
    acceptButton->OnReleaseCallback.Add(this, [this, onAccept] { onAccept(*this); });
    rejectButton->OnReleaseCallback.Add(this, [this, onReject] { onReject(*this); });
    // Without workspace data the card shows a default configuration.
    const auto config = invitation.workspaceData.value_or(model::Invitation::WorkspaceData()).config;
    info->SetInfo("Team: " + (invitation.teamData ? invitation.teamData->name : ""), config.title, config.description);
    // The synchronised clock counts milliseconds, the invitation's times count seconds.
    const auto now = int64_t(session::SessionManager::Current().TimeSyncService->UtcTotalMilliseconds() / 1000);
    inviteDate->text = "Invited " + _getTimeString(now - invitation.iat) + " ago";
    // An invitation that names no end does not end.
    expireDate->text = invitation.exp > 0 ? "Expires in " + _getTimeString(invitation.exp - now) : "";
    Run(_loadImage(invitation.workspace));
}

// An invitation names only the workspace: its picture is asked for.
Task<> InvitationItem::_loadImage(std::string workspaceId) {
    // This path stays in use when the request brings no configured workspace or no tile.
    std::string path = "/Workspaces/" + workspaceId + "/tile.jpg";
    int timeStamp = 0;
    const auto answer = co_await api::Gateway().GetWorkspace(workspaceId, false);
    if (answer.value && answer.value->config) {
        if (const auto& tile = answer.value->images.tile; tile && !tile->path.empty()) {
            path = tile->path;
            timeStamp = tile->lastModified;
        } else {
            Log::Error("Image tile data missing");
        }
    }
    if (!path.empty()) info->LoadPicture(path, timeStamp, kPictureWidth, true);
}

void InvitationListUi::Init(const std::vector<model::Invitation>& invitations) {
    // An open panel closes, whatever list comes with the call.
    if (IsVisible()) return Hide();
    // An empty list has already hidden the panel in here, so nothing is shown or tied below.
    _refresh(invitations);
    if (invitations.empty()) return;
    Show();
    // Tied only on opening and untied by Hide, so repeated openings do not pile up handlers.
    close->OnReleaseCallback.Add(this, &InvitationListUi::Hide);
    LoginState::Current().onWorkspaceListUpdated.Add(this, &InvitationListUi::_refreshListOnUpdate);
    LoginState::Current().OnLogout.Add(this, &InvitationListUi::Hide);
}

void InvitationListUi::Show() {
    close->SetState(interaction::ButtonState::Normal);
    close->GetNode().SetActive(true);
    canvas->SetEnabled(true);
}

void InvitationListUi::Hide() {
    canvas->SetEnabled(false);
    // Show does not bring the items back; they are built again through Init.
    _clearItems();
    _unsubscribe();
    close->SetState(interaction::ButtonState::Disabled);
    close->GetNode().SetActive(false);
}

void InvitationListUi::_unsubscribe() {
    // This also runs on destruction, when the button may be gone already.
    if (close) close->OnReleaseCallback.RemoveAll(this);
    LoginState::Current().onWorkspaceListUpdated.RemoveAll(this);
    LoginState::Current().OnLogout.RemoveAll(this);
}

void InvitationListUi::_refreshListOnUpdate(const model::ApiWorkspaceDataResponseData& data) {
    _refresh(data.invitations);
}

void InvitationListUi::_refresh(const std::vector<model::Invitation>& invitations) {
    _removeOldItems(invitations);
    invitations.empty() ? Hide() : _buildList(invitations);
}

// At the next frame, after the list is built: the places of those that stay are not worked out again.
void InvitationListUi::_removeOldItems(const std::vector<model::Invitation>& invitations) {
    std::vector<std::string> codes;
    for (const model::Invitation& invitation : invitations) codes.push_back(invitation.inviteCode);
    // The lambda itself is gone before the coroutine goes on, so it captures nothing: the panel
    // and the codes are parameters, which live as long as the coroutine. The codes are copied
    // since the caller's list may not last until then.
    Run([](Ref<InvitationListUi> self, std::vector<std::string> codes) -> Task<> {
        co_await NextFrame();
        // The panel may have been destroyed during the frame.
        if (!self) co_return;
        std::erase_if(self->_invitationDict, [&](const auto& entry) {
            if (std::ranges::count(codes, entry.first) > 0) return false;
            if (entry.second) entry.second->GetNode().Destroy();
            return true;
        });
    }(this, std::move(codes)));
}

void InvitationListUi::_buildList(const std::vector<model::Invitation>& invitations) {
    for (const model::Invitation& invitation : invitations) {
        // A known code keeps its item, with the texts worked out when it was made. A code that is
        // listed twice gets one item.
        if (std::ranges::count(_invitationDict, invitation.inviteCode, &decltype(_invitationDict)::value_type::first))
            continue;
        _invitationDict.emplace_back(invitation.inviteCode, AddInvitationItem(*container, invitation.inviteCode));
        _invitationDict.back().second->Init(invitation, {this, &InvitationListUi::_acceptInvitation},
                                            {this, &InvitationListUi::_rejectInvitation});
    }
    // The list must not be empty, which _refresh sees to. Adding 1 rounds up because kRows is 2:
    // five invitations take 3 columns and 2 rows, a single one 1 and 1.
    const int count = int(invitations.size()), columns = (count + 1) / kRows, rows = count == 1 ? 1 : kRows;
    // Spaces lie only between tiles. Five invitations at the default sizes take 1.55 by 0.7 m, and
    // with the margins the panel gets 2340.75 by 1285.5 units.
    const Vec2 grid{float(columns) * tileSize.x + float(columns - 1) * tileSpacing,
                    float(rows) * tileSize.y + float(rows - 1) * tileSpacing};
    canvas->GetRect().SetSize(grid * kUnitsPerMetre + Vec2(kMarginsAcross, kMarginsDown));
    // The index counts entries, even one whose item is gone. Entry 3 goes to column 1, row 1,
    // which is 0.55, -0.4 at the default sizes.
    for (int i = 0; const auto& [code, item] : _invitationDict) {
        if (item)
            item->GetNode().SetLocalPosition(
                {float(i / kRows) * (tileSize.x + tileSpacing), -float(i % kRows) * (tileSize.y + tileSpacing), 0});
        ++i;
    }
}

void InvitationListUi::_acceptInvitation(InvitationItem& item) {
    // The code is handed over first, because clearing the items destroys this one too.
    LoginManager::Instance()->InviteAccept(item.Data().inviteCode);
    // All items go, so no second answer can be given before the list is updated; the panel itself
    // stays open.
    _clearItems();
}

void InvitationListUi::_rejectInvitation(InvitationItem& item) {
    LoginManager::Instance()->InviteReject(item.Data().inviteCode);
    _clearItems();
}

void InvitationListUi::_clearItems() {
    for (const auto& [code, item] : _invitationDict) {
        if (item) item->GetNode().Destroy();
    }
    _invitationDict.clear();
}

// Only builds the parts and connects them; the panel hides itself on start and waits for Init.
void AddInvitationList(Node& parent, Vec3 position) {
    Node& root = parent.AddChild("InvitationList", position);
    InvitationListUi& list = root.Add<InvitationListUi>();
    // Centred on its place; the items start at its upper left corner.
    list.canvas = canvas::AddCanvas(root, "Canvas", {kMarginsAcross, kMarginsDown}, {0, 0, kLift}, 1 / kUnitsPerMetre);
    list.canvas->receivesRays = false;
    // Fills the canvas, which starts with the bare margins as its size and is resized by
    // _buildList.
    canvas::AddCard(list.canvas->GetNode(), "Card", canvas::Place::Fill(), theme::kWell);
    canvas::AddText(list.canvas->GetNode(), "Title", "Invitations", canvas::Place::TopLeft(kSideMargin, 70, {600, 80}),
                    {.size = 44, .weight = graphics::FontWeight::Medium});
    // Items are placed by their middles, so the container lies half a tile inside the margins: at
    // 419.625, -444.75 with the default sizes. The tile size is read here once; a later change
    // would move the grid but not this corner.
    list.container =
        Pin(*list.canvas, "Container", {0, 1},
            {kSideMargin + list.tileSize.x / 2 * kUnitsPerMetre, -(kTopMargin + list.tileSize.y / 2 * kUnitsPerMetre)});
    // The pin's own position is in the panel's units, so the lift is converted: 0.012 m are 16.38
    // units.
    list.container->SetLocalPosition(list.container->LocalPosition() - kForward * kLift * kUnitsPerMetre);
    Node& closePin = Pin(*list.canvas, "ClosePin", {1, 1}, {-70, -70});
    closePin.SetLocalPosition(closePin.LocalPosition() - kForward * kLift * kUnitsPerMetre);
    list.close = interaction::AddButton(closePin, "Close", {.icon = "close", .size = Vec2(0.05f), .round = true});
}

}  // namespace atrium::lobby
