/*
 * Builds a simple avatar from basic shapes and carries its head and hand poses in small packets.
 * BuildClassicAvatar makes the nodes and the other code finds them again by name, so the names
 * must agree. ClassicAvatar sets its handle in a delayed call, and from then on raises one packet
 * in each update while recording is on. WritePacket and ReadPacket move packets to and from raw
 * bytes. ClassicRemoteDriver queues numbered packets and looks for the highest number when it
 * updates.
 */
#include "people/avatar/classic/ClassicAvatar.h"

#include <algorithm>

#include "people/avatar/pose/BinaryExtensions.h"
#include "platform/graphics/Shapes.h"
#include "platform/graphics/theme/Theme.h"
#include "platform/toolkit/rig/Rig.h"

namespace atrium::avatar::classic {

namespace {

using W = BinaryWriterExtensions;
using R = BinaryReaderExtensions;
using scene::Node;

/// A packet: a mark, then the head and both wrists as position and rotation.
constexpr uint32_t kPacketMark = 0x31415641;
// A packet is 4 + 3 × 28 = 88 bytes. ReadPacket accepts no other length, so a change to what
// OnUpdate writes must change this as well.
constexpr size_t kPoses = 3, kPacketSize = 4 + kPoses * 28;
// The order here is the order in the packet, and the array in ApplyPose must match it.
constexpr const char* kPoseNodes[kPoses] = {"Head", "LeftHand", "RightHand"};

// Returns the renderer so that the caller can still switch it off, as is done for the controller
// models.
graphics::Renderer& AddPart(Node& parent, std::string name, std::shared_ptr<graphics::Mesh> mesh, Color color,
                            Vec3 at = {}) {
    Node& node = parent.AddChild(std::move(name), at);
    auto& renderer = node.Add<graphics::MeshRenderer>();
    renderer.mesh = std::move(mesh);
    renderer.SetMaterial(graphics::theme::Matte(color));
    node.Add<ClassicRenderPart>();
    return renderer;
}

}  // namespace

Ref<Node> ClassicAvatar::HandJoint(xr::Side side, ClassicHandJoint joint) const {
    // Empty until the delayed call in OnStart has run. After that, any joint other than Wrist
    // gives the index tip.
    if (!_handle) return {};
    const char* letter = side == xr::Side::Left ? "l" : "r";
    return GetNode().FindDeep(joint == ClassicHandJoint::Wrist ? fmt::format("hand_{}_wrist", letter)
                                                               : fmt::format("hand_{}_index_tip", letter));
}

void ClassicAvatar::OnStart() {
    CallAfter("Stand", 0, {this, [this] {
                               // The object's own address serves as the handle: it is not zero,
                               // and it differs from that of any other living avatar in the
                               // process. The body gets the number after it.
                               _handle = uint64_t(reinterpret_cast<uintptr_t>(this));
                               if (const auto body = GetNode().GetInChildren<ClassicAvatarBody>(scene::Search::All))
                                   body->_renderComponent = _handle + 1;
                           }});
}

void ClassicAvatar::OnUpdate() {
    if (!_handle) return;
    Node& root = GetNode();
    if (recordPackets) {
        ClassicPacket packet;
        W::Put(packet.data, kPacketMark);
        for (const char* name : kPoseNodes) {
            const Ref<Node> node = root.FindDeep(name);
            // A missing node still writes a default pose, so the packet keeps its length and the
            // poses after it keep their places.
            const Pose pose = node ? node->LocalPose() : Pose{};
            W::Write(packet.data, pose.position);
            W::Write(packet.data, pose.rotation);
        }
        PacketRecorded(packet);
    }
}

void ClassicAvatar::ApplyPose(const ClassicPose& pose) {
    _lastPose = pose;
    const Pose poses[kPoses] = {pose.head, pose.hands[xr::Side::Left], pose.hands[xr::Side::Right]};
    for (size_t i = 0; i < kPoses; ++i) {
        if (const Ref<Node> node = GetNode().FindDeep(kPoseNodes[i])) node->SetLocalPose(poses[i]);
    }
}

void ClassicAvatar::_showController(xr::Side side, bool show) {
    // Switches the whole model node, so all the generation parts under it go together, whichever
    // of them is drawn.
    for (const auto& model : GetNode().GetAllInChildren<ClassicControllerModel>(scene::Search::All)) {
        if (model->side == side) model->GetNode().SetActive(show);
    }
}

size_t ClassicAvatar::ExpressionParameters(const ClassicRenderPart& part, std::span<float> values) const {
    const auto body = part.GetNode().GetInParents<ClassicAvatarBody>(scene::Search::All);
    if (!body) return 0;
    // Copies what fits: with 29 expressions, room for 10 gets the first 10, and room for 40 gets
    // 29 with the rest untouched. A part outside the body, such as a palm, gets none.
    const size_t count = std::min(values.size(), body->expressions.size());
    std::copy_n(body->expressions.begin(), count, values.begin());
    return count;
}

size_t ClassicAvatar::WritePacket(const ClassicPacket& packet, std::span<uint8_t> into) {
    // A buffer that is too small gets only the beginning, which the returned count shows: 40 means
    // that 48 of the 88 bytes are missing. ReadPacket would refuse such a piece by its length.
    const size_t count = std::min(into.size(), packet.data.size());
    std::copy_n(packet.data.begin(), count, into.begin());
    return count;
}

std::optional<ClassicPacket> ClassicAvatar::ReadPacket(ByteView bytes) {
    // Length and mark are checked first, then the poses are read once as a trial, so that a
    // ValueError is caught here. ClassicRemoteDriver reads without a catch, so packets from
    // outside should come through this method.
    if (bytes.size() != kPacketSize) return std::nullopt;
    try {
        // The readers advance this view, while `bytes` stays whole for the copy that is returned.
        ByteView in = bytes;
        if (R::Take<uint32_t>(in) != kPacketMark) return std::nullopt;
        for (size_t i = 0; i < kPoses; ++i) {
            R::ReadVector3(in);
            R::ReadQuaternion(in);
        }
    } catch (const ValueError&) {
        return std::nullopt;
    }
    return ClassicPacket{Bytes(bytes.begin(), bytes.end())};
}

void ClassicRemoteDriver::QueuePacket(int sequence, std::shared_ptr<const ClassicPacket> packet) {
    _queue.emplace_back(sequence, std::move(packet));
}

void ClassicRemoteDriver::OnUpdate() {
    if (_queue.empty()) return;
    // Packets may be queued in any order: 7, 9, 8 becomes 7, 8, 9, and the back then holds the
    // latest.
    std::ranges::sort(_queue, {}, &std::pair<int, std::shared_ptr<const ClassicPacket>>::first);
    const auto& [sequence, packet] = _queue.back();
    _lastSequence = sequence;
    const auto avatar = GetNode().GetInParents<ClassicAvatar>(scene::Search::All);
    _queue.clear();
    if (!avatar || !packet) return;
    ByteView in = packet->data;
    R::Take<uint32_t>(in);
    for (const char* name : kPoseNodes) {
        const Vec3 position = R::ReadVector3(in);
        const Quat rotation = R::ReadQuaternion(in);
        // A rotation read from bytes need not have unit length, so it is normalised before it
        // turns a node.
        if (const Ref<Node> node = avatar->GetNode().FindDeep(name))
            node->SetLocalPose({position, Normalized(rotation)});
    }
}

void BuildClassicAvatar(Node& root) {
    auto& avatar = root.Add<ClassicAvatar>();
    (void)avatar;
    const Color skin = Color::Rgb(0xD9B08C), shirt = Color::Rgb(0x2E7D7A);
    Node& head = root.AddChild("Head", {0, 1.6f, 0});
    Node& bodyNode = root.AddChild("Body");
    auto& body = bodyNode.Add<ClassicAvatarBody>();
    // Sets how many expressions there are, all at rest; ExpressionParameters returns at most this
    // many.
    body.expressions.assign(29, 0);
    AddPart(head, "HeadPart", graphics::shapes::Sphere(0.1f), skin);
    AddPart(bodyNode, "TorsoPart", graphics::shapes::Capsule(0.16f, 0.6f), shirt, {0, 1.15f, 0});
    Node& baseNode = root.AddChild("Base");
    baseNode.Add<ClassicAvatarBase>();
    AddPart(baseNode, "BasePart", graphics::shapes::Cylinder(0.3f, 0.01f), Color::Rgb(0x8FA3A8));
    for (xr::Side side : xr::kSides) {
        const bool left = side == xr::Side::Left;
        const char* letter = left ? "l" : "r";
        // The hands mirror each other across x = 0, and the fingertips lean inwards: the left tip
        // ends at -0.2 + 0.02 = -0.18, the right one at 0.18, both at z = 0.3 + 0.16 = 0.46.
        Node& hand = root.AddChild(left ? "LeftHand" : "RightHand", {left ? -0.2f : 0.2f, 1.1f, 0.3f});
        hand.Add<ClassicAvatarHand>().side = side;
        Node& wrist = hand.AddChild(fmt::format("hand_{}_wrist", letter));
        AddPart(wrist, "PalmPart", graphics::shapes::Box({0.07f, 0.02f, 0.08f}), skin, {0, 0, 0.04f});
        Node& tip = wrist.AddChild(fmt::format("hand_{}_index_tip", letter), {left ? 0.02f : -0.02f, 0, 0.16f});
        AddPart(tip, "IndexPart", graphics::shapes::Capsule(0.009f, 0.07f), skin, {0, 0, -0.03f});
        Node& controller = hand.AddChild(left ? "LeftController" : "RightController", {0, -0.03f, 0.02f});
        controller.Add<ClassicControllerModel>().side = side;
        // One model for each generation; only the one of the headset in use is drawn.
        const Color generations[] = {Color::Rgb(0x3A3A3A), Color::Rgb(0x2B2B2B), Color::Rgb(0xF2F2F2)};
        for (int generation = 0; generation < 3; ++generation) {
            auto& part = AddPart(controller, fmt::format("Generation{}", generation),
                                 graphics::shapes::Capsule(0.02f, 0.1f), generations[generation]);
            // True for the third model alone; the first two are built but start undrawn.
            part.SetEnabled(generation == 2);
        }
    }
}

}  // namespace atrium::avatar::classic
