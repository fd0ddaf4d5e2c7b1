#include "tests/harness/Simulation.h"
#include "tests/tour/Tour.h"

namespace atrium::tour {

void Zones(Album& album) {
    test::Simulation sim;
    test::Client& user = sim.Enter("host", "Studio", {.realVideos = true});
    scene::Node& zone = user.At("Trigger Zone");
    const Vec3 mat = zone.Position();
    user.StandAt(mat - Vec3(0, 0, 2.2f));
    user.LookAt(mat + Vec3(0, 0.3f, 1));
    user.Wait(1);
    user.Screenshot(album.Next("trigger-zone"));

    // A second on the mat brings the front slot's screen, which plays the zone's clip.
    user.StandAt(mat);
    user.LookAt(mat + Vec3(0, 1.5f, 1.8f));
    user.Wait(10);
    user.StandAt(mat - Vec3(0, 0, 0.4f));
    user.LookAt(mat + Vec3(0, 1.5f, 1.8f));
    user.Wait(1);
    user.Screenshot(album.Next("zone-screen"));
}

}  // namespace atrium::tour
