/*
 * Takes simulated clients through whole visits to a room: entering, leaving, crashing, coming
 * back, and loading the location the room stands in. The site's storage, the relay and the clock
 * belong to the Simulation and outlive a client, so what one visit leaves behind can be checked in
 * the next. Much of the program's state is reached through Current() or Instance(), which answer
 * for the client in use, so a test calls Use or Ask before reading them where it matters. The
 * later tests put altered bundles into the storage, or break a load on its way, and expect the
 * user back before the tiles.
 */
#include <gtest/gtest.h>

#include "foundation/model/config/AppConfig.h"
#include "foundation/session/LocationLoading.h"
#include "foundation/view/fader/OculusSceneFader.h"
#include "platform/base/Json.h"
#include "platform/base/Text.h"
#include "platform/bundles/Bundle.h"
#include "platform/bundles/Directory.h"
#include "platform/bundles/Packer.h"
#include "platform/graphics/Renderer.h"
#include "platform/toolkit/rig/Rig.h"
#include "tests/harness/Simulation.h"
#include "tests/stage/Process.h"
#include "tools/room_tools/shapes/ShapeItem.h"
#include "tools/room_tools/tests/InTheStudio.h"
#include "tools/room_tools/tiles/WorkspaceTile.h"
#include "world/assets/ModelAssetDatabase.h"
#include "world/tooling/ToolManager.h"
#include "world/tooling/save/SessionStore.h"
#include "world/tooling/slots/ToolSelector.h"

