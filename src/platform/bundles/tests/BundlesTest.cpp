/*
 * Checks that bundles and foreign model files survive a round trip, and that malformed ones end in
 * a FormatError. The bundle tests write archives in memory, with a Packer or by hand, and decode
 * them again. The model tests pass raw bytes to ImportModel, with neighbouring files handed over
 * in `ImportOptions::beside`, and look at the parts, looks and warnings that come back. Several
 * tests first show that a good input is accepted, so that a later refusal can be put down to the
 * one thing that was changed. Some read the model collection under /usr/share/assimp/models and
 * need it installed.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "platform/audio/Register.h"
#include "platform/base/Json.h"
#include "platform/base/Text.h"
#include "platform/bundles/Bundle.h"
#include "platform/bundles/Directory.h"
#include "platform/bundles/Packer.h"
#include "platform/bundles/models/CheckPly.h"
#include "platform/bundles/models/Model.h"
#include "platform/graphics/Lighting.h"
#include "platform/graphics/LodGroup.h"
#include "platform/graphics/Register.h"
#include "platform/graphics/Shapes.h"
#include "platform/graphics/SkinnedMeshRenderer.h"
#include "tests/stage/Stage.h"

namespace atrium::bundles {
namespace {

using namespace graphics;
using scene::Node;

// Takes the normal from the winding of the first triangle, not from stored normals, so a mesh
// whose indices run the wrong way round shows up. Corners (0,0,0), (1,0,0), (0,1,0) in that order
// give (0,0,1); swapping the last two gives (0,0,-1). The mesh needs at least three indices.
Vec3 FrontOf(const Mesh& mesh) {
    Vec3 a = mesh.positions[mesh.indices[0]];
    return Normalized(Cross(mesh.positions[mesh.indices[1]] - a, mesh.positions[mesh.indices[2]] - a));
}

// Packs a prefab whose material lives in a second bundle, then opens both, copies the prefab and
// closes its bundle. The checks run on the copy alone, so they also show that it outlives the
// bundle it came from.
TEST(Bundles, ATreeComesBackWithItsLinksAndItsDependencysMaterial) {
    test::Stage stage;
    graphics::Register();
    audio::Register();
    auto paint = Material::Create(shader::kLit, kRed, std::make_shared<Texture>(Image::Filled(4, 2, kRed)));
    // The second packer is told of the first, so the sign can refer to `paint` there. Each texture
    // is given a mark to know it by later: `paint` is 4 wide, and the cube has a single blue pixel
    // on face 5.
    Packer shared("shared"), packer("sign", &shared);
    shared.AddAsset(paint);
    auto sky = std::make_shared<Texture>(TextureLayout{.width = 2, .height = 2, .shape = TextureShape::Cube});
    sky->SetPixel(1, 1, kBlue, 5);
    packer.AddTemplate("props/Sign.prefab", [&](Node& root) {
        auto& face = AddMesh(root.AddChild("Face", {1, 2, 3}), shapes::Quad(), paint);
        // A link from one component to another within the prefab. After loading and copying it
        // must lead to the copy's own renderer, not to the original's.
        root.Add<LodGroup>().levels = {{0.1f, {face}}};
        root.Add<audio::AudioSource>().clip = audio::AudioClip::FromSamples("Chime", {0, 0.5f, -0.5f, 0}, 8000);
        root.Add<ReflectionProbe>().cubemap = sky;
    });

    // The bundle depended on is opened before the one that needs it. Its handle is dropped at
    // once, so nothing in the test keeps it.
    Bundle::Open(Bundle::Decode(shared.Write()));
    Ref<Bundle> bundle = Bundle::Open(Bundle::Decode(packer.Write()));
    // The same bundle is decoded afresh, so what is refused is opening it a second time while the
    // first is still open.
    EXPECT_THROW(Bundle::Open(Bundle::Decode(packer.Write())), FormatError);
    Ref<Node> original = bundle->LoadTemplate("props/Sign.prefab");
    // The copy must be made before `Close(true)`, which takes the original with it: both handles
    // are expected to be empty afterwards.
    Node& copy = scene::Instantiate(*original);
    bundle->Close(true);
    stage.Step();

    EXPECT_FALSE(bundle || original);
    Ref<MeshRenderer> face = copy.GetInChildren<MeshRenderer>();
    EXPECT_EQ(copy.Get<LodGroup>()->levels.at(0).renderers.at(0).Get(), face.Get());
    EXPECT_EQ(face->GetNode().Position(), Vec3(1, 2, 3));
    EXPECT_EQ(face->SharedMaterial()->MainTexture()->Width(), 4);
    EXPECT_EQ(face->mesh->positions, shapes::Quad()->positions);
    EXPECT_EQ(face->mesh->uv, shapes::Quad()->uv);
    // Equal positions would not reveal a flipped triangle, so the winding is compared as well.
    EXPECT_EQ(FrontOf(*face->mesh), FrontOf(*shapes::Quad()));

    const auto& chime = copy.Get<audio::AudioSource>()->clip;
    ASSERT_TRUE(chime);
    EXPECT_EQ(chime->name, "Chime");
    EXPECT_EQ(chime->Rate(), 8000);
    EXPECT_NEAR(chime->Samples().at(1), 0.5f, 1e-3f);
    const auto& cube = copy.Get<ReflectionProbe>()->cubemap;
    ASSERT_TRUE(cube);
    EXPECT_EQ(cube->Layout().shape, TextureShape::Cube);
    // Face 5 must hold the blue pixel and face 4 must still be clear. Checking both catches faces
    // that are swapped or all filled from the same data.
    EXPECT_EQ(cube->GetPixel(1, 1, 5), kBlue);
    EXPECT_EQ(cube->GetPixel(1, 1, 4), Color(0, 0, 0, 0));
}

TEST(Bundles, BadOnesAreRefused) {
    // Makes an archive whose one entry is the manifest, so that each bad manifest below differs
    // from a good one in its text alone.
    auto with = [](std::string_view manifest) { return WriteArchive({{"bundle.json", ToBytes(manifest)}}); };
    Bytes cutShort = with(R"({"format": 1})");
    Bytes boastful = ToBytes("glTF");  // a binary glTF whose first chunk claims 4 GB
    // After the magic come version 2, a total length, and a chunk length of 00 FF FF FF, lowest
    // byte first: 0xFFFFFF00, or 4,294,967,040 bytes, where four follow. A reader that made room
    // before comparing this with the file's size would ask for all of it.
    boastful.insert(boastful.end(),
                    {2, 0, 0, 0, 28, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 'J', 'S', 'O', 'N', '{', '}', ' ', ' '});
    // Must run before the cut below. It shows that the whole archive is good, so that its refusal
    // in the loop comes from the ten missing bytes.
    EXPECT_NO_THROW(Bundle::Decode(cutShort));
    cutShort.resize(cutShort.size() - 10);
    // In order: nothing at all, a cut archive, an entry that climbs out of the folder, another
    // format number, a mesh that is listed but absent, a mesh with a false length, a scene without
    // nodes, a second node (index 1 from zero) that names 1 as its parent, and a layer of 99.
    for (const Bytes& file : {
             Bytes(),
             cutShort,
             WriteArchive({{"bundle.json", ToBytes(R"({"format": 1})")}, {"../outside", {1}}}),
             with(R"({"format": 2})"),
             with(R"({"format": 1, "meshes": ["missing.glb"]})"),
             WriteArchive({{"bundle.json", ToBytes(R"({"format": 1, "meshes": ["m.glb"]})")}, {"m.glb", boastful}}),
             with(R"({"format": 1, "scenes": [{"nodes": []}]})"),
             with(R"({"format": 1, "scenes": [{"nodes": [{}, {"parent": 1}]}]})"),
             with(R"({"format": 1, "scenes": [{"nodes": [{"layer": 99}]}]})"),
         }) {
        EXPECT_THROW(Bundle::Decode(file), FormatError);
    }
    // Each entry holds 600 bytes and would fit in 1000 alone, but together they make 1200. The
    // limit must therefore count the sum and not each entry by itself.
    EXPECT_THROW(ReadArchive(WriteArchive({{"a", Bytes(600)}, {"b", Bytes(600)}}), 1000), FormatError);
    Bytes firstVersion = ToBytes("glTF");  // of the first version, whose content claims 64 kB
    // This layout has a 20-byte header: magic, version 1, total length 24, content length 0xFFFF
    // and content format 0. The total is true, 20 + 4, but the content claims 65,535 bytes where
    // four are present.
    firstVersion.insert(firstVersion.end(),
                        {1, 0, 0, 0, 24, 0, 0, 0, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, '{', '}', ' ', ' '});
    EXPECT_THROW(ImportModel("old.glb", firstVersion), FormatError);
    for (const char* name : {"cut.ply", "cut.gltf", "cut.obj"})  // the other readers must not take it either
        EXPECT_THROW(ImportModel(name, AsBytes("ply\nformat ascii 1.0\nelement vertex 3\n")), FormatError);
    ImportOptions textureFirst;
    // The texture line comes before any `newmtl`, so there is no material yet for it to belong to.
    textureFirst.beside["a.mtl"] = ToBytes("map_Kd wood.png\nnewmtl one\n");
    EXPECT_THROW(ImportModel("a.obj", AsBytes("mtllib a.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n"), textureFirst),
                 FormatError);
    EXPECT_THROW(Directory::Unpack(Directory{{{"a", "../../secret"}}}.Pack()), FormatError);
}

TEST(Bundles, DependenciesComeInOrderAndOnceEvenInACycle) {
    // Each entry is a name, a path and the names it depends on. From "a" the walk goes to "b", and
    // from there to "c", whose "b" is already under way; so "c" is finished first, then "b". The
    // second way to "c" adds nothing, and "a" is not listed among its own dependencies.
    Directory directory{{{"a", "", {"b", "c"}}, {"b", "", {"c", "a"}}, {"c", "", {"b"}}}};
    EXPECT_EQ(Join(directory.AllDependencies("a"), " "), "c b");
}

TEST(Models, AFileIsMirroredIntoOurAxesAndReadsOnlyWhatItIsGiven) {
    test::TemporaryFolder folder;
    // A real picture on disk, named by its full path in the material below. An importer that
    // opened paths by itself would find it, so the empty `emissionMap` shows that it did not.
    const Path secret = folder / "Secret.png";
    WriteFile(secret, Image::Filled(2, 2, kRed).EncodePng());
    ImportOptions options{.maxTextureSide = 8};
    // The material asks for maps/Wood.png but the key is Wood.png, so the folder must be dropped
    // in the lookup.
    options.beside = {{"a.mtl", ToBytes("newmtl one\nmap_Kd maps/Wood.png\nmap_Ke " + secret.string() + "\n")},
                      {"Wood.png", Image::Filled(32, 16, kRed).EncodePng()}};
    Model model =
        ImportModel("a.obj", AsBytes("mtllib a.mtl\nusemtl one\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n"), options);

    const Model::Part& part = model.parts.back();
    // x changes sign: (1,0,0) in the file becomes (-1,0,0). That alone would turn the winding's
    // normal round to -z, so the order of the corners has to be reversed too, which the next check
    // covers.
    EXPECT_EQ(part.mesh->positions[1], Vec3(-1, 0, 0));
    EXPECT_EQ(FrontOf(*part.mesh), -FrontOf(*shapes::Quad()));  // along +z, as in the file
    const Model::Look& look = model.looks.at(part.looks.at(0));
    // 32 by 16 with a longest side of 8 is scaled by a quarter, to 8 by 4.
    EXPECT_EQ(look.colorMap->Height(), 4);
    EXPECT_FALSE(look.emissionMap);
    // One warning, for the emission map; the wood picture was found and must not add another.
    EXPECT_EQ(model.warnings.size(), 1u);
}

TEST(Models, ATextureThatNoneHereCanDecodeIsLeftOutWithAWarning) {
    // A triangle whose colour map comes only as a compressed Basis picture.
    const std::vector<float> triangle{0, 0, 0, 1, 0, 0, 0, 1, 0};
    // Nine floats make 36 bytes, which is both the buffer's and its view's length in the JSON
    // below.
    Bytes buffer(triangle.size() * sizeof(float));
    std::memcpy(buffer.data(), triangle.data(), buffer.size());
    // In a format string `{{` and `}}` stand for single braces. The three plain `{}` take the
    // base64 data and the two lengths, in that order.
    const std::string gltf = fmt::format(R"({{
        "asset": {{"version": "2.0"}}, "scene": 0, "scenes": [{{"nodes": [0]}}],
        "extensionsUsed": ["KHR_texture_basisu"], "extensionsRequired": ["KHR_texture_basisu"],
        "nodes": [{{"name": "Sign", "mesh": 0}}],
        "meshes": [{{"primitives": [{{"attributes": {{"POSITION": 0}}, "material": 0}}]}}],
        "materials": [{{"pbrMetallicRoughness": {{"baseColorTexture": {{"index": 0}}}}}}],
        "textures": [{{"extensions": {{"KHR_texture_basisu": {{"source": 0}}}}}}],
        "images": [{{"uri": "data:image/ktx2;base64,q0tUWCAyMLsNChoK"}}],
        "buffers": [{{"uri": "data:application/octet-stream;base64,{}", "byteLength": {}}}],
        "bufferViews": [{{"buffer": 0, "byteLength": {}}}],
        "accessors": [{{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3",
                        "min": [0, 0, 0], "max": [1, 1, 0]}}]
    }})",
                                         ToBase64(buffer), buffer.size(), buffer.size());
    Model model = ImportModel("sign.gltf", AsBytes(gltf));
    ASSERT_FALSE(model.parts.empty());
    const Model::Part& sign = model.parts.back();
    EXPECT_EQ(sign.name, "Sign");
    // The look itself must still be there, since `at` throws otherwise; only its colour map is
    // empty.
    EXPECT_FALSE(model.looks.at(sign.looks.at(0)).colorMap);
    EXPECT_EQ(model.warnings.size(), 1u);
}

TEST(Models, ASkinBendsWithItsBonesAsItsAnimationPlays) {
    test::Stage stage;
    graphics::Register();
    const Path file = "/usr/share/assimp/models/glTF2/simple_skin/simple_skin.gltf";
    Model model = ImportModel(file.string(), *ReadFile(file));
    ASSERT_EQ(model.animations.size(), 1u);
    const auto skinned = std::ranges::find_if(model.parts, [](auto& part) { return !part.bones.empty(); });
    // Has to stop the test here, as the lines below go through the iterator.
    ASSERT_NE(skinned, model.parts.end());
    EXPECT_EQ(skinned->bones.size(), 2u);
    // One bind pose for each bone, and one set of weights for each vertex.
    EXPECT_EQ(skinned->mesh->bindPoses.size(), 2u);
    EXPECT_EQ(skinned->mesh->boneWeights.size(), skinned->mesh->positions.size());

    Node& root = Node::Create("Model");
    BuildModel(root, model);
    auto skin = root.GetInChildren<SkinnedMeshRenderer>();
    ASSERT_TRUE(skin && root.Get<scene::Animator>());
    // Bakes the skin in its present pose and returns the vertex with the greatest y. Each call
    // fills a new mesh, so `before` is not changed by the animation.
    auto highest = [&] {
        Mesh now;
        skin->BakeMesh(now);
        return *std::ranges::max_element(now.positions, {}, [](Vec3 p) { return p.y; });
    };
    const Vec3 before = highest();
    stage.Step(50);  // the upper bone turns about z, and the strip's top swings aside
    EXPECT_GT(Distance(highest(), before), 0.1f);
}

TEST(Models, APlyFileThatDeclaresMoreThanItHoldsIsRefusedBeforeTheImporterMakesRoom) {
    const auto file = [](std::string_view format, std::string_view elements, ByteView body) {
        Bytes bytes = ToBytes(fmt::format("ply\nformat {} 1.0\n{}end_header\n", format, elements));
        bytes.insert(bytes.end(), body.begin(), body.end());
        return bytes;
    };
    const std::string_view points = "element vertex 3\nproperty float x\nproperty float y\nproperty float z\n";
    // Begins with `points`, so `faces.substr(points.size())` below is the face element alone, to
    // be set behind a different vertex element.
    const std::string faces = std::string(points) + "element face 1\nproperty list uchar int vertex_indices\n";
    const Bytes triangle = ToBytes("0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n");
    // Three vertices of three 4-byte floats, all zero, fill bytes 0 to 35. The face follows as a
    // one-byte count of 3 and the corners 0, 1 and 2 as 4-byte integers, lowest byte first: 49
    // bytes in all.
    Bytes binary(36);
    for (uint8_t corner : {3, 0, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0}) binary.push_back(corner);
    Bytes endless = binary;  // a face of two billion corners, in a file with room for three
    endless.erase(endless.begin() + 36);
    // The count grows from one byte to four, 0x7FFFFFFF or 2,147,483,647, so headers used with
    // this body declare `list int int`. The 12 bytes after it have room for three corners.
    endless.insert(endless.begin() + 36, {0xFF, 0xFF, 0xFF, 0x7F});

    // The unspoilt triangle must load in both encodings, or the refusals below would prove
    // nothing.
    EXPECT_EQ(ImportModel("t.ply", file("ascii", faces, triangle)).parts.size(), 1u);
    EXPECT_EQ(ImportModel("t.ply", file("binary_little_endian", faces, binary)).parts.size(), 1u);
    // Examples: 1000 vertices of two floats need 8000 bytes, and the body has 8. Where four
    // vertices are declared over four lines, the last vertex uses up the face's line and the face
    // reads it again, with its count of 4,000,000,000. Where `property weight w` ends the vertex's
    // properties, a vertex stays 12 bytes long and the false count is met at byte 36; counting the
    // `uchar` after it would look at byte 39 instead. The length 15 keeps the zero byte that
    // follows "element vortex".
    for (const Bytes& boastful : {
             file("ascii", "element vertex 4000000000\nproperty float x\n", triangle),
             file("ascii", "element vertex 99999999999999999999999\nproperty float x\n", triangle),
             file("ascii", "element vertex 3\nelement face 2000000000\n", triangle),
             file("binary_little_endian", "element vertex 1000\nproperty float x\nproperty float y\n", Bytes(8)),
             file("ascii", faces, ToBytes("0 0 0\n1 0 0\n0 1 0\n4000000000 0 1 2\n")),
             file("ascii", faces, ToBytes("0 0 0\n1 0 0\n0 1 0\n-1 0 1 2\n")),
             file("binary_little_endian", std::string(points) + "element face 1\nproperty list int int corners\n",
                  endless),
             // The importer passes over an element of a name it does not know, taking fewer lines than it declares,
             // takes the last line again for each instance that the body has no line for, and ends an element's
             // properties at the first line that is not one.
             file("ascii",
                  std::string(points) + "element extra 2\nproperty float a\n" +
                      "element face 1\nproperty list uchar int vertex_indices\n",
                  ToBytes("0 0 0\n1 0 0\n0 1 0\n4000000000 0 1 2\n0\n0\n")),
             file("ascii",
                  "element vertex 4\nproperty float x\nproperty float y\nproperty float z\n" +
                      faces.substr(points.size()),
                  ToBytes("0 0 0\n1 0 0\n0 1 0\n4000000000 0 1 2\n")),
             file("binary_little_endian",
                  std::string(points) +
                      "property weight w\nproperty uchar w\nelement face 1\nproperty list int int corners\n",
                  endless),
             file("ascii",
                  "element vortex 3\nproperty float x\nproperty float y\nproperty float z\n" +
                      faces.substr(points.size()),
                  ToBytes("0 1 0 0\n0 1 0\n4000000000 0 1 2\n")),
             file("ascii", std::string("element vortex\0", 15) + "3\n" + faces.substr(points.size()),
                  ToBytes("0 1 0 0\n4000000000 0 1 2\n")),
             file("ascii", "element 999999999\n", {}),
             file("ascii", "element 999999999 2\n", ToBytes("0\n0\n")),
             // It writes the vertices or faces of a second element after the room it made for the first.
             file("ascii", std::string(points) + std::string(points),
                  ToBytes("0 0 0\n1 0 0\n0 1 0\n0 0 1\n1 1 0\n1 0 1\n")),
             file("ascii", faces + "element tristrips 1\nproperty list uchar int vertex_indices\n",
                  ToBytes("0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n3 0 1 2\n")),
         }) {
        SCOPED_TRACE(AsText(boastful));
        // The check must refuse the file by itself. The import is tried separately, to show that
        // it goes through the same refusal.
        EXPECT_THROW(CheckPly(boastful), FormatError);
        EXPECT_THROW(ImportModel("t.ply", boastful), FormatError);
    }
    // The opposite danger: a check so strict that it refuses real files. "invalid" is looked for
    // in the whole path, so a folder of that name is passed over too.
    for (const auto& entry : std::filesystem::recursive_directory_iterator("/usr/share/assimp/models")) {
        if (entry.path().extension() != ".ply" || entry.path().string().find("invalid") != std::string::npos) continue;
        SCOPED_TRACE(entry.path());
        EXPECT_NO_THROW(CheckPly(*ReadFile(entry.path())));
    }
}

// Other exceptions than FormatError are not caught here and so fail the test, with the path in the
// trace. Which files load is left open.
TEST(Models, EveryFileOfAForeignCollectionLoadsOrIsRefused) {
    int loaded = 0, refused = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator("/usr/share/assimp/models")) {
        if (!entry.is_regular_file() || !IsModelName(entry.path().string())) continue;
        SCOPED_TRACE(entry.path());
        ImportOptions options;
        // Hands over the .bin files of the same folder, keyed by bare file name, as a glTF often
        // keeps its buffers there. Other neighbours, such as textures, are left out.
        for (const auto& other : std::filesystem::directory_iterator(entry.path().parent_path())) {
            if (other.path().extension() == ".bin") options.beside[other.path().filename()] = *ReadFile(other.path());
        }
        try {
            ImportModel(entry.path().string(), *ReadFile(entry.path()), options);
            ++loaded;
        } catch (const FormatError&) {
            ++refused;
        }
    }
    // Without these two, the test would also pass if nothing were found or everything were
    // refused.
    EXPECT_GT(loaded, refused);
    EXPECT_GT(refused, 0);
}

}  // namespace
}  // namespace atrium::bundles
