/*
 * Checks avatars first as bytes, by writing a pose model and reading it back, and then as several
 * guests in one room watch each other. The fixture gives a guest a camera rig, avatar services and
 * a name; a test acts as one guest, lets time run and inspects another guest's scene. Rig, login
 * and relay state come from static accessors that follow the guest made current by Use(), so a
 * test switches guest before it acts or looks. Later tests send damaged poses, frames and
 * announcements and expect the receiver's state to stay as it was.
 */
#include "foundation/model/wire/Vocabulary.h"
#include "foundation/session/LoginState.h"
#include "people/avatar/Avatar.h"
#include "people/avatar/Register.h"
#include "people/avatar/art/Presets.h"
#include "people/avatar/body/AvatarBodyParts.h"
#include "people/avatar/classic/HeadsetHandGlue.h"
#include "people/avatar/pose/AvatarEntity.h"
#include "people/avatar/pose/AvatarModelObservable.h"
#include "people/avatar/pose/AvatarParts.h"
#include "people/avatar/pose/Skeleton.h"
#include "people/avatar/spawn/NetworkManager.h"
#include "people/avatar/spawn/PlayerHighlighter.h"
#include "platform/graphics/Camera.h"
#include "platform/scene/Template.h"
#include "platform/toolkit/rig/Rig.h"
#include "world/interaction/rig/XRRig.h"
#include "world/room/tests/Party.h"

namespace atrium::avatar {
namespace {

using namespace std::chrono_literals;
using scene::Node;

std::vector<JointPose> HandOf(const HandPose& pose) {
    return {pose.begin(), pose.end()};
}

// The delta is read into the model that the full write has already filled, so the two reads must
// stay in this order. The sizes are pinned to the byte, 246 in full and 90 as a delta, so a change
// of wire layout fails here.
TEST(AvatarDataModel, TravelsWholeOrAsADeltaAndRefusesDamage) {
    AvatarDataModel sent = AvatarDataModel::Sized(true), received;
    sent.rig.Position = {1, 2, 3};
    sent.handRightTracked = true;
    sent.handRight = HandOf(CurledHand(xr::Side::Right, 0, 1, 0));
    sent.handRight[9].Rotation = Euler(115, 0, 0);  // a finger bent further than a right angle
    // Odd weights are altered rather than refused: after the trip 160 arrives as 155 and the NaN
    // as 0.
    sent.faceWeights[3] = 160;
    sent.faceWeights[4] = std::nanf("");
    Bytes full, delta;
    sent.Write(full, false, sent);
    sent.Write(delta, true, sent);
    EXPECT_EQ(full.size(), 129u + 117);
    EXPECT_EQ(delta.size(), 58u + 32);

    // Both copies overwrite the float that starts at byte 1. Four 0xFF bytes make a NaN, while
    // 2e38 is finite, below the float limit of about 3.4e38, so refusing it takes a range check
    // besides the test for finite values.
    Bytes notFinite = full, farAway = full;
    std::fill_n(notFinite.begin() + 1, 4, 0xFF);
    const float far = 2e38f;
    std::memcpy(farAway.data() + 1, &far, sizeof far);
    EXPECT_FALSE(AvatarDataModel::Read(notFinite, received) || AvatarDataModel::Read(farAway, received));
    // One missing byte must fail as well. The failed reads may not leave a half-filled model
    // behind, hence the empty body before the first good read.
    EXPECT_FALSE(AvatarDataModel::Read(ByteView(full).first(full.size() - 1), received));
    EXPECT_TRUE(received.body.empty());

    ASSERT_TRUE(AvatarDataModel::Read(full, received) && AvatarDataModel::Read(delta, received));
    EXPECT_EQ(received.rig.Position, sent.rig.Position);
    EXPECT_EQ(received.faceWeights[3], 155);
    EXPECT_EQ(received.faceWeights[4], 0);
    for (int joint : {8, 9}) EXPECT_LT(Angle(received.handRight[joint].Rotation, sent.handRight[joint].Rotation), 2);
}

/// Opens the mouth as far as it is told.
class OpenMouth : public scene::Component, public IAvatarBlendShapeProvider {
public:
    float jaw = 0;
    bool IsTracked() const override { return true; }
    void SetTracked(bool) override {}
    void UpdatePose(std::span<float> weights) override { weights[FaceIndex(FaceSlot::jawDrop)] = jaw; }
};

/// A login manager that has not yet checked the stored login.
class CheckingLogin : public scene::Component, public session::ILoginActions {
public:
    Task<> JoinWorkspace(model::Workspace, bool) override { co_return; }
    void PortalLogin() override {}
    void Logout() override {}
};

class Avatars : public test::Party {
protected:
    // Furnish reads this, so a test has to set it before Join().
    bool loginBeingChecked = false;

