// The studio's physics table with its racket, sticky block, balloon and tray, and the racket in a hand.

#include "tests/harness/Simulation.h"
#include "tests/tour/Tour.h"

namespace atrium::tour {

using namespace std::chrono_literals;

void PhysicsTools(Album& album) {
    test::Simulation sim;
    test::Client& host = sim.Enter("host", "Studio");
    const Vec3 table = host.Ask([&] { return host.At("Physics Table").Position(); });
    host.StandAt(table + Vec3(0, 0, 1.2f));
    host.LookAt(table + Vec3(0, 0.8f, 0));
    host.Wait(1);
    host.Screenshot(album.Next("the-physics-table"));
    scene::Node& racket = host.At("Racket/Racket");
    host.StandBefore(racket, 0.45f);
    if (host.Grab(racket)) {
        host.MoveHandBy({0, 0.35f, 0});
        host.LookAt(host.Ask([&] { return racket.Position(); }) + kUp * 0.1f);
        host.Wait(0.5f);
        host.Screenshot(album.Next("the-racket-in-the-hand"));
    }
}

}  // namespace atrium::tour
