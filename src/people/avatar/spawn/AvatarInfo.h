#pragma once

#include "people/avatar/spawn/PlayerHighlighter.h"
#include "platform/relay/View.h"

namespace atrium::avatar {

/// Puts the owner's name on an avatar's tag, and hides the tag while the avatar is culled.
class AvatarInfo : public scene::Component {
public:
    /// From the local avatar.
    void SendName(relay::Address to);

private:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    void _onLodUpdated(bool isVisible, int) { _avatarInfoPanel->Toggle(isVisible); }
    void _updatePlayerName(int viewId, std::string name, const relay::MessageInfo& info);

    Ref<relay::View> _view;
    Ref<PlayerHighlighter> _avatarInfoPanel;
};

}  // namespace atrium::avatar
