/*
 * Builds the node tree of an avatar of each kind. A builder first runs AddShared, which puts the
 * view, the entity with its skeleton, the Avatar component and the level-of-detail group on the
 * root; the later steps hang their parts on the joints made there. A part with several levels gets
 * one skinned mesh for each through AddLevel, and its own component then takes the list of them.
 * The local kind has hands but no face or torso, and its wrists carry colliders and grab points;
 * the other four take the whole figure from BuildFigure.
 */
#include "people/avatar/Avatar.h"
#include "people/avatar/art/AvatarMaterials.h"
#include "people/avatar/art/BodyMeshes.h"
#include "people/avatar/art/HeadMeshes.h"
#include "people/avatar/body/AvatarBodyParts.h"
#include "people/avatar/body/AvatarHandCollider.h"
#include "people/avatar/gaze/GazeManager.h"
#include "people/avatar/lod/AvatarLodController.h"
#include "people/avatar/pose/AvatarModelObservable.h"
#include "people/avatar/pose/AvatarParts.h"
#include "people/avatar/pose/Skeleton.h"
#include "people/avatar/spawn/AvatarInfo.h"
#include "people/avatar/spawn/PlayerHighlighter.h"
#include "platform/graphics/LodGroup.h"
#include "platform/physics/Body.h"
#include "platform/physics/Colliders.h"
#include "platform/relay/View.h"
#include "world/interaction/teleport/PersonalSpace.h"

