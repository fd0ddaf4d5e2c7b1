// Turns a folder with a glTF file into a location's bundle.

#include <fmt/core.h>

#include "app/scenes/LocationPacking.h"
#include "app/scenes/Register.h"
#include "platform/base/App.h"
#include "platform/base/Files.h"

namespace atrium::scenes {
namespace {

// Keys are paths relative to the folder, so FOLDER/textures/a.png becomes "textures/a.png". A file
// that cannot be read is kept as an empty entry.
bundles::Files ReadFolder(const Path& folder) {
    bundles::Files files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file())
            files[entry.path().lexically_relative(folder).string()] = ReadFile(entry.path()).value_or(Bytes());
    }
    return files;
}

void Pack(const Path& folder, const Path& bundle) {
    const bundles::Files files = ReadFolder(folder);
    // Hall.bundle gets its scratch folder beside it, as Hall.bundle.scratch, and names its
    // location "Hall" by the stem.
    const Path scratch = bundle.string() + ".scratch";
    {
        // The app lives in a block of its own, so that it is gone before its data folder is
        // removed below.
        App app({.dataFolder = scratch});
        Register();
        std::vector<std::string> warnings;
        const Bytes packed = PackModelLocation(bundle.stem(), files, warnings);
        for (const std::string& warning : warnings) fmt::print(stderr, "atrium-pack: {}\n", warning);
        WriteFile(bundle, packed);
    }
    std::filesystem::remove_all(scratch);
}

}  // namespace
}  // namespace atrium::scenes

int main(int count, char** arguments) {
    // A wrong call returns 2, and a failure while packing returns 1.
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
