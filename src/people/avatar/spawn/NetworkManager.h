#pragma once

#include <deque>
#include <map>

#include "platform/graphics/TextRenderer.h"
#include "platform/scene/Node.h"
#include "platform/scene/Template.h"
#include "world/room/sync/RoomBehaviour.h"

namespace atrium::avatar {

/// Puts the user into the room as an avatar, and builds the avatars that the others announce: a player's latest
/// announcement of another view replaces the avatar shown for them. Offline, the user still gets an avatar of their
/// own.
class NetworkManager : public room::RoomBehaviour {
public:
    /// Raised after each join of a room.
    Event<> onConnect;
    /// Hidden from the start.
    Ref<graphics::TextRenderer> debugText;
    /// The play area that the local avatar stands in.
    Ref<scene::Node> CameraRig;
    /// The user's own avatar, and the others'.
    scene::Builder localAvatarPrefab, remoteAvatarPrefab;

    Ref<scene::Node> LocalAvatar() const { return _localAvatar; }
    /// Whether the local avatar exists; cleared when the room is left.
    static bool& LocalAvatarLoaded();
    /// Cleared when the room is left.
    static bool& AvatarsLoaded();
    /// Raised when the local avatar has been created.
    static Event<>& OnLocalAvatarLoaded();
    /// For an avatar that something else than this manager begins to load; nothing here raises it.
    static Event<>& OnExternalAvatarBeginningLoad();
    /// Avatars of the older kind waiting to be built, emptied when the manager goes; nothing here reads it.
    static std::deque<Ref<scene::Node>>& AvatarSpawnQueue();
    /// Empty when that player has none.
    Ref<scene::Node> AvatarOf(int actor) const;

private:
    void OnEnable() override;
    void OnDestroy() override;
    void OnJoinedRoom() override;
    void OnPlayerEnteredRoom(relay::Player& player) override;
    void OnPlayerLeftRoom(relay::Player& player) override;
    void OnLeftRoom() override;
    void OnEvent(const relay::RoomEvent& event) override;

    void _offlineFallback();
    void _spawnLocalAvatar();
    Task<> _spawning();
    /// Gives the local avatar's view an id where it has none, and tells the others.
    void _announceLocalAvatar();
    void _announce(std::optional<int> newcomer);

    bool _allowAvatar = true;
    Task<> _spawn;
    Ref<scene::Node> _localAvatar;
    Ref<relay::View> _localView;
    std::map<int, Ref<scene::Node>> _remoteAvatars;
};

/// The child "Avatars", with the managers of their spawning and their culling.
void AddAvatarServices(scene::Node& root);

}  // namespace atrium::avatar
