#include "app/scenes/Register.h"
#include "foundation/rendering/quality/RendererFeatures.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Rendering.h"
#include "platform/scene/Scenes.h"
#include "platform/toolkit/rig/Rig.h"
#include "tests/network/VirtualNetwork.h"
#include "tests/puppet/Puppet.h"
#include "tests/stage/Stage.h"
#include "tests/tour/Tour.h"

namespace atrium::tour {

using namespace test;
using scene::FindNode;

void Developer(Album& album) {
    std::optional<VirtualNetwork> network;
    Stage stage;
    network.emplace(stage.clock, 1).Attach();
    Puppet user([&] { stage.Step(); });
    scenes::Register();
    stage.Await(scene::LoadScene("Developer")->done);
    user.Step(3);

    auto shoot = [&](std::string_view title) { SaveScreenshot(*graphics::Camera::Main(), album.Next(title)); };
    auto face = [&](std::string_view exhibit, float distance) {
        Vec3 stand = FindNode("Exhibits")->Find(exhibit)->Position();
        user.StandAt(stand - kForward * distance);
        // Up a little from near, so that the exhibit's title on the wall stays in the picture.
        user.LookAt(stand + kUp * (distance < 1.5f ? 1.5f : 1.35f));
    };

    user.StandAt({-2, 0, -3.5f});
    user.LookAt({0, 1.3f, 3});
    shoot("hall");
    // The same with each feature of the renderer switched off: no sun's shadows, lamps, probes' reflections or sky.
    for (const auto& feature : rendering::UniversalRenderPipelineUtils::GetRendererDataList())
        *feature.isActive = false;
    user.Step();
    shoot("hall-without-features");
    for (const auto& feature : rendering::UniversalRenderPipelineUtils::GetRendererDataList()) *feature.isActive = true;

    face("Carousel", 1.1f);
    user.MoveFingertipTo(FindNode("List/TouchBar")->Position() + kRight * 0.3f, Side::Right, 0);
    user.Step(3);
    user.Press(Button::Trigger);
    user.MoveHandBy({-0.1f, 0, -0.2f});
    shoot("carousel");
    user.LetGo(Button::Trigger);
    user.RestHand();

    face("Discovery", 1.2f);
    user.Poke(*FindNode("Server/Start"));
    user.Poke(*FindNode("Client/Start"));
    shoot("discovery");

    face("Pages", 1);
    shoot("pages");
    face("Switches", 1);
    shoot("switches");

    face("Culling", 2.2f);
    shoot("culling");
    face("Light", 1.2f);
    user.Poke(*FindNode("Carry the meter about/Camera"));
    face("Light", 2);
    shoot("light");
    face("Surfaces", 2.2f);
    shoot("surfaces");
    face("States", 2.2f);
    shoot("states");
    face("States", 1.4f);
    for (const char* button : {"Go", "Open", "Size", "Size"})
        user.Poke(*FindNode(std::string("Set a state, size a frame/") + button));
    user.Wait(1);
    face("States", 2.2f);
    shoot("states-set");
    face("Sharing", 1.7f);
    shoot("sharing");

    face("Hands", 1.3f);
    shoot("hands");
    user.Poke(*FindNode("Hold and pose/Grip"));
    user.Grab(*FindNode("Exhibits/Hands/Torch"));
    face("Hands", 0.9f);
    Vec3 before = toolkit::Rig::Head()->Position() + kForward * 0.35f + kUp * -0.22f;
    user.MoveHandTo(before + kRight * 0.1f);
    user.MoveHandTo(before - kRight * 0.12f, Side::Left);
    user.LookAt(before);
    shoot("torch-and-controller");
    user.Release();
    user.RestHand();
    user.RestHand(Side::Left);

    face("Parts", 1.2f);
    user.Poke(*FindNode("Small parts/Touch"));
    shoot("parts-and-joysticks");
    user.Poke(*FindNode("Small parts/Touch"));
    face("Core", 1.2f);
    user.Poke(*FindNode("Core parts/Take"));
    user.Poke(*FindNode("Core parts/Signal"));
    shoot("core-parts");

    face("Trigger", 1.3f);
    user.Wait(3);
    shoot("trigger");

    face("Older avatar", 1.5f);
    user.Poke(*FindNode("An older avatar/Nails"));
    user.Wait(0.5f);
    shoot("older-avatar");

    face("Tracking", 1.1f);
    user.PointAt(FindNode("Tracking/Buttons/Row/Event")->Position());
    user.Step(3);
    shoot("tracking");
}

}  // namespace atrium::tour