namespace atrium::test {
namespace {

using room_tools::PrimitiveItem;

// Presses the watch's face, its Exit item and the confirmation in turn; each press opens what the
// next one needs, hence the wait after each. The visit counts as over when the workspace tiles are
// there again. The ASSERT returns without a value, so this has to stay a void function.
void LeaveByTheWatch(Simulation& sim, Client& user) {
    LookAtWatch(user);
    for (const char* button : {"WristWatch/Face", "WristWatch/Menu/Items/Exit", "ExitMenu/Items/Accept"}) {
        user.Poke(button);
        user.Wait(0.6f);
    }
    ASSERT_TRUE(sim.RunUntil([&] { return bool(user.Find<room_tools::WorkspaceTile>()); }));
}

/// Whether a failed load has put `user` back before the tiles: out of the room, done loading, the view clear.
bool BackInTheLobby(Simulation& sim, Client& user) {
    return sim.RunUntil(
        [&] {
            // Chosen again on every frame, because the lines below read the state of whichever
            // client is in use at that moment.
            user.Use();
            // All four have to hold in the same frame. A visibility of exactly 1 means that the
            // fade has ended, not just begun. If that does not come about within 60 s the result
            // is false.
            return !relay::Client::Current().InRoom() && !session::LocationLoading::Current().IsLoading &&
                   bool(user.Find<room_tools::WorkspaceTile>()) &&
                   view::OculusSceneFader::Instance()->Visibility() == 1;
        },
        60s);
}

// The host makes a cube and crashes, the user inherits the room and leaves it in good order, and
// then comes back. The cube has to be there at its old place after each change of hands.
TEST(Meeting, AShapeOutlivesItsMakerTheRoomAndARestart) {
    Simulation sim;
    Client &host = sim.Enter("host", "Studio"), &user = sim.Enter("user", "Studio");
    PlaceACube(sim, host);
    const Vec3 place = host.Find<PrimitiveItem>()->GetNode().Position();
    EXPECT_EQ(host.log.Errors(), std::vector<std::string>());

    host.Kill();
    // The relay notices the crash only after a while. Until the count has dropped to 1 the user is
    // not yet the master, and leaving earlier would be a different case.
    ASSERT_TRUE(sim.RunUntil([&] { return user.Ask(room::Connection::ActivePlayerCount) == 1; }));
    EXPECT_TRUE(relay::Client::Current().IsMaster());
    LeaveByTheWatch(sim, user);
    EXPECT_EQ(user.log.Errors(), std::vector<std::string>());

    // At once, while the relay still keeps the emptied room with the shape at its birthplace.
    Client& again = sim.Enter("user", "Studio");
    // Exactly one: the shape must neither be lost nor be made a second time on entry.
    ASSERT_EQ(again.FindAll<PrimitiveItem>().size(), 1u);
    EXPECT_LT(Distance(again.Find<PrimitiveItem>()->GetNode().Position(), place), 0.01f);
}

TEST(Meeting, TheMasterSavesOnLeavingJustAfterAPeersCrash) {
    Simulation sim;
    Client &host = sim.Enter("host", "Studio"), &user = sim.Enter("user", "Studio");
    PlaceACube(sim, host);

    user.Kill();
    // The relay still counts the user for seconds, and nobody else would ever save the shape.
    ASSERT_EQ(host.Ask(room::Connection::ActivePlayerCount), 2);
    // Leaves at once, without waiting for the count to drop. If the master saved only when it
    // believed itself alone, the shape would be lost here.
    LeaveByTheWatch(sim, host);
    const Value saved = sim.LastSave("studio", "tools");
    ASSERT_FALSE(saved.IsNull());
    EXPECT_TRUE(Contains(WriteJson(saved), "PrimitiveBase")) << WriteJson(saved);
}

TEST(Meeting, ARoomNeverSavedIsAsItsOperatorFurnishedIt) {
    Simulation sim;
    // The tester has to be in the team before entering, or the tile for Partner Room would not be
    // there to press.
    sim.EditEntry("teams", "partners", {{"members", Value::Array{"tester"}}});
    Client& tester = sim.Enter("tester", "Partner Room");
    const auto slot = [&](const char* id) {
        return tester.Ask([id] { return tooling::ToolManager::GetToolSelectorById(id); });
    };
    ASSERT_TRUE(slot("Left") && slot("Right"));
    // The right slot has to hold a finished tool, while for the left one only the configured kind
    // is checked.
    EXPECT_TRUE(slot("Right")->ToolInstance);
    // The display comes with its own kind; until then its place is kept.
    EXPECT_EQ(slot("Left")->CurrentConfig->toolIndex, int(model::ToolEnum::Display));
    // And with a cube left on the floor.
    ASSERT_EQ(tester.FindAll<PrimitiveItem>().size(), 1u);
    EXPECT_LT(Distance(tester.Find<PrimitiveItem>()->GetNode().Position(), Vec3(1.2f, 0.1f, -1.5f)), 0.01f);
    EXPECT_EQ(tester.log.Errors(), std::vector<std::string>());
}

TEST(Meeting, TheMasterSavesEveryMinuteUnasked) {
    Simulation sim;
    Client& host = sim.Enter("host", "Studio");
    // Coarser frames: a minute takes 600 steps of 0.1 s.
    sim.frameSeconds = 0.1;
    for (size_t minute = 1; minute <= 2; ++minute) {
        sim.Run(60s);
        // The count has to equal the minute, so both a missing save and an extra one fail.
        EXPECT_EQ(host.Requests("/savestate/tools/session/").size(), minute);
    }
}

// Measures the order and the spacing of a restore: the store starts, asks for the tools 3 s later,
// finishes the restore 8 s after their answer, and the room opens 7 s after that. Then come the
// saves, a minute apart and counted from the store's start, not from the opening.
TEST(Meeting, AFreshRoomIsRestoredOpenedAndSavedOnTime) {
    Simulation sim;
    Client& host = sim.Enter("host", "Studio");
    PlaceACube(sim, host);
    const Vec3 place = host.Find<PrimitiveItem>()->GetNode().Position();
    LeaveByTheWatch(sim, host);
    // Until the relay has let the emptied room go, so that the next entry creates it anew.
    sim.frameSeconds = 0.1;
    sim.Run(35s);
    // Back to fine frames before measuring: an event is noticed up to one frame late, and the
    // checks below allow only 0.05 to 0.1 s.
    sim.frameSeconds = 0.02;

    double toolsAnswered = 0;
    std::vector<double> saves;
    // Only takes down the times: the empty result lets each request go on as usual. It is set
    // after the host has left, so the save made on leaving is not among those counted.
    sim.intercept = [&](const net::Request& request) -> std::optional<net::Response> {
        if (request.method == "GET" && request.url.ends_with("/savestate/tools")) toolsAnswered = sim.clock->Seconds();
        if (request.method == "POST" && Contains(request.url, "/savestate/tools/")) {
            saves.push_back(sim.clock->Seconds());
        }
        return {};
    };
    // Zero stands for not seen yet. Each is set once, in the first frame in which its condition
    // holds.
    double storeStarted = 0, toolsAsked = 0, restored = 0, opened = 0;
    const size_t launches = sim.Clients().size();
    sim.onFrame = [&] {
        // Nothing is noted until Enter has added the new client, which is then the last in the
        // list.
        if (sim.Clients().size() == launches) return;
        Client& again = *sim.Clients().back();
        const double now = sim.clock->Seconds();
        again.Use();
        if (!storeStarted && tooling::SessionStore::Instance()) storeStarted = now;
        if (!toolsAsked && std::ranges::any_of(again.device->requests, [](const net::Request& ask) {
                return ask.method == "GET" && ask.url.ends_with("/savestate/tools");
            })) {
            toolsAsked = now;
        }
        if (!restored && session::RestoreState::Current().isSpawningFinished) restored = now;
        const auto room = relay::Client::Current().CurrentRoom();
        if (!opened && room && room->IsOpen()) opened = now;
    };
    Client& again = sim.Enter("host", "Studio");
    ASSERT_TRUE(sim.RunUntil([&] { return opened > 0; }, 30s));
    ASSERT_EQ(again.FindAll<PrimitiveItem>().size(), 1u);
    EXPECT_LT(Distance(again.Find<PrimitiveItem>()->GetNode().Position(), place), 0.01f);
    EXPECT_TRUE(again.log.Has("Finished loading savestate"));
    EXPECT_NEAR(toolsAsked - storeStarted, 3, 0.05) << "Downloads start 3 s after the store";
    EXPECT_NEAR(restored - toolsAnswered, 8, 0.1) << "The restore ends 8 s after the tools arrive";
    // The wait for the restore looks every 0.1 s.
    EXPECT_NEAR(opened - restored, 7.05, 0.1) << "The room opens 7 s after the restore";

    sim.frameSeconds = 0.05;
    // Two minutes and some room. Whether both saves came is checked by the next line, not by this
    // call's result.
    sim.RunUntil([&] { return saves.size() == 2; }, 130s);
    ASSERT_EQ(saves.size(), 2u);
    EXPECT_NEAR(saves[0] - storeStarted, 60, 0.1) << "Saved first a minute after the store started";
    EXPECT_NEAR(saves[1] - saves[0], 60, 0.1);
    // Both hooks refer to local variables declared after `sim`, which are destroyed before it, so
    // they are taken out while those still exist.
    sim.onFrame = {};
    sim.intercept = {};
}

TEST(Meeting, ALocationFromTheCatalogueIsDownloadedOnceAndLetGoAfterwards) {
    Simulation sim;
    Client& planner = sim.Enter("planner", "Pavilion");
    EXPECT_EQ(scene::ActiveScene().Name(), "pavilion");
    EXPECT_TRUE(planner.FindNode("Plants(Clone)"));
    EXPECT_FALSE(planner.log.Has("is missing"));
    EXPECT_EQ(planner.Requests("pavilion.bundle").size(), 1u);

    LeaveByTheWatch(sim, planner);
    // Leaving has to empty the catalogue and close every bundle. The copies on disk stay, which is
    // why the next entry asks for no bundle at all.
    EXPECT_TRUE(assets::ModelAssetDatabase::Current().GetGroupsByType("locations").empty());
    EXPECT_TRUE(bundles::Bundle::All().empty());
    EXPECT_EQ(planner.log.Errors(), std::vector<std::string>());
    EXPECT_TRUE(sim.Enter("planner", "Pavilion").Requests(".bundle").empty());

    // A new version of the add-on: only it comes again, and takes the old one's place in the cache.
    const Path plants =
        BuiltProgram("../demo-site/storage/Workspaces/pavilion/threed/locationaddons/Plants/plants.bundle");
    // Storing the file again is enough to make it a new version for the clients, even with the
    // bytes of the built demo site.
    sim.Store("/Workspaces/pavilion/threed/locationaddons/Plants/plants.bundle", ReadFile(plants).value());
    Client& again = sim.Enter("planner", "Pavilion");
    const auto downloads = again.Requests(".bundle");
    ASSERT_EQ(downloads.size(), 1u);
    EXPECT_TRUE(downloads[0].url.ends_with("/plants.bundle"));
    const auto cached = again.Ask([] {
        const auto addon = assets::ModelAssetDatabase::Current().GetByType(model::MediaType::LocationAddon).at(0);
        // The part of the name from "__" on is the same for all versions of a file: for "a__b" it
        // is "__b". Any file in the cache with that ending is a copy of this add-on, and only the
        // current one may be left.
        const std::string name = addon->Asset->assetUrl.CacheFile().filename(), ending = name.substr(name.find("__"));
        std::vector<std::string> copies;
        for (const auto& file : std::filesystem::directory_iterator(model::AppConfig::Instance().assetCacheDirectory)) {
            if (file.path().filename().string().ends_with(ending)) copies.push_back(file.path().filename());
        }
        return std::pair(name, copies);
    });
    EXPECT_EQ(cached.second, std::vector<std::string>{cached.first});
    EXPECT_TRUE(again.FindNode("Plants(Clone)"));
}

TEST(Meeting, LeavingDuringALargeDownloadKeepsNoPartOfItAndTheNextCatalogueStartsEmpty) {
    Simulation sim;
    // Of both teams, so that each workspace's catalogue has its own team's models.
    Client& host = sim.Enter("commuter", "Studio");
    const auto [terrain, file] = host.Ask([] {
        for (const auto& entry : assets::ModelAssetDatabase::Current().GetByType(model::MediaType::Model)) {
            // The asset is handed out as a reference that does not keep it alive, with its cache
            // path beside it, since the path has to be known after the asset is gone.
            if (entry->Asset->assetUrl.url.ends_with("/Terrain.glb"))
                return std::pair(Ref<assets::AssetBase>(entry->Asset.get()), entry->Asset->assetUrl.CacheFile());
        }
        return std::pair(Ref<assets::AssetBase>(), Path());
    });
    ASSERT_TRUE(terrain);
    // Raised just before Load and lowered right after it, so that only this download is slow and
    // leaving the room is not held up.
    host.device->delay = 60;  // for this request, each way
    host.Ask([&] { return terrain->Load(); });
    host.device->delay = 0.005;
    host.Wait(1);
    ASSERT_TRUE(terrain->isLoading);
    LeaveByTheWatch(sim, host);
    // At 60 s each way the answer would arrive after 120 s. By 150 s it has had its chance to
    // write a file or to bring the asset back.
    sim.Run(150s);
    EXPECT_FALSE(terrain);
    EXPECT_FALSE(std::filesystem::exists(file));

    host.PokeTile("Solo");
    sim.AwaitRoom(host);
    const auto files = host.Ask([] {
        std::vector<std::string> files;
        for (const auto& entry : assets::ModelAssetDatabase::Current().GetByType(model::MediaType::Model))
            files.push_back(entry->Node->FileName);
        return files;
    });
    // Broken.fbx has to be listed once and Card.obj not at all: nothing of the first workspace's
    // catalogue may be left, and nothing may be added twice.
    EXPECT_TRUE(std::ranges::count(files, "Broken.fbx") == 1 && std::ranges::count(files, "Card.obj") == 0)
        << atrium::Join(files, ", ");
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(Meeting, ALocationComesFromItsOwnFolderInStorage) {
    // By the text manifest beside the bundle, or by the folder's directory.
    const std::string folder = "/GlobalResources/Locations/terrace/AssetBundles/Android/";
    const Bytes terrace = ReadFile(BuiltProgram("../demo-site/storage" + folder + "terrace")).value();
    // Each pass has a simulation of its own, so the second cannot live on what the first one
    // downloaded.
    for (const bool hasDirectory : {false, true}) {
        SCOPED_TRACE(hasDirectory ? "directory" : "text manifest");
        Simulation sim;
        if (hasDirectory)
            sim.Store(folder + "Android", bundles::Directory{{{"terrace", bundles::HashOf(terrace)}}}.Pack());
        Client& planner = sim.Enter("planner", "Terrace");
        EXPECT_EQ(scene::ActiveScene().Name(), "terrace");
        EXPECT_EQ(std::ranges::count(scene::LoadedScenes(), "terrace", &scene::Scene::Name), 1);
        // The text manifest is asked for only when the folder has no directory: some requests in
        // the first pass, none in the second.
        EXPECT_EQ(planner.Requests("terrace.manifest").empty(), hasDirectory);
        const Path cache = model::AppConfig::Instance().dependencyCacheDirectory;
        EXPECT_EQ(cache.filename(), "DependencyCache");
        // The cache names the file by the bundle's hash, and its content has to match the storage
        // byte for byte.
        EXPECT_EQ(ReadFile(cache / bundles::HashOf(terrace)), terrace);
        EXPECT_EQ(planner.log.Errors(), std::vector<std::string>());
    }
}

TEST(Meeting, ALocationPackedFromAnOperatorsModelStandsAndIsWalkedIn) {
    Simulation sim;
    Client& planner = sim.Enter("planner", "Gallery");
    EXPECT_EQ(scene::ActiveScene().Name(), "gallery");
    // The figures stand before the far wall, on plinths of 1 m.
    std::vector<Vec3> figures;
    for (const auto& renderer : planner.FindAll<graphics::MeshRenderer>()) {
        if (renderer->GetNode().name == "Figure") figures.push_back(renderer->GetNode().Position());
    }
    ASSERT_EQ(figures.size(), 3u);
    // 3.5 m along z is before the far wall, and a height of 1.29 m puts the figure's origin 0.29 m
    // above its plinth.
    EXPECT_NEAR(figures[1].z, 3.5f, 0.01f);
    EXPECT_NEAR(figures[1].y, 1.29f, 0.01f);
    planner.StandAt({0, 0, 2.5f});
    // A second is enough to fall well below the floor if nothing held the user, which the height
    // of the head would show.
    planner.Wait(1);
    const Vec3 head = planner.Ask([] { return toolkit::Rig::Head()->Position(); });
    EXPECT_NEAR(head.z, 2.5f, 0.1f);
    EXPECT_GT(head.y, 1.f) << "the floor holds";
    EXPECT_EQ(planner.log.Errors(), std::vector<std::string>());
}

TEST(Meeting, ADownloadedLocationWithoutItsSceneLeavesTheRoomAndClearsTheView) {
    // A bundle of the right name that holds templates where the scene should be: from the catalogue, and from the
    // location's own folder, where the dependency cache reports the failure.
    for (const char* workspace : {"Pavilion", "Terrace"}) {
        Simulation sim;
        // Logged in but not yet in a room, so that the bundle can be swapped before the tile
        // starts the download.
        Client& planner = sim.LogIn("planner");
        // One side is made a std::string so that the text is compared and not two pointers.
        const bool isCatalogue = workspace == std::string("Pavilion");
        const Bytes hollow = planner.Ask([&] {
            bundles::Packer packer(isCatalogue ? "pavilion" : "terrace");
            packer.AddTemplate("Nothing.prefab", [](scene::Node&) {});
            return packer.Write();
        });
        if (isCatalogue) {
            sim.Store("/Workspaces/pavilion/threed/locations/Pavilion/pavilion.bundle", hollow);
        } else {
            const std::string file = "/GlobalResources/Locations/terrace/AssetBundles/Android/terrace";
            sim.Store(file, hollow);
            // The manifest has to carry the hash of the hollow bundle, so that the download itself
            // succeeds and the load fails only for want of the scene.
            sim.Store(file + ".manifest", AsBytes(bundles::WriteTextManifest({"terrace", bundles::HashOf(hollow)})));
        }
        planner.PokeTile(workspace);
        // Needed before BackInTheLobby: ahead of the load the user is already before the tiles
        // with a clear view, and that check would pass at once.
        ASSERT_TRUE(sim.RunUntil([] { return session::LocationLoading::Current().IsLoading; })) << workspace;
        EXPECT_TRUE(BackInTheLobby(sim, planner)) << workspace;
        EXPECT_TRUE(planner.log.Has("Failed to load location scenes")) << workspace;
    }
}

TEST(Meeting, ALocationWhoseSceneIsCancelledOnTheWayLeavesTheRoom) {
    Simulation sim;
    Client& planner = sim.LogIn("planner");
    planner.PokeTile("Pavilion");
    // Waits for the moment when the login scene is gone but the load still runs, so that the
    // cancel falls in the middle and there is no old scene to stay in.
    ASSERT_TRUE(sim.RunUntil([&] {
        planner.Use();
        return session::LocationLoading::Current().IsLoading && !scene::FindScene("Login");
    }));
    for (const auto& entry : assets::ModelAssetDatabase::Current().GetByType(model::MediaType::Location))
        entry->Asset->Cancel();
    EXPECT_TRUE(BackInTheLobby(sim, planner));
    EXPECT_TRUE(planner.log.Has("Failed to load location scenes"));
    // The cancelled scene must not turn up later behind the tiles either.
    EXPECT_FALSE(scene::FindScene("pavilion"));
}

TEST(Meeting, ALocationBundleLetGoOnTheWayAndNotToBeHadAgainLeavesTheRoom) {
    Simulation sim;
    Client& planner = sim.LogIn("planner");
    planner.PokeTile("Terrace");
    ASSERT_TRUE(sim.RunUntil([&] {
        planner.Use();
        return session::LocationLoading::Current().IsLoading;
    }));
    // Downloaded, then let go before its scene opens; the copy on disk is damaged, and the storage is out of reach.
    planner.Ask([] {
        // Takes away each way to the bundle in turn: the open one is closed here, the copies on
        // disk are overwritten, and the hook below answers a new download with 503. If one of them
        // were left, the load could still succeed.
        bundles::Bundle::Find("terrace")->Close(false);
        for (const auto& file :
             std::filesystem::directory_iterator(model::AppConfig::Instance().dependencyCacheDirectory))
            WriteFile(file.path(), AsBytes("damaged"));
    });
    sim.intercept = [](const net::Request& request) -> std::optional<net::Response> {
        // Matches the bundle alone; requests for other files in the folder, such as its manifest,
        // go through.
        if (request.url.ends_with("/Android/terrace")) return net::Response{503};
        return {};
    };
    EXPECT_TRUE(BackInTheLobby(sim, planner));
    EXPECT_TRUE(planner.log.Has("failed to load global resources scene"));
    EXPECT_TRUE(planner.log.Has("Unable to download bundle"));
}

TEST(Meeting, AModelAddonIsPlacedWithTheLocationAndHoldsNoDownloadUp) {
    Simulation sim;
    const Path lamp = BuiltProgram("../demo-site/storage/Connectors/shop/threed/models/Lamps/Desk lamp.glb");
    // Stored before the planner enters, so that the catalogue already lists it: a plain model
    // among add-ons that otherwise come as bundles.
    sim.Store("/Workspaces/pavilion/threed/locationaddons/Lamps/Desk lamp.glb", ReadFile(lamp).value());
    Client& planner = sim.Enter("planner", "Pavilion");
    EXPECT_TRUE(planner.FindNode("Plants(Clone)"));
    EXPECT_TRUE(planner.FindNode("Shade"));
    // The pond came as a scene, whose water material was made ready for the water's layer.
    const Ref<scene::Node> water = planner.FindNode("Pond/Water");
    ASSERT_TRUE(water);
    EXPECT_EQ(water->Layer(), scene::layer::kWater);
    // One download, even though the add-on is both listed in the catalogue and placed in the room.
    EXPECT_EQ(planner.Requests("Desk lamp.glb").size(), 1u);
    EXPECT_EQ(planner.log.Errors(), std::vector<std::string>());
}

}  // namespace
}  // namespace atrium::test
