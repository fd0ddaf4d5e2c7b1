#pragma once

#include <map>

#include "platform/scene/Node.h"
#include "world/room/sync/RoomBehaviour.h"

namespace atrium::avatar {

/// Puts the user into the room as an avatar, and builds the avatars that the others announce.
class NetworkManager : public room::RoomBehaviour {
public:
    Ref<scene::Node> LocalAvatar() const { return _localAvatar; }
    /// Whether the local avatar exists; cleared when the room is left.
    static bool& LocalAvatarLoaded();
    /// Raised when the local avatar has been created.
    static Event<>& OnLocalAvatarLoaded();
    /// Empty when that player has none.
    Ref<scene::Node> AvatarOf(int actor) const;

private:
    void OnUpdate() override;
    void OnPlayerEnteredRoom(relay::Player& player) override;
    void OnPlayerLeftRoom(relay::Player& player) override;
    void OnLeftRoom() override;
    void OnEvent(const relay::RoomEvent& event) override;
    void _announce(std::optional<int> newcomer);

    Ref<scene::Node> _localAvatar;
    Ref<relay::View> _localView;
    std::map<int, Ref<scene::Node>> _remoteAvatars;
};

/// The child "Avatars", with the managers of their spawning and their culling.
void AddAvatarServices(scene::Node& root);

}  // namespace atrium::avatar
