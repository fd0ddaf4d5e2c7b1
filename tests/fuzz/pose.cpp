// Another user's pose packets, as the avatar's view hands them over: any packet is played, or dropped with a
// `ValueError`, and leaves the avatar where a finite pose puts it. A pose that reads writes out the same again.

#include "people/avatar/Avatar.h"
#include "people/avatar/pose/AvatarEntity.h"
#include "people/avatar/pose/AvatarModelObservable.h"
#include "people/avatar/pose/AvatarTransportPacket.h"
#include "people/avatar/pose/Skeleton.h"
#include "platform/graphics/Register.h"
#include "tests/fuzz/support/Fuzz.h"
#include "tests/stage/Stage.h"

namespace atrium {
namespace {

using namespace avatar;

// Holds the one stage and remote avatar that every input is played on, so a pose left by one input
// is where the next begins. Each input is used twice: CheckRoundTrip reads a pose from its bytes
// and compares it with its own rewriting, without touching the avatar, and then the whole input
// goes to the avatar's observable as a packet. The stage steps on before the nodes are looked at,
// because the check is on where the avatar ends up, not on the packet.
struct Scene {
    test::Stage stage;
    Ref<scene::Node> avatar;

    Scene() {
        graphics::Register();
        avatar = scene::Node::Create("Avatar");
        BuildRemoteAvatar(*avatar);
        stage.Step();
    }
};

// The scene is never deleted, and its app is made current on each call, before a caller touches
// the avatar.
Scene& TheScene() {
    static Scene* scene = new Scene();
    scene->stage.app.MakeCurrent();
    return *scene;
}

/// Whether two rotations, as they come off the wire, turn a joint the same way within a quantisation step.
bool SameTurn(Quat a, Quat b, float degrees) {
    const float lengthA = glm::length(Vec4(a.x, a.y, a.z, a.w)), lengthB = glm::length(Vec4(b.x, b.y, b.z, b.w));
    // A quaternion near zero has no direction to normalise, so a pair with one such side counts as
    // the same instead of being compared by a meaningless angle.
    if (lengthA < 0.1f || lengthB < 0.1f) return true;
    return Angle(Normalized(a), Normalized(b)) <= degrees;
}

[[noreturn]] void Fail(const std::string& what) {
    fmt::print(stderr, "A pose reads back otherwise than it was written: {}\n", what);
    std::abort();
}

void CheckJoints(const char* part, const std::vector<JointPose>& sent, const std::vector<JointPose>& received,
                 float degrees) {
    if (sent.size() != received.size())
        Fail(fmt::format("the {} has {} joints, not {}", part, received.size(), sent.size()));
    for (size_t i = 0; i < sent.size(); ++i) {
        // Joint 0 is held to 0.1 degrees whatever the caller allows. For a hand, called with 3, a
        // turn of 2 degrees passes at joint 1 but fails at joint 0.
        if (!SameTurn(sent[i].Rotation, received[i].Rotation, i == 0 ? 0.1f : degrees))
            Fail(fmt::format("joint {} of the {}", i, part));
    }
}

/// A pose that reads, written out in full and read again, is the same pose.
void CheckRoundTrip(ByteView bytes) {
    AvatarDataModel pose = AvatarDataModel::Sized(true);
    // Bytes that are not a pose end the check here; only a pose that was accepted has to survive
    // being written.
    if (!AvatarDataModel::Read(bytes, pose)) return;
    Bytes written;
    pose.Write(written);
    AvatarDataModel again = AvatarDataModel::Sized(true);
    if (!AvatarDataModel::Read(written, again)) Fail("it does not read at all");
    if (Distance(pose.rig.Position, again.rig.Position) > 1e-3f) Fail("the rig");
    CheckJoints("body", pose.body, again.body, 0.1f);
    if (pose.handRightTracked != again.handRightTracked || pose.handLeftTracked != again.handLeftTracked)
        Fail("which hands are tracked");
    // A hand's joints are compared only while it is tracked. The flags were found equal just
    // above, so one pose's flag speaks for both.
    if (pose.handRightTracked) CheckJoints("right hand", pose.handRight, again.handRight, 3);
    if (pose.handLeftTracked) CheckJoints("left hand", pose.handLeft, again.handLeft, 3);
}

// The first pose is queued with false as its last argument and those after it with true. Write
// gives a view, so the bytes are copied out before the local packet is gone.
Bytes Packet(std::vector<AvatarDataModel> poses) {
    AvatarTransportPacket packet;
    for (size_t i = 0; i < poses.size(); ++i) packet.Queue(poses[i], 33, i > 0);
    const ByteView written = packet.Write();
    return {written.begin(), written.end()};
}

}  // namespace
}  // namespace atrium

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    using namespace atrium;
    fuzz::WriteSeeds([](auto write) {
        TheScene();
        AvatarDataModel still = AvatarDataModel::Sized(true), moved = AvatarDataModel::Sized(true);
        moved.rig = JointPose({1, 0, 2}, Euler(0, 30, 0));
        moved.handLeftTracked = true;
        const HandPose curled = CurledHand(xr::Side::Left, 0.5f, 1, 0.2f);
        moved.handLeft.assign(curled.begin(), curled.end());
        moved.faceWeights[0] = 40;
        write("one", Packet({still}));
        write("three", Packet({still, moved, moved}));
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace atrium;
    Scene& scene = TheScene();
    const ByteView bytes(data, size);
    // An input of more than 23 bytes is read as a pose from its 24th byte on, so 30 bytes leave 7;
    // a shorter one is tried whole. The packet reader further down gets all the bytes in either
    // case.
    CheckRoundTrip(bytes.size() > 23 ? bytes.subspan(23) : bytes);

    const Ref<AvatarModelObservable> observable = scene.avatar->GetInChildren<AvatarModelObservable>();
    try {
        // The reader is given an array with one value, the input as bytes, in place of what a peer
        // would have sent.
        relay::StreamReader stream(Value::Array{Value(Bytes(bytes.begin(), bytes.end()))});
        observable->ReadStream(stream, {});
    } catch (const ValueError&) {
    }
    // Runs after a refused packet too, so a packet that was dropped halfway must also leave the
    // avatar finite.
    scene.stage.Step(25);
    const Ref<AvatarEntity> entity = scene.avatar->GetInChildren<AvatarEntity>();
    // The entity's own node comes first and then the joints of the body and both hands; a joint
    // list may hold nulls, which the loop passes over.
    std::vector<Ref<scene::Node>> nodes = {entity->GetNode()};
    for (const auto* part : {&entity->bodyJoints, &entity->handLeftJoints, &entity->handRightJoints})
        nodes.insert(nodes.end(), part->begin(), part->end());
    for (const Ref<scene::Node>& node : nodes) {
        if (node && (!IsFinite(node->Position()) || !IsFinite(node->Rotation()))) {
            fmt::print(stderr, "A pose leaves {} at ({}, {}, {}) turned ({}, {}, {}, {})\n", node->Path(),
                       node->Position().x, node->Position().y, node->Position().z, node->Rotation().x,
                       node->Rotation().y, node->Rotation().z, node->Rotation().w);
            std::abort();
        }
    }
    return 0;
}
