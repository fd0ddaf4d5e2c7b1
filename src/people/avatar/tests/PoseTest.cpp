/*
 * Follows an avatar's pose from the data model over the wire to the joints, and tests the
 * providers that make poses for the body, eyes and eyelids. The model tests write and read bytes,
 * whole or as a delta against a previous model. The stream tests queue a model in a packet, feed
 * its bytes to AvatarModelObservable, step the stage and compare the joints with the model being
 * played. The rest cover yaw following, blink timing, and how gaze targets are scored and chosen.
 * A delta makes sense only to a reader that already holds the earlier frames, so those tests send
 * a whole frame first.
 */
#include <gtest/gtest.h>

#include "people/avatar/gaze/GazeManager.h"
#include "people/avatar/lod/AvatarLodController.h"
#include "people/avatar/pose/AvatarModelObservable.h"
#include "people/avatar/pose/AvatarTransportPacket.h"
#include "people/avatar/pose/BinaryExtensions.h"
#include "people/avatar/pose/Skeleton.h"
#include "people/avatar/providers/FaceProviders.h"
#include "platform/base/Time.h"
#include "platform/relay/WireValue.h"
#include "platform/scene/Template.h"
#include "tests/stage/Stage.h"
#include "world/interaction/rig/XRRig.h"

namespace atrium::avatar {
namespace {

using namespace test;
using scene::Node;

// All joints get the same small offset and the same bend, so a test can read any of them.
std::vector<JointPose> Hand(size_t joints, Quat hinge = {}) {
    std::vector<JointPose> hand(joints);
    for (JointPose& joint : hand) joint = {{0.01f, 0, 0.02f}, hinge};
    return hand;
}

// Gives equal models on each call, so a second call can serve as the unchanged previous frame of a
// delta. Body joint i is turned by i degrees, which makes a mix-up of joints visible.
AvatarDataModel Posed() {
    AvatarDataModel model = AvatarDataModel::Sized();
    model.rig = {{1, 2, 3}, Euler(0, 30, 0)};
    for (size_t i = 0; i < model.body.size(); ++i) model.body[i] = {{0, 0.1f, 0}, Euler(float(i), 0, 0)};
    model.handRightTracked = true;
    model.handRight = Hand(kHandJoints, Euler(30, 0, 0));
    return model;
}

TEST(AvatarDataModel, HingesBendAboutTheAxisOfTheirHandsLayout) {
    struct Case {
        size_t joints;
        Quat bend;
        float degrees;
    };
    // An older rig's hand of 24 joints bends about z, this system's 26-joint hand about x; 270 travels as -90.
    for (const Case& c : {Case{26, Euler(40, 0, 0), 40}, {24, Euler(0, 0, 40), 40}, {26, Euler(270, 0, 0), -90}}) {
        AvatarDataModel sent = Posed(), received = Posed();
        // Both sides get the same number of joints, but the receiver's are straight, so the bend
        // it ends up with must have come from the bytes.
        sent.handRight = Hand(c.joints, c.bend);
        received.handRight = Hand(c.joints);
        Bytes bytes;
        sent.Write(bytes);
        ASSERT_TRUE(AvatarDataModel::Read(bytes, received));
        const Vec3 euler = ToEuler(received.handRight[4].Rotation);
        // Reads the angle about the axis that belongs to the layout, with 270 seen as -90. The
        // allowance of 1.5 degrees leaves room for what is lost in packing.
        EXPECT_NEAR(DeltaAngle(0, c.joints < 25 ? euler.z : euler.x), c.degrees, 1.5f) << c.joints;
    }
}

TEST(AvatarDataModel, ADeltaCarriesOnlyWhatChanged) {
    AvatarDataModel sent = Posed(), previous = Posed(), received;
    Bytes full, still, moved;
    sent.Write(full);
    ASSERT_EQ(full[0], 4);  // only the right hand is tracked
    ASSERT_TRUE(AvatarDataModel::Read(full, received));
    // The untracked hand gets its joints too, to be posed by a later frame.
    EXPECT_EQ(received.handLeft.size(), size_t(kHandJoints));

    // Nothing differs from previous, so this is the size of a delta without changes, 90 bytes,
    // against which the next one is measured.
    sent.Write(still, true, previous);
    EXPECT_EQ(still.size(), 58u + 32);
    // Write marks the joints of the model it sends, so the sender can see what went into the
    // delta.
    EXPECT_FALSE(sent.body[3].Updated);

    // A face weight must differ by more than 0.01 to be sent: 0.01 stays behind and 0.011 goes.
    sent.faceWeights[7] = 0.01f;   // not a change
    sent.faceWeights[8] = 0.011f;  // a change
    sent.body[3].Rotation = Euler(20, 0, 0);
    sent.Write(moved, true, previous);
    // One joint rotation and one face weight cost nine bytes more. Had weight 7 been sent too, the
    // size would not match.
    EXPECT_EQ(moved.size(), still.size() + 8 + 1);
    EXPECT_TRUE(sent.body[3].Updated);
    // Read into the model that took the whole frame, because the delta leaves out all that did not
    // change.
    ASSERT_TRUE(AvatarDataModel::Read(moved, received));
    EXPECT_LT(Angle(received.body[3].Rotation, sent.body[3].Rotation), 0.1f);
    EXPECT_EQ(received.faceWeights[7], 0);
}

TEST(AvatarDataModel, AReaderThatKeepsTheMarksGetsWhatAnyOtherDoes) {
    // A whole frame, then deltas that carry some joints of the right hand, none, and others: the marks name the wrist
    // and what each carried, and the model ends as one read looking at every joint does, its marks and all.
    AvatarDataModel sent = Posed(), previous, plain, marked;
    sent.handLeftTracked = true;
    sent.handLeft = Hand(kHandJoints);
    MarkedJoints marks;
    const std::vector<std::vector<int>> changed = {{}, {3, 8}, {}, {8, 12, 20}, {25}};
    for (size_t frame = 0; frame < changed.size(); ++frame) {
        // The first frame is whole, so the bits of all hand joints are set. A delta starts from
        // bit 0 alone, since the wrist is marked in each frame. With joints 3 and 8 changed, the
        // mask is 1 + 8 + 256 = 265.
        uint32_t carried = frame == 0 ? (1u << kHandJoints) - 1 : 1;
        for (int joint : changed[frame]) {
            // The angle depends on the frame as well as the joint, so joint 8 really changes
            // twice: 18 degrees in frame 1 and 38 in frame 3.
            sent.handRight[size_t(joint)].Rotation = Euler(float(10 * frame + size_t(joint)), 0, 0);
            carried |= 1u << joint;
        }
        Bytes bytes;
        sent.Write(bytes, frame > 0, previous);
        // Taken after the write, so the next delta is measured against what the readers have just
        // been sent.
        previous = sent;
        ASSERT_TRUE(AvatarDataModel::Read(bytes, plain));
        ASSERT_TRUE(AvatarDataModel::Read(bytes, marked, marks));
        EXPECT_EQ(marks.handRight, carried) << frame;
        // The left hand does not change after the first frame, so the deltas mark just its wrist.
        EXPECT_EQ(marks.handLeft, frame == 0 ? carried : 1) << frame;
        for (auto [got, expected] :
             {std::pair{&marked.handRight, &plain.handRight}, {&marked.handLeft, &plain.handLeft}}) {
            for (size_t i = 0; i < kHandJoints; ++i) {
                // Exact equality, since both models were read from the same bytes and differ only
                // in the way of reading.
                EXPECT_EQ((*got)[i].Updated, (*expected)[i].Updated) << frame << ", joint " << i;
                EXPECT_EQ((*got)[i].Rotation, (*expected)[i].Rotation) << frame << ", joint " << i;
            }
        }
    }
}

TEST(AvatarDataModel, OutOfRangeValuesAreHeldToTheirFields) {
    AvatarDataModel sent = Posed(), received;
    // The weight is held at 155. The positions are held at 127 / 800 = 0.15875 m and -128 / 800 =
    // -0.16 m, so the two ends are not quite alike.
    sent.faceWeights[2] = 160;
    sent.handRight[6].Position = {0.3f, -0.3f, 0};  // beyond 127/800 m
    Bytes bytes;
    sent.Write(bytes);
    ASSERT_TRUE(AvatarDataModel::Read(bytes, received));
    EXPECT_EQ(received.faceWeights[2], 155);
    EXPECT_NEAR(received.handRight[6].Position.x, 127 / 800.f, 1e-6f);
    EXPECT_NEAR(received.handRight[6].Position.y, -128 / 800.f, 1e-6f);
}

TEST(AvatarTransportPacket, DamagedPacketsAndFramesChangeNothing) {
    AvatarDataModel model = Posed();
    AvatarTransportPacket packet;
    packet.Queue(model, 33, false);
    const ByteView written = packet.Write();
    // Copied out of the packet's view, so each damaged version can be edited on its own.
    const Bytes good(written.begin(), written.end());
    constexpr size_t lengthAt = AvatarTransportPacket::kHeadSize + 4;

    const auto withLength = [&](int64_t length) {
        Bytes bytes = good;
        // Copied byte by byte, as the length field need not be aligned for an int64_t.
        std::memcpy(bytes.data() + lengthAt, &length, sizeof length);
        return bytes;
    };
    Bytes notFinite = good;
    const float nan = std::nanf("");
    std::memcpy(notFinite.data() + AvatarTransportPacket::kHeadSize + AvatarTransportPacket::kFrameHeadSize + 1, &nan,
                4);
    const Bytes cut(good.begin(), good.end() - 1);

    // A negative length, a length that counts the whole packet though the heads come before the
    // frame, and a packet one byte short: all are refused before any frame is handed out.
    for (const Bytes& bytes : {withLength(-1), withLength(int64_t(good.size())), cut})
        EXPECT_FALSE(AvatarTransportPacket::Read(std::make_shared<const Bytes>(bytes)));
    const Bytes head(good.begin(), good.begin() + 10);
    EXPECT_FALSE(AvatarTransportPacket::Read(std::make_shared<const Bytes>(head)));

    // A frame whose length fits, but whose model ends early or is not finite, leaves the model as it was.
    Bytes shortFrame = withLength(int64_t(good.size() - lengthAt - 8 - 5));
    for (const Bytes& bytes : {shortFrame, notFinite}) {
        const auto read = AvatarTransportPacket::Read(std::make_shared<const Bytes>(bytes));
        ASSERT_TRUE(read);
        // The sent rig is at (1, 2, 3), so a position still at zero shows that a failed read does
        // not leave half of a frame in the target.
        AvatarDataModel target = AvatarDataModel::Sized(true);
        EXPECT_FALSE(read->Frames[0].Read(target));
        EXPECT_EQ(target.rig.Position, Vec3(0));
    }
    // The undamaged bytes must read well, or the refusals above would prove nothing.
    const auto read = AvatarTransportPacket::Read(std::make_shared<const Bytes>(good));
    ASSERT_TRUE(read && read->frameCount == 1);
    AvatarDataModel target;
    EXPECT_TRUE(read->Frames[0].Read(target));
    EXPECT_EQ(target.rig.Position, model.rig.Position);
}

// Between two frames only the blend is driven, and a frame only the joints that it moved: whatever changes, the
// skeleton must end up holding each played pose whole.
TEST(AvatarModelObservable, TheSkeletonHoldsEveryPlayedPose) {
    Stage stage;
    const Ref<Node> avatar = scene::Build("Remote", [](Node& root) {
        BuildSkeleton(root, root.Add<AvatarEntity>());
        root.Add<AvatarModelObservable>();
    });
    const auto& entity = *avatar->Get<AvatarEntity>();
    auto& stream = *avatar->Get<AvatarModelObservable>();
    AvatarDataModel model = AvatarDataModel::Sized(true), previous;
    model.handLeftTracked = model.handRightTracked = true;
    for (auto* hand : {&model.handLeft, &model.handRight}) *hand = Hand(kHandJoints, Euler(10, 0, 0));
    AvatarTransportPacket packet;
    int checked = 0;
    for (int frame = 1; frame <= 40; ++frame) {
        model.rig.Position = {0.02f * float(frame), 0, 0};
        model.handRight[0].Position = {0.3f, 1.2f + 0.01f * float(frame % 7), 0.3f};
        if (frame % 3 == 0) model.handRight[8].Rotation = Euler(float(frame), 0, 0);
        if (frame % 5 == 0) model.handLeft[3].Rotation = Euler(0, float(frame), 0);
        // The left hand is untracked from frame 18 to 24. Joint 12 bends at frame 20, in the
        // middle of that, and must be right once the hand is played as tracked again.
        model.handLeftTracked = frame < 18 || frame > 24;  // lost for a while, and bent meanwhile
        if (frame == 20) model.handLeft[12].Rotation = Euler(45, 0, 0);
        // The packet needs the last model sent before Queue can make a delta. The first frame goes
        // out whole, as the receiver has nothing to build on.
        packet.deltaData = previous;
        packet.Queue(model, 40, frame > 1);
        const ByteView bytes = packet.Write();
        relay::StreamReader reader(Value::Array{relay::ToWire(Bytes(bytes.begin(), bytes.end()))});
        stream.ReadStream(reader, {});
        // The one packet is used for all frames, so it is emptied before the next is queued.
        packet.Dispose();
        previous = model;
        for (int step = 0; step < 2; ++step) {
            stage.Step();
            const AvatarDataModel& played = stream.InterpolatedModel();
            for (auto [joints, poses, tracked] :
                 {std::tuple{&entity.handLeftJoints, &played.handLeft, played.handLeftTracked},
                  {&entity.handRightJoints, &played.handRight, played.handRightTracked}}) {
                // Skips a hand that is lost, or whose played pose does not have the skeleton's
                // number of joints.
                if (!tracked || poses->size() != joints->size()) continue;
                for (size_t i = 0; i < joints->size(); ++i) {
                    // The played rotation can be a blend that is not of unit length, so it is
                    // normalised before the comparison.
                    EXPECT_LT(Angle((*joints)[i]->LocalRotation(), Normalized((*poses)[i].Rotation)), 0.01f)
                        << "frame " << frame << ", joint " << i;
                    if (IsPositionedHandJoint(int(i)))
                        EXPECT_LT(Distance((*joints)[i]->LocalPosition(), (*poses)[i].Position), 1e-5f);
                }
                ++checked;
            }
        }
    }
    // Makes sure that the skips above did not empty the test. 40 frames with two steps and two
    // hands allow at most 160 comparisons.
    EXPECT_GT(checked, 100);
}

// An avatar that its level of detail hides moves what its frames say of its body, which carries its head and voice,
// but leaves its hands; seen again, it holds the played pose whole at once.
TEST(AvatarModelObservable, AHiddenAvatarLeavesItsHandsUntilItIsSeen) {
    Stage stage;
    const Ref<Node> avatar = scene::Build("Remote", [](Node& root) {
        BuildSkeleton(root, root.Add<AvatarEntity>());
        root.Add<AvatarModelObservable>();
        root.Add<AvatarLodController>();
    });
    const auto& entity = *avatar->Get<AvatarEntity>();
    auto& stream = *avatar->Get<AvatarModelObservable>();
    auto& levelOfDetail = *avatar->Get<AvatarLodController>();
    // Set by hand, so that the calls to SetLod in this test decide alone whether the avatar is
    // seen.
    levelOfDetail.initialized = true;
    levelOfDetail.SetLod(true, 0);
    AvatarDataModel model = AvatarDataModel::Sized(true), previous;
    model.handRightTracked = true;
    model.handRight = Hand(kHandJoints, Euler(10, 0, 0));
    AvatarTransportPacket packet;
    const auto send = [&](int frame) {
        model.rig.Position = {0.05f * float(frame), 0, 0};
        model.body[kHeadJoint].Rotation = Euler(0, 2 * float(frame), 0);
        model.handRight[0].Position = {0.3f, 1.2f + 0.01f * float(frame), 0.3f};
        model.handRight[8].Rotation = Euler(float(frame), 0, 0);
        packet.deltaData = previous;
        packet.Queue(model, 40, frame > 1);
        const ByteView bytes = packet.Write();
        relay::StreamReader reader(Value::Array{relay::ToWire(Bytes(bytes.begin(), bytes.end()))});
        stream.ReadStream(reader, {});
        packet.Dispose();
        previous = model;
        for (int step = 0; step < 4; ++step) stage.Step();
    };
    for (int frame = 1; frame <= 10; ++frame) send(frame);
    levelOfDetail.SetLod(false, 0);
    // Taken right after hiding, as the values the hand must keep while twenty more frames arrive.
    const Vec3 wrist = entity.handRightJoints[0]->LocalPosition();
    const Quat finger = entity.handRightJoints[8]->LocalRotation();
    for (int frame = 11; frame <= 30; ++frame) send(frame);
    // Its frames are played as they come, a little behind the room's clock.
    EXPECT_GT(avatar->Position().x, 0.05f * 25);
    EXPECT_GT(Angle(entity.bodyJoints[kHeadJoint]->LocalRotation(), Euler(0, 20, 0)), 20.f);
    // Compared exactly, because a hidden hand is not driven at all; even a tiny blend step would
    // show.
    EXPECT_EQ(entity.handRightJoints[0]->LocalPosition(), wrist);
    EXPECT_EQ(entity.handRightJoints[8]->LocalRotation(), finger);

    levelOfDetail.SetLod(true, 0);
    // A single step must be enough. Frames carry only the joints that moved, so the whole pose has
    // to be put on the skeleton when the avatar is seen again.
    stage.Step();
    const AvatarDataModel& played = stream.InterpolatedModel();
    EXPECT_LT(Distance(avatar->Position(), played.rig.Position), 1e-5f);
    for (size_t i = 0; i < entity.handRightJoints.size(); ++i) {
        EXPECT_LT(Angle(entity.handRightJoints[i]->LocalRotation(), Normalized(played.handRight[i].Rotation)), 0.01f)
            << "joint " << i;
    }
    EXPECT_LT(Angle(entity.bodyJoints[kHeadJoint]->LocalRotation(), Normalized(played.body[kHeadJoint].Rotation)),
              0.01f);
}

TEST(AvatarPoseProviderTrackingHalf, TheBodyFollowsTheHeadsYawWithoutOvershooting) {
    Stage stage;
    Node& rig = Node::Create("Rig");
    // Pitched by 10 as well as turned by 90, so the test can tell that the body takes the yaw
    // alone and leaves the pitch to the neck.
    Node& head = rig.AddChild("Head", {0, 1.6f, 0}, Euler(10, 90, 0));
    rig.Add<interaction::XRRig>([&](interaction::XRRig& record) { record.cameraTransform = head; });
    auto& provider = rig.AddChild("Body").Add<AvatarPoseProviderTrackingHalf>();
    std::vector<JointPose> body(kBodyJoints, JointPose{kUp * kJointSpacing, {}});
    stage.frameSeconds = 0.2f;  // four times the frame time from which the follow used to overshoot
    for (int frame = 0; frame < 3; ++frame) {
        stage.Step();
        provider.UpdatePose(body);
        // Asked for in the first frame already, and again in the next two, so both a slow follow
        // and a swing past 90 would fail.
        EXPECT_NEAR(ToEuler(body[1].Rotation).y, 90, 0.01f) << frame;
    }
    // The neck is where the rig puts it, and turns as the head does.
    const Vec3 neck = body[1].Position + body[2].Position + body[3].Position + body[4].Position;
    EXPECT_LT(Distance(neck, head.Position() + head.Rotation() * interaction::XRRig::EyeOffset), 1e-5f);
    // The body's yaw followed by the neck's own turn must add up to the head's whole rotation.
    EXPECT_LT(Angle(body[1].Rotation * body[4].Rotation, head.Rotation()), 0.01f);
}

TEST(AvatarBlendShapeBlinkProvider, BlinksAfterEachPauseInTurn) {
    Stage stage;
    stage.frameSeconds = 0.01f;
    auto& blink = Node::Create("Face").Add<AvatarBlendShapeBlinkProvider>();
    std::vector<float> weights(kFaceWeights);
    std::vector<double> starts, lengths;
    double began = 0;
    bool was = false;
    // 6000 frames of 10 ms make a minute. The eight pauses below add up to 54.5 seconds, so nine
    // blinks fit in.
    for (int frame = 0; frame < 6000; ++frame) {
        stage.Step();
        blink.UpdatePose(weights);
        // Records the moment a blink begins and, in the next line, its length once it is over, by
        // comparing with the state of the frame before.
        if (blink.IsBlinking() && !was) starts.push_back(began = Time::Now());
        if (!blink.IsBlinking() && was) lengths.push_back(Time::Now() - began);
        was = blink.IsBlinking();
        EXPECT_LE(weights[FaceIndex(FaceSlot::eyesClosed)], 100);
    }
    ASSERT_GE(starts.size(), 9u);
    const float pauses[] = {6, 5, 8, 5, 8, 10, 6.5f, 6};
    // From one start to the next is a blink and a pause, so the blink's length is taken off. The
    // allowance of 15 ms covers the 10 ms frames.
    for (size_t i = 0; i < 8; ++i) EXPECT_NEAR(starts[i + 1] - starts[i] - lengths[i], pauses[i], 0.015) << i;
    for (double length : lengths) EXPECT_TRUE(length >= 0.07 - 0.011 && length <= 0.17 + 0.011) << length;
}

TEST(AvatarBlendShapeEyeGazeProvider, TheEyesTurnTowardsTheGazeWithinTheirLimits) {
    Stage stage;
    auto& manager = Node::Create("Gaze").Add<GazeManager>();
    auto& eyes = Node::Create("Head").Add<AvatarBlendShapeEyeGazeProvider>();
    struct Case {
        Vec3 direction;
        FaceSlot slot;
        float weight;
        FaceSlot other;
        float otherWeight;
    };
    const auto yawed = [](float degrees) { return Euler(0, degrees, 0) * kForward; };
    const auto pitched = [](float degrees) { return Euler(degrees, 0, 0) * kForward; };
    // A yaw of 10 gives 50 on the left eye and 40 on the right, as if full weight were reached at
    // 20 and 25 degrees. A yaw of 30 is past both and stays at 100. A negative pitch looks up.
    for (const Case& c : {Case{yawed(30), FaceSlot::lookRight_Leye, 100, FaceSlot::lookRight_Reye, 100},
                          {yawed(10), FaceSlot::lookRight_Leye, 50, FaceSlot::lookRight_Reye, 40},
                          {pitched(-4), FaceSlot::lookUp, 50, FaceSlot::lookDown, 0},
                          {pitched(30), FaceSlot::lookDown, 100, FaceSlot::lookUp, 0},
                          {kUp, FaceSlot::lookUp, 100, FaceSlot::lookLeft_Leye, 0},
                          {kForward, FaceSlot::lookRight_Reye, 0, FaceSlot::lookLeft_Reye, 0}}) {
        // Written straight into the manager. The stage is not stepped in this test, so no update
        // of the manager comes between this and the eyes.
        manager.CurrentGazePosition = c.direction * 2.f;
        std::vector<float> weights(kFaceWeights);
        eyes.UpdatePose(weights);
        EXPECT_NEAR(weights[FaceIndex(c.slot)], c.weight, 0.05f) << c.direction.x << c.direction.y;
        EXPECT_NEAR(weights[FaceIndex(c.other)], c.otherWeight, 0.05f);
    }
}

TEST(GazeManager, ScoresTargetsInTheViewingConeAndRestsAheadOtherwise) {
    Stage stage;
    Node& rig = Node::Create("Rig");
    Node& head = rig.AddChild("Head");
    rig.Add<interaction::XRRig>([&](interaction::XRRig& record) { record.cameraTransform = head; });
    auto& manager = Node::Create("Gaze").Add<GazeManager>();
    Node& eyes = Node::Create("Eyes");
    eyes.Add<GazeTarget>().type = GazeTargetType::AvatarEyes;
    struct Case {
        Vec3 where;
        bool attracts;
    };
    // 30.1 degrees off at 1 m is outside the cone of 60; at 0.5 m it opens to about 73.6; close by, all counts.
    for (const Case& c : {Case{kForward, true},
                          {Euler(0, 30.1f, 0) * kForward, false},
                          {Euler(0, 73, 0) * kForward * 0.5f, true},
                          {Euler(0, 75, 0) * kForward * 0.5f, false},
                          {-kForward * 0.1f, true}}) {
        eyes.SetPosition(c.where);
        // Half a second gives the manager time to choose again after the target has moved.
        stage.Run(0.5s);
        EXPECT_EQ(manager.CurrentTargetId() == eyes.Get<GazeTarget>()->ID(), c.attracts) << c.where.x << c.where.z;
    }
    // The last case left the target attracting the gaze, so this shows it being given up: the id
    // goes to -1 and the gaze returns to about 2 m ahead.
    eyes.Get<GazeTarget>()->SetEnabled(false);
    stage.Run(3s);
    EXPECT_EQ(manager.CurrentTargetId(), -1);
    EXPECT_LT(Distance(manager.CurrentGazePosition, kForward * 2.f), 0.2f);

    // An eye of the scene looks where the gaze rests.
    Node& eye = Node::Create("Eye");
    eye.SetPosition({1, 0.5f, -1});
    eye.Add<AvatarEyeController>().eyeTransform = eye;
    stage.Step();
    // A dot product of 0.999 allows the eye to be about 2.5 degrees off.
    EXPECT_GT(Dot(eye.Forward(), Normalized(manager.CurrentGazePosition - eye.Position())), 0.999f);
}

TEST(GrabbableGazeTarget, CountsUntilItIsLetGoAndAgainWhileItIsHeld) {
    Stage stage;
    auto& manager = Node::Create("Gaze").Add<GazeManager>();
    Node& tool = Node::Create("Tool");
    auto& grabbable = tool.Add<toolkit::Interactable>();
    // The gaze target sits on a child of the tool, so it has to find the Interactable on the node
    // above it.
    tool.AddChild("Look").Add<GrabbableGazeTarget>();
    stage.Step();
    EXPECT_EQ(manager.TargetCount(), 1u);
    grabbable.OnReleased({});
    EXPECT_EQ(manager.TargetCount(), 0u);
    // The target must stay out over several frames. Just being enabled does not bring it back; the
    // grab below does.
    stage.Step(5);
    EXPECT_EQ(manager.TargetCount(), 0u);
    grabbable.OnGrabbed({});
    EXPECT_EQ(manager.TargetCount(), 1u);
}

TEST(PriorityCalculationJob, ScoresByTypeWeightDistanceAndAngle) {
    const Vec3 positions[] = {kForward};
    const int types[] = {int(GazeTargetType::AvatarEyes)};
    const float weights[] = {1};
    const uint8_t moving[] = {0};
    GazeResult results[1];
    // The job is given the local arrays above, so they must outlive it, and Execute writes its
    // score into results.
    const PriorityCalculationJob job{.Positions = positions,
                                     .Types = types,
                                     .Weights = weights,
                                     .IsMoving = moving,
                                     .ObserverForward = kForward,
                                     .ViewCosineThreshold = std::cos(30 * kDegToRad),
                                     .Results = results};
    job.Execute(0);
    // With weight 1, 1 m away and straight ahead, the score comes to about 148.1.
    EXPECT_NEAR(results[0].Priority, 200 / 1.35f, 0.1f);
}

}  // namespace
}  // namespace atrium::avatar
