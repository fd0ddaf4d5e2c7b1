#pragma once

#include "foundation/model/workspace/Listing.h"
#include "platform/canvas/Canvas.h"
#include "platform/graphics/TextRenderer.h"
#include "tools/room_tools/tiles/BaseTile.h"

namespace atrium::interaction {
class Button;
}
namespace atrium::room_tools {
class WorkspaceCard;
}

namespace atrium::lobby {

/// One invitation, with a button to accept it and one to reject it.
class InvitationItem : public room_tools::BaseTile {
public:
    Ref<room_tools::WorkspaceCard> info;
    Ref<interaction::Button> acceptButton, rejectButton;
    Ref<graphics::TextRenderer> inviteDate, expireDate;

    void Init(const model::Invitation& invitation, Action<InvitationItem&> onAccept, Action<InvitationItem&> onReject);
    const model::Invitation& Data() const { return _data; }

    /// "3 days and 4 hours", "2 hours and 5 minutes", "7 minutes".
    static std::string _getTimeString(int64_t seconds);

private:
    Task<> _loadImage(std::string workspaceId);

    model::Invitation _data;
};

/// The user's open invitations, in two rows filled column by column, on a panel as large as they need.
class InvitationListUi : public scene::Component {
public:
    Ref<canvas::Canvas> canvas;
    Ref<scene::Node> container;
    Ref<interaction::Button> close;
    Vec2 tileSize{0.45f, 0.3f};
    float tileSpacing = 0.1f;

    bool IsVisible() const { return canvas && canvas->IsEnabled(); }
    /// Opens the panel with these, or closes it when it is open.
    void Init(const std::vector<model::Invitation>& invitations);
    void Show();
    void Hide();

private:
    void OnStart() override { Hide(); }
    void OnDestroy() override { _unsubscribe(); }

    void _refresh(const std::vector<model::Invitation>& invitations);
    void _refreshListOnUpdate(const model::ApiWorkspaceDataResponseData& data);
    void _removeOldItems(const std::vector<model::Invitation>& invitations);
    void _buildList(const std::vector<model::Invitation>& invitations);
    void _acceptInvitation(InvitationItem& item);
    void _rejectInvitation(InvitationItem& item);
    void _clearItems();
    void _unsubscribe();

    /// By invite code, in the order they were added.
    std::vector<std::pair<std::string, Ref<InvitationItem>>> _invitationDict;
};

void AddInvitationList(scene::Node& parent, Vec3 position);

}  // namespace atrium::lobby
