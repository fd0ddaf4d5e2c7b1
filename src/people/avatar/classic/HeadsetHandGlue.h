#pragma once

#include "foundation/model/user/AvatarLook.h"
#include "people/avatar/classic/ClassicAvatar.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Texture.h"
#include "platform/physics/Colliders.h"
#include "platform/relay/Stream.h"
#include "platform/relay/View.h"
#include "platform/toolkit/grab/Grabber.h"
#include "platform/toolkit/point/Teleporter.h"

namespace atrium::model {
struct UserObject;
}

// Ties the hands of the older avatar model to the rest of the system.
namespace atrium::avatar {

/// Trigger capsules on the index tips of the older avatar, off while the trigger is pulled or the hand shows a
/// custom pose.
class OculusHandCollider : public scene::Component {
public:
    static constexpr float DisableThreshold = 0.2f;

    std::string triggerName = "Trigger_Hand";
    std::string triggerTag = "VRController";
    std::string triggerLayer = "Default";
    bool fingers = true;
    float colliderRadius = 0.008f;
    bool doHaptics = true;
    bool vrtkUiPointer = false;

    Ref<physics::CapsuleCollider> Collider(xr::Side side) const {
        return side == xr::Side::Left ? _leftCollider : _rightCollider;
    }
    void OnTeleported(const toolkit::Destination&);

private:
    void OnEnable() override;
    void OnUpdate() override;
    void OnDestroy() override;
    Task<> _setUp();
    Task<> _addFinger(xr::Side side);
    void OnUserInfoUpdated(const model::UserObject&);
    void _addMarker(physics::CapsuleCollider& capsule, bool inverted);

    static constexpr Vec3 _defaultTriggerPosition{0, 0, -0.02f};
    static constexpr Vec3 _defaultTriggerRotation{0, 90, 0};
    Ref<classic::ClassicAvatar> _ovrAvatar;
    Ref<scene::Node> _playarea;
    Ref<toolkit::Teleporter> _teleport;
    Ref<scene::Node> _leftHandCollider, _rightHandCollider;
    Ref<physics::CapsuleCollider> _leftCollider, _rightCollider;
};

/// Switches the headset's camera passthrough on while it exists.
class OculusPassThroughHandler : public scene::Component {
private:
    void OnStart() override { Run(_switchOn()); }
    void OnDestroy() override;
    Task<> _switchOn();
};

/// Puts the older avatar's pieces on their layers, re-textures its controllers and labels their buttons.
class OculusToggleAvatarPartVisibility : public scene::Component {
public:
    int body = 0, hands = 0, controllers = 0, baseLayer = 0;
    std::shared_ptr<graphics::Texture> textureRiftOld, textureAlbedoQuest, textureAlbedoQuest2;
    /// Button labels, one for each generation of controller.
    std::string labelRiftOld, labelQuest, labelQuest2;

    int ControllerIndex() const { return _controllerIndex; }
    const std::vector<Ref<scene::Node>>& Labels() const { return _labels; }

private:
    void OnEnable() override { _textureStep(); }
    void OnDisable() override;
    void OnDestroy() override { _stopRoutines(); }
    void _textureStep();
    Task<> _setUp();
    void _setLayers();
    int _findControllerIndex();
    Task<> _texture(Ref<graphics::Renderer> renderer, std::shared_ptr<graphics::Texture> texture);
    void _addLabel(const std::string& label, classic::ClassicControllerModel& model, int index);
    Task<> _followVisibility(Ref<scene::Node> label, Ref<graphics::Renderer> renderer);
    void _stopRoutines();

    Ref<classic::ClassicAvatarBody> _avatarBody;
    std::vector<Ref<classic::ClassicControllerModel>> _touchControllers;
    int _controllerIndex = -1;
    bool _initialized = false;
    std::vector<Task<>> _cos;
    std::vector<Ref<scene::Node>> _labels;
    bool _settingUp = false;
};

/// Hides a hand's controller while that hand holds something.
class OculusToggleControllerOnGrab : public scene::Component {
private:
    void OnCreate() override { _avatar = Get<classic::ClassicAvatar>(); }
    void OnStart() override;
    void _grabbedLeft(const toolkit::Interaction&) { _show(xr::Side::Left, false); }
    void _releasedLeft(const toolkit::Interaction&) { _show(xr::Side::Left, true); }
    void _grabbedRight(const toolkit::Interaction&) { _show(xr::Side::Right, false); }
    void _releasedRight(const toolkit::Interaction&) { _show(xr::Side::Right, true); }
    void _show(xr::Side side, bool state);

