// Model files, which anyone may put into a catalogue: each imports, or is refused with a `FormatError`.
//
// The first byte picks the kind of file by its name; the rest is the file.

#include "platform/bundles/models/Model.h"

#include "platform/base/Text.h"
#include "platform/bundles/Archive.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/Shapes.h"
#include "platform/graphics/Texture.h"
#include "tests/fuzz/support/Fuzz.h"
#include "tests/stage/Stage.h"

namespace atrium {
namespace {

// Turns an input into a file name and contents for ImportModel, with a graphics stage standing
// ready that is made once and kept. The first byte, modulo the number of names, picks the name,
// and the importer gets the bytes after it, whether or not they suit that name. Kind builds seeds
// in the same form, with positions in this table as bare numbers, so reordering the names would
// pair the seeds with the wrong importers.
constexpr const char* kNames[] = {"m.glb", "m.gltf", "m.obj", "m.fbx", "m.stl", "m.ply", "m.3mf", "m.zip"};

// Made on first use and never deleted, so it lasts as long as the process. It is made current on
// each call, not just the first.
test::Stage& TheStage() {
    static test::Stage* stage = new test::Stage();
    stage->app.MakeCurrent();
    return *stage;
}

Bytes Kind(uint8_t kind, ByteView file) {
    Bytes input{kind};
    input.insert(input.end(), file.begin(), file.end());
    return input;
}

}  // namespace
}  // namespace atrium

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    using namespace atrium;
    fuzz::WriteSeeds([](auto write) {
        TheStage();
        bundles::Model model;
        model.looks.push_back({.name = "Paint",
                               .alpha = bundles::Model::Alpha::Blend,
                               .colorMap = std::make_shared<graphics::Texture>(graphics::Image::Filled(2, 2, kRed))});
        // Looks and parents are positions in the model's lists: 0 is "Paint" here, and the bulb's
        // parent 0 is this sign. The sign must therefore be added before anything else.
        model.parts.push_back({.name = "Sign_LOD0", .mesh = graphics::shapes::Quad(), .looks = {0}});
        model.parts.push_back({.name = "Bulb", .parent = 0, .lamp = bundles::Model::Lamp{graphics::LightKind::Point}});
        write("sign-glb", Kind(0, bundles::WriteGlb(model)));
        const std::string obj = "mtllib m.mtl\nusemtl one\nv 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nf 1/1 2/1 3/1\n";
        write("triangle-obj", Kind(2, AsBytes(obj)));
        write("triangle-stl", Kind(4, AsBytes("solid t\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\n"
                                              "vertex 0 1 0\nendloop\nendfacet\nendsolid t\n")));
        write("triangle-ply", Kind(5, AsBytes("ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\n"
                                              "property float y\nproperty float z\nelement face 1\n"
                                              "property list uchar int vertex_indices\nend_header\n"
                                              "0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n")));
        // The files refer to each other by name: the obj asks for m.mtl, which asks for a.png. The
        // plain obj seed has the same mtllib line with no such file beside it, so the two cover a
        // material found and one absent.
        write("zipped-obj",
              Kind(7, bundles::WriteArchive({{"m.obj", ToBytes(obj)},
                                             {"m.mtl", ToBytes("newmtl one\nmap_Kd a.png\n")},
                                             {"a.png", graphics::Image::Filled(2, 2, kRed).EncodePng()}})));
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace atrium;
    TheStage();
    fuzz::Input input(data, size);
    // Each byte value picks a name: with eight names, 10 gives 2, which is "m.obj".
    const char* name = kNames[input.Byte() % std::size(kNames)];
    try {
        // The model is dropped, as the test is whether the import ends in a result or a
        // FormatError; other exceptions go uncaught and end the run.
        bundles::ImportModel(name, input.Rest());
    } catch (const bundles::FormatError&) {
    }
    return 0;
}
