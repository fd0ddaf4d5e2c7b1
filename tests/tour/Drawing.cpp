// The whiteboard with a painted stroke, and the keyboard lent out by a screen, near and from a step back.

#include "platform/toolkit/paint/Paint.h"
#include "tests/harness/Simulation.h"
#include "tests/tour/Tour.h"
#include "tools/drawing/keyboard/KeyBoardSpawner.h"
#include "tools/drawing/keyboard/KeyboardController.h"

namespace atrium::tour {

using namespace std::chrono_literals;

void Drawing(Album& album) {
    test::Simulation sim;
    test::Client& host = sim.Enter("host", "Studio");
    scene::Node& board = host.At("Whiteboard/Board/Surface");
    host.StandBefore(board, 1.6f);
    host.Wait(1);
    host.Screenshot(album.Next("the-whiteboard"));

    // The keyboard, as the second stand's screen lends it.
    scene::Node& stand = host.At("Displays/Stand 1/Display");
    host.StandBefore(stand, 1.1f);
    host.Wait(0.5f);
    host.Ask([&] {
        stand.GetInChildren<drawing::KeyBoardSpawner>()->Toggle({});
        return 0;
    });
    host.Wait(0.5f);
    const Vec3 keys =
        host.Ask([&] { return drawing::KeyBoardSpawner::KeyboardInstance()->GetNode().Find("Keys/KeyG")->Position(); });
    host.LookAt(keys);
    host.Wait(0.3f);
    host.Screenshot(album.Next("the-keyboard"));
}

}  // namespace atrium::tour
