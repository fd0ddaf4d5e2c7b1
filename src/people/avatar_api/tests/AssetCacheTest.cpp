/*
 * Checks AssetCache and ShaderSwitcherConfig against a simulated back end. A test starts its tasks
 * first and then runs sim until they are done, which is how two requests come to wait on one
 * entry. The cases cover shared, cancelled and failed loads, downloads, and a shader switch that
 * is run twice.
 */
#include "people/avatar_api/assets/AssetCache.h"
#include "people/avatar_api/tests/AvatarApiFixture.h"
#include "people/avatar_api/tools/ShaderSwitcherConfig.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Shader.h"
#include "platform/graphics/Texture.h"

namespace atrium::avatar_api::test {
namespace {

using graphics::Texture;

class Assets : public AvatarBackEnd {
protected:
    Assets() {
        scene::RegisterResource<Texture>("Cloth/Textures/Test", [this] {
            // Counts the loads that really reach the resource. The maker writes to the fixture, so
            // it must not run after the test has ended.
            ++made;
            return std::make_shared<Texture>(graphics::Image::Filled(4, 4, kRed));
        });
    }
    int made = 0;
};

TEST_F(Assets, EachKeyLoadsOnceAndAllWaitersShareIt) {
    Task<std::shared_ptr<Texture>> first = AssetCache::LoadResourceAsync<Texture>("Cloth/Textures/Test"),
                                   second = AssetCache::LoadResourceAsync<Texture>("Cloth/Textures/Test");
    sim.RunUntil([&] { return first.IsDone() && second.IsDone(); });
    ASSERT_TRUE(first.Result());
    EXPECT_EQ(first.Result(), second.Result());
    EXPECT_EQ(first.Result()->name, "Resource: Cloth/Textures/Test");
    EXPECT_EQ(made, 1);

    // The first to ask gives up while the load runs: the load is the entry's, and the others still get it.
    scene::RegisterResource<Texture>("Cloth/Textures/Other", [] { return Texture::White(); });
    Task<std::shared_ptr<Texture>> givenUp = AssetCache::LoadResourceAsync<Texture>("Cloth/Textures/Other"),
                                   kept = AssetCache::LoadResourceAsync<Texture>("Cloth/Textures/Other");
    // Cancelled before sim has run again, so the shared entry itself has to carry the load on for
    // the second task.
    givenUp.Cancel();
    EXPECT_TRUE(sim.RunUntil([&] { return kept.IsDone(); }, 1s));
    EXPECT_TRUE(kept.Result());
    EXPECT_TRUE(AssetCache::Find("Cloth/Textures/Other")->isLoaded);

    // The synchronous form takes the ending off for the resources, and keys the entry with it.
    const auto png = AssetCache::LoadResource<Texture>("Cloth/Textures/Test.png");
    EXPECT_EQ(png, first.Result());
    EXPECT_TRUE(AssetCache::Find("Cloth/Textures/Test.png"));
    // The key holds a Texture; asked for as a Material, it has to give null and not an object of
    // the wrong type.
    EXPECT_FALSE(AssetCache::LoadResource<graphics::Material>("Cloth/Textures/Test.png"));

    // A missing one fails all its waiters and is tried again later.
    Task<std::shared_ptr<Texture>> missing = AssetCache::LoadResourceAsync<Texture>("Cloth/Textures/Later"),
                                   waiter = AssetCache::LoadResourceAsync<Texture>("Cloth/Textures/Later");
    sim.RunUntil([&] { return missing.IsDone() && waiter.IsDone(); });
    EXPECT_FALSE(missing.Result() || waiter.Result());
    // The failed entry has to be gone, or the request after the registration below could be
    // answered with the old failure.
    EXPECT_FALSE(AssetCache::Find("Cloth/Textures/Later"));
    scene::RegisterResource<Texture>("Cloth/Textures/Later", [] { return Texture::White(); });
    EXPECT_TRUE(sim.Await(AssetCache::LoadResourceAsync<Texture>("Cloth/Textures/Later")));
}

TEST_F(Assets, ADownloadThatFailsEndsItsEntry) {
    LogIn("host");
    const std::string url = std::string(kBase) + "/Avatars/Motives/Broken.png";
    // The status is 200, so the failure has to come from reading the body as a picture.
    Answer("/Avatars/Motives/Broken.png", 200, "not a picture");
    Task<std::shared_ptr<Texture>> first = AssetCache::DownloadAssetAsync(url),
                                   second = AssetCache::DownloadAssetAsync(url);
    EXPECT_TRUE(sim.RunUntil([&] { return first.IsDone() && second.IsDone(); }, 5s));
    EXPECT_FALSE(first.Result() || second.Result());
    EXPECT_FALSE(AssetCache::Find(url));

    const auto motive =
        sim.Await(AssetCache::DownloadAssetAsync(std::string(kBase) + "/Avatars/Motives/Motive_Leaf.png"));
    ASSERT_TRUE(motive);
    EXPECT_EQ(motive->Width(), 256);
}

TEST_F(Assets, TheShaderSwitcherMovesMaterialsToTheRenderersShader) {
    auto material = std::make_shared<graphics::Material>(graphics::shader::kUnlit);
    material->SetKeyword("_GLOSSYREFLECTIONS_OFF", true);
    material->SetKeyword("_SPECULARHIGHLIGHTS_OFF", true);
    // The first entry moves the material from Unlit to Lit. The second then names Lit as its
    // source but a target that does not exist, and the material has to stay on Lit.
    ShaderSwitcherConfig config{{{.standard = "Lit", .urp = "Unlit", .material = {material}},
                                 {.standard = "No such shader", .urp = "Lit", .material = {material}}}};
    config.UpdateMaterials();
    EXPECT_EQ(material->GetShader().name, "Lit");
    EXPECT_FALSE(material->HasKeyword("_GLOSSYREFLECTIONS_OFF") || material->HasKeyword("_SPECULARHIGHLIGHTS_OFF"));
    EXPECT_EQ(material->GetFloat("_GlossMapScale"), 0.5f);

    // The material is on Lit already, so a second run has nothing to switch, and the keyword that
    // the first run cleared must now survive.
    material->SetKeyword("_SPECULARHIGHLIGHTS_OFF", true);
    config.UpdateMaterials();
    EXPECT_TRUE(material->HasKeyword("_SPECULARHIGHLIGHTS_OFF"));
}

}  // namespace
}  // namespace atrium::avatar_api::test