    void Furnish() override {
        if (loginBeingChecked) {
            session::LoginState::Current().actions = Node::Create("Login").Add<CheckingLogin>();
            session::LoginState::Current().IsReady = false;
        }
        Register();
        AddAvatarParts([](Node& avatar, Node& mouth, bool isLocal) {
            mouth.AddChild(isLocal ? "Own" : "Other");
            if (isLocal) avatar.Add<OpenMouth>();
        });
        scene::Build("Rig", [](Node& root) {
            const Ref<Node> head = root.AddChild("Head");
            head->tag = "MainCamera";
            head->Add<graphics::Camera>();
            root.Add<toolkit::Rig>().head = head;
            root.Add<interaction::XRRig>([&](interaction::XRRig& rig) { rig.cameraTransform = head; });
            AddAvatarServices(root);
        });
        relay::Client::Current().Me().SetName("Ada");
    }

    // Looks up an actor's avatar as this guest has it, under the guest's own play area. The guest
    // stays current afterwards, so a test that goes on as somebody else must call Use() again. The
    // result is empty when the guest has no avatar for that actor; actors are numbered from 1 in
    // the order of joining.
    static Ref<Node> Seen(Guest& guest, int actor) {
        guest.Use();
        return toolkit::Rig::PlayArea()->GetInChildren<NetworkManager>()->AvatarOf(actor);
    }
};

TEST_F(Avatars, OthersSeeTheNameTheLookAndTheMotionUntilTheUserLeaves) {
    Guest &first = Join(), &second = Join();
    Run(0.5s);
    ASSERT_TRUE(Seen(first, 2));
    ASSERT_TRUE(Seen(second, 1));
    EXPECT_EQ(Seen(second, 1)->name, "RemoteAvatar-1");
    EXPECT_EQ(Seen(second, 1)->GetInChildren<PlayerHighlighter>()->playerName->text, "Ada");

    first.Use();
    model::AvatarLook look = Presets()[0];
    look.name = "Sunday best";
    Avatar::Publish(look);
    // Moving the play area rather than the head shows that the remote head lands in world space:
    // the result must include both the shift by (2, 0, 3) and the quarter turn.
    toolkit::Rig::PlayArea()->SetWorldPose({{2, 0, 3}, Euler(0, 90, 0)});
    const Pose eyes = toolkit::Rig::Head()->WorldPose();
    Run(1s);
    EXPECT_EQ(Seen(second, 1)->Get<Avatar>()->Look().name, look.name);
    const Pose head = Seen(second, 1)->FindDeep("head_JNT")->WorldPose();
    // The rig's head stands for the eyes, while head_JNT is a joint, so the point kEyesInHead is
    // carried through the joint's pose before the positions are compared.
    EXPECT_LT(Distance(head * kEyesInHead, eyes.position), 0.01f);
    EXPECT_LT(Angle(head.rotation, eyes.rotation), 1);

    // Text that cannot be parsed leads to a look named "New AvatarObj"; the look worn before is
    // not kept.
    first.Use().Me().SetProperty(model::player_key::kAvatarLook, "{broken");
    Run(0.3s);
    EXPECT_EQ(Seen(second, 1)->Get<Avatar>()->Look().name, "New AvatarObj");

    first.Use().LeaveRoom();
    Run(0.3s);
    EXPECT_FALSE(Seen(second, 1));
}

TEST_F(Avatars, TheUsersOwnAvatarPicksItsLookOnceTheLoginIsChecked) {
    loginBeingChecked = true;
    Guest& first = Join();
    Run(6s);  // longer than the wait for a saved look
    EXPECT_TRUE(first.Use().Me().Property(model::player_key::kAvatarLook).IsNull());
    session::LoginState::Current().IsReady = true;
    Run(0.5s);
    EXPECT_FALSE(first.Use().Me().Property(model::player_key::kAvatarLook).IsNull());
}

TEST_F(Avatars, AHatThatHidesHairReachesThoseInTheRoomAndThoseWhoComeLater) {
    Guest &first = Join(), &second = Join();
    Run(0.5s);
    first.Use();
    Avatar::Publish(Presets()[5]);  // a beanie, over a buzz cut
    const auto wears = [&](Guest& guest, const char* part) { return bool(Seen(guest, 1)->FindDeep(part)); };
    Run(0.5s);
    EXPECT_TRUE(wears(second, "hat_Beanie_LOD0"));
    EXPECT_FALSE(wears(second, "Haircut_Buzz_LOD0"));
    EXPECT_TRUE(wears(second, "Beard_LOD0"));
    // Joins after the look was published, so it cannot have witnessed the change and must get the
    // look from what the room still holds.
    Guest& late = Join();
    Run(1s);
    EXPECT_TRUE(wears(late, "hat_Beanie_LOD0"));
    EXPECT_FALSE(wears(late, "Haircut_Buzz_LOD0"));
    // Each sees the others' faces, and not their own.
    first.Use();
    EXPECT_FALSE(toolkit::Rig::PlayArea()->GetInChildren<AvatarFace>(scene::Search::All));
}

TEST_F(Avatars, OtherModulesAddPartsAndTheLocalFaceReachesTheOthers) {
    Guest &first = Join(), &second = Join();
    Run(0.5s);
    ASSERT_TRUE(Seen(second, 1));
    first.Use();
    EXPECT_TRUE(toolkit::Rig::PlayArea()->FindDeep("Own"));
    const Ref<Node> mouth = Seen(second, 1)->FindDeep("MouthAnchor");
    ASSERT_TRUE(mouth && mouth->FindDeep("Other"));
    const auto face = Seen(second, 1)->GetInChildren<AvatarFace>(scene::Search::All);
    // Goes through face when called, not here, so the assertion on the next line still comes
    // before the first dereference.
    const auto jaw = [&] { return face->ActiveBodyComponent->mesh->BlendShapeWeight(FaceIndex(FaceSlot::jawDrop)); };
    ASSERT_TRUE(face && face->ActiveBodyComponent);
    EXPECT_EQ(jaw(), 0);

    first.Use();
    toolkit::Rig::PlayArea()->GetInChildren<OpenMouth>()->jaw = 100;
    Run(0.5s);
    second.Use();
    EXPECT_NEAR(jaw(), 100, 1);
}

TEST_F(Avatars, ADummyCopiesTheUsersMotionThroughTheCodec) {
    Guest& first = Join();
    const Ref<AvatarEntity> dummy = scene::Build("Dummy",
                                                 [](Node& root) {
                                                     auto& entity = root.Add<AvatarEntity>(
                                                         [](AvatarEntity& e) { e.AvatarType = AvatarTypeEnum::Dummy; });
                                                     BuildSkeleton(root, entity);
                                                     root.Add<AvatarModelObservable>();
                                                 },
                                                 {.parent = toolkit::Rig::PlayArea()})
                                        .Get<AvatarEntity>();
    // Moved after the dummy is built, so a pose copied once at creation would not match.
    toolkit::Rig::Head()->SetLocalPose({{0.2f, 1.5f, 0.4f}, Euler(0, 40, 0)});
    Run(0.5s);
    first.Use();
    const Pose head = dummy->bodyJoints[kHeadJoint]->WorldPose();
    EXPECT_LT(Distance(head * kEyesInHead, toolkit::Rig::Head()->Position()), 0.01f);
    EXPECT_LT(Angle(head.rotation, toolkit::Rig::Head()->Rotation()), 1);
}

TEST_F(Avatars, APeersDamagedPoseIsDroppedAndChangesNothing) {
    Guest &first = Join(), &second = Join();
    Run(0.5s);
    const Ref<Node> seen = Seen(second, 1);
    ASSERT_TRUE(seen);
    auto& stream = *seen->Get<AvatarModelObservable>();
    const size_t queued = stream.QueuedFrames();
    const AvatarDataModel before = stream.InterpolatedModel();
    // Eleven leading bytes, then four bytes and an eight-byte length for the frame: 11 + 4 + 8 =
    // 23, the whole buffer. The length claims 1000 bytes where none are left, so it has to be
    // compared with the remainder before use.
    Bytes forged(11 + 12, 0);
    forged[10] = 1;               // one frame
    const int64_t length = 1000;  // longer than what follows
    std::memcpy(forged.data() + 11 + 4, &length, sizeof length);
    for (const Bytes& bytes : {forged, Bytes{1, 2, 3}}) {
        relay::StreamReader reader(Value::Array{relay::ToWire(bytes)});
        EXPECT_THROW(stream.ReadStream(reader, {}), ValueError);
    }
    EXPECT_EQ(stream.QueuedFrames(), queued);
    EXPECT_EQ(stream.InterpolatedModel().rig.Position, before.rig.Position);
    (void)first;
}

// Lays out a frame as four bytes of sequence, four of size in the machine's byte order, and the
// payload. The size is a separate argument so that a test can make it disagree with the payload.
Bytes Framed(int32_t sequence, uint32_t size, ByteView payload) {
    Bytes framed(8);
    std::memcpy(framed.data(), &sequence, 4);
    std::memcpy(framed.data() + 4, &size, 4);
    framed.insert(framed.end(), payload.begin(), payload.end());
    return framed;
}

TEST_F(Avatars, AnOlderAvatarsPacketsReachTheOthersAndDamagedOnesAreDropped) {
    Guest& first = Join();
    const int id = Spawn(first, "Avatars/ClassicAvatar");
    Run(0.5s);
    EXPECT_EQ(first.At<PhotonAvatarView>(id).PendingPackets(), 0u);  // alone, nothing is recorded

    Guest& second = Join();
    first.Use();
    toolkit::Rig::Head()->SetLocalPosition({0.3f, 1.7f, 0.2f});
    Run(1s);
    auto& driver = second.At<classic::ClassicRemoteDriver>(id);
    EXPECT_GT(driver.LastSequence(), 10);
    const Pose head = second.NodeAt(id).FindDeep("Head")->LocalPose();
    EXPECT_LT(Distance(head.position, {0.3f, 1.7f, 0.2f}), 1e-4f);

    auto& view = second.At<PhotonAvatarView>(id);
    Bytes payload;
    first.Use();
    // Keeps the latest packet the sender records, because the accepted case below needs a payload
    // that passes as a real packet.
    first.At<classic::ClassicAvatar>(id).PacketRecorded.Add(
        [&](const classic::ClassicPacket& packet) { payload = packet.data; });
    Run(0.1s);
    ASSERT_FALSE(payload.empty());
    second.Use();
    struct Case {
        Bytes framed;
        bool queued;
    };
    const Bytes large(900, 7);
    // In order: seven bytes cannot hold the eight-byte header; the size claims one byte more than
    // follows; 0xFFFFFFFF plus the header would wrap to 7 in 32 bits, so such a sum cannot serve
    // as the bound; 900 bytes match their size but are no packet; the recorded payload is
    // accepted.
    for (const Case& c : {Case{Bytes(7, 0), false},
                          {Framed(1, uint32_t(payload.size() + 1), payload), false},
                          {Framed(2, 0xFFFFFFFF, payload), false},
                          {Framed(3, uint32_t(large.size()), large), false},
                          {Framed(4, uint32_t(payload.size()), payload), true}}) {
        const size_t before = driver.Queued();
        EXPECT_EQ(view.DeserializeAndQueuePacketData(c.framed), c.queued);
        EXPECT_EQ(driver.Queued(), before + (c.queued ? 1 : 0));
    }
    // A large payload grows the receive buffer, which keeps its size from then on.
    EXPECT_EQ(view.ReceiveBufferSize(), 1028u);

    // A stream stops at its first item that is not a packet.
    const size_t before = driver.Queued();
    // The leading number is taken and frame 5 is queued. Then a bare number stands where the next
    // frame is due, so frame 6 behind it is not reached: one more packet, not two.
    relay::StreamReader stream(
        Value::Array{relay::ToWire(int32_t(1000)), relay::ToWire(Framed(5, uint32_t(payload.size()), payload)),
                     relay::ToWire(int32_t(5)), relay::ToWire(Framed(6, uint32_t(payload.size()), payload))});
    view.ReadStream(stream, {});
    EXPECT_EQ(driver.Queued(), before + 1);
}

TEST_F(Avatars, NobodyAnnouncesAnAvatarOrANameForAnotherPlayer) {
    Guest &first = Join(), &second = Join();
    // Announces an avatar for actor 3, a number nobody holds yet. The third guest joins after the
    // check, since its real avatar would make the lookup succeed.
    first.Use().Raise(model::PhotonEvents::InstantiateVrAvatarEventCode, Value::Array{3, 30001});
    Run(0.3s);
    EXPECT_FALSE(Seen(second, 3));

    Guest& third = Join();
    Run(0.5s);

    const Ref<relay::View> firsts = Seen(second, 1)->Get<relay::View>();
    // Seen made the second guest current, so the call goes out from it, for a view that belongs to
    // the first. The third guest, neither sender nor owner, is the witness and must keep the
    // owner's name.
    firsts->Call(relay::Target::Others, model::remote_call::kPlayerName, firsts->Id(), "Mallory");
    Run(0.3s);
    EXPECT_EQ(Seen(third, 1)->GetInChildren<PlayerHighlighter>()->playerName->text, "Ada");
}

}  // namespace
}  // namespace atrium::avatar
