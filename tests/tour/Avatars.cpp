// The built-in looks, side by side and from near, and the hand poses.

#include "people/avatar/Avatar.h"
#include "people/avatar/Register.h"
#include "people/avatar/art/HeadMeshes.h"
#include "people/avatar/art/Presets.h"
#include "people/avatar/body/AvatarBodyParts.h"
#include "people/avatar/pose/AvatarEntity.h"
#include "people/avatar/pose/Skeleton.h"
#include "people/avatar/providers/AvatarHandPoseProviderController.h"
#include "people/avatar/spawn/AvatarMirror.h"
#include "people/avatar/spawn/PlayerHighlighter.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/Rendering.h"
#include "platform/graphics/theme/Furniture.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Template.h"
#include "tests/stage/Stage.h"
#include "tests/tour/Tour.h"

namespace atrium::tour {

namespace {

using namespace avatar;
using interaction::HandPoseDefinition;
using scene::Node;

// The joints are copied in order into the vector that the data model's hand fields take; Waving
// then overwrites element 0 to place the hand.
std::vector<JointPose> Hand(xr::Side side, float curl) {
    const HandPose pose = CurledHand(side, curl, 0, curl);
    return {pose.begin(), pose.end()};
}

/// Facing -z, or turned by `yaw`.
AvatarDataModel Waving(const AvatarEntity& entity, float x, float curl, float yaw = 180) {
    // Starts from a copy of the entity's own model, so whatever is not set below keeps the
    // entity's values. The hands and the body are given relative to the rig, which is why one set
    // of numbers serves any x and yaw.
    AvatarDataModel pose = entity.avatarDataModel;
    pose.rig = {{x, 0, 0}, Euler(0, yaw, 0)};
    pose.body[1].Position = {0, 1.05f, 0};
    pose.handLeftTracked = pose.handRightTracked = true;
    pose.handLeft = Hand(xr::Side::Left, curl);
    // Has to follow the assignment of the whole hand, which would otherwise replace this joint
    // again.
    pose.handLeft[0] = {{-0.19f, 1.1f, 0.2f}, Euler(-10, 30, 60)};
    pose.handRight = Hand(xr::Side::Right, 0);
    pose.handRight[0] = {{0.23f, 1.36f, 0.18f}, Euler(-80, 0, 0)};
    return pose;
}

/// A definition with every finger pressing its control.
HandPoseDefinition Pressing(HandPoseDefinition d) {
    // The argument is a copy, so the loaded definition keeps its own rest poses. Overwriting rest
    // is enough, as the caller hands the result to SetRestPoses.
    d.trigger.rest = d.trigger.press;
    d.grip.rest = d.grip.press;
    d.ringFinger.rest = d.ringFinger.press;
    d.pinkyFinger.rest = d.pinkyFinger.press;
    // Unlike the four above, this rest pose comes from another control: the stick's centre takes
    // the press of button B.
    d.stickCenter.rest = d.buttonB.press;
    return d;
}

// Serves both as the place of the line-up shot and as the point each person is turned to, so the
// two cannot drift apart.
constexpr Vec3 kLineUpCamera{0, 1.5f, -2.4f};
constexpr const char* kChest = "root_JNT/body_JNT/chest_JNT";

}  // namespace

void Avatars(Album& album) {
    test::Stage stage;
    avatar::Register();
    scene::Build("Room", [](Node& root) {
        graphics::theme::AddDaylight(root, 35, 25);
        graphics::theme::AddFloor(root, {12, 10});
        graphics::theme::AddWall(root, {12, 4}, {0, 0, 2});
        // Behind the mirror; the sun comes over it, so it throws no shadow on the line-up.
        Node& back = graphics::theme::AddWall(root, {12, 4}, {0, 0, -5}, 180);
        for (const auto& renderer : back.GetAllInChildren<graphics::MeshRenderer>()) renderer->castsShadows = false;
    });
    auto& camera = Node::Create("Camera").Add<graphics::Camera>();
    camera.GetNode().tag = "MainCamera";
    // Kept beyond the loop: the tags are moved later, and the second person is used again for the
    // faces.
    std::vector<Ref<Node>> people;
    // People stand 0.65 m apart, starting at -1.95, so the second is at -1.3 and the third at
    // -0.65. The close-up aims between these two, and the faces at the end rely on the second's
    // place.
    for (float x = -1.95f; const model::AvatarLook& look : Presets()) {
        Node& person = scene::Build(look.name, BuildRemoteAvatar);
        people.push_back(person);
        person.Get<Avatar>()->Wear(look);
        person.GetInChildren<PlayerHighlighter>()->UpdateName(look.name);
        person.GetInChildren<PlayerHighlighter>()->SetNametagLookAtCamera(camera);
        stage.Step();
        AvatarEntity& entity = *person.Get<AvatarEntity>();
        // Each turns to the camera of the line-up, so that no raised hand comes before a face.
        const float towardsCamera = std::atan2(-x, kLineUpCamera.z) * kRadToDeg;
        // Only the first two, at -1.95 and -1.3, get the slightly bent left hand; from -0.65 on it
        // is fully curled. The yaw follows from the direction to the camera: at x = -1.95,
        // atan2(1.95, -2.4) gives about 141 degrees, a turn from -z towards the middle.
        entity.DrivePose(Waving(entity, x, x > -1 ? 1 : 0.2f, towardsCamera));
        x += 0.65f;
    }
    // Moves the camera first and steps twice before the picture, so that the name tags, which were
    // given this camera, can follow it.
    auto shoot = [&](std::string_view title, Vec3 from, Vec3 at) {
        camera.GetNode().SetPosition(from);
        camera.GetNode().LookAt(at);
        stage.Step(2);
        graphics::SaveScreenshot(camera, album.Next(title));
    };
    // Without a voice session the tags stay where they were made; they go over the chest, as in a room.
    stage.Step();
    for (const Ref<Node>& person : people)
        person->GetInChildren<PlayerHighlighter>()->GetNode().SetPosition(person->Find(kChest)->Position());
    shoot("line-up", kLineUpCamera, {0, 1.3f, 0});
    shoot("close-up", {-0.98f, 1.55f, -0.85f}, {-0.98f, 1.5f, 0});

    // Right hands in the poses that hold a controller, palm to the left, from the rest pose to the grab.
    const auto poseOf = [](const char* name) { return *scene::LoadResource<const HandPoseDefinition>(name); };
    const HandPoseDefinition poses[] = {poseOf("DefaultMetaRestPose"), poseOf("Pico4OpenXR"),
                                        Pressing(poseOf("DefaultMetaRestPose")), poseOf("DefaultGrabPose")};
    Node& provider = Node::Create("Provider");
    auto& fingers = provider.Add<AvatarHandPoseProviderController>();
    float x = 3.45f;
    for (const HandPoseDefinition& definition : poses) {
        Node& person = scene::Build("Hands", BuildRemoteAvatar);
        person.Get<Avatar>()->Wear(Presets()[1]);
        stage.Step();
        AvatarEntity& entity = *person.Get<AvatarEntity>();
        AvatarDataModel pose = entity.avatarDataModel;
        // The rig goes 5 m below the floor and the hand 6.3 m above the rig, so the hand ends at
        // 1.3 m, the height the camera looks at, with the body out of the picture.
        pose.rig = {{x, -5, 0}, {}};
        pose.handRightTracked = true;
        fingers.SetRestPoses(pose.handRight, definition);
        // Set after SetRestPoses, so that the hand's own place is the last thing written to joint
        // 0.
        pose.handRight[0] = {{0, 6.3f, 0}, Euler(0, -90, 0)};
        entity.DrivePose(pose);
        x += 0.24f;
    }
    shoot("hand-poses", {3.73f, 1.44f, -0.56f}, {3.73f, 1.3f, 0});

    // Someone before a mirror, seen over the shoulder.
    Node& mirrorStand = Node::Create("MirrorStand");
    mirrorStand.SetPosition({-4.5f, 0, -4.2f});
    AddMirror(mirrorStand, {}, 180);
    const Ref<Node> copy = mirrorStand.GetInChildren<AvatarMirror>()->MirrorAvatar();
    copy->Get<Avatar>()->Wear(Presets()[2]);
    stage.Step();
    AvatarDataModel before = Waving(*copy->Get<AvatarEntity>(), -4.5f, 0.2f);
    // Replaces the rig that Waving put at z = 0: the person now stands 0.9 m before the mirror at
    // z = -4.2 and faces it.
    before.rig = Pose{{-4.5f, 0, -3.3f}, Euler(0, 180, 0)};
    copy->SetWorldPose(before.rig.AsPose());
    copy->Get<AvatarEntity>()->DrivePose(before);
    shoot("mirror", {-4.2f, 1.65f, -2.5f}, {-4.5f, 1.3f, -4.2f});

    // One face from near, at rest and with each of a few expressions.
    const Ref<Node> head = people[1]->Find(Avatar::HeadJntString);
    // The offset is given in the head's own axes, so it is turned by the head's rotation before it
    // is added.
    const Vec3 at = head->Position() + head->Rotation() * kSkullInHead;
    camera.GetNode().SetPosition(at + Vec3(0.05f, 0, -0.36f));
    camera.GetNode().LookAt(at + Vec3(0, 0.01f, 0));
    AvatarEntity& entity = *people[1]->Get<AvatarEntity>();
    for (const char* expression :
         {"", "lipCornerPuller", "jawDrop", "eyesClosed", "browLowerer", "lookLeft", "lipPucker"}) {
        // Leaves the yaw at its default of 180, so that the face looks along -z to the camera 0.36
        // m away. The x repeats the second person's place in the line-up.
        AvatarDataModel pose = Waving(entity, -1.3f, 0.2f);
        // The model is a copy of the entity's, so its weights are cleared first; otherwise an
        // earlier expression could mix with this one.
        std::ranges::fill(pose.faceWeights, 0.f);
        if (std::string_view(expression) == "lookLeft") {
            // Looking left has a slot for each eye, so both are set by hand; the other expressions
            // are found by their name.
            pose.faceWeights[size_t(FaceIndex(FaceSlot::lookLeft_Leye))] = 100;
            pose.faceWeights[size_t(FaceIndex(FaceSlot::lookLeft_Reye))] = 100;
        } else if (*expression) {
            pose.faceWeights[size_t(ExpressionSlot(expression))] = 100;
        }
        entity.DrivePose(pose);
        stage.Step(1);
        graphics::SaveScreenshot(camera, album.Next(*expression ? fmt::format("face-{}", expression) : "face"));
    }
}

}  // namespace atrium::tour
