// The developer's scene for the storage API, against the demo site.

#include "tests/harness/Simulation.h"
#include "tests/tour/Tour.h"

namespace atrium::tour {

void StorageTest(Album& album) {
    test::Simulation sim;
    sim.LogIn("host");
    test::Client& developer = sim.Launch("host", {.scene = "APIV2Test"});
    sim.RunUntil([&] { return developer.log.Has("TEST success!"); });
    developer.Screenshot(album.Next("screenshot"));
}

}  // namespace atrium::tour
