#include "people/avatar/spawn/AvatarMirror.h"

#include "people/avatar/Avatar.h"
#include "people/avatar/gaze/GazeManager.h"
#include "people/avatar/pose/AvatarEntity.h"
#include "platform/graphics/Screen.h"
#include "platform/graphics/Shapes.h"
#include "platform/graphics/Texture.h"
#include "platform/graphics/theme/Theme.h"
#include "platform/scene/Template.h"
#include "platform/toolkit/rig/Rig.h"

namespace atrium::avatar {

using scene::Node;

namespace {

constexpr std::string_view kGlassShader = "Avatar/Mirror";

// The reflection is drawn with the eye's own projection, mirrored left to right, so each pixel of the glass finds its
// picture where it is on the screen.
constexpr const char* kGlassSurface = R"(
void Shade(inout Surface s) {
    vec2 at = gl_FragCoord.xy / _ScreenSize.xy;
    s.albedo = texture(_Reflection, vec2(1.0 - at.x, at.y)).rgb * vec3(0.96, 0.98, 1.0);
}
)";

void RegisterGlass() {
    if (graphics::FindShader(kGlassShader)) return;
    graphics::RegisterShader(
        {.name = std::string(kGlassShader),
         .isLit = false,
         .properties = {{"_Reflection", graphics::Texture::Black()}, {"_ScreenSize", Vec4(1, 1, 0, 0)}},
         .surface = kGlassSurface});
}

/// The mirror image of a pose, across the plane through `centre` with the normal `normal`. Its x axis turns round,
/// so that it stays a rotation.
Pose Reflected(const Pose& pose, Vec3 centre, Vec3 normal) {
    const Vec3 position = pose.position - 2 * Dot(pose.position - centre, normal) * normal;
    const glm::mat3 flip = glm::mat3(1) - 2.f * glm::outerProduct(normal, normal);
    const glm::mat3 turned =
        flip * glm::mat3_cast(pose.rotation) * glm::mat3(glm::vec3(-1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1));
    return {position, Normalized(glm::quat_cast(turned))};
}

}  // namespace

void AvatarMirror::OnCreate() {
    RegisterGlass();
    Node& node = GetNode();
    _glassMaterial = std::make_shared<graphics::Material>(kGlassShader);
    Node& glass = node.AddChild("MirrorGlass", {0, size.y / 2 + 0.15f, 0});
    _glass = glass.Add<graphics::MeshRenderer>();
    _glass->mesh = graphics::shapes::Quad(size);
    _glass->SetMaterial(_glassMaterial);
    _glass->castsShadows = false;
    glass.SetLayer(kFrameLayer);

    Node& eye = node.AddChild("MirrorCamera");
    _camera = eye.Add<graphics::Camera>();
    // Drawn with the window's frame and with screenshots, so never where nothing is drawn.
    _camera->depth = -10;
    _camera->cullingMask = scene::kAllLayers & ~scene::MaskOf(scene::layer::kLocalAvatar) &
                           ~scene::MaskOf(scene::layer::kUi) & ~scene::MaskOf(kFrameLayer);

    _avatar = scene::Build("MirrorAvatar", BuildMirrorAvatar, {.parent = node});
    _avatar->Get<Avatar>()->firstPersonLayer = {kMirrorLayer};
    for (const Ref<Node>& part : _avatar->Tree(scene::Search::All)) part->SetLayer(kMirrorLayer);
    // A reflection is nobody to look at or to name.
    if (const Ref<Node> tag = _avatar->Find("Highlighter")) tag->SetActive(false);
    for (const Ref<GazeTarget>& target : _avatar->GetAllInChildren<GazeTarget>(scene::Search::All))
        target->DestroyNow();
}

// Kept while it lives, since a search of the rig each frame costs an allocation.
Ref<AvatarEntity> AvatarMirror::_own() {
    if (_ownAvatar) return _ownAvatar;
    const Ref<Node> playArea = toolkit::Rig::PlayArea();
    if (!playArea) return nullptr;
    for (const Ref<AvatarEntity>& entity : playArea->GetAllInChildren<AvatarEntity>(scene::Search::All)) {
        if (entity->AvatarType == AvatarTypeEnum::Local) return _ownAvatar = entity;
    }
    return nullptr;
}

