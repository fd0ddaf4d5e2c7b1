#pragma once

#include <string>

#include "platform/base/Files.h"

namespace atrium::tour {

/// Where a stop of the tour puts its pictures.
class Album {
public:
    Album(Path folder, int stop, std::string stopName);
    /// The file for the next picture: "<folder>/03-2-lobby-listing.png".
    Path Next(std::string_view title);

private:
    Path _folder;
    int _stop;
    std::string _stopName;
    int _pictures = 0;
};

}  // namespace atrium::tour
