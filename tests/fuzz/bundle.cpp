// Downloaded bundles: any file opens, or is refused with a `FormatError`; whatever opens gives its templates and
// scenes, and closes again.
//
// An input whose first byte is even is the file itself. An odd one lists the files of an archive instead, each as a
// block of its path and a block of its bytes (see `fuzz::Input::Block`), so that the changes reach past the packing.

#include "platform/bundles/Bundle.h"

#include "platform/base/Text.h"
#include "platform/bundles/Packer.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/Register.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/Shapes.h"
#include "platform/graphics/Texture.h"
#include "tests/fuzz/support/Fuzz.h"
#include "tests/stage/Stage.h"

namespace atrium {
namespace {

using namespace bundles;

// One stage serves every input: the first call makes it and registers the graphics once, and it is
// never deleted. Each call makes its app current again, so call this before touching scenes or
// bundles.
test::Stage& TheStage() {
    static test::Stage* stage = [] {
        auto* made = new test::Stage();
        graphics::Register();
        return made;
    }();
    stage->app.MakeCurrent();
    return *stage;
}

// Writes the form that the odd branch of `LLVMFuzzerTestOneInput` reads back. The leading 1
// selects that branch; then each file follows as its path and its bytes.
Bytes Listed(const Files& files) {
    Bytes listed{1};
    const auto block = [&](ByteView bytes) {
        // A length has 15 bits at most, so anything longer is cut to 0x7FFF bytes, and the seed
        // then holds a shortened file.
        const size_t size = std::min<size_t>(bytes.size(), 0x7FFF);
        if (size < 0x80) {
            listed.push_back(uint8_t(size));
        } else {
            // The high bit marks a length of two bytes, high byte first: 300 is 0x12C, written as
            // 0x81 0x2C, while 127 still fits in one byte.
            listed.insert(listed.end(), {uint8_t(0x80 | size >> 8), uint8_t(size)});
        }
        listed.insert(listed.end(), bytes.begin(), bytes.begin() + ptrdiff_t(size));
    };
    for (const auto& [path, bytes] : files) {
        block(AsBytes(path));
        block(bytes);
    }
    return listed;
}

}  // namespace
}  // namespace atrium

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    using namespace atrium;
    fuzz::WriteSeeds([](auto write) {
        TheStage();
        auto paint = graphics::Material::Create(
            graphics::shader::kLit, kRed, std::make_shared<graphics::Texture>(graphics::Image::Filled(2, 2, kRed)));
        Packer packer("sign");
        packer.AddTemplate("props/Sign.prefab", [&](scene::Node& root) {
            graphics::AddMesh(root.AddChild("Face", {1, 2, 3}), graphics::shapes::Quad(), paint);
        });
        const Bytes file = packer.Write();
        // An even first byte, so that the rest is taken as the packed file.
        Bytes whole{0};
        whole.insert(whole.end(), file.begin(), file.end());
        write("sign-file", whole);
        write("sign-files", Listed(ReadArchive(file)));
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace atrium;
    test::Stage& stage = TheStage();
    fuzz::Input input(data, size);
    Bytes file;
    if (input.Byte() & 1) {
        Files files;
        while (!input.IsEmpty()) {
            const std::string path(AsText(input.Block()));
            const ByteView bytes = input.Block();
            // A path listed twice keeps the bytes that came last.
            files[path].assign(bytes.begin(), bytes.end());
        }
        try {
            file = WriteArchive(files);
        } catch (const FormatError&) {
            // A list that cannot be packed leaves nothing to open, and counts as refused.
            return 0;
        }
    } else {
        const ByteView rest = input.Rest();
        file.assign(rest.begin(), rest.end());
    }

    Ref<Bundle> bundle;
    try {
        // Only a `FormatError` counts as a refusal; another exception leaves the function and ends
        // the run.
        bundle = Bundle::Open(Bundle::Decode(file));
    } catch (const FormatError&) {
        return 0;
    }
    std::vector<Ref<scene::Node>> copies;
    for (const std::string& path : bundle->TemplatePaths()) {
        if (Ref<scene::Node> original = bundle->LoadTemplate(path)) copies.push_back(scene::Instantiate(*original));
    }
    std::vector<Ref<scene::Scene>> scenes;
    for (const std::string& path : bundle->ScenePaths()) {
        if (auto load = bundle->LoadScene(path, scene::LoadMode::Additive)) scenes.push_back(stage.Await(load->done));
    }
    // Copies and scenes live through two frames together, so that their own updates run too.
    stage.Step(2);
    for (Ref<scene::Node>& copy : copies) {
        // A copy may have gone during those frames, hence the check.
        if (copy) copy->DestroyNow();
    }
    for (Ref<scene::Scene>& loaded : scenes) {
        if (loaded) stage.Await(scene::UnloadScene(loaded));
    }
    // Closed only after the copies and scenes made from it are gone.
    bundle->Close(true);
    stage.Step();
    return 0;
}
