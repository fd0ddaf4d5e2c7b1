#include "people/avatar/Avatar.h"

#include "foundation/model/wire/Vocabulary.h"
#include "people/avatar/art/AvatarMeshes.h"
#include "people/avatar/art/Presets.h"
#include "people/avatar/pose/AvatarModelObservable.h"
#include "people/avatar/pose/AvatarParts.h"
#include "people/avatar/spawn/AvatarInfo.h"
#include "people/avatar/spawn/PlayerHighlighter.h"
#include "platform/base/Json.h"
#include "platform/base/Log.h"
#include "platform/graphics/Shapes.h"
#include "platform/graphics/SkinnedMeshRenderer.h"
#include "platform/graphics/theme/Theme.h"
#include "platform/relay/Client.h"
#include "platform/relay/View.h"
#include "world/interaction/teleport/PersonalSpace.h"

namespace atrium::avatar {

using model::player_key::kAvatarLook;
using scene::Node;

namespace {

AvatarEntity& AddSharedParts(Node& root) {
    auto& view = root.Add<relay::View>();
    view.streamMode = relay::StreamMode::Unreliable;
    auto& entity = root.Add<AvatarEntity>();
    view.Observe(root.Add<AvatarModelObservable>());
    root.Add<AvatarInfo>();
    return entity;
}

graphics::MeshRenderer& AddHand(Node& root, xr::Side side, std::vector<Ref<Node>>& joints) {
    for (const Pose& rest : CurledHand(side)) {
        const int index = int(joints.size());
        Node& parent = index == 0 ? root : *joints[ParentOfHandJoint(index)];
        joints.push_back(parent.AddChild(fmt::format("{}_hand_{}", side == xr::Side::Left ? 'l' : 'r', index),
                                         rest.position, rest.rotation));
    }
    auto& renderer = joints[0]->Add<graphics::SkinnedMeshRenderer>();
    renderer.bones = joints;
    renderer.rootBone = joints[0];
    return renderer;
}

void AddOtherParts(Node& root, AvatarEntity& entity, bool isLocal) {
    for (const auto& build : AvatarPartBuilders()) build(root, *entity.mouthAnchor, isLocal);
}

}  // namespace

void BuildLocalAvatar(Node& root) {
    root.SetLayer(scene::layer::kLocalAvatar);
    AvatarEntity& entity = AddSharedParts(root);
    entity.isLocal = true;
    entity.mouthAnchor = root.AddChild("MouthAnchor");
    AddOtherParts(root, entity, true);
}

void BuildRemoteAvatar(Node& root) {
    root.SetLayer(scene::layer::kAvatar);
    AvatarEntity& entity = AddSharedParts(root);
    for (const char* name : kBodyJointNames) {
        Node& parent = entity.body.empty() ? root : *entity.body.back();
        entity.body.push_back(parent.AddChild(name, kUp * kJointSpacing));
    }
    Node& face = entity.body[kHeadJoint]->AddChild("Face", kSkullInHead);
    entity.eyes = face.AddChild("Eyes");
    entity.mouthAnchor = entity.body[kHeadJoint]->AddChild("MouthAnchor", kMouthInHead);
    entity.mouth = entity.mouthAnchor->AddChild("Mouth");

    auto& avatar = root.Add<Avatar>();
    avatar.head = face.Add<graphics::MeshRenderer>();
    avatar.eyes = entity.eyes->Add<graphics::MeshRenderer>();
    avatar.torso = entity.body[kChestJoint]->Add<graphics::MeshRenderer>();
    avatar.leftHand = AddHand(root, xr::Side::Left, entity.leftHand);
    avatar.rightHand = AddHand(root, xr::Side::Right, entity.rightHand);
    for (const auto& part : {avatar.head, avatar.eyes, avatar.torso, avatar.leftHand, avatar.rightHand}) {
        part->SetMaterial(graphics::theme::Matte(kWhite));
        // The sun's shadows are too coarse for a face.
        part->receivesShadows = false;
    }
    AddNametag(root, *entity.body[kChestJoint]);
    auto& mouth = entity.mouth->Add<graphics::MeshRenderer>();
    mouth.mesh = graphics::shapes::Capsule(0.008f, 0.045f);
    mouth.SetMaterial(graphics::theme::Matte(Color::Rgb(0x5A1F24)));
    entity.mouth->SetLocalRotation(Euler(0, 0, 90));

    Node& space = entity.body[kHeadJoint]->AddChild("PersonalSpace");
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
    head->mesh = meshes.head;
    eyes->mesh = meshes.eyes;
    torso->mesh = meshes.torso;
    leftHand->mesh = meshes.leftHand;
    rightHand->mesh = meshes.rightHand;
    _look = look;
}

void Avatar::OnStart() {
    const auto view = Require<relay::View>();
    if (!view->IsNetworked() || !view->Owner()) return;
    relay::RelayEvents::Current().OnPlayerPropertiesChanged.Add(this, &Avatar::_onPropertiesChanged);
    _wearLookOf(*view->Owner());
}

void Avatar::_onPropertiesChanged(relay::Player& player, const relay::Properties& changes) {
    if (player.ActorNumber() == Require<relay::View>()->OwnerActor() && changes.Contains(kAvatarLook))
        _wearLookOf(player);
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
