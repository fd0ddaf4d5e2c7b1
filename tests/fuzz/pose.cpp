// Another user's pose packets, as the avatar's view hands them over: any packet is played, or dropped with a
// `ValueError`, and leaves the avatar where a finite pose puts it. A pose that reads writes out the same again.

#include "people/avatar/Avatar.h"
#include "people/avatar/pose/AvatarEntity.h"
#include "people/avatar/pose/AvatarModelObservable.h"
#include "platform/graphics/Register.h"
#include "tests/fuzz/support/Fuzz.h"
#include "tests/stage/Stage.h"

namespace atrium {
namespace {

using namespace avatar;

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

Scene& TheScene() {
    static Scene* scene = new Scene();
    scene->stage.app.MakeCurrent();
    return *scene;
}

/// A packet of frames, as a sender writes it.
Bytes Packet(const std::vector<AvatarDataModel>& poses) {
    Bytes packet;
    Put(packet, 1.5);
    Put(packet, uint16_t(7));
    Put(packet, uint8_t(poses.size()));
    const AvatarDataModel* previous = nullptr;
    for (const AvatarDataModel& pose : poses) {
        Bytes frame;
        pose.Write(frame, previous);
        previous = &pose;
        Put(packet, int32_t(33));
        Put(packet, int64_t(frame.size()));
        packet.insert(packet.end(), frame.begin(), frame.end());
    }
    return packet;
}

/// Whether two rotations, as they come off the wire, turn a joint the same way within a quantisation step.
bool SameTurn(Quat a, Quat b, float degrees) {
    const float lengthA = glm::length(Vec4(a.x, a.y, a.z, a.w)), lengthB = glm::length(Vec4(b.x, b.y, b.z, b.w));
    if (lengthA < 0.1f || lengthB < 0.1f) return true;
    return Angle(Normalized(a), Normalized(b)) <= degrees;
}

[[noreturn]] void Fail(const std::string& what) {
    fmt::print(stderr, "A pose reads back otherwise than it was written: {}\n", what);
    std::abort();
}

void CheckHand(const char* side, const HandPose& sent, const HandPose& received) {
    for (int i = 0; i < kHandJoints; ++i) {
        if (!SameTurn(sent[i].rotation, received[i].rotation, i == 0 ? 0.01f : 3))
            Fail(fmt::format("the {} hand's joint {}", side, i));
    }
}

/// A pose that reads, written out in full and read again, is the same pose.
void CheckRoundTrip(ByteView bytes) {
    AvatarDataModel pose;
    if (!pose.Read(bytes)) return;
    Bytes written;
    pose.Write(written);
    AvatarDataModel again;
    if (!again.Read(written)) Fail("it does not read at all");
    if (Distance(pose.rig.position, again.rig.position) > 1e-3f ||
        !SameTurn(pose.rig.rotation, again.rig.rotation, 0.1f))
        Fail("the rig");
    for (int i = 0; i < kBodyJoints; ++i) {
        if (!SameTurn(pose.body[i].rotation, again.body[i].rotation, 0.1f)) Fail(fmt::format("body joint {}", i));
    }
    if (pose.handRightTracked != again.handRightTracked || pose.handLeftTracked != again.handLeftTracked)
        Fail("which hands are tracked");
    if (pose.handRightTracked) CheckHand("right", pose.handRight, again.handRight);
    if (pose.handLeftTracked) CheckHand("left", pose.handLeft, again.handLeft);
    for (int i = 0; i < kFaceWeights; ++i) {
        if (std::abs(pose.faceWeights[i] - again.faceWeights[i]) > 1) Fail(fmt::format("face weight {}", i));
    }
}

}  // namespace
}  // namespace atrium

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    using namespace atrium;
    fuzz::WriteSeeds([](auto write) {
        AvatarDataModel still, moved;
        moved.rig = {{1, 0, 2}, Euler(0, 30, 0)};
        moved.handLeftTracked = true;
        moved.handLeft = CurledHand(xr::Side::Left, 0.5f, 1, 0.2f);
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
    CheckRoundTrip(bytes.size() > 20 ? bytes.subspan(20) : bytes);

    const Ref<AvatarModelObservable> observable = scene.avatar->GetInChildren<AvatarModelObservable>();
    try {
        relay::StreamReader stream(Value::Array{Value(Bytes(bytes.begin(), bytes.end()))});
        observable->ReadStream(stream, {});
    } catch (const ValueError&) {
    }
    scene.stage.Step(25);
    const Ref<AvatarEntity> entity = scene.avatar->GetInChildren<AvatarEntity>();
    std::vector<Ref<scene::Node>> nodes = {entity->GetNode(), entity->eyes};
    for (const auto* part : {&entity->body, &entity->leftHand, &entity->rightHand})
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
