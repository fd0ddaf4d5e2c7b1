/*
 * Runs the model loader on real files and checks what comes back: either a scene root or an error
 * text. The first test walks a folder of installed models, puts copies of the neighbouring files
 * at their cache paths, awaits each load and sorts the outcomes into loaded and refused. The
 * second builds a small model in memory, writes it out as a GLB, loads it back and compares
 * materials and labels with what went in, then loads a glTF whose texture is absent. Both create a
 * Stage and call Register before the first load, and await every load on that Stage.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "foundation/model/config/AppConfig.h"
#include "platform/base/Text.h"
#include "platform/bundles/models/Model.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/Shapes.h"
#include "platform/graphics/Texture.h"
#include "tests/stage/Stage.h"
#include "world/assets/Register.h"
#include "world/assets/models/ModelLoader.h"

namespace atrium::assets {
namespace {

/// What a loader may say instead of giving a model.
bool IsKnownError(const std::string& fileName, const std::string& error) {
    // This one message stands alone; the reasons below come with the file name in front.
    if (error == "Failed to load") return true;
    // The comparison is on the whole text, so for "a.fbx" the accepted form is "a.fbx", a blank
    // line, then the reason. Another file's name, or anything after the reason, makes it unknown.
    for (const char* reason : {"\n\nLoad Error:\nFailed to process animations",
                               "\n\nLoad Error:\nOnly files generated with FBX SDK prior to version 7 can be loaded.",
                               "\n\nLoad Error:\nFile is too large.\nPlease reduce poly count and/or texture size.",
                               "\n\nAn error occurred while loading your Model"}) {
        if (error == fileName + reason) return true;
    }
    // An empty error ends up here too, so a model refused without a reason fails the test.
    return false;
}

/// Each model of a foreign collection, with whatever lies beside it as its texture list, as the catalogue gives it.
TEST(ModelLoader, EveryFileOfAForeignCollectionLoadsOrSaysWhyNot) {
    test::Stage stage;
    Register();
    const Path collection = "/usr/share/assimp/models";
    // GTEST_SKIP returns from the test body, so the totals at the end, which need real files, are
    // not checked on a machine without the collection.
    if (!std::filesystem::exists(collection)) GTEST_SKIP() << "the collection of test models is not installed";

    int loaded = 0, refused = 0;
    std::vector<std::string> invalidRefused;
    double slowest = 0;
    std::string slowestFile;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(collection)) {
        const std::string name = entry.path().filename();
        // Files passed over here count neither as loaded nor as refused.
        if (!entry.is_regular_file() || !bundles::IsModelName(name)) continue;
        // The expectations below don't stop the loop, so the path is added to each failure message
        // to tell which model it belongs to.
        SCOPED_TRACE(entry.path());
        std::vector<model::UrlObject> beside;
        for (const auto& other : std::filesystem::directory_iterator(entry.path().parent_path())) {
            // The limit is 4 << 20 = 4,194,304 bytes, and a file of exactly that size is still
            // taken. Other models in the same folder are listed as well; only the model under test
            // is left out.
            if (!other.is_regular_file() || other.path() == entry.path() || other.file_size() > (4 << 20)) continue;
            // The reference is good only until the next emplace_back, which may move the elements,
            // so it is used within this pass alone.
            const auto& url = beside.emplace_back("http://storage.test/" + other.path().filename().string(), 1,
                                                  int64_t(other.file_size()));
            // The URL is made from the bare file name, so equal names in two folders give equal
            // URLs. Without overwrite_existing, copy_file would throw on a target that is already
            // there.
            std::filesystem::copy_file(other.path(), url.CacheFile(),
                                       std::filesystem::copy_options::overwrite_existing);
        }

        // The clock starts after the copying, so the time covers the load alone.
        const auto start = std::chrono::steady_clock::now();
        ModelLoader::Outcome outcome = stage.Await(ModelLoader::Load({entry.path(), name, beside, 1}, {}));
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (seconds > slowest) slowest = seconds, slowestFile = entry.path();
        // The copies must stay until the load has been awaited. Removing them then keeps one
        // folder's files from serving the next; remove only returns false if a file is already
        // gone.
        for (const auto& url : beside) std::filesystem::remove(url.CacheFile());

        // A null root marks a refusal, and only then is the error text looked at.
        if (outcome.root) {
            ++loaded;
            EXPECT_EQ(outcome.root->name, name);
            EXPECT_FALSE(outcome.root->Root().IsActive()) << "it waits, dormant, to be copied";
            outcome.root->Root().Destroy();
        } else {
            ++refused;
            // A refusal outside an "invalid" folder still adds to the count and must give a known
            // reason, but its name isn't kept.
            if (Contains(entry.path().string(), "/invalid/")) invalidRefused.push_back(name);
            EXPECT_TRUE(IsKnownError(name, outcome.error)) << outcome.error;
        }
    }
    std::cout << fmt::format("{} loaded, {} refused ({} of them in the invalid folder); slowest {:.1f} s: {}\n", loaded,
                             refused, invalidRefused.size(), slowest, slowestFile);
    // The comparison is strict: with 10 refused, 31 must load. It also fails when no model was
    // found at all, since 0 > 0 is false.
    EXPECT_GT(loaded, 3 * refused);
    // Directory iteration has no fixed order, so the names are sorted before they are compared as
    // one string.
    std::ranges::sort(invalidRefused);
    // A missing material is no reason to refuse a model.
    EXPECT_EQ(atrium::Join(invalidRefused, " "), "empty.obj empty.ply malformed.obj");
}

/// Whatever a model file gives its texture, the one who reads the statistics knows whose it is and of what size.
TEST(ModelLoader, AGltfsLooksCutOutOrBlendAsItsAlphaModesSayAndItsMeshesAndTexturesAreLabelled) {
    test::Stage stage;
    Register();
    using Alpha = bundles::Model::Alpha;
    bundles::Model model;
    // All three looks share this one picture, which is why a single texture label is expected
    // further down.
    const auto picture = std::make_shared<graphics::Texture>(graphics::Image::Filled(2, 2, kRed));
    // The first entry spells out std::pair because the bare braces after it have no type to deduce
    // from.
    for (auto [alpha, name] : {std::pair(Alpha::Mask, "Leaf"), {Alpha::Blend, "Glass"}, {Alpha::Opaque, "Bark"}}) {
        model.looks.push_back({.name = name, .cutoff = 0.3f, .alpha = alpha, .colorMap = picture});
        // The quad is copied because its name is changed next, which must not reach the shape that
        // Quad() returned.
        const auto mesh = std::make_shared<graphics::Mesh>(*graphics::shapes::Quad());
        // The look has already been added, so the size is 1 on the first pass: the Leaf mesh stays
        // unnamed and has to be labelled after the file instead.
        mesh->name = model.looks.size() == 1 ? "" : name;
        // Each part points at the look just added: indices 0, 1 and 2.
        model.parts.push_back({.name = name, .mesh = mesh, .looks = {int(model.looks.size()) - 1}});
    }
    const Path file = stage.folder / "tree.glb";
    WriteFile(file, bundles::WriteGlb(model));
    ModelLoader::Outcome outcome = stage.Await(ModelLoader::Load({file, "tree.glb", {}, 1}, {}));
    ASSERT_TRUE(outcome.root);

    // Materials are keyed by node name, which is expected to match the part's name. The sets drop
    // duplicates and keep the labels sorted.
    std::map<std::string, std::shared_ptr<graphics::Material>> materials;
    std::set<std::string> meshes, textures;
    for (const auto& renderer : outcome.root->GetAllInChildren<graphics::MeshRenderer>(scene::Search::All)) {
        materials[renderer->GetNode().name] = renderer->materials.at(0);
        meshes.insert(renderer->mesh->name);
        textures.insert(renderer->materials.at(0)->MainTexture()->name);
    }
    // at() throws for a missing name, where operator[] would insert a null pointer that is then
    // dereferenced.
    const graphics::Material &leaf = *materials.at("Leaf"), &glass = *materials.at("Glass"),
                             &bark = *materials.at("Bark");
    EXPECT_TRUE(leaf.HasKeyword("_ALPHATEST_ON"));
    // The cutoff is compared exactly, so 0.3f has to survive the writing and reading of the file
    // unchanged.
    EXPECT_EQ(std::tuple(leaf.GetFloat("_Cutoff"), leaf.Tag("RenderType"), leaf.GetInt("_ZTestGBuffer")),
              std::tuple(0.3f, "TransparentCutout", 3));
    // The whole list is compared, so an extra keyword or another order fails as well.
    EXPECT_EQ(glass.Keywords(), (std::vector<std::string>{"_DISABLE_SSR_TRANSPARENT", "_ENABLE_FOG_ON_TRANSPARENT",
                                                          "_SURFACE_TYPE_TRANSPARENT"}));
    EXPECT_EQ(std::tuple(glass.GetInt("_SrcBlend"), glass.GetInt("_DstBlend"), glass.GetInt("_DstBlendAlpha"),
                         glass.GetInt("_Surface"), glass.GetInt("_ZWrite"), glass.Queue(), glass.Tag("RenderType")),
              std::tuple(5, 10, 10, 1, 0, 3000, "Transparent"));
    EXPECT_FALSE(glass.GetShaderPassEnabled("DepthOnly"));
    EXPECT_TRUE(bark.Keywords().empty());
    EXPECT_EQ(bark.Queue(), 2000);
    // The set sorts capitals before small letters, hence Bark, Glass, tree.glb; the last is the
    // unnamed Leaf mesh.
    EXPECT_EQ(Join(std::vector(meshes.begin(), meshes.end()), "|"),
              "ModelAsset Mesh: Bark|ModelAsset Mesh: Glass|ModelAsset Mesh: tree.glb");
    EXPECT_EQ(Join(std::vector(textures.begin(), textures.end()), "|"), "ModelAsset Texture: tree.glb - 2x2 - Srgb");
    // Checked before the second load, so that the same message found later can only come from that
    // load.
    EXPECT_FALSE(stage.log.Has("Texture failed to load"));

    // A texture that the file names beside it, and that is not there.
    const std::string gltf = R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}],
        "nodes": [{"mesh": 0}], "meshes": [{"primitives": [{"attributes": {"POSITION": 0}, "material": 0}]}],
        "materials": [{"pbrMetallicRoughness": {"baseColorTexture": {"index": 0}}}],
        "textures": [{"source": 0}], "images": [{"uri": "bark.png"}],
        "buffers": [{"byteLength": 36,
                     "uri": "data:application/octet-stream;base64,AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAgD8AAAAA"}],
        "bufferViews": [{"buffer": 0, "byteLength": 36}],
        "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3",
                       "min": [0, 0, 0], "max": [1, 1, 0]}]})";
    // The single triangle fills its buffer exactly: 3 points of 3 floats at 4 bytes each make 36
    // bytes. No bark.png is written to the folder, and the list of neighbouring files passed below
    // is empty.
    WriteFile(stage.folder / "bare.gltf", AsBytes(gltf));
    outcome = stage.Await(ModelLoader::Load({stage.folder / "bare.gltf", "bare.gltf", {}, 1}, {}));
    // A missing texture leaves the model usable: the root is still given, and the failure shows
    // only in the log.
    ASSERT_TRUE(outcome.root);
    EXPECT_TRUE(stage.log.Has("Texture failed to load"));
}

}  // namespace
}  // namespace atrium::assets
