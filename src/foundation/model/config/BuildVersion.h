#pragma once

#include <string>

namespace atrium::model {

/// What this build calls itself: the resource "BuildVersionInfo".
struct BuildVersion {
    static BuildVersion& Instance();

    std::string AppVersion = "1.0";
    std::string BuildNumber = "0";
    std::string AppIdentifier;
};

}  // namespace atrium::model
