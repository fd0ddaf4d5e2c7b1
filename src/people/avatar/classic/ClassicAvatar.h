#pragma once

#include <array>
#include <memory>
#include <optional>

#include "platform/graphics/Renderer.h"
#include "platform/xr/TrackingState.h"

// The older avatar model that earlier rooms were built with: a body, two hands and the controllers they hold, each
// drawn by render parts, with expressions, custom hand poses, and the recording and playback of opaque pose packets.
// Rooms built on it go on working through this layer.
namespace atrium::avatar::classic {

/// One drawn piece.
class ClassicRenderPart : public scene::Component {
public:
    Ref<graphics::Renderer> Renderer() const { return Get<graphics::Renderer>(); }
};

/// A piece made of render parts: the body, a hand, a controller, the base.
class ClassicPart : public scene::Component {
public:
    std::vector<Ref<ClassicRenderPart>> RenderParts() const {
        return GetNode().GetAllInChildren<ClassicRenderPart>(scene::Search::All);
    }
};

class ClassicAvatarBody : public ClassicPart {
public:
    /// Zero until the body's render component stands.
    uint64_t RenderComponent() const { return _renderComponent; }
    /// The face's expression parameters, each from 0 to 1; the order is the library's.
    std::vector<float> expressions;

private:
    friend class ClassicAvatar;
    uint64_t _renderComponent = 0;
};

class ClassicAvatarHand : public ClassicPart {
public:
    xr::Side side = xr::Side::Right;
};

class ClassicAvatarBase : public ClassicPart {};

class ClassicControllerModel : public ClassicPart {
public:
    xr::Side side = xr::Side::Right;
};

enum class ClassicHandJoint { Wrist, IndexTip };

/// A recorded pose: what the library writes and reads, and nothing that the room needs to look into.
struct ClassicPacket {
    Bytes data;
};

/// What one controller in a hand reports to the avatar.
struct ClassicControllerPose {
    bool isActive = false;
    float indexTrigger = 0, handTrigger = 0;
    Vec2 joystick;
    bool button1 = false, button2 = false, button3 = false;
    bool touch1 = false, touch2 = false, touchJoystick = false, touchThumbRest = false, touchIndex = false;
    bool pointing = false;
};

/// A frame's pose of the local user, in the play area, as a driver hands it to the avatar.
struct ClassicPose {
    Pose head;
    xr::PerSide<Pose> hands;
    xr::PerSide<ClassicControllerPose> controllers;
    float voiceAmplitude = 0;
};

/// The avatar: where its pieces are, and its switches.
class ClassicAvatar : public scene::Component {
public:
    /// Non-zero once the avatar stands, a frame after it was made.
    uint64_t NativeHandle() const { return _handle; }
    Ref<ClassicAvatarBody> Body() const {
        return _handle ? GetNode().GetInChildren<ClassicAvatarBody>(scene::Search::All) : nullptr;
    }
    Ref<scene::Node> HandJoint(xr::Side side, ClassicHandJoint joint) const;
    bool HasCustomPose(xr::Side side) const { return _customPoses[side]; }
    void SetCustomPose(xr::Side side, bool posed) { _customPoses[side] = posed; }
    void ShowLeftController(bool show) { _showController(xr::Side::Left, show); }
    void ShowRightController(bool show) { _showController(xr::Side::Right, show); }

    /// Moves the head and the hands; the avatar stands at the play area's origin.
    void ApplyPose(const ClassicPose& pose);
    const ClassicPose& LastPose() const { return _lastPose; }

    /// While on, each frame's pose is raised as a packet.
    bool recordPackets = false;
    Event<const ClassicPacket&> PacketRecorded;

    /// A render part's expression parameters, as many as fit.
    size_t ExpressionParameters(const ClassicRenderPart& part, std::span<float> values) const;

    static size_t PacketSize(const ClassicPacket& packet) { return packet.data.size(); }
    /// Writes as much of the packet as fits, and says how much that was.
    static size_t WritePacket(const ClassicPacket& packet, std::span<uint8_t> into);
    /// Empty for bytes that are not a packet.
    static std::optional<ClassicPacket> ReadPacket(ByteView bytes);

private:
    void OnStart() override;
    void OnUpdate() override;
    void _showController(xr::Side side, bool show);

    uint64_t _handle = 0;
    xr::PerSide<bool> _customPoses;
    ClassicPose _lastPose;
};

/// Plays another user's packets back on the avatar it sits below, in order of their sequence numbers.
class ClassicRemoteDriver : public scene::Component {
public:
    void QueuePacket(int sequence, std::shared_ptr<const ClassicPacket> packet);
    size_t Queued() const { return _queue.size(); }
    int LastSequence() const { return _lastSequence; }

private:
    void OnUpdate() override;

    std::vector<std::pair<int, std::shared_ptr<const ClassicPacket>>> _queue;
    int _lastSequence = -1;
};

/// A stand-in avatar: a head and torso, two hands with an index finger each, and three generations of controller.
void BuildClassicAvatar(scene::Node& root);

}  // namespace atrium::avatar::classic
