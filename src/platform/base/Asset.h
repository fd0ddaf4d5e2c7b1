#pragma once

#include <string>

namespace atrium::inline base {

/// Shared data with a name: a mesh, a material, a texture, a sound. Held by `std::shared_ptr`. As a field it is
/// shared by copies, and linked rather than embedded in bundles.
class Asset {
public:
    virtual ~Asset() = default;

    std::string name;
};

}  // namespace atrium::inline base
