// The developer's scene for the storage API, against a stand-in for that API's early server.

#include "tests/harness/Simulation.h"
#include "tests/tour/Tour.h"

namespace atrium::tour {

void StorageTest(Album& album) {
    test::Simulation sim;
    const Path picture = test::ProgramFolder().parent_path() / "demo/storage/Workspaces/studio/screenshots/Arcade.jpg";
    sim.intercept = [&](const net::Request& request) {
        if (request.url.ends_with("/storage/image")) return net::Response{200, ReadTextFile(picture).value()};
        return net::Response{200, R"({"data":{"token":"t","files":[{"path":"Arcade.jpg"}]}})"};
    };
    test::Client& developer = sim.Launch("developer", {.scene = "APIV2Test"});
    sim.RunUntil([&] { return developer.log.Has("TEST success!"); });
    developer.Screenshot(album.Next("screenshot"));
}

}  // namespace atrium::tour
