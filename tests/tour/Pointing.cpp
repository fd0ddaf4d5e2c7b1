#include "platform/graphics/Camera.h"
#include "platform/graphics/Rendering.h"
#include "platform/toolkit/rig/BasicRig.h"
#include "tests/tour/DeveloperHall.h"
#include "tests/tour/Tour.h"
#include "world/widgets/menu/RemoteMenuLink.h"

namespace atrium::tour {

/// The rig's ray on a button, its arc on the floor and on a destination point, and a menu brought from afar.
void Pointing(Album& album) {
    using namespace test;
    DeveloperHall hall;
    Puppet& user = hall.user;
    auto shoot = [&](std::string_view title) {
        user.Wait(0.6f);
        SaveScreenshot(*graphics::Camera::Main(), album.Next(title));
    };

    scene::Node& lift = *scene::FindNode("Pointing")->FindDeep("Lift");
    user.StandBefore(*lift.Parent(), 1.1f);
    user.PointAndClick(lift.Position());
    user.PointAt(lift.Position());
    shoot("ray");

    Vec3 point = scene::FindNode("DestinationPoints/Once")->Position();
    user.StandAt(point + Vec3(-1.5f, 0, -2.5f));
    user.LookAt(point + kUp * 0.5f);
    user.PointAt(point - kRight * 1.2f);
    user.Press(Button::Primary);
    shoot("arc");
    user.PointAt(point);
    shoot("locked-on");

    // The lantern's menu, brought from afar before the eyes half as large again, as the controller of a room's rig
    // brings it; the hall's own rig has none.
    scene::Node& lantern = *scene::FindNode("Pointing")->FindDeep("Lantern");
    user.StandAt(lantern.Position() - kForward * 2.f);
    user.LookAt(lantern.Position());
    user.Wait(0.3f);
    const Pose head = toolkit::Rig::Head()->WorldPose();
    lantern.Get<widgets::RemoteMenuLink>()->ToggleMenu(true, head.position + head.rotation * Vec3(0.1f, -0.15f, 0.5f),
                                                       head);
    shoot("menu-from-afar");
}

}  // namespace atrium::tour