    Ref<classic::ClassicAvatar> _avatar;
    Ref<toolkit::Grabber> _grabberLeft, _grabberRight;
};

/// Casts pointer rays from the system's current camera.
class CustomPhysicsRaycaster : public scene::Component {
public:
    Ref<graphics::Camera> eventCamera() const;
};

/// Restyles the older avatar's hands through one property block shared by every hand mesh.
class OculusHandTextureOverride : public scene::Component {
public:
    using ShaderColorElement = model::ShaderColorElement;
    using ShaderBoolElement = model::ShaderBoolElement;

    static constexpr const char* mainTexture = "_MainTex";
    static constexpr const char* Color1 = "_Color";
    static constexpr const char* extraMap = "_ExtraMap";

    std::shared_ptr<graphics::Texture> handExtraTexture;

    void SetTexture(std::shared_ptr<graphics::Texture> texture);
    void SetHandColor(Color color);
    void SetFingerNail(bool state, Color color);
    void SetConfig(std::optional<std::vector<ShaderColorElement>> colors,
                   std::optional<std::vector<ShaderBoolElement>> switches);
    bool IsInitialized() const { return _isInitialized; }

private:
    enum class Request { Texture, Color, Nails };

    void OnCreate() override;
    Task<> _init();
    void _apply(Request request, std::shared_ptr<graphics::Texture> texture, Color color, bool state);
    Task<> _applyWhenReady(Request request, std::shared_ptr<graphics::Texture> texture, Color color, bool state);
    Task<> _applyConfig(std::optional<std::vector<ShaderColorElement>> colors,
                        std::optional<std::vector<ShaderBoolElement>> switches);
    bool _hasMeshes() const { return !_handMeshes.empty(); }

    std::shared_ptr<graphics::Texture> _overrideTexture;
    Task<> _searchCo;
    std::vector<Ref<classic::ClassicAvatarHand>> hands;
    std::vector<Ref<graphics::Renderer>> _handMeshes;
    bool _isInitialized = false;
    graphics::PropertyBlock _materialPropertyBlock;
};

/// Carries the older avatar's recorded packets across the room, and queues other users' on its remote driver.
class PhotonAvatarView : public scene::Component, public relay::IObserved {
public:
    static constexpr size_t LocalPacketSize = 4096;
    static constexpr int _remotePacketLimit = 1024;

    bool compressData = false;

    void WriteStream(relay::StreamWriter& stream) override;
    void ReadStream(relay::StreamReader& stream, const relay::MessageInfo& info) override;
    /// False, with nothing queued, for a framed packet that is cut short or whose payload is not the library's.
    bool DeserializeAndQueuePacketData(ByteView data);
    size_t ReceiveBufferSize() const { return sdkData.size(); }
    size_t PendingPackets() const { return _packetData.size(); }

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    Task<> _whenInRoom();
    void OnLocalAvatarPacketRecorded(const classic::ClassicPacket& packet);
    void _playerLeft(relay::Player& player);

    Ref<relay::View> photonView;
    Ref<classic::ClassicAvatar> ovrAvatar;
    Ref<classic::ClassicRemoteDriver> remoteDriver;
    std::vector<Bytes> _packetData;
    std::array<uint8_t, LocalPacketSize> _localData{};
    Bytes _localPacketBytes = Bytes(LocalPacketSize);
    int32_t _localSequence = 0;
    Bytes sdkData = Bytes(800);
    std::vector<std::shared_ptr<const classic::ClassicPacket>> _remotePacketList;
    int _remotePacketCounter = 0;
};

}  // namespace atrium::avatar

namespace atrium::avatar {

/// An older avatar as the rooms that use it place it: its model, its pose view and remote driver, its hand glue,
/// and a pose pipeline that reads its expressions.
void BuildClassicAvatarTemplate(scene::Node& root);

}  // namespace atrium::avatar
