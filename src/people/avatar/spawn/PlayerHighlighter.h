#pragma once

#include "foundation/rendering/lod/AvatarManager.h"
#include "platform/graphics/TextRenderer.h"
#include "platform/voip/VoiceTypes.h"

namespace atrium::view {
class LookAtCamera;
}

namespace atrium::avatar {

/// The name tag over an avatar: the user's name, a role and the speak time, at the chest. It needs the avatar's voice
/// player; without one it does nothing. The user's own tag is seen only by other cameras than the user's eyes.
class PlayerHighlighter : public scene::Component, public rendering::INametag {
public:
    Ref<scene::Node> canvas;
    /// Hidden while name tags are taken on a photo.
    std::vector<Ref<scene::Node>> doNotCaptureOnPhoto;
    Ref<scene::Node> recorderSprite, speakerSprite, masterClientIndicator;
    Ref<graphics::TextRenderer> bufferLagText, playerName, speakTime, roleTitle;

    void UpdateName(std::string name);
    /// Whether the avatar is in sight.
    void Toggle(bool visible);
    void SetRole(const std::string& role);
    void VoiceActivationStart();
    void VoiceActivationStop();

    /// For the user's own tag: after a workspace is joined, and at logout.
    void EnableLocalHighlighter();
    void DisableLocalHighlighter();

    /// For a moment, while a photo is taken.
    void HideNametag() override;
    void ShowNametag() override;
    void SetNametagLookAtCamera(Ref<graphics::Camera> camera) override;
    void SetNametagToggle(bool visible) override;
    void ResetNametagLayers();
    void SetDoNotCaptureVisible(bool visible);

    static void SetLayerRecursive(scene::Node& node, int layer);

    Ref<scene::Node> ChestJoint() const { return _chestJoint; }

private:
    void OnCreate() override;
    void OnStart() override;
    void OnLateUpdate() override;
    void OnDestroy() override;
    bool _isLocal() const;

    Ref<scene::Node> _chestJoint;
    Ref<view::LookAtCamera> _lookAtCamera;
    voip::IVoicePlayer* _photonPlayer = nullptr;
    Ref<scene::Component> _photonPlayerComponent;
    bool _isSubscribed = false;
};

/// Adds the child "Highlighter".
void AddNametag(scene::Node& avatar);

}  // namespace atrium::avatar
