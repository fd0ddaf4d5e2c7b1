/*
 * Tests AvatarResourcesList: finding templates by name, keeping what was found, drawing at random,
 * cutting a part out of a template and falling back for textures. The fixture registers a few
 * templates and two textures on a stage and makes a list whose folders and names fit them. One
 * test uses the loader's shared list instead, to see it emptied at clean-up.
 */
#include <gtest/gtest.h>

#include "foundation/session/Startup.h"
#include "people/avatar/Register.h"
#include "people/avatar/config/AvatarConfigLoader.h"
#include "people/avatar/config/AvatarResourcesList.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/Texture.h"
#include "platform/scene/Node.h"
#include "platform/scene/Resources.h"
#include "tests/stage/Stage.h"

namespace atrium::avatar {
namespace {

using graphics::Texture;
using scene::Node;

class ResourcesList : public testing::Test {
protected:
    ResourcesList() {
        // "Loose" lies in no folder, so it can be found only by its bare name.
        for (const char* path : {"Hats/hat_Cap", "Beard/Beard", "Loose", "Cloth/Cloth"})
            scene::RegisterTemplate(path, [](Node& root) { root.AddChild("head_JNT"); });
        // Missing from the list's hat names below, so a random draw never gives it; the tests
        // reach it by its path. The hand is raised by 0.5 to show later whether a part keeps its
        // position.
        scene::RegisterTemplate("Hats/hat_Arm", [](Node& root) {
            Node& hand = root.AddChild("Arm").AddChild("Hand", {0, 0.5f, 0});
            hand.Add<graphics::MeshRenderer>();
            hand.AddChild("Finger");
        });
        scene::RegisterResource<Texture>("Cloth/Textures/Plain", [this] { return plain; });
        scene::RegisterResource<Texture>("Cloth/Textures/Default", [this] { return fallback; });
    }

