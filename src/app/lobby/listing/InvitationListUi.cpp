#include "app/lobby/listing/InvitationListUi.h"

#include "app/lobby/login/LoginManager.h"
#include "foundation/api/ApiV2.h"
#include "foundation/session/SessionManager.h"
#include "tools/room_tools/tiles/BaseTile.h"
#include "tools/room_tools/tiles/WorkspaceCard.h"
#include "world/interaction/buttons/Build.h"

namespace atrium::lobby {

namespace theme = graphics::theme;
using room_tools::kTileSize;

namespace {

constexpr float kSpacing = 0.1f;
constexpr int kRows = 2, kPictureWidth = 1024;

std::string TimeText(int64_t seconds) {
    seconds = std::max<int64_t>(seconds, 0);
    const int64_t minutes = seconds / 60 % 60, hours = seconds / 3600 % 24, days = seconds / 86400;
    if (days > 0) return fmt::format("{} days and {} hours", days, hours);
    return hours > 0 ? fmt::format("{} hours and {} minutes", hours, minutes) : fmt::format("{} minutes", minutes);
}

/// An invitation names only the workspace: its picture is asked for.
class InvitationPicture : public scene::Component {
public:
    void Load(const std::string& workspaceId) { Run(_load(workspaceId)); }

private:
    Task<> _load(std::string workspaceId) {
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
        Require<room_tools::WorkspaceCard>()->LoadPicture(path, timeStamp, kPictureWidth);
    }
};

}  // namespace

void InvitationListUi::Show(const std::vector<model::Invitation>& invitations) {
    Hide();
    if (invitations.empty()) return;
    const int count = int(invitations.size());
    const Vec2 step = kTileSize + Vec2(kSpacing), cells((count + 1) / kRows, std::min(count, kRows));
    const Vec2 size = cells * step + Vec2(kSpacing / 2);
    _panel = GetNode().AddChild("Panel");
    theme::AddCard(*_panel, "Card", size, {0, 0, 0.012f}, theme::kWell);
    interaction::AddButton(*_panel, "Close", {.icon = "close", .size = Vec2(0.05f), .round = true},
                           Vec3(size / 2.f - Vec2(0.038f), 0))
        .OnReleaseCallback.Add(this, &InvitationListUi::Hide);
    for (int i = 0; i < count; ++i) {
        const Vec2 place = (Vec2(i / kRows, i % kRows) - (cells - Vec2(1)) / 2.f) * step;
        _addItem(invitations[size_t(i)], {place.x, -place.y, 0});
    }
}

void InvitationListUi::Refresh(const std::vector<model::Invitation>& invitations) {
    if (IsVisible()) Show(invitations);
}

void InvitationListUi::Hide() {
    const Ref<scene::Node> panel = std::exchange(_panel, {});
    if (!panel) return;
    panel->SetActive(false);
    panel->Destroy();
}

void InvitationListUi::_addItem(const model::Invitation& invitation, Vec3 position) {
    scene::Node& item = _panel->AddChild(invitation.inviteCode, position);
    auto& card = room_tools::WorkspaceCard::Build(item);
    const auto config = invitation.workspaceData.value_or(model::Invitation::WorkspaceData()).config;
    card.SetInfo("Team: " + (invitation.teamData ? invitation.teamData->name : ""), config.title, config.description);
    const auto now = int64_t(session::SessionManager::Current().TimeSyncService->UtcTotalMilliseconds() / 1000);
    const std::string expiry = invitation.exp > 0 ? "\nExpires in " + TimeText(invitation.exp - now) : "";
    card.SetStatus(fmt::format("<size=80%>Invited {} ago{}</size>", TimeText(now - invitation.iat), expiry));
    item.Add<InvitationPicture>().Load(invitation.workspace);

    const auto addAnswer = [&](const char* name, const char* icon, Color color, float x, auto answer) {
        interaction::AddButton(item, name, {.icon = icon, .size = Vec2(0.046f), .color = color, .round = true},
                               {x, -0.115f, 0})
            .OnReleaseCallback.Add(this, [answer, code = invitation.inviteCode, node = Ref(&item)] {
                node->Destroy();
                (*LoginManager::Instance().*answer)(code);
            });
    };
    addAnswer("Accept", "check", theme::kTeal, 0.19f, &LoginManager::InviteAccept);
    addAnswer("Reject", "close", theme::kControl, 0.128f, &LoginManager::InviteReject);
}

void AddInvitationList(scene::Node& parent, Vec3 position) {
    parent.AddChild("InvitationList", position).Add<InvitationListUi>();
}

}  // namespace atrium::lobby
