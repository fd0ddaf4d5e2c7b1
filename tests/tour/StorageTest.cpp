// The developer's scene for the storage API, against a stand-in for that API's early server.

#include "demo/Paintings.h"
#include "tests/harness/Simulation.h"
#include "tests/tour/Tour.h"

namespace atrium::tour {

void StorageTest(Album& album) {
    test::Simulation sim;
    const std::string picture(AsText(demo::PaintArcade(1, 960, 540).EncodePng()));
    sim.intercept = [&](const net::Request& request) -> std::optional<net::Response> {
        if (request.url.ends_with("/storage/image")) return net::Response{200, picture};
        return net::Response{200, R"({"data":{"token":"t","files":[{"path":"Arcade.jpg"}]}})"};
    };
    test::Client& developer = sim.Launch("developer", {.scene = "APIV2Test"});
    sim.RunUntil([&] { return developer.log.Has("TEST success!"); });
    developer.Screenshot(album.Next("screenshot"));
}

}  // namespace atrium::tour
