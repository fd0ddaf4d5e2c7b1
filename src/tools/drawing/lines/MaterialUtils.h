#pragma once

#include <memory>
#include <string_view>

#include "platform/base/Color.h"

namespace atrium::graphics {
class Material;
}

namespace atrium::drawing {

/// One material per colour, shared by all lines of that colour in the current app.
struct MaterialUtils {
    /// A colour that has one already gets it unchanged, whatever the name and shader asked for.
    static std::shared_ptr<graphics::Material> CreateMaterial(Color color, std::string_view name,
                                                              std::string_view shaderName);
};

}  // namespace atrium::drawing
