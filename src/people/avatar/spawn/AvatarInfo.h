#pragma once

#include "foundation/model/user/UserObject.h"
#include "people/avatar/spawn/PlayerHighlighter.h"
#include "platform/relay/View.h"

namespace atrium::avatar {

/// Puts the owner's name on an avatar's tag, and hides the tag while the avatar is culled.
class AvatarInfo : public scene::Component {
public:
    /// From the local avatar; an empty name is not sent.
    void SendName(relay::Address to);

private:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    bool _isOwn() const;
    /// The user's name, or the stand-in of a user who has none.
    std::string _ownName() const;
    void _onUserInfoUpdated(const model::UserObject& user);
    void _onLodUpdated(bool isVisible, int) { _avatarInfoPanel->Toggle(isVisible); }
    void _updatePlayerName(int viewId, std::string name, const relay::MessageInfo& info);

    Ref<relay::View> _view;
    Ref<PlayerHighlighter> _avatarInfoPanel;
    /// What this client last sent for its own avatar.
    std::string _avatarName;
};

}  // namespace atrium::avatar
