#include "platform/graphics/Camera.h"
#include "platform/graphics/Rendering.h"
#include "tests/tour/DeveloperHall.h"
#include "tests/tour/Tour.h"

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

    // The lantern's menu, brought from afar to the hand half as large again.
    scene::Node& lantern = *scene::FindNode("Pointing")->FindDeep("Lantern");
    user.StandAt(lantern.Position() - kForward * 2);
    user.LookAt(lantern.Position());
    user.PointAt(lantern.Position());
    user.Press(Button::Secondary);
    user.Step(2);
    user.LetGo(Button::Secondary);
    user.LookAt(lantern.Position() - kForward * 1.4f);
    shoot("menu-from-afar");
}

}  // namespace atrium::tour
