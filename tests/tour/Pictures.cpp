// The developer hall's pictures and slides, from the demo's storage: each shape fitted on a screen and cropped on
// another, and a slide on its way out.

#include "platform/base/Text.h"
#include "tests/harness/Simulation.h"
#include "tests/tour/Tour.h"
#include "tools/media/pictures/ImageDisplay.h"
#include "tools/media/slides/SlideshowBufferController.h"

namespace atrium::tour {

using namespace std::chrono_literals;

// The user is launched straight into the developer scene, so there is no room to join before the
// exhibits appear.
void Pictures(Album& album) {
    test::Simulation sim;
    test::Client& user = sim.Launch("host", {.scene = "Developer"});
    // FindNode gives null until the scene has the exhibit, which lets the wait poll for it.
    sim.RunUntil([&] { return user.FindNode("Exhibits/Pictures") != nullptr; }, 60s);
    sim.Run(1s);
    // The step back runs along the world's forward axis, whichever way the exhibit is turned: one
    // at z = 5 is seen from z = 3.1.
    const auto face = [&](std::string_view exhibit) {
        const Vec3 stand = user.At(fmt::format("Exhibits/{}", exhibit)).Position();
        user.StandAt(stand - kForward * 1.9f);
        user.LookAt(stand + kUp * 1.65f);
    };
    // Every display in the scene counts, not only the one just changed; with no display at all
    // this is true at once.
    const auto loaded = [&] {
        return std::ranges::all_of(user.FindAll<media::ImageDisplay>(),
                                   [](const auto& display) { return display->PendingLoads() == 0; });
    };

    face("Pictures");
    for (const char* shape : {"Wide", "Tall", "Square"}) {
        user.Poke(fmt::format("Exhibits/Pictures/Pictures/{}", shape));
        sim.RunUntil(loaded, 10s);
        user.Wait(0.3f);
        user.Screenshot(album.Next(ToLower(shape)));
    }

    face("Slides");
    const auto board = user.Find<media::SlideshowBufferController>();
    sim.RunUntil([&] { return board->ImageCount() == 3; }, 10s);
    user.Wait(0.3f);
    user.Screenshot(album.Next("slides"));
    user.Poke("Exhibits/Slides/Slides/Next");
    // The picture follows without a further wait, because more time would let the slide travel on
    // past this point.
    sim.RunUntil([&] { return board->Offsets().currOffset.x > 0.45f; }, 2s);
    user.Screenshot(album.Next("slides-changing"));
}

}  // namespace atrium::tour
