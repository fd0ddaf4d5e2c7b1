#pragma once

#include "foundation/model/user/UserObject.h"
#include "foundation/rendering/lod/LodController.h"
#include "people/avatar/spawn/PlayerHighlighter.h"
#include "platform/relay/View.h"

namespace atrium::avatar {

/// Puts the owner's name on an avatar's tag, and hides the tag while the avatar is culled.
class AvatarInfo : public scene::Component, public rendering::ILodTarget {
public:
    /// From the local avatar; an empty name is not sent.
    void SendName(relay::Address to);
    /// From the avatar's level of detail, which it follows as one of the avatar's parts while enabled.
    void SetLod(bool visible, int distance) override;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    bool _isOwn() const;
    /// The user's name, or the stand-in of a user who has none.
    std::string _ownName() const;
    void _onUserInfoUpdated(const model::UserObject& user);
    void _updatePlayerName(int viewId, std::string name, const relay::MessageInfo& info);

    Ref<relay::View> _view;
    Ref<PlayerHighlighter> _avatarInfoPanel;
    /// What this client last sent for its own avatar.
    std::string _avatarName;
};

}  // namespace atrium::avatar
