// Screens take their shape from the panel and come back with the room: the aspect cycled and the preset changed on
// one user's panel follow on the other's screen, and after everybody has left, screens spawned into the room return
// with their shape, media and loop flag, their videos loading one at a time, and a video that cannot be read as the
// poster.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "foundation/model/media/MediaNode.h"
#include "foundation/model/saved/SpawnInfo.h"
#include "tests/harness/Simulation.h"
#include "tools/display/config/DisplayConfig.h"
#include "tools/display/config/ToolDisplay.h"
#include "tools/display/facade/DisplayFacade.h"
#include "tools/display/loading/DisplayLoadQueue.h"
#include "tools/display/managers/PlaybackManager.h"
#include "tools/display/template/DisplayTemplate.h"
#include "world/interaction/buttons/ButtonBase.h"
#include "world/room/Connection.h"
#include "world/tooling/ToolManager.h"
#include "world/tooling/save/SessionStore.h"

namespace atrium::test {
namespace {

using display::DisplayConfig;
using display::DisplayFacade;

constexpr const char* kWall = "Displays/Wall Display";

std::shared_ptr<model::VideoNode> Video(const std::string& name) {
    return std::make_shared<model::VideoNode>("Workspaces/studio/videos/" + name);
}

template <class F>
auto On(const Client& client, const char* path, F function) {
    return client.Ask([&] { return function(*client.At(path).Get<DisplayFacade>()); });
}

struct Shape {
    float aspect;
    std::string preset;
    Vec2 size;
    Vec3 toolBar;
};

Shape ShapeOf(const Client& client, const char* path) {
    return client.Ask([&] {
        const DisplayConfig& config = *client.At(path).Get<DisplayConfig>();
        return Shape{config.targetAspect, config.SelectedPreset(), config.size, config.tools->LocalPosition()};
    });
}

TEST(ScreenShapes, AShapeSetOnOnePanelFollowsEverywhereAndTheScreensComeBackWithTheRoom) {
    Simulation sim;
    Client &a = sim.Enter("host", "Studio"), &b = sim.Enter("user", "Studio");
    for (Client* client : {&a, &b}) client->device->delay = 0.01;

    // A cycles the wall screen's aspect on its panel, and changes its preset; B's screen and tool bar follow.
    const auto press = [&](const char* button) {
        const Ref<scene::Node> node = a.Ask([&] {
            return Ref<scene::Node>(
                &a.At(kWall).FindDeep(button)->GetInChildren<interaction::ButtonBase>(scene::Search::All)->GetNode());
        });
        a.StandBefore(*node, 0.4f);
        a.Poke(*node);
        sim.Run(1s);
    };
    for (float aspect : {9.f / 16, 7.f / 3, 1.f, 0.8f}) {
        press("Aspect");
        const Shape mine = ShapeOf(a, kWall), theirs = ShapeOf(b, kWall);
        EXPECT_NEAR(mine.aspect, aspect, 1e-3f);
        EXPECT_NEAR(theirs.aspect, aspect, 1e-3f);
        EXPECT_LT(Distance(theirs.toolBar, mine.toolBar), 1e-3f) << aspect;
    }
    press("Preset");
    const Shape shaped = ShapeOf(a, kWall);
    EXPECT_NE(shaped.preset, "custom");
    EXPECT_EQ(ShapeOf(b, kWall).preset, shaped.preset);
    EXPECT_LT(glm::length(ShapeOf(b, kWall).size - shaped.size), 1e-3f);

    // Three screens are spawned into the room, each with a video; the first loops and takes the poster's shape, the
    // last cannot be read. The room is saved, and everybody leaves.
    const Vec3 places[] = {{1.5f, 1.6f, 1.0f}, {3.0f, 1.6f, 1.0f}, {-1.5f, 1.6f, 1.5f}};
    const char* videos[] = {"Clock.mp4", "Silent Clock.mp4", "Broken.mp4"};
    std::vector<Ref<scene::Node>> spawned;
    for (const Vec3& place : places) {
        model::SpawnInfo info{.tool = display::kDisplayTemplate};
        info.SetPose(Pose{place});
        spawned.push_back(a.Ask([&] { return tooling::ToolManager::SpawnViaMaster(info); }));
    }
    ASSERT_TRUE(sim.RunUntil([&] { return a.FindAll<display::ToolDisplay>().size() == 3; }, 10s));
    const std::vector<Ref<display::ToolDisplay>> tools = a.FindAll<display::ToolDisplay>();
    const auto facadeAt = [](const Client& client, Vec3 place) {
        for (const Ref<display::ToolDisplay>& tool : client.FindAll<display::ToolDisplay>())
            if (Distance(client.Ask([&] { return tool->GetNode().Position(); }), place) < 0.05f)
                return tool->displayFacade;
        return Ref<DisplayFacade>();
    };
    sim.Run(2s);
    for (int i = 0; i < 3; ++i) {
        a.Ask([&] {
            Ref<DisplayFacade> screen = facadeAt(a, places[i]);
            screen->LoadMedia(Video(videos[i]), i == 0);
            if (i == 0) {
                screen->SetLoop(true);
                screen->SetAspect(0.8f);
            }
            return 0;
        });
    }
    sim.Run(6s);
    EXPECT_GT(a.Find<tooling::SessionStore>()->SaveSessionData(true), 0);
    sim.Run(2s);
    // Both leave the room, which ends with them.
    for (Client* client : {&b, &a}) {
        client->Ask([] { return room::Connection::LeaveRoom(), 0; });
        sim.Run(3s);
    }
    sim.Run(10s);

    // A comes back to its three screens: their videos are ready one after the other, the queue's pause apart.
    std::map<int, double> started;
    sim.onFrame = [&] {
        const Client& back = *sim.Clients().back();
        for (int i = 0; i < 2; ++i) {
            if (started.contains(i)) continue;
            const Ref<DisplayFacade> screen = facadeAt(back, places[i]);
            if (screen && back.Ask([&] {
                    const auto media = screen->CurrentMedia();
                    return media && media->MediaType == model::MediaType::Video &&
                           screen->GetPlaybackManager()->IsReady();
                })) {
                started[i] = back.Ask([] { return Time::Now(); });
            }
        }
    };
    Client& again = sim.Enter("host", "Studio");
    ASSERT_TRUE(sim.RunUntil([&] { return again.FindAll<display::ToolDisplay>().size() == 3; }, 20s));
    const auto shows = [&](int i) {
        return again.Ask([&] {
            const auto media = facadeAt(again, places[i])->CurrentMedia();
            return media ? media->FilePath.substr(media->FilePath.rfind('/') + 1) : std::string("nothing");
        });
    };
    EXPECT_TRUE(sim.RunUntil(
        [&] {
            return shows(0) == "Clock.mp4" && shows(1) == "Silent Clock.mp4" && shows(2) == "display_posterframe.jpg" &&
                   again.Ask([&] { return facadeAt(again, places[0])->IsPlaying(); });
        },
        60s))
        << shows(0) << ", " << shows(1) << ", " << shows(2);
    sim.onFrame = {};
    again.Ask([&] {
        const DisplayFacade& first = *facadeAt(again, places[0]);
        EXPECT_TRUE(first.IsLooping());
        EXPECT_NEAR(first.GetNode().Get<DisplayConfig>()->targetAspect, 0.8f, 1e-3f);
        EXPECT_FALSE(facadeAt(again, places[1])->IsLooping());
        return 0;
    });
    std::vector<double> starts;
    for (const auto& [which, time] : started) starts.push_back(time);
    std::ranges::sort(starts);
    ASSERT_EQ(starts.size(), 2u) << "both videos were seen ready";
    for (size_t i = 1; i < starts.size(); ++i)
        EXPECT_GE(starts[i] - starts[i - 1], display::DisplayLoadQueue::DelayAfterVisibleVideoLoadSeconds - 0.05);
}

}  // namespace
}  // namespace atrium::test
