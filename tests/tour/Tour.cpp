/*
 * Makes a stop's folder up front and hands out the numbered file names in it.
 */
#include "tests/tour/Tour.h"

#include <fmt/core.h>

namespace atrium::tour {

Album::Album(Path folder, int stop, std::string stopName)
    : _folder(std::move(folder)), _stop(stop), _stopName(std::move(stopName)) {
    std::filesystem::create_directories(_folder);
}

Path Album::Next(std::string_view title) {
    // The count rises before it is used, so numbering starts at 1 and a repeated title still gets
    // a new name.
    Path file = _folder / fmt::format("{:02}-{}-{}-{}.png", _stop, ++_pictures, _stopName, title);
    fmt::print("{}\n", file.string());
    return file;
}

}  // namespace atrium::tour
