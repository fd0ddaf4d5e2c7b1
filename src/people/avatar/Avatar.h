#pragma once

#include "foundation/model/user/AvatarLook.h"
#include "platform/graphics/Renderer.h"
#include "platform/relay/RelayEvents.h"

namespace atrium::avatar {

/// Dresses an avatar in its owner's published look.
class Avatar : public scene::Component {
public:
    Ref<graphics::MeshRenderer> head, eyes, torso, leftHand, rightHand;

    /// Tells the room, and all who join later, how the local user looks.
    static void Publish(const model::AvatarLook& look);

    void Wear(const model::AvatarLook& look);
    const model::AvatarLook& Look() const { return _look; }

private:
    void OnStart() override;
    void _onPropertiesChanged(relay::Player& player, const relay::Properties& changes);
    void _wearLookOf(const relay::Player& player);

    model::AvatarLook _look;
};

/// Another user's avatar: a skeleton with its meshes, a name tag and a view.
void BuildRemoteAvatar(scene::Node& root);
/// The user's own, below the play area. It only sends: its owner sees the rig's hands.
void BuildLocalAvatar(scene::Node& root);

}  // namespace atrium::avatar
