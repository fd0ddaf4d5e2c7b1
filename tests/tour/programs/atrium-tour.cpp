// Walks through the app and takes the pictures: atrium-tour FOLDER [PREFIX]

#include <fmt/core.h>

#include <vector>

#include "tests/harness/Client.h"
#include "tests/tour/Tour.h"

namespace atrium::tour {

// Each is in the file of its name.
void Developer(Album&);
void Pointing(Album&);
void Lobby(Album&);
void Studio(Album&);
void Tools(Album&);
void ToolBox(Album&);
void RoomTools(Album&);
void Media(Album&);
void Meeting(Album&);
void Bundles(Album&);
void Avatars(Album&);
void AvatarEditor(Album&);
void MirrorPanel(Album&);
void Wardrobe(Album&);
void Gallery(Album&);
void Playground(Album&);
void StorageTest(Album&);
void Controls(Album&);
void Voice(Album&);
void Pictures(Album&);
void Web(Album&);
void BrowserPanel(Album&);
void Physics(Album&);
void PhysicsTools(Album&);
void Displays(Album&);
void Drawing(Album&);
void Lines(Album&);
void Snapping(Album&);
void Grids(Album&);
void Notes(Album&);
void Timers(Album&);
void Content(Album&);
void Zones(Album&);
void HotSpots(Album&);
void Wormholes(Album&);
void Stage3D(Album&);
void TimerScreens(Album&);
void TimerExhibits(Album&);
void Music(Album&);

namespace {

struct Stop {
    std::string name;
    void (*visit)(Album&);
};

// clang-format off
const std::vector<Stop> kStops = {
    // The meeting, step by step, and then each module's showpiece.
    {"lobby", Lobby},
    {"studio", Studio},
    {"tools", Tools},
    {"toolbox", ToolBox},
    {"room-tools", RoomTools},
    {"media", Media},
    {"meeting", Meeting},
    {"bundles", Bundles},
    {"avatars", Avatars},
    {"avatar-editor", AvatarEditor},
    {"mirror-panel", MirrorPanel},
    {"wardrobe", Wardrobe},
    {"voice", Voice},
    {"gallery", Gallery},
    {"gallery-controls", Controls},
    {"developer", Developer},
    {"timer-screens", TimerScreens},
    {"pointing", Pointing},
    {"playground", Playground},
    {"storage-test", StorageTest},
    {"pictures", Pictures},
    {"web", Web},
    {"browser-panel", BrowserPanel},
    {"physics", Physics},
    {"physics-tools", PhysicsTools},
    {"displays", Displays},
    {"drawing", Drawing},
    {"lines", Lines},
    {"snapping", Snapping},
    {"grids", Grids},
    {"music", Music},
    {"notes", Notes},
    {"timers", Timers},
    {"content", Content},
    {"zones", Zones},
    {"hotspots", HotSpots},
    {"wormholes", Wormholes},
    {"stage3d", Stage3D},
    {"timer-exhibits", TimerExhibits},
};
// clang-format on

}  // namespace
}  // namespace atrium::tour

int main(int count, char** arguments) {
    using namespace atrium::tour;
    if (count < 2) {
        fmt::print(stderr, "usage: atrium-tour FOLDER [PREFIX]\n");
        return 2;
    }
    // The screens show what they would in the app: their posters, and the frames of what they play.
    atrium::test::ClientOptions::realVideosByDefault = true;
    for (int number = 1; const Stop& stop : kStops) {
        Album album(arguments[1], number++, stop.name);
        if (count < 3 || stop.name.starts_with(arguments[2])) stop.visit(album);
    }
}
