#pragma once

#include "platform/relay/Client.h"
#include "world/room/sync/RoomBehaviour.h"

namespace atrium::avatar {
class Avatar;
}

namespace atrium::media {

/// Puts a substitute in place of the user's own avatar for as long as it exists: the user's avatar is hidden, this
/// node follows the play area, and the others are told to show this node's view as the user's avatar. When it goes,
/// the user's own avatar comes back once a location has loaded.
class ToggleAvatar : public room::RoomBehaviour {
public:
    /// To the others, once, without caching.
    relay::EventOptions raiseEventOptions{.receivers = relay::Receivers::Others, .caching = relay::Caching::None};

    /// The user's own avatar, once it has been found.
    Ref<avatar::Avatar> OriginalAvatar() const { return _originalAvatar; }

private:
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void OnDestroy() override;
    void OnPlayerEnteredRoom(relay::Player& player) override;

    Task<> _startUp();
    void _follow();
    /// Raises the avatar-spawn event with the substitute's view.
    void _announce(const relay::EventOptions& options);

    Ref<scene::Node> _playArea;
    Ref<avatar::Avatar> _originalAvatar;
    bool _followsBeforeRender = false;
};

}  // namespace atrium::media
