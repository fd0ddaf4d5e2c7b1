#include "tests/harness/Simulation.h"
#include "tests/tour/Tour.h"

namespace atrium::tour {

void Lobby(Album& album) {
    test::Simulation sim;
    test::Client& host = sim.Arrive("host");
    host.Screenshot(album.Next("arrival"));
    host.Type(sim.PinOf("host"));
    host.Wait(3);
    host.Screenshot(album.Next("listing"));
    host.PokeTile("Studio");
    sim.AwaitRoom(host);
    host.Screenshot(album.Next("entered"));
}

}  // namespace atrium::tour
