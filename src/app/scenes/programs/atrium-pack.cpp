// Turns a folder with a glTF file into a location's bundle.

#include <fmt/core.h>

#include "app/scenes/LocationPacking.h"
#include "app/scenes/Register.h"
#include "platform/base/App.h"
#include "platform/base/Files.h"
#include "platform/bundles/models/Model.h"

namespace atrium::scenes {
namespace {

bundles::Model ReadModel(const Path& folder) {
    bundles::ImportOptions options;
    std::string name;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        const Path& path = entry.path();
        options.beside[path.filename()] = ReadFile(path).value_or(Bytes());
        if (path.extension() != ".glb" && path.extension() != ".gltf") continue;
        if (!name.empty()) throw std::invalid_argument("The folder holds more than one glTF file");
        name = path.filename();
    }
    if (name.empty()) throw std::invalid_argument("The folder holds no glTF file");
    const Bytes file = options.beside[name];
    return bundles::ImportModel(name, file, std::move(options));
}

void Pack(const Path& folder, const Path& bundle) {
    bundles::Model model = ReadModel(folder);
    for (const std::string& warning : model.warnings) fmt::print(stderr, "atrium-pack: {}\n", warning);
    const Path scratch = bundle.string() + ".scratch";
    {
        App app({.dataFolder = scratch});
        Register();
        WriteFile(bundle, PackLocation(bundle.stem(), [&](scene::Node& root) { bundles::BuildModel(root, model); }));
    }
    std::filesystem::remove_all(scratch);
}

}  // namespace
}  // namespace atrium::scenes

int main(int count, char** arguments) {
    if (count != 3) {
        fmt::print(stderr, "usage: atrium-pack FOLDER NAME.bundle\n");
        return 2;
    }
    try {
        atrium::scenes::Pack(arguments[1], std::filesystem::absolute(arguments[2]));
    } catch (const std::exception& error) {
        fmt::print(stderr, "atrium-pack: {}\n", error.what());
        return 1;
    }
}
