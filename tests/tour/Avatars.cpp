// The built-in looks, side by side and from near.

#include "people/avatar/Avatar.h"
#include "people/avatar/art/Presets.h"
#include "people/avatar/pose/AvatarEntity.h"
#include "people/avatar/pose/Skeleton.h"
#include "people/avatar/spawn/PlayerHighlighter.h"
#include "platform/graphics/Rendering.h"
#include "platform/graphics/theme/Furniture.h"
#include "platform/scene/Template.h"
#include "tests/stage/Stage.h"
#include "tests/tour/Tour.h"

namespace atrium::tour {

namespace {

using namespace avatar;
using scene::Node;

AvatarDataModel Waving(float x, float curl) {
    AvatarDataModel pose = AvatarDataModel::Sized(true);
    pose.rig = {{x, 0, 0}, Euler(0, 180, 0)};
    pose.body[0].Position = {0, 1, 0};
    pose.handLeftTracked = pose.handRightTracked = true;
    const HandPose left = CurledHand(xr::Side::Left, curl, 0, curl), right = CurledHand(xr::Side::Right);
    pose.handLeft.assign(left.begin(), left.end());
    pose.handLeft[0] = {{-0.19f, 1.1f, 0.2f}, Euler(-10, 30, 60)};
    pose.handRight.assign(right.begin(), right.end());
    pose.handRight[0] = {{0.23f, 1.36f, 0.18f}, Euler(-80, 0, 0)};
    return pose;
}

}  // namespace

void Avatars(Album& album) {
    test::Stage stage;
    scene::Build("Room", [](Node& root) {
        graphics::theme::AddDaylight(root, 35, 25);
        graphics::theme::AddFloor(root, {12, 10});
        graphics::theme::AddWall(root, {12, 4}, {0, 0, 2});
    });
    auto& camera = Node::Create("Camera").Add<graphics::Camera>();
    for (float x = -1.95f; const model::AvatarLook& look : Presets()) {
        Node& person = scene::Build(look.name, BuildRemoteAvatar);
        person.Get<Avatar>()->Wear(look);
        person.GetInChildren<PlayerHighlighter>()->UpdateName(look.name);
        person.GetInChildren<PlayerHighlighter>()->SetNametagLookAtCamera(camera);
        person.Get<AvatarEntity>()->DrivePose(Waving(x, x > -1 ? 1 : 0.2f));
        x += 0.65f;
    }
    auto shoot = [&](std::string_view title, Vec3 from) {
        camera.GetNode().SetPosition(from);
        stage.Step(2);
        graphics::SaveScreenshot(camera, album.Next(title));
    };
    shoot("line-up", {0, 1.5f, -2.4f});
    shoot("close-up", {-0.98f, 1.55f, -0.85f});
}

}  // namespace atrium::tour
