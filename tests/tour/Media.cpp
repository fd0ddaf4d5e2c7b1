#include "tests/tour/Tour.h"
#include "tools/media/list/CoverflowSpawner.h"
#include "tools/media/list/MediaList.h"
#include "tools/media/list/MediaNodeElement.h"
#include "tools/media/spawn/MediaNodeSpawnItem.h"
#include "tools/room_tools/tests/InTheStudio.h"

namespace atrium::tour {

using namespace std::chrono_literals;

namespace {

bool ShowsThumbnails() {
    const Ref<media::MediaList> list = media::CoverflowSpawner::SharedList();
    if (!list || list->ElementList().empty()) return false;
    for (const auto& tile : list->ElementList()) {
        if (tile->GetNode().IsActive() && !tile->Texture()) return false;
    }
    return true;
}

}  // namespace

/// The media stand in the studio: its list of pictures, a tile under the finger, a picture taken into the room, and
/// the list of videos.
void Media(Album& album) {
    test::Simulation sim;
    test::Client& user = test::JoinStudio(sim, "host");
    // The studio's media stand, of all the lists' spawners (each screen's panel has one too): the one with buttons.
    const auto findStand = [&] {
        for (const Ref<media::CoverflowSpawner>& spawner : user.FindAll<media::CoverflowSpawner>()) {
            if (spawner->GetNode().Find("Pictures")) return Ref<scene::Node>(spawner->GetNode());
        }
        return Ref<scene::Node>();
    };
    sim.RunUntil([&] { return bool(findStand()); });
    scene::Node& stand = *findStand();
    user.StandBefore(stand, 0.6f);
    user.Poke(*stand.Find("Pictures"));
    sim.RunUntil(ShowsThumbnails, 10s);
    user.Wait(0.5f);
    const Ref<media::MediaList> list = media::CoverflowSpawner::SharedList();
    user.StandBefore(list->GetNode(), 1.1f);
    user.LookAt(list->GetNode().Position() - kUp * 0.2f);
    user.Wait(0.3f);
    user.Screenshot(album.Next("pictures"));

    const Ref<media::MediaNodeElement> tile = list->ElementList().at(2);
    user.StandBefore(tile->GetNode(), 0.45f);
    user.MoveFingertipTo(tile->GetNode().Position());
    user.Wait(0.3f);
    user.Screenshot(album.Next("a-tile-under-the-finger"));
    user.Press(test::Button::Grip);
    user.Wait(0.5f);
    // Out of the list, and held up before the eyes.
    user.MoveHandBy(-user.At("Head").Forward() * 0.15f);
    user.MoveHandTo(user.At("Head").PointToWorld({0.05f, -0.1f, 0.35f}));
    user.Wait(1.5f);
    user.Screenshot(album.Next("a-picture-in-the-hand"));
    // Let go to the side, where it stays clear of the list.
    user.MoveHandTo(user.At("Head").PointToWorld({0.7f, -0.35f, 0.3f}));
    user.Release();
    user.RestHand();
    sim.Run(1s);

    user.StandBefore(stand, 0.6f);
    user.Poke(*stand.Find("Videos"));
    sim.Run(2s);
    user.StandBefore(list->GetNode(), 1.1f);
    user.LookAt(list->GetNode().Position() - kUp * 0.2f);
    user.Wait(0.3f);
    user.Screenshot(album.Next("videos"));
}

}  // namespace atrium::tour
