#include "tests/harness/Simulation.h"
#include "tests/tour/Tour.h"

namespace atrium::tour {

/// The studio as a user who has just come in sees it, with the room's screens showing their posters.
void Studio(Album& album) {
    test::Simulation sim;
    test::Client& user = sim.Enter("host", "Studio");
    user.Wait(2);
    auto shoot = [&](std::string_view title, Vec3 from, Vec3 at) {
        user.StandAt({from.x, 0, from.z});
        user.LookAt(at);
        user.Wait(0.3f);
        user.Screenshot(album.Next(title));
    };
    shoot("arrival", {0, 1.65f, -3.2f}, {0, 1.6f, 6});
    shoot("windows", {4, 1.65f, -3.5f}, {-6, 1.4f, 2});
    shoot("tutorial", {2.3f, 1.6f, -3.7f}, {3.55f, 1.35f, -5.25f});
    shoot("quiet-room", {-2, 1.65f, -2.5f}, {7, 1.4f, 1.5f});
    // From behind the canvas by the entrance, which would stand before it.
    shoot("window-stage", {0.8f, 1.65f, -4.6f}, {-2.8f, 0.5f, -5.4f});
    shoot("voice-meeting-zones", {-1.2f, 1.8f, -0.6f}, {-5.6f, 0.4f, -2.6f});
    shoot("voice-quiet-zone", {2.2f, 1.65f, -0.6f}, {5.4f, 0.9f, 1.1f});
    shoot("voice-stage", {-2.3f, 1.65f, 0.8f}, {-2.3f, 1.1f, 5.2f});
    shoot("terrace-cairn-pond", {-6.6f, 1.65f, -1.1f}, {-11, 0.3f, -0.8f});
    shoot("cairn-close", {-8.2f, 1.5f, -0.9f}, {-9.6f, 1.1f, -3.2f});
    shoot("portal-to-the-workshop", {1.6f, 1.65f, -2.2f}, {2.4f, 1.2f, -4.4f});
    // The mirror by the west windows, between the workshop's gate and the lounge; its own back and the terrace behind
    // it stay out of the reflection.
    user.Wait(1);
    shoot("mirror", {-5.4f, 1.65f, 3.7f}, {-7.55f, 1.2f, 2.7f});
}

}  // namespace atrium::tour
