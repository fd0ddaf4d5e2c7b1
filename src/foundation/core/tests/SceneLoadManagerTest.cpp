/*
 * Drives the scene manager through a small set of scenes and writes down what happens as one
 * string: + for a loaded scene, - for an unloaded one, . for the general completion and ! for a
 * request's own callback. Settle lets the stage run and hands over the string, emptying it, so
 * each expectation covers only what happened since the last one.
 */
#include <gmock/gmock.h>

#include "foundation/core/scenes/SceneLoadManager.h"
#include "platform/scene/Scenes.h"
#include "tests/stage/Stage.h"

namespace atrium::core {

namespace {

using namespace test;

struct SceneLoadManagerTest : testing::Test {
    SceneLoadManagerTest() {
        auto config = std::make_shared<SceneLoadManagerConfigSo>();
        // Login reaches Shared both directly and through Props, Room asks for a persistent scene
        // to be unloaded, and Circle depends on itself.
        config->scenes = {{.name = "Shared", .persistent = true},
                          {.name = "Props", .dependentScenes = {"Shared"}},
                          {.name = "Login", .loadOnStart = true, .dependentScenes = {"Props", "Shared"}},
                          {.name = "Room", .scenesToUnload = {"Login", "Shared"}},
                          {.name = "Circle", .dependentScenes = {"Circle"}}};
        for (const auto& each : config->scenes) scene::RegisterScene(each.name, [](scene::Node&) {});
        auto& events = scene::SceneEvents::Current();
        events.OnLoaded.Add([this](scene::Scene& scene, scene::LoadMode) { story += "+" + scene.Name(); });
        events.OnUnloaded.Add([this](const std::string& name) { story += "-" + name; });

        manager = scene::Node::Create("Manager").Add<SceneLoadManager>([&](auto& made) { made.configSo = config; });
        manager->onProgressCallback.Add([this](float value) { progress.push_back(value); });
        manager->onCompleteCallback.Add([this] { story += "."; });
    }

    std::string Settle() {
        stage.Run(1s);
        return std::exchange(story, {});
    }

    // The callbacks write to story and progress, so both are declared before the stage and outlive
    // it.
    std::string story;
    std::vector<float> progress;
    Stage stage;
    Ref<SceneLoadManager> manager;
};

TEST_F(SceneLoadManagerTest, LoadsDependenciesFirstWithProgressRisingToOne) {
    EXPECT_EQ(Settle(), "+Shared+Props+Login.");
    EXPECT_TRUE(std::ranges::is_sorted(progress));
    EXPECT_EQ(progress.back(), 1);
}

TEST_F(SceneLoadManagerTest, UnloadsFirstAndSparesWhatIsPersistent) {
    Settle();
    manager->LoadScene("Room", [&] { story += "!"; }, {}, true);
    manager->UnloadScene("Shared");
    // Room lists Login and Shared for unloading, but Shared is persistent and stays. The general
    // completion comes before the request's own callback.
    EXPECT_EQ(Settle(), "-Login+Room.!");
    EXPECT_EQ(stage.log.Count("Cleanup all assets"), 1);
    EXPECT_TRUE(stage.log.Has("Shared is persistent and can not be unloaded"));

    manager->LoadScene("Room");
    EXPECT_EQ(std::exchange(story, {}), ".") << "with nothing to do it completes at once";
    manager->Restart();
    // Restart unloads even the persistent scene, then loads the start scene with its dependencies
    // as at the beginning.
    EXPECT_EQ(Settle(), "-Shared-Props-Room+Shared+Props+Login.");
}

TEST_F(SceneLoadManagerTest, FailedRequestLeavesNothingForTheNext) {
    Settle();
    // Room is valid, but the unknown name beside it must reject the whole request. If Room stayed
    // queued, the unload below would bring -Login+Room into the story.
    EXPECT_THROW(manager->LoadScenes({"Room", "Nowhere"}), std::out_of_range);
    EXPECT_THROW(manager->LoadScene("Circle"), std::logic_error);
    manager->UnloadScene("Props");
    EXPECT_EQ(Settle(), "-Props");
}

}  // namespace

}  // namespace atrium::core