    test::Stage stage;
    // Two textures of the same layout, told apart by their pointers alone.
    std::shared_ptr<Texture> plain = std::make_shared<Texture>(graphics::TextureLayout{}),
                             fallback = std::make_shared<Texture>(graphics::TextureLayout{});
    // Five folders, then the names for each in the same order: no hair, one cloth, one beard, one
    // hat and no shades.
    AvatarResourcesList list{"Haircuts", "Cloth", "Beard", "Hats", "Shades", {}, {"Cloth"}, {"Beard"}, {"hat_Cap"}, {}};
};

TEST_F(ResourcesList, FindsInTheFolderThenByTheBareNameWhereItMay) {
    using Lookup = scene::Template (AvatarResourcesList::*)(std::string_view);
    // Each row holds the lookup, the name asked for and the template expected, with an empty
    // string for none. Case and a file ending do not matter, so "HAT_cap.fbx" finds
    // "Hats/hat_Cap". Hats, shades and hair may fall back to the bare name, beards and cloth may
    // not, and a path that leads upwards finds nothing. The rows share one list, so "Loose" must
    // stay refused for a beard even after a hat lookup found it.
    const std::tuple<Lookup, const char*, const char*> cases[] = {
        {&AvatarResourcesList::GetHat, "hat_Cap", "Hats/hat_Cap"},
        {&AvatarResourcesList::GetHat, "HAT_cap.fbx", "Hats/hat_Cap"},
        {&AvatarResourcesList::GetHat, "Loose", "Loose"},
        {&AvatarResourcesList::GetShade, "Loose", "Loose"},
        {&AvatarResourcesList::GetHair, "Loose.glb", "Loose"},
        {&AvatarResourcesList::GetBeard, "Beard", "Beard/Beard"},
        {&AvatarResourcesList::GetBeard, "Loose", ""},
        {&AvatarResourcesList::GetCloth, "Loose", ""},
        {&AvatarResourcesList::GetHat, "", ""},
        {&AvatarResourcesList::GetHat, "../Loose", ""},
        {&AvatarResourcesList::GetHat, "hat_None", ""},
    };
    for (const auto& [lookup, name, found] : cases) {
        const scene::Template source = (list.*lookup)(name);
        EXPECT_EQ(source ? source.name : "", found) << name;
    }
}

TEST_F(ResourcesList, KeepsWhatItFoundUntilDisposedAndReplacesAStaleEntry) {
    ASSERT_TRUE(list.GetHat("hat_Cap"));
    EXPECT_TRUE(list.ResourceDict.contains("Hats/hat_Cap"));
    // A template with a name but nothing to build from counts as empty. The lookup must not return
    // this entry but find the registered template and store it in its place.
    list.ResourceDict["Loose"] = scene::Template{"Loose"};
    EXPECT_TRUE(list.GetResource("Loose"));
    EXPECT_TRUE(list.ResourceDict["Loose"]);
    // Disposing drops only what the list had found; the registered templates remain, so the next
    // lookup succeeds.
    list.Dispose();
    EXPECT_TRUE(list.ResourceDict.empty());
    EXPECT_TRUE(list.GetHat("hat_Cap")) << "and finds it again";
}

TEST_F(ResourcesList, TheAppsListForgetsItsTemplatesAtEachCleanUp) {
    Register();
    AvatarResourcesList& shared = AvatarConfigLoader::ResourcesList();
    // Fills the shared list first, since an already empty one would pass the check after clean-up
    // without proving anything.
    ASSERT_TRUE(shared.GetBeard("Beard"));
    EXPECT_FALSE(shared.ResourceDict.empty());
    session::Startup::Current().OnCleanup();
    EXPECT_TRUE(shared.ResourceDict.empty());
    EXPECT_TRUE(stage.log.Has("AvatarConfigLoader.ResourcesList: Dispose"));
}

TEST_F(ResourcesList, DrawsAtRandomWithAChanceOfNone) {
    std::map<std::string, int> drawn;
    for (int i = 0; i < 400; ++i) {
        const scene::Template hat = list.GetHat();
        ++drawn[hat ? hat.name : ""];
        // With no names the chance of none is one in one, so each draw must be empty.
        EXPECT_FALSE(list.GetHair()) << "None of an empty list";
    }
    // Exactly two outcomes are allowed, the one hat and none. Over 400 draws at one half, 200 are
    // expected with a standard deviation of 10, so the margin of 40 is four deviations wide.
    ASSERT_EQ(drawn.size(), 2u);
    // One in the number of names and one: a half here.
    EXPECT_NEAR(drawn[""], 200, 40);
}

TEST_F(ResourcesList, GivesAPartOfATemplateAsATemplateOfItsOwn) {
    // A missing part and a missing whole both give an empty template.
    EXPECT_FALSE(list.GetResource("Hats/hat_Arm", "Arm/Elbow"));
    EXPECT_FALSE(list.GetResource("Hats/hat_None", "Arm/Hand"));
    const scene::Template hand = list.GetResource("Hats/hat_Arm", "Arm/Hand");
    ASSERT_TRUE(hand);
    Node& made = scene::Instantiate(hand);
    // The renderer sits on the made node itself and the finger directly under it, so the hand has
    // become the root of its own template.
    EXPECT_TRUE(made.Get<graphics::MeshRenderer>());
    EXPECT_TRUE(made.Find("Finger"));
    EXPECT_FALSE(made.Find("Whole")) << "The rest of the whole is gone";
    EXPECT_NEAR(made.LocalPosition().y, 0.5f, 1e-6f);
}

TEST_F(ResourcesList, TakesTheFallbackForAMissingTexture) {
    EXPECT_EQ(list.GetTextureResource("Cloth/Textures/Plain", "Cloth/Textures/Default"), plain);
    EXPECT_EQ(list.GetTextureResource("Cloth/Textures/Gone", "Cloth/Textures/Default"), fallback);
    EXPECT_EQ(list.GetTextureResource("Cloth/Textures/Gone"), nullptr);
    // A path that leads upwards is refused, although the folder it names after that holds a
    // texture.
    EXPECT_EQ(list.GetTextureResource("../Cloth/Textures/Plain"), nullptr);
    // What was loaded once is kept: another texture under the same path is not seen.
    scene::RegisterResource<Texture>("Cloth/Textures/Plain",
                                     [] { return std::make_shared<Texture>(graphics::TextureLayout{}); });
    EXPECT_EQ(list.GetTextureResource("Cloth/Textures/Plain"), plain);
}

}  // namespace
}  // namespace atrium::avatar