namespace atrium::avatar {

using scene::Node;

namespace {

/// The avatar's group has a level for each of the face's.
constexpr int kGroupLevels = kFaceLevels;
constexpr float kCullingRadius = 0.6f;

/// One level of a part: a skinned mesh and its component.
Ref<AvatarBodyComponent> AddLevel(Node& part, std::string name, std::shared_ptr<graphics::Mesh> mesh,
                                  std::vector<std::shared_ptr<graphics::Material>> materials,
                                  std::vector<std::string> joints, std::vector<int> faceOrder = {}) {
    // The name has to keep "LOD" and the level's number, since Avatar::SetLod sorts renderers into
    // the group by them.
    Node& level = part.AddChild(std::move(name));
    auto& renderer = level.Add<graphics::SkinnedMeshRenderer>();
    renderer.mesh = std::move(mesh);
    // The position in this list is the material index through which the Avatar writes a look's
    // values. The face has skin at 0 and hair at 1, the torso cloth at 0 and skin at 1, so
    // reordering a list sends values to the wrong material.
    renderer.materials = std::move(materials);
    // The sun's shadows are too coarse for a face.
    renderer.receivesShadows = false;
    return level.Add<AvatarBodyComponent>([&](AvatarBodyComponent& component) {
        component.jointDefinitions = std::move(joints);
        component.faceBlendShapeOrder = std::move(faceOrder);
    });
}

// The identity order: slot 0 takes expression 0, slot 1 takes expression 1, and so on. The face
// carries the full set of expressions, unlike the beard, which lists the few it has.
std::vector<int> ExpressionOrder() {
    std::vector<int> order(kExpressions);
    for (int i = 0; i < kExpressions; ++i) order[size_t(i)] = i;
    return order;
}

void AddFace(Node& root) {
    Node& part = root.AddChild("Face");
    std::vector<Ref<AvatarBodyComponent>> levels;
    for (int level = 0; level < kFaceLevels; ++level) {
        levels.push_back(AddLevel(part, fmt::format("Avatar_LOD{}", level), FaceMesh(level),
                                  {SkinMaterial(), HairMaterial()}, {"head_JNT"}, ExpressionOrder()));
    }
    part.Add<AvatarFace>([&](AvatarFace& face) { face.bodyComponents = levels; });
}

// The node goes under the chest joint itself, while the face and the hands go under the root and
// reach their joints by name.
void AddBody(Node& chest) {
    Node& part = chest.AddChild("Body");
    std::vector<Ref<AvatarBodyComponent>> levels;
    for (int level = 0; level < kBodyLevels; ++level)
        levels.push_back(AddLevel(part, fmt::format("Body_LOD{}", level), TorsoMesh(level),
                                  {ClothMaterial(), SkinMaterial()}, {"chest_JNT"}));
    part.Add<AvatarBody>([&](AvatarBody& body) { body.bodyComponents = levels; });
}

void AddHands(Node& root) {
    Node& hands = root.AddChild("Hands");
    for (xr::Side side : xr::kSides) {
        Node& part = hands.AddChild(side == xr::Side::Left ? "HandLeft" : "HandRight");
        std::vector<std::string> joints;
        // Listed by joint index, and the same list serves each level of this hand, so the levels
        // of HandMesh have to agree on their joints.
        for (int joint = 0; joint < kHandJoints; ++joint) joints.push_back(HandJointName(side, joint));
        std::vector<Ref<AvatarBodyComponent>> levels;
        for (int level = 0; level < kHandLevels; ++level) {
            levels.push_back(AddLevel(part, fmt::format("Hand_{}_LOD{}", side == xr::Side::Left ? 'L' : 'R', level),
                                      HandMesh(side, level), {SkinMaterial()}, joints));
        }
        part.Add<AvatarHand>([&](AvatarHand& hand) {
            hand.bodyComponents = levels;
            // The number is 1 for the left hand and 2 for the right, not the value of the Side.
            hand.hand = side == xr::Side::Left ? 1 : 2;
        });
    }
}

/// What every kind has: the view and its pose stream, the entity with its skeleton, the look and the level of detail.
AvatarEntity& AddShared(Node& root, AvatarTypeEnum type) {
    root.SetLayer(type == AvatarTypeEnum::Local ? scene::layer::kLocalAvatar : scene::layer::kAvatar);
    auto& view = root.Add<relay::View>();
    view.streamMode = relay::StreamMode::Unreliable;
    auto& entity = root.Add<AvatarEntity>([&](AvatarEntity& entity) { entity.AvatarType = type; });
    // Has to come before the entity is returned: the callers go straight on to its body joints,
    // its hand joints and its mouth anchor.
    BuildSkeleton(root, entity);
    view.Observe(root.Add<AvatarModelObservable>());
    root.Add<AvatarInfo>();
    // The face and the beard take the voice's weights through it; the entity on the root stays the joints' source.
    root.AddChild("Sync").Add<AvatarBodySyncOculus>();
    root.Add<Avatar>([&](Avatar& avatar) {
        avatar.AvatarType = type;
        avatar.firstPersonLayer = {scene::layer::kAvatar};
        avatar.thirdPersonLayer = {scene::layer::kLocalAvatar};
        // Both pipelines name the same shader, so switching between them keeps a material on the
        // shader it has.
        avatar.materialSets = {{SkinMaterial(), std::string(kSkinShader), std::string(kSkinShader)},
                               {HairMaterial(), std::string(kHairShader), std::string(kHairShader)},
                               {ClothMaterial(), std::string(kClothShader), std::string(kClothShader)}};
    });
    auto& group = root.Add<graphics::LodGroup>();
    // The levels start without renderers; parts fill them through Avatar::SetLod. A part may have
    // its own number of levels, but the group is sized by the face's.
    group.levels.resize(kGroupLevels);
    return entity;
}

void AddController(Node& root) {
    root.Add<AvatarLodController>([](AvatarLodController& controller) { controller.radius = kCullingRadius; });
}

void AddOtherParts(Node& root, AvatarEntity& entity, bool isLocal) {
    for (const auto& build : AvatarPartBuilders()) build(root, *entity.mouthAnchor, isLocal);
}

/// The whole figure, as others see it.
void BuildFigure(Node& root, AvatarTypeEnum type) {
    // First of all, because the torso, the gaze targets and the other parts need the joints of the
    // entity that this returns.
    AvatarEntity& entity = AddShared(root, type);
    AddFace(root);
    AddBody(*entity.bodyJoints[kChestJoint]);
    AddHands(root);
    AddNametag(root);
    entity.bodyJoints[kHeadJoint]->AddChild("GazeEyes", kEyesInHead).Add<GazeTarget>().type =
        GazeTargetType::AvatarEyes;
    // Joint 0 of a hand is its wrist, so looking at the wrist counts as looking at the hands.
    for (const auto* hand : {&entity.handLeftJoints, &entity.handRightJoints})
        (*hand)[0]->Add<GazeTarget>().type = GazeTargetType::AvatarHands;
    AddController(root);
    // A reflection has no voice of its own, nor any other module's parts.
    if (type != AvatarTypeEnum::Mirror) AddOtherParts(root, entity, false);
}

}  // namespace

void BuildLocalAvatar(Node& root) {
    AvatarEntity& entity = AddShared(root, AvatarTypeEnum::Local);
    for (auto [joints, side] :
         {std::pair{&entity.handLeftJoints, Handedness::Left}, {&entity.handRightJoints, Handedness::Right}}) {
        Node& wrist = *(*joints)[0];
        wrist.Add<AvatarHandCollider>().hand = side == Handedness::Left ? interaction::XRInput::Controller::LHand
                                                                        : interaction::XRInput::Controller::RHand;
        // Kinematic, so that the wrist goes where tracking puts it and contacts do not push it
        // away.
        physics::AddKinematicBody(wrist);
        wrist.Add<GrabAttachPointProvider>().hand = side;
    }
    // Its owner sees the rig's hands, and itself only in a mirror.
    AddHands(root);
    AddNametag(root);
    AddController(root);
    AddOtherParts(root, entity, true);
}

void BuildRemoteAvatar(Node& root) {
    BuildFigure(root, AvatarTypeEnum::Remote);
    AvatarEntity& entity = *root.Get<AvatarEntity>();
    // A child of the head joint, so the space goes with the head as the user moves. It gets the
    // player layer instead of the avatar's.
    Node& space = entity.bodyJoints[kHeadJoint]->AddChild("PersonalSpace");
    space.SetLayer(scene::layer::kPlayer);
    space.Add<physics::CapsuleCollider>().SetTrigger().SetEnabled(false);  // until the workspace asks for it
    space.Add<interaction::PersonalSpaceCollider>();
}

void BuildMirrorAvatar(Node& root) {
    BuildFigure(root, AvatarTypeEnum::Mirror);
}

void BuildDummyAvatar(Node& root) {
    BuildFigure(root, AvatarTypeEnum::Dummy);
}

void BuildEditorAvatar(Node& root) {
    BuildFigure(root, AvatarTypeEnum::Editor);
}

}  // namespace atrium::avatar
