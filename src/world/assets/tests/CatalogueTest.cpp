/*
 * Runs the catalogue, its models, bundles and scenes against a simulated back end, device and
 * clock. The fixture's intercept records requests and answers those whose address contains a key
 * of `answers`; the rest go on to the simulation. `Join` starts a client, logs it in, waits for
 * the start-up load and loads a workspace's catalogue, so whatever should affect these steps must
 * be set before it. Tests then find assets by the end of their address, place copies and judge by
 * the scene, the log, the cache and the recorded requests.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <set>

#include "foundation/api/ApiV2.h"
#include "foundation/api/IConnectivity.h"
#include "foundation/core/diagnostics/SystemProfiler.h"
#include "foundation/core/encryption/AES.h"
#include "foundation/model/config/AppConfig.h"
#include "platform/base/Text.h"
#include "platform/bundles/Archive.h"
#include "platform/bundles/Directory.h"
#include "platform/bundles/Packer.h"
#include "platform/graphics/LodGroup.h"
#include "platform/graphics/Texture.h"
#include "platform/net/Http.h"
#include "platform/physics/Colliders.h"
#include "tests/harness/Simulation.h"
#include "world/assets/Connector.h"
#include "world/assets/ModelAssetDatabase.h"
#include "world/assets/bundles/AssetBundleDependencyHandler.h"
#include "world/assets/bundles/BundleAsset.h"
#include "world/assets/bundles/BundleScene.h"
#include "world/assets/models/ModelAsset.h"

namespace atrium::assets {
namespace {

using namespace std::chrono_literals;
using bundles::Bundle;
using model::MediaType;
using scene::Node;
using Handler = AssetBundleDependencyHandler;

// Stands in for the connectivity check with a constant yes.
struct Online : api::IConnectivity {
    bool IsConnected() override { return true; }
};

/// A zipped glTF whose one animation runs to a time without end.
std::string EndlessWalk() {
    // The parts follow one another as the buffer views below say: 2 key times take 8 bytes, 2
    // positions 24 and 3 corners 36, so 17 floats fill 68 bytes. A change here needs new offsets
    // and counts there.
    const std::vector<float> data{0, std::numeric_limits<float>::infinity(),  // the key times
                                  0, 0,
                                  0, 0,
                                  1, 0,  // the node's positions
                                  0, 0,
                                  0, 1,
                                  0, 0,
                                  0, 1,
                                  0};  // a triangle
    Bytes buffer(data.size() * sizeof(float));
    std::memcpy(buffer.data(), data.data(), buffer.size());
    // Doubled braces are braces of the JSON; the single pair takes the buffer's length.
    const std::string gltf = fmt::format(R"({{
        "asset": {{"version": "2.0"}}, "scene": 0, "scenes": [{{"nodes": [0]}}],
        "nodes": [{{"name": "Walker", "mesh": 0}}],
        "meshes": [{{"primitives": [{{"attributes": {{"POSITION": 2}}}}]}}],
        "buffers": [{{"uri": "walk.bin", "byteLength": {}}}],
        "bufferViews": [{{"buffer": 0, "byteOffset": 0, "byteLength": 8}},
                        {{"buffer": 0, "byteOffset": 8, "byteLength": 24}},
                        {{"buffer": 0, "byteOffset": 32, "byteLength": 36}}],
        "accessors": [{{"bufferView": 0, "componentType": 5126, "count": 2, "type": "SCALAR"}},
                      {{"bufferView": 1, "componentType": 5126, "count": 2, "type": "VEC3"}},
                      {{"bufferView": 2, "componentType": 5126, "count": 3, "type": "VEC3",
                        "min": [0, 0, 0], "max": [1, 1, 0]}}],
        "animations": [{{"channels": [{{"sampler": 0, "target": {{"node": 0, "path": "translation"}}}}],
                         "samplers": [{{"input": 0, "output": 1}}]}}]
    }})",
                                         buffer.size());
    const Bytes zip = bundles::WriteArchive({{"Walker.gltf", ToBytes(gltf)}, {"walk.bin", buffer}});
    return std::string(zip.begin(), zip.end());
}

/// A client of the real back end, with the demo's catalogue.
class CatalogueTest : public testing::Test {
protected:
    CatalogueTest() {
        // `answers` is read anew for each request, so a test can change the back end's behaviour
        // between two calls. If several keys fit an address, the first in the map's order wins. An
        // empty result leaves the request to the simulation.
        sim.intercept = [this](const net::Request& request) -> std::optional<net::Response> {
            requests.push_back(request);
            for (const auto& [part, answer] : answers) {
                if (Contains(request.url, part)) return answer;
            }
            return {};
        };
    }

    // May be called repeatedly within a test; `client` then points to the latest one, while
    // `requests` and `answers` carry over.
    void Join(const std::string& user, const std::string& workspace) {
        auto build = [this](Node& root) {
            root.AddChild("Bundles").Add<Handler>();
            if (furnish) furnish(root);
        };
        client = &sim.Launch(user, {.scene = "Bare", .prepare = [&] { scene::RegisterScene("Bare", build); }});
        client->Use();
        Provide<api::IConnectivity>(std::make_shared<Online>());
        api::ApiV2::Current() = std::make_shared<api::ApiV2>();
        sim.Run(0.3s);
        sim.Await(api::Gateway().AuthUser(user, core::AES().EncryptString(sim.PinOf(user)), "PC", false, {}, {}));
        // A failed assertion here leaves `Join` but not the test that called it.
        ASSERT_TRUE(sim.RunUntil(Handler::StartUpLoadDone));
        sim.Await(Catalogue().LoadCatalog(workspace));
    }

    static ModelAssetDatabase& Catalogue() { return ModelAssetDatabase::Current(); }

    // Takes the first asset whose address ends in `file`, and gives an empty reference if there is
    // none. A bare ".zip" is therefore enough where the first archive will do.
    Ref<AssetBase> Asset(MediaType type, std::string_view file) {
        for (const auto& entry : Catalogue().GetByType(type)) {
            if (entry->Asset->assetUrl.url.ends_with(file)) return entry->Asset.get();
        }
        return {};
    }

    // Waits for the callback of `Instantiate`. A failed load calls it with nothing, which arrives
    // here as an empty reference.
    Ref<Node> Place(Ref<AssetBase> asset, std::string subAsset = {}) {
        Completion<Ref<Node>> placed;
        asset->Instantiate(subAsset, {}, [placed](Ref<Node> copy) { placed.Complete(copy); });
        return sim.Await(placed.GetTask());
    }

    // Counts GET requests alone, because some files are first asked after with HEAD. A request
    // answered from `answers` counts as well.
    int Downloads(std::string_view file) const {
        return int(
            std::ranges::count_if(requests, [&](auto& r) { return r.method == "GET" && r.url.ends_with(file); }));
    }

    /// Adds to the scene that the client starts in.
    std::function<void(Node& root)> furnish;
    // `requests` and `answers` are declared before `sim` and so outlive it, as its intercept uses
    // both.
    std::vector<net::Request> requests;
    std::map<std::string, net::Response> answers;
    test::Simulation sim;
    test::Client* client = nullptr;
};

// Parameters that are given ready-made stay as they are, "%20" included, while the name is
// escaped. The first parameter follows "?" or, where the address already has a query, "&".
TEST(Connector, AddressesCarryEscapedParameters) {
    EXPECT_EQ((Connector{.name = "Tom & Jerry (2)", .apiUrl = "http://c/", .parameters = {"q=%20"}}.Address()),
              "http://c/?q=%20&name=Tom%20%26%20Jerry%20%282%29");
    EXPECT_EQ((Connector{.uid = "u", .type = "scenes", .apiUrl = "http://c/?x=1", .files = {"a"}}.Address()),
              "http://c/?x=1&uid=u&files=WyJhIl0=&scenes=true");
}

// Nothing here serves the first connector, and the second one sends odd groups: an unknown type, a
// count of 2,000,000,000 for a single item, a group without its items and one that counts 0. The
// load must still finish with the usable groups.
TEST_F(CatalogueTest, ConnectorsAddGroupsWithoutOurTokenAndCannotSpoilTheLoad) {
    sim.Store("/Workspaces/studio/config/threed-connector.json",
              AsBytes(R"([{"apiUrl": "http://down.test/"}, {"apiUrl": "http://shop.test/", "apiKey": "k"}])"));
    // The result is dereferenced without a test, so `answers` needs an entry for this host before
    // the first request.
    sim.network.ServeHttp("shop.test", [this](const net::Request& request) { return *sim.intercept(request); });
    answers["shop.test"] = {200, R"([{"uid": "odd", "type": "sounds", "numItems": 1},
        {"uid": "shop", "type": "models", "source": "WorkSpace", "numItems": 2000000000, "items": [
            {"uid": "lamp", "type": "ThreeDNode", "mime": "model/gltf-binary", "fullPath": "/http-lamp.glb"}]},
        {"uid": "empty", "type": "models", "source": "elsewhere", "numItems": 3},
        {"uid": "none", "type": "models", "source": "workspace", "numItems": 0}])"};
    Join("host", "studio");

    EXPECT_TRUE(client->log.Has("unknown type"));
    EXPECT_FALSE(Catalogue().IsUpdating);
    using Source = ModelAssetDatabase::Source;
    const auto uids = [](Source source) {
        std::vector<std::string> uids;
        for (const auto& group : Catalogue().GetGroupsByType("models", source)) uids.push_back(group->uid);
        return uids;
    };
    // "shop" and "empty" are two of the four. "odd" is of another type and "none" is dropped for
    // its count of 0.
    EXPECT_EQ(uids(Source::All).size(), 4u);
    EXPECT_TRUE(uids(Source::None).empty());
    EXPECT_EQ(uids(Source::Workspace), std::vector<std::string>{"shop"});
    // Asking for two sources at once must not list a group twice.
    EXPECT_EQ(std::ranges::count(uids(Source(int(Source::Workspace) | int(Source::Team))), "shop"), 1);
    // A source that names none is found only by all; a group that came without its items has none.
    EXPECT_EQ(std::ranges::count(uids(Source(0x7fffffff)), "empty"), 0);
    EXPECT_EQ(std::ranges::count(uids(Source::All), "empty"), 1);
    EXPECT_TRUE(Catalogue().GetGroupMediaById("empty").empty());
    EXPECT_FALSE(Catalogue().GetGroupById("none"));
    EXPECT_EQ(Catalogue().FindAsset("lamp")->assetUrl.url, model::AppConfig::StorageUrl() + "//http-lamp.glb");
    auto shop = std::ranges::find(requests, "http://shop.test/", &net::Request::url);
    // The connector gets its own key as the bearer. The app's token header must not go to a
    // foreign host.
    EXPECT_EQ(shop->headers.Get("Authorization"), "Bearer k");
    EXPECT_FALSE(shop->headers.Has(model::AppConfig::AppTokenIdentifier()));
}

TEST_F(CatalogueTest, ListsTheBundlesOfAFolderForThisPlatform) {
    Join("host", "studio");
    answers["action=get/files"] = {200, R"({"files":[{"fullpath":"/Workspaces/studio/b/Android/a.bundle"}]})"};
    // The caller names the folder without its platform part; the request below has "Android"
    // added, with the slashes escaped.
    const auto paths = sim.Await(Catalogue().GetBundles("Workspaces/studio/b"));
    ASSERT_TRUE(paths);
    EXPECT_EQ(*paths, std::vector<std::string>{"/Workspaces/studio/b/Android/a.bundle"});
    // A reference into `requests` lasts until the next request, which may move the vector's
    // contents. Its checks therefore come before the next call.
    const net::Request& asked = requests.back();
    EXPECT_TRUE(asked.url.starts_with(model::AppConfig::ApiBaseUrlV1() + "/storage/?action=get/files&id=studio&"))
        << asked.url;
    EXPECT_TRUE(asked.url.ends_with("&filter=bundle,assetbundle,assetBundle&path=Workspaces%2Fstudio%2Fb%2FAndroid"))
        << asked.url;
    EXPECT_TRUE(asked.headers.Has(model::AppConfig::AppTokenIdentifier()));
    // An answer without a file list gives no value, just as a server error does, and not an empty
    // list.
    answers["action=get/files"] = {200, "{}"};
    EXPECT_FALSE(sim.Await(Catalogue().GetBundles("Workspaces/studio/b")));
    answers["action=get/files"] = {500, ""};
    EXPECT_FALSE(sim.Await(Catalogue().GetBundles("Workspaces/studio/b")));
}

TEST_F(CatalogueTest, TheGroupsTheConnectorFileAndEachConnectorAreAskedForOneAfterAnother) {
    sim.Store("/Workspaces/studio/config/threed-connector.json",
              AsBytes(R"([{"apiUrl": "http://shop.test/first"}, {"apiUrl": "http://shop.test/second"}])"));
    sim.network.ServeHttp("shop.test", [this](const net::Request& request) { return *sim.intercept(request); });
    answers["shop.test"] = {200, "[]"};
    // Each answer is given in the frame after its question: two questions under way at once share a frame.
    auto frame = std::make_shared<int>(0);
    // The counter and the list are shared with callbacks that `sim`, a member of the fixture,
    // keeps beyond the end of the test's body.
    auto asked = std::make_shared<std::vector<std::pair<std::string, int>>>();
    sim.onFrame = [frame] { ++*frame; };
    sim.intercept = [frame, asked, answer = sim.intercept](const net::Request& request) {
        for (const char* part : {"/app/threed/groups/", "threed-connector.json", "shop.test/"}) {
            // The last part of the address names the question, as in "symbols" or "first".
            if (Contains(request.url, part))
                asked->emplace_back(request.url.substr(request.url.rfind('/') + 1), *frame);
        }
        return answer(request);
    };
    Join("host", "studio");

    std::vector<std::string> order;
    for (size_t i = 0; i < asked->size(); ++i) {
        order.push_back(asked->at(i).first);
        // Equal frames would mean that two questions were under way together, so each has to be
        // later than the one before.
        if (i > 0) EXPECT_LT(asked->at(i - 1).second, asked->at(i).second) << asked->at(i).first;
    }
    EXPECT_EQ(atrium::Join(order, " "),
              "symbols models scenes locations locationaddons threed-connector.json first second");
}

// Walks through four workspaces of the demo and downloads the covers and items, so that the
// counts, sizes and types which the catalogue states are held against the files themselves.
TEST_F(CatalogueTest, EveryGroupOfTheDemoHasACoverAndItemsThatCanBeLoaded) {
    std::set<std::string> types, sources;
    for (const auto& [user, workspace] : {std::pair("host", "studio"), std::pair("planner", "pavilion"),
                                          std::pair("planner", "gallery"), std::pair("tester", "lab-solo")}) {
        Join(user, workspace);
        for (const char* type : {"symbols", "models", "scenes", "locations", "locationaddons"}) {
            for (const auto& group : Catalogue().GetGroupsByType(type)) {
                SCOPED_TRACE(fmt::format("{}: {}", workspace, group->title));
                types.insert(group->type);
                // The spelling of a source may differ in case between groups.
                sources.insert(ToLower(group->source));
                EXPECT_NE(group->GetSource(), ModelAssetDatabase::Source::None);
                EXPECT_EQ(group->numItems, int(group->items.size()));
                const auto download = [&](const std::string& path) {
                    return sim.Await(net::Send({.url = model::AppConfig::StorageUrl() + path}));
                };
                EXPECT_EQ(download(group->images.coverFrontFullPath).status, 200);
                for (const auto& item : group->items) {
                    SCOPED_TRACE(item.name);
                    EXPECT_FALSE(item.mime.empty());
                    EXPECT_EQ(int64_t(download(item.fullPath).body.size()), item.filesize) << "exactly";
                    if (!item.isBundle) continue;
                    EXPECT_TRUE(item.type == "ThreeDNode" || item.type == "geoAsset") << item.type;
                    // An assertion and not an expectation, since the next line reads through it.
                    ASSERT_TRUE(item.android);
                    EXPECT_EQ(item.android->fileSize, item.filesize);
                }
            }
        }
    }
    EXPECT_EQ(atrium::Join({types.begin(), types.end()}, " "), "locationaddons locations models scenes symbols");
    EXPECT_EQ(atrium::Join({sources.begin(), sources.end()}, " "), "globalresources team workspace");
}

TEST_F(CatalogueTest, TheStudiosConnectorBringsThePartnersShop) {
    Join("host", "studio");
    const auto shop = std::ranges::find_if(requests, [](auto& r) { return Contains(r.url, "/connectors/shop"); });
    // Guards the use of `shop` below, which would be invalid at the end of the list.
    ASSERT_NE(shop, requests.end());
    EXPECT_EQ(shop->url, "http://atrium.test/connectors/shop?catalogue=demo&name=Partners'%20shop");
    const auto groups = Catalogue().GetGroupsByType("models");
    EXPECT_TRUE(std::ranges::any_of(groups, [](auto& group) { return group->title == "Lamps"; }));
    EXPECT_TRUE(Place(Asset(MediaType::Model, "Desk lamp.glb")));
}

TEST_F(CatalogueTest, ModelsAreDownloadedOnceAndAMissingIdIsFetchedOnce) {
    Join("host", "studio");
    Ref<AssetBase> vase = Asset(MediaType::Model, "Vase.glb");
    vase->PreScaleFactor = 2;
    // This first request is not waited for, so `Place` asks while the load is under way. Both must
    // be served by one download.
    vase->Instantiate("");
    Ref<Node> copy = Place(vase);
    EXPECT_EQ(Downloads("Vase.glb"), 1);
    EXPECT_NEAR(MeasureRenderers(*copy).size.x, 0.68f, 0.01f);
    ASSERT_EQ(copy->Get<graphics::LodGroup>()->levels.size(), 3u);
    // The first level's height is 0.0001 + 0.1249, so 0.125.
    EXPECT_FLOAT_EQ(copy->Get<graphics::LodGroup>()->levels[0].screenHeight, 0.125f);
    EXPECT_FALSE(copy->GetInChildren<physics::MeshCollider>()->IsEnabled());
    std::vector<Ref<Node>> cards;
    for (const char* card : {"Card.obj", ".zip"}) {
        cards.push_back(Place(Asset(MediaType::Model, card)));
        EXPECT_EQ(cards.back()->GetInChildren<graphics::Renderer>()->SharedMaterial()->MainTexture()->Width(), 64);
    }
    // What a load made goes with the last tree that uses it: the catalogue's own, then the copies.
    const Ref<graphics::Renderer> card = cards.front()->GetInChildren<graphics::Renderer>();
    // Weak pointers watch the material and the texture without keeping them alive.
    const std::weak_ptr<graphics::Material> material = card->SharedMaterial();
    const std::weak_ptr<graphics::Texture> texture = card->SharedMaterial()->MainTexture();

    // Read before `Dispose`, which empties the catalogue.
    const std::string id = Catalogue().GetByType(MediaType::Model).front()->Uid;
    Catalogue().Dispose();
    sim.Step(2);
    EXPECT_FALSE(texture.expired()) << "a copy still shows it";
    for (const Ref<Node>& each : cards) each->Destroy();
    sim.Step(2);
    EXPECT_TRUE(material.expired() && texture.expired());
    // From here on the list shows what the two lookups by id cause. Neither is awaited before the
    // other starts, so the second has to join the first one's request.
    requests.clear();
    auto first = Catalogue().GetAssetById(id), second = Catalogue().GetAssetById(id);
    EXPECT_TRUE(sim.Await(first) && sim.Await(second) == first.Result());
    EXPECT_EQ(std::ranges::count_if(requests, [](auto& r) { return r.url.ends_with("/threed/items"); }), 1);
}

// Tries the limit from both sides: 3 * 1024 * 1024 is 3,145,728 bytes, which blocks the queue, and
// one byte less does not.
TEST_F(CatalogueTest, AModelOfThreeMebibytesHoldsTheOthersBackWhileItIsImported) {
    Join("host", "studio");
    const auto asset = [](const std::string& path, size_t size) {
        return std::make_shared<ModelAsset>(model::UrlObject(model::AppConfig::StorageUrl() + path, 1, int64_t(size)));
    };
    const std::string triangle = "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";
    for (const auto [size, blocks] : {std::pair(size_t(3'145'728), true), std::pair(size_t(3'145'727), false)}) {
        SCOPED_TRACE(size);
        // Pads the triangle with an OBJ comment. The text is filled to `size - 1`, and the line
        // end added on storing makes it exactly `size`, so the geometry is the same in both
        // rounds.
        std::string large = triangle + "#";
        large.resize(size - 1, ' ');
        const std::string largePath = fmt::format("/Workspaces/studio/large-{}.obj", size),
                          smallPath = fmt::format("/Workspaces/studio/small-{}.obj", size);
        sim.Store(largePath, AsBytes(large + "\n"));
        sim.Store(smallPath, AsBytes(triangle));
        auto first = asset(largePath, size), second = asset(smallPath, triangle.size());

        // The second is asked for while the first is imported.
        bool wasBlocked = false, firstWasDone = false;
        // Collected over the frames, because the block is lifted again before the test looks.
        sim.onFrame = [&] { wasBlocked |= Catalogue().IsProcessQueueBlocked; };
        sim.intercept = [&, answer = sim.intercept](const net::Request& request) {
            if (request.url.ends_with(smallPath)) firstWasDone = first->isLoaded;
            return answer(request);
        };
        // The first progress report comes after the download and after the block is set. Later
        // reports must not start the second load again, hence the test.
        first->OnImportProgress.Add([&] {
            if (!second->isLoading) second->Load();
        });
        first->Load();
        ASSERT_TRUE(sim.RunUntil([&] { return first->isLoaded && second->isLoaded; }));
        EXPECT_EQ(wasBlocked, blocks);
        // Without a block the order of the two is left open, so it is checked for the large file
        // alone.
        if (blocks) EXPECT_TRUE(firstWasDone) << "the second waited";
        EXPECT_FALSE(Catalogue().IsProcessQueueBlocked);
    }
}

TEST_F(CatalogueTest, FailedAndCancelledModelsHoldNobodyUp) {
    Join("tester", "lab-solo");
    Ref<AssetBase> broken = Asset(MediaType::Model, "Broken.fbx"), vase = Asset(MediaType::Model, "Vase.glb");
    EXPECT_FALSE(Place(broken));
    EXPECT_EQ(broken->ErrorMessage, "Broken.fbx\n\nAn error occurred while loading your Model");
    EXPECT_TRUE(client->log.Has("An error occurred"));

    // A 204 is a success without a body, yet a model cannot come of it. The download fails without
    // an error text of the import, so the general message appears.
    answers["Vase.glb"] = {204};
    EXPECT_FALSE(Place(vase));
    EXPECT_TRUE(client->log.Has("HTTP 204") && client->log.Has("Asset not available"));
    answers.clear();

    Ref<AssetBase> terrain = Asset(MediaType::Model, "Terrain.glb");
    // The first progress report triggers the cancel, so it falls into the import. The vase must
    // load afterwards, which shows that neither its own failure nor the cancelled terrain left a
    // block or a claim behind.
    terrain->OnImportProgress.Add([terrain] { terrain->Cancel(); });
    terrain->Load();
    ASSERT_TRUE(sim.RunUntil([&] { return terrain->isCancelled; }));
    EXPECT_TRUE(Place(vase));
    // The wrapper is looked for by its name, since it would remain if the cancelled import had not
    // cleaned up.
    EXPECT_FALSE(scene::FindNode("master_Terrain.glb", scene::Search::All));
}

// The missing texture ends the import before the loader is reached, and the failed asset gives up
// its claim on the address.
TEST_F(CatalogueTest, AModelWhoseTextureDidNotComeIsFreeToLoadAgain) {
    Join("host", "studio");
    Ref<AssetBase> card = Asset(MediaType::Model, "Card.obj");
    answers["/Stripes.png"] = {404, "Not here"};
    EXPECT_FALSE(Place(card));
    EXPECT_TRUE(card->isError);
    answers.clear();
    // A second object for the same address imports first, and the card then shares its root. Had
    // the claim stayed, this object would have waited on the failed one and logged the cache
    // error.
    auto other = std::make_shared<ModelAsset>(card->assetUrl);
    other->textures = card->textures;
    for (Ref<AssetBase> asset : {Ref<AssetBase>(other.get()), card}) EXPECT_TRUE(Place(asset));
    EXPECT_FALSE(client->log.Has("failed asset from cache"));
    // The model file is fetched before its textures, so it was in the cache already when the
    // second attempt began.
    EXPECT_EQ(Downloads("/Card.obj"), 1);
}

TEST_F(CatalogueTest, ABrokenModelSaysWhatFailedAndOthersStillLoad) {
    Join("host", "studio");
    // The two files go to different loaders. The archive's loader names the file and the cause,
    // whereas the glTF loader has one text for everything.
    const std::tuple<const char*, std::string, const char*> cases[] = {
        {"card.zip", EndlessWalk(), "Packed card.zip\n\nLoad Error:\nFailed to process animations"},
        {"Vase.glb", "This is no model.", "Failed to load"},
    };
    for (const auto& [file, body, error] : cases) {
        answers[file] = {200, body};
        Ref<AssetBase> broken = Asset(MediaType::Model, file);
        ASSERT_TRUE(broken) << file;
        EXPECT_FALSE(Place(broken)) << file;
        EXPECT_EQ(broken->ErrorMessage, error);
    }
    answers.clear();
    EXPECT_TRUE(Place(Asset(MediaType::Model, "Terrain.glb")));
}

// The delay is 2 seconds each way, so after half a second the request is still travelling. The 5
// seconds that follow outlast the round trip of 4, and a late answer would show.
TEST_F(CatalogueTest, LeavingDuringADownloadKeepsNoPartOfItAndEmptiesTheCatalogue) {
    Join("tester", "lab-solo");
    Ref<AssetBase> terrain = Asset(MediaType::Model, "Terrain.glb");
    const Path folder = model::AppConfig::Instance().assetCacheDirectory;
    // Counts whatever lies in the folder, so a partial file under another name would be noticed
    // too.
    const auto files = [&] { return std::distance(std::filesystem::directory_iterator(folder), {}); };
    const auto before = files();
    const Path file = terrain->assetUrl.CacheFile();
    client->device->delay = 2;
    terrain->Load();
    sim.Run(0.5s);
    Catalogue().Dispose();
    sim.Run(5s);
    // The catalogue owned the asset, so the reference is empty once it has been emptied.
    EXPECT_FALSE(terrain);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(files(), before);
    EXPECT_TRUE(Catalogue().GetByType(MediaType::Model).empty());
}

TEST_F(CatalogueTest, ABundleStaysOpenUntilItsLastCopyIsGone) {
    Join("host", "studio");
    Ref<AssetBase> furniture = Asset(MediaType::Symbol, "furniture.bundle");
    // A template may be named by its path or by its short name.
    Ref<Node> chair = Place(furniture, "Other/Chair.prefab"), stool = Place(furniture, "stool");
    EXPECT_TRUE(Bundle::Find("materials"));
    EXPECT_EQ(Downloads("/3dasset-symbols/dependencies/Android/materials"), 1) << "from the symbols' own directory";
    EXPECT_GT(furniture.As<BundleAsset>()->prefabScale.at("stool"), 0.3f);

    // A file that does not open may stand for an open bundle of its own name, and only that.
    constexpr std::string_view kDamaged = "This is no bundle.";
    // The platform's suffix is dropped for the comparison, so "furniture_Android.bundle" may stand
    // for "furniture.bundle". "armfurniture.bundle" ends in the same letters but is another name
    // and must fail.
    for (auto [file, fallsBack] :
         {std::pair("furniture_Android.bundle", true), std::pair("armfurniture.bundle", false)}) {
        answers[file] = {200, std::string(kDamaged)};
        auto damaged = std::make_shared<BundleAsset>(model::UrlObject(
            model::AppConfig::StorageUrl() + "/Teams/lab/threed/symbols/Faulty/" + file, 1, int64_t(kDamaged.size())));
        sim.Await(damaged->Load());
        EXPECT_EQ(damaged->bundle == Bundle::Find("furniture.bundle"), fallsBack) << file;
        EXPECT_EQ(damaged->isError, !fallsBack) << file;
    }
    AssetBase::IsBusy() = true;
    Asset(MediaType::Model, "Vase.glb")->Cancel();
    EXPECT_FALSE(AssetBase::IsBusy()) << "a cancel lets every asset go";

    // Unloading takes the last copy away, forced or not, and the one before it holds the bundle open.
    furniture->Unload(true);
    sim.Step(2);
    EXPECT_TRUE(chair && !stool);
    EXPECT_TRUE(Bundle::Find("furniture.bundle"));
    chair->Destroy();
    sim.Step(2);
    EXPECT_FALSE(Bundle::Find("furniture.bundle"));
    // The bundle opens again from the cached file, so the download count stays at 1.
    EXPECT_TRUE(Place(furniture));
    EXPECT_EQ(Downloads("/Furniture/furniture.bundle"), 1);
}

// Prefabs take precedence: the model beside one in "mixed" is not listed. The set holds the paths
// without their extension, which is why both kinds give "props/Lamp".
TEST_F(CatalogueTest, ABundlesTemplatesAreItsPrefabsOrElseItsModels) {
    Join("host", "studio");
    const std::tuple<const char*, std::vector<std::string>, std::string> cases[] = {
        {"mixed", {"props/Lamp.fbx", "props/Lamp.prefab"}, "props/Lamp.prefab"},
        {"models", {"props/Lamp.fbx", "notes/Lamp.txt"}, "props/Lamp.fbx"},
        {"notes", {"notes/Lamp.txt"}, ""},
    };
    for (const auto& [name, paths, templates] : cases) {
        SCOPED_TRACE(name);
        bundles::Packer packer(name);
        for (const std::string& path : paths) packer.AddTemplate(path, [](Node& root) { root.AddChild("Shade"); });
        const Bytes file = packer.Write();
        const std::string path = fmt::format("/Workspaces/studio/{}.bundle", name);
        sim.Store(path, file);
        auto asset = std::make_shared<BundleAsset>(
            model::UrlObject(model::AppConfig::StorageUrl() + path, 1, int64_t(file.size())));
        // Without an identifier, the only template; without a template, only an error.
        auto copy = std::make_shared<Ref<Node>>();
        asset->Instantiate("", {}, [copy](Ref<Node> placed) { *copy = placed; });
        // A run of fixed length ends even if no callback comes, so the case without a template can
        // be judged too.
        sim.Run(1s);
        EXPECT_EQ(atrium::Join(asset->assetPrefabs, " "), templates);
        EXPECT_EQ(asset->assetPrefabSet.size(), templates.empty() ? 0u : 1u);
        if (!templates.empty()) EXPECT_TRUE(asset->assetPrefabSet.contains("props/Lamp"));
        EXPECT_EQ(bool(*copy), !templates.empty());
        EXPECT_EQ(client->log.Has("No asset specified"), templates.empty());
    }
}

TEST_F(CatalogueTest, AScenesObjectsAppearAndVanishAlsoWhenItIsCancelledOnTheWay) {
    Join("host", "studio");
    Ref<BundleScene> grove = Asset(MediaType::Scene, "grove_scene.bundle").As<BundleScene>();
    bool called = false;
    // The callback must come after the scene can be found, so the test first stops at the frame in
    // which the scene appears.
    Task<> opening = grove->LoadSceneAsync(scene::LoadMode::Additive, [&called](scene::Scene&) { called = true; });
    ASSERT_TRUE(sim.RunUntil([] { return bool(scene::FindScene("Grove")); }));
    EXPECT_FALSE(called) << "the scene has its first frames before its callback";
    sim.Await(std::move(opening));
    EXPECT_TRUE(called);
    ASSERT_EQ(scene::FindScene("Grove")->Roots().size(), 3u);
    // An open that follows an unload waits until the unload has settled.
    Task<> unloading = grove->UnloadSceneAsync(scene::FindScene("Grove"));
    opening = grove->LoadSceneAsync(scene::LoadMode::Additive);
    ASSERT_TRUE(sim.RunUntil([] { return !scene::FindScene("Grove"); }));
    // The reopening was asked for at once, but the scene must still be absent 0.3 seconds after it
    // vanished.
    sim.Run(0.3s);
    EXPECT_FALSE(scene::FindScene("Grove"));
    sim.Await(std::move(opening));
    EXPECT_TRUE(scene::FindScene("Grove"));
    sim.Await(grove->UnloadSceneAsync(scene::FindScene("Grove")));
    EXPECT_FALSE(scene::FindScene("Grove"));

    grove->LoadSceneAsync(scene::LoadMode::Additive);
    // One frame puts the load under way, so the cancel meets it halfway. A scene that arrives
    // later has to be gone after the second that follows.
    sim.Step();
    grove->Cancel();
    sim.Run(1s);
    EXPECT_FALSE(scene::FindScene("Grove"));
}

TEST_F(CatalogueTest, CopiesOfBundlesGoAfterFiveDaysUnusedAndModelFilesAfterThirty) {
    Join("host", "studio");
    // Sets both the access and the modification time back, so the file looks unused for that many
    // days.
    const auto put = [](const Path& file, double daysUnused) {
        WriteFile(file, AsBytes("a copy"));
        const timespec used{Time::UtcNow().AddDays(-daysUnused).UnixSeconds(), 0}, times[2] = {used, used};
        ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    };
    const model::AppConfig& config = model::AppConfig::Instance();
    const std::string oldHash(32, 'a'), recentHash(32, 'b');
    // The ages lie a tenth of a day to either side of the limits of 5 and 30 days.
    put(config.dependencyCacheDirectory / oldHash, 5.1);
    put(config.dependencyCacheDirectory / recentHash, 4.9);
    put(config.assetCacheDirectory / "old", 30.1);
    put(config.assetCacheDirectory / "recent", 29.9);

    // The next start of the dependency cache, and the next catalogue.
    Node::Create("Bundles again").Add<Handler>();
    sim.Await(Catalogue().LoadCatalog("studio"));
    for (const auto& [file, stays] :
         {std::pair(config.dependencyCacheDirectory / oldHash, false),
          std::pair(config.dependencyCacheDirectory / recentHash, true),
          std::pair(config.assetCacheDirectory / "old", false), std::pair(config.assetCacheDirectory / "recent", true)})
        EXPECT_EQ(std::filesystem::exists(file), stays) << file;
}

TEST_F(CatalogueTest, ASceneBundleClosesWithTheLastSceneOfItsAddressUnlessForced) {
    Join("host", "studio");
    Ref<BundleScene> grove = Asset(MediaType::Scene, "grove_scene.bundle").As<BundleScene>();
    // A second object with the same address, so that scenes of one bundle are opened by different
    // objects.
    auto other = std::make_shared<BundleScene>(grove->assetUrl);
    const auto groves = [] { return std::ranges::count(scene::LoadedScenes(), "Grove", &scene::Scene::Name); };
    // One object opens one copy at a time; the second call waits for the first.
    auto first = grove->LoadSceneAsync(scene::LoadMode::Additive),
         second = grove->LoadSceneAsync(scene::LoadMode::Additive);
    // Two scenes come from `grove` and one from `other`, all from a single download.
    sim.Await(WhenAll({first, second, other->LoadSceneAsync(scene::LoadMode::Additive)}));
    EXPECT_EQ(groves(), 3);
    EXPECT_EQ(Downloads("grove_scene.bundle"), 1);

    // First `other` closes its scene, 3 becomes 2, and the bundle stays for the scenes that are
    // left. Then `grove` closes the one it opened last, 2 becomes 1, and the force closes the
    // bundle although a scene remains.
    for (auto [asset, force, scenesLeft, staysOpen] :
         {std::tuple(Ref<BundleScene>(other.get()), false, 2, true), {grove, true, 1, false}}) {
        asset->Unload(force);
        sim.Run(1s);
        EXPECT_EQ(groves(), scenesLeft);
        EXPECT_EQ(bool(Bundle::Find("grove_scene.bundle")), staysOpen);
    }
}

TEST_F(CatalogueTest, AMissingDirectoryIsTriedFiveTimesAndTheLoginGoesOn) {
    const std::string directory = "/3dasset-symbols/dependencies/Android/Android";
    // Set before `Join`, because the directories are read during its start-up load.
    answers[directory] = {404};
    Join("host", "studio");
    // Each time asked whether it is there, then left.
    EXPECT_EQ(std::ranges::count_if(requests, [&](auto& r) { return r.url.ends_with(directory); }), 5);
    // Giving up on one directory must not keep the next from being loaded.
    EXPECT_EQ(Downloads("/Locations/dependencies/Android/Android"), 1);
}

TEST_F(CatalogueTest, AtALowFrameRateTheStartUpLoadWaitsFiveSecondsAtMost) {
    // A tenth of a second for a frame makes 10 frames a second. The profiler that measures it has
    // to be part of the starting scene, so `furnish` is set before `Join`.
    sim.frameSeconds = 0.1;
    furnish = [](Node& root) { root.AddChild("Profiler").Add<core::SystemProfiler>(); };
    answers["/dependencies/directories"] = {500};
    // The list of directories is asked for when the wait is over.
    const double start = sim.clock->Seconds();
    // A negative value means not asked yet, so later requests do not overwrite the first time.
    double asked = -1;
    sim.intercept = [this, start, &asked, answer = sim.intercept](const net::Request& request) {
        if (Contains(request.url, "/dependencies/directories") && asked < 0) asked = sim.clock->Seconds() - start;
        return answer(request);
    };
    Join("host", "studio");
    EXPECT_NEAR(core::SystemProfiler::Fps(), 10, 1);
    EXPECT_GE(asked, 5);
    EXPECT_LE(asked, 6) << "the app takes a few frames to start";
    // The list itself fails as well, and the login still gets through.
    EXPECT_TRUE(client->log.Has("The list of content directories is missing"));
}

TEST_F(CatalogueTest, AnOpenSceneDependencyHasItsSceneOpenedOnce) {
    Join("host", "studio");
    // "yard" is packed with "porch" as its dependency, and the directory below states the same
    // relation.
    bundles::Packer porch("porch"), yard("yard", &porch);
    porch.AddScene("Porch.scene", [](Node& root) { root.AddChild("Step"); });
    yard.AddScene("Yard.scene", [](Node& root) { root.AddChild("Lawn"); });
    const std::string folder = "/Tests/yard/Android/";
    // The kit's bundles are taken on trust; the others are each asked after once.
    bundles::Directory directory{{{"porch", bundles::HashOf(porch.Write())},
                                  {"yard", bundles::HashOf(yard.Write()), {"porch"}},
                                  {"vozidovadov_icon_kit_1", bundles::HashOf(porch.Write())}}};
    sim.Store(folder + "porch", porch.Write());
    sim.Store(folder + "yard", yard.Write());
    sim.Store(folder + "Android", directory.Pack());
    // The second reading must find the answers of the first: the expected counts of HEAD requests
    // are for both together.
    for (int reading = 0; reading < 2; ++reading)
        ASSERT_TRUE(sim.Await(Handler::LoadManifest(model::AppConfig::StorageUrl() + "/Tests/yard")));
    for (const auto& [name, asked] : {std::pair("porch", 1), std::pair("yard", 1), std::pair("kit_1", 0)}) {
        EXPECT_EQ(std::ranges::count_if(requests, [&](auto& r) { return r.method == "HEAD" && r.url.ends_with(name); }),
                  asked)
            << name;
    }

    // Opening the bundle alone leaves its scene closed. The next call finds "porch" open already
    // and must still open its scene, but not twice.
    ASSERT_TRUE(sim.Await(Handler::LoadDependencies("porch", {.loadSelf = true})));
    ASSERT_TRUE(Bundle::Find("porch"));
    EXPECT_FALSE(scene::FindScene("Porch"));
    EXPECT_TRUE(sim.Await(Handler::LoadDependencies("yard", {.loadSelf = true, .loadScenesAdditive = true})));
    for (const char* name : {"Porch", "Yard"})
        EXPECT_EQ(std::ranges::count(scene::LoadedScenes(), name, &scene::Scene::Name), 1) << name;
}

// The limit is 1800 seconds. With 850 each way the answer comes after 1700 and is in time; with
// 950 it would take 1900, so the load gives up at 1800.
TEST_F(CatalogueTest, ABundleMayTakeHalfAnHourToCome) {
    Join("host", "studio");
    // Loaded before the delay is set, so that this dependency adds nothing to the measured time.
    ASSERT_TRUE(sim.Await(Handler::LoadDependencies("materials", {.loadSelf = true})));
    // Long frames keep the simulated half hour to some 360 steps. The tolerance of 30 seconds is
    // six of them.
    sim.frameSeconds = 5;
    for (const auto [name, secondsEachWay, arrives] : {std::tuple("furniture", 850, true), {"pavilion", 950, false}}) {
        client->device->delay = secondsEachWay;
        const double start = sim.clock->Seconds();
        EXPECT_EQ(sim.Await(Handler::LoadDependencies(name, {.loadSelf = true}), 3600s), arrives) << name;
        EXPECT_NEAR(sim.clock->Seconds() - start, arrives ? 2 * secondsEachWay : 1800, 30) << name;
    }
    EXPECT_TRUE(client->log.Has("Unable to download bundle"));
}

TEST_F(CatalogueTest, ABundleWhoseFirstAskerStopsWaitingStillComesForTheNext) {
    Join("host", "studio");
    ASSERT_TRUE(sim.Await(Handler::LoadDependencies("materials", {.loadSelf = true})));
    client->device->delay = 1;
    Task<bool> givenUp = Handler::LoadDependencies("furniture", {.loadSelf = true});
    // The answer needs 2 seconds, so the first asker leaves while the download is on its way. The
    // single GET at the end shows that the second did not start another.
    sim.Run(0.5s);
    givenUp.Cancel();
    EXPECT_TRUE(sim.Await(Handler::LoadDependencies("furniture", {.loadSelf = true}), 30s));
    EXPECT_EQ(Downloads("furniture"), 1);
}

TEST_F(CatalogueTest, ABundleWithATextManifestIsCachedAndItsSceneOpensOnce) {
    const std::string url = "/GlobalResources/Locations/terrace/AssetBundles/Android/terrace";
    // The start-up list fails, so the manifest that is loaded by its own address has to be enough.
    answers["/dependencies/directories"] = {500};
    // The second visit is a new client. `requests` spans both visits, so one download in all means
    // that the second one was served from the cache.
    for (int visit = 0; visit < 2; ++visit) {
        Join("planner", "terrace");
        EXPECT_TRUE(sim.Await(Handler::LoadBundleManifest(model::AppConfig::StorageUrl() + url)));
        EXPECT_TRUE(sim.Await(Handler::LoadDependencies("terrace_Android", {true, true})));
        EXPECT_EQ(std::ranges::count(scene::LoadedScenes(), "terrace", &scene::Scene::Name), 1);
    }
    EXPECT_EQ(Downloads(url), 1);
}

}  // namespace
}  // namespace atrium::assets