void AvatarMirror::OnLateUpdate() {
    const Ref<graphics::Camera> main = graphics::Camera::Main();
    if (!main || !_camera) return;
    _viewer = main;
    main->cullingMask &= ~scene::MaskOf(kMirrorLayer);
    const Ref<AvatarEntity> own = _own();
    const Ref<AvatarEntity> copy = _avatar ? _avatar->Get<AvatarEntity>() : nullptr;
    if (own && copy) {
        copy->GetNode().SetWorldPose(own->avatarDataModel.rig.AsPose());
        copy->DrivePose(own->avatarDataModel);
    }
    // Only while the eye is in front of the glass, and near enough to see something.
    const Vec3 centre = _glass->GetNode().Position(), normal = _glass->GetNode().Forward();
    const Pose eye = main->GetNode().WorldPose();
    const float ahead = Dot(centre - eye.position, normal);
    const bool inFront = ahead > 0.05f && Distance(centre, eye.position) < 12;
    if (_camera->IsEnabled() != inFront) _camera->SetEnabled(inFront);
    if (!inFront) return;

    const Vec2 pixels = main->PixelSize();
    const Vec2 wanted = scaleWithScreen ? pixels * screenScaleFactor : textureSize;
    const int width = std::max(16, int(wanted.x)), height = std::max(16, int(wanted.y));
    if (!_camera->target || _camera->target->Width() != width || _camera->target->Height() != height)
        _camera->target = std::make_shared<graphics::RenderTexture>(width, height);
    _camera->GetNode().SetWorldPose(Reflected(eye, centre, normal));
    _camera->fieldOfView = main->fieldOfView;
    _camera->aspect = main->Aspect();
    _camera->nearClip = main->nearClip;
    // What stands behind the glass, a wall or the mirror's own back, must not show in it.
    _camera->clipPlane = Plane::Through(centre, -normal);
    _camera->farClip = main->farClip;
    _glassMaterial->SetTexture("_Reflection", _camera->target);
    _glassMaterial->SetVector("_ScreenSize", Vec4(pixels.x, pixels.y, 0, 0));
}

void AddMirror(Node& parent, Vec3 position, float yawDegrees) {
    Node& root = parent.AddChild("Mirror", position, Euler(0, yawDegrees, 0));
    auto& mirror = root.Add<AvatarMirror>();
    const Vec2 size = mirror.size;
    const auto wood = graphics::theme::Matte(Color::Rgb(0xC9A77C));
    constexpr float kBorder = 0.06f;
    const float middle = size.y / 2 + 0.15f;
    for (float side : {-1.f, 1.f}) {
        graphics::theme::AddShape(root, "Post", graphics::shapes::RoundedBox({kBorder, size.y + 0.3f, 0.06f}, 0.02f),
                                  wood)
            .GetNode()
            .SetLocalPosition({side * (size.x + kBorder) / 2, (size.y + 0.3f) / 2, 0.012f});
        graphics::theme::AddShape(root, "Foot", graphics::shapes::RoundedBox({0.08f, 0.04f, 0.42f}, 0.015f), wood)
            .GetNode()
            .SetLocalPosition({side * (size.x + kBorder) / 2, 0.02f, 0});
    }
    for (float y : {middle - size.y / 2 - kBorder / 2, middle + size.y / 2 + kBorder / 2}) {
        graphics::theme::AddShape(root, "Rail",
                                  graphics::shapes::RoundedBox({size.x + 2 * kBorder, kBorder, 0.06f}, 0.02f), wood)
            .GetNode()
            .SetLocalPosition({0, y, 0.012f});
    }
    graphics::theme::AddShape(root, "Back", graphics::shapes::Box({size.x, size.y, 0.015f}), wood)
        .GetNode()
        .SetLocalPosition({0, middle, 0.03f});
    // The mirror's camera sees past its own frame.
    for (const Ref<Node>& part : std::vector(root.Children())) {
        if (part->name == "Post" || part->name == "Foot" || part->name == "Rail" || part->name == "Back")
            part->SetLayer(AvatarMirror::kFrameLayer);
    }
}

}  // namespace atrium::avatar
