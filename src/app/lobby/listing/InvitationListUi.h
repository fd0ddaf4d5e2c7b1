#pragma once

#include "foundation/model/workspace/Listing.h"
#include "platform/scene/Component.h"

namespace atrium::lobby {

/// The user's open invitations, each with a button to accept and one to reject it.
class InvitationListUi : public scene::Component {
public:
    bool IsVisible() const { return bool(_panel); }
    /// Hides the panel when there are none.
    void Show(const std::vector<model::Invitation>& invitations);
    /// While it is visible.
    void Refresh(const std::vector<model::Invitation>& invitations);
    void Hide();

private:
    void _addItem(const model::Invitation& invitation, Vec3 position);

    Ref<scene::Node> _panel;
};

void AddInvitationList(scene::Node& parent, Vec3 position);

}  // namespace atrium::lobby
