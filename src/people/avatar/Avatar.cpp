#include "people/avatar/Avatar.h"

#include "foundation/model/wire/Vocabulary.h"
#include "people/avatar/art/AvatarMeshes.h"
#include "people/avatar/art/Presets.h"
#include "people/avatar/body/AvatarHandCollider.h"
#include "people/avatar/gaze/GazeManager.h"
#include "people/avatar/pose/AvatarModelObservable.h"
#include "people/avatar/pose/AvatarParts.h"
#include "people/avatar/spawn/AvatarInfo.h"
#include "people/avatar/spawn/PlayerHighlighter.h"
#include "platform/base/Json.h"
#include "platform/base/Log.h"
#include "platform/graphics/Shapes.h"
#include "platform/graphics/SkinnedMeshRenderer.h"
#include "platform/graphics/theme/Theme.h"
#include "platform/physics/Body.h"
#include "platform/relay/Client.h"
#include "platform/relay/View.h"
#include "world/interaction/teleport/PersonalSpace.h"

namespace atrium::avatar {

using model::player_key::kAvatarLook;
using scene::Node;

namespace {

/// Squeezes the eyes shut as they blink.
class EyelidDriver : public scene::Component, public IAvatarBlendShapeDriver {
public:
    void SetBlendShapeValues(const AvatarDataModel& model) override {
        const size_t slot = size_t(FaceIndex(FaceSlot::eyesClosed));
        const float closed = slot < model.faceWeights.size() ? model.faceWeights[slot] / 100 : 0;
        GetNode().SetLocalScale({1, Lerp(1, kClosedEyeHeight, closed), 1});
    }

private:
    static constexpr float kClosedEyeHeight = 0.1f;
};

/// Opens the mouth by the jaw's weight, and widens or rounds it by the lips'.
class MouthDriver : public scene::Component, public IAvatarBlendShapeDriver {
public:
    void SetBlendShapeValues(const AvatarDataModel& model) override {
        if (model.faceWeights.size() < size_t(kFaceWeights)) return;
        const auto weight = [&](FaceSlot slot) { return Clamp01(model.faceWeights[size_t(FaceIndex(slot))] / 100); };
        const float wide = 1 + 0.35f * weight(FaceSlot::lipStretcher) -
                           0.35f * std::max(weight(FaceSlot::lipPucker), weight(FaceSlot::lipFunneler));
        GetNode().SetLocalScale({wide, Lerp(kClosedMouthHeight, 1, weight(FaceSlot::jawDrop)), 1});
    }

private:
    static constexpr float kClosedMouthHeight = 0.15f;
};

void AddOtherParts(Node& root, AvatarEntity& entity, bool isLocal) {
    for (const auto& build : AvatarPartBuilders()) build(root, *entity.mouthAnchor, isLocal);
}

AvatarEntity& AddSharedParts(Node& root, AvatarTypeEnum type) {
    auto& view = root.Add<relay::View>();
    view.streamMode = relay::StreamMode::Unreliable;
    auto& entity = root.Add<AvatarEntity>([&](AvatarEntity& entity) { entity.AvatarType = type; });
    BuildSkeleton(root, entity);
    view.Observe(root.Add<AvatarModelObservable>());
    root.Add<AvatarInfo>();
    return entity;
}

graphics::MeshRenderer& AddHand(const std::vector<Ref<Node>>& joints) {
    auto& renderer = joints[0]->Add<graphics::SkinnedMeshRenderer>();
    renderer.bones = joints;
    renderer.rootBone = joints[0];
    return renderer;
}

void Dress(Avatar& avatar) {
    for (const auto& part : {avatar.head, avatar.eyes, avatar.torso, avatar.leftHand, avatar.rightHand}) {
        if (!part) continue;
        part->SetMaterial(graphics::theme::Matte(kWhite));
        // The sun's shadows are too coarse for a face.
        part->receivesShadows = false;
    }
}

}  // namespace

void BuildLocalAvatar(Node& root) {
    root.SetLayer(scene::layer::kLocalAvatar);
    AvatarEntity& entity = AddSharedParts(root, AvatarTypeEnum::Local);
    for (auto [joints, side] :
         {std::pair{&entity.handLeftJoints, Handedness::Left}, {&entity.handRightJoints, Handedness::Right}}) {
        Node& wrist = *(*joints)[0];
        wrist.Add<AvatarHandCollider>().hand = side == Handedness::Left ? interaction::XRInput::Controller::LHand
                                                                        : interaction::XRInput::Controller::RHand;
        physics::AddKinematicBody(wrist);
        wrist.Add<GrabAttachPointProvider>().hand = side;
    }
    auto& avatar = root.Add<Avatar>();
    avatar.leftHand = AddHand(entity.handLeftJoints);
    avatar.rightHand = AddHand(entity.handRightJoints);
    Dress(avatar);
    AddOtherParts(root, entity, true);
}

void BuildRemoteAvatar(Node& root) {
    root.SetLayer(scene::layer::kAvatar);
    AvatarEntity& entity = AddSharedParts(root, AvatarTypeEnum::Remote);
    Node& face = entity.bodyJoints[kHeadJoint]->AddChild("Face", kSkullInHead);
    Node& eyes = face.AddChild("Eyes");
    eyes.Add<EyelidDriver>();
    entity.bodyJoints[kHeadJoint]->AddChild("GazeEyes", kEyesInHead).Add<GazeTarget>().type =
        GazeTargetType::AvatarEyes;
    for (const auto* hand : {&entity.handLeftJoints, &entity.handRightJoints})
        (*hand)[0]->Add<GazeTarget>().type = GazeTargetType::AvatarHands;
    Node& mouth = entity.mouthAnchor->AddChild("Mouth", {}, Euler(0, 0, 90));
    mouth.Add<MouthDriver>();
    auto& lips = mouth.Add<graphics::MeshRenderer>();
    lips.mesh = graphics::shapes::Capsule(0.008f, 0.045f);
    lips.SetMaterial(graphics::theme::Matte(Color::Rgb(0x5A1F24)));

    auto& avatar = root.Add<Avatar>();
    avatar.head = face.Add<graphics::MeshRenderer>();
    avatar.eyes = eyes.Add<graphics::MeshRenderer>();
    avatar.torso = entity.bodyJoints[kChestJoint]->Add<graphics::MeshRenderer>();
    avatar.leftHand = AddHand(entity.handLeftJoints);
    avatar.rightHand = AddHand(entity.handRightJoints);
    Dress(avatar);
    AddNametag(root, *entity.bodyJoints[kChestJoint]);

    Node& space = entity.bodyJoints[kHeadJoint]->AddChild("PersonalSpace");
    space.SetLayer(scene::layer::kPlayer);
    space.Add<physics::CapsuleCollider>().SetTrigger().SetEnabled(false);  // until the workspace asks for it
    space.Add<interaction::PersonalSpaceCollider>();
    AddOtherParts(root, entity, false);
}

void Avatar::Publish(const model::AvatarLook& look) {
    relay::Client::Current().Me().SetProperty(kAvatarLook, ToJson(look));
}

void Avatar::Wear(const model::AvatarLook& look) {
    const AvatarMeshes meshes(look);
    if (head) head->mesh = meshes.head;
    if (eyes) eyes->mesh = meshes.eyes;
    if (torso) torso->mesh = meshes.torso;
    if (leftHand) leftHand->mesh = meshes.leftHand;
    if (rightHand) rightHand->mesh = meshes.rightHand;
    _look = look;
}

void Avatar::OnStart() {
    const auto entity = Get<AvatarEntity>();
    const auto view = Require<relay::View>();
    const bool isOwn = entity && entity->AvatarType == AvatarTypeEnum::Local;
    if (!isOwn && (!view->IsNetworked() || !view->Owner())) return;
    relay::RelayEvents::Current().OnPlayerPropertiesChanged.Add(this, &Avatar::_onPropertiesChanged);
    if (isOwn && !relay::Client::Current().Me().Property(kAvatarLook).IsNull())
        _wearLookOf(relay::Client::Current().Me());
    if (!isOwn) _wearLookOf(*view->Owner());
}

void Avatar::_onPropertiesChanged(relay::Player& player, const relay::Properties& changes) {
    const auto entity = Get<AvatarEntity>();
    const bool isOwn = entity && entity->AvatarType == AvatarTypeEnum::Local;
    const int owner = isOwn ? relay::Client::Current().Me().ActorNumber() : Require<relay::View>()->OwnerActor();
    if (player.ActorNumber() == owner && changes.Contains(kAvatarLook)) _wearLookOf(player);
}

void Avatar::_wearLookOf(const relay::Player& player) {
    try {
        Wear(FromJson<model::AvatarLook>(player.Property(kAvatarLook).AsText()));
    } catch (const ValueError& error) {
        Log::Warning("The look of {} cannot be read: {}", player.ToString(), error.what());
        const auto presets = Presets();
        Wear(presets[size_t(player.ActorNumber()) % presets.size()]);
    }
}

}  // namespace atrium::avatar
