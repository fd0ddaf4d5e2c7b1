#pragma once

#include <functional>

#include "platform/graphics/Mesh.h"

namespace atrium::graphics::shapes {

/// The process's one mesh of that name and those measures, which `build` fills at the first call. For any thread.
std::shared_ptr<Mesh> Cached(std::string_view name, std::array<float, 5> measures,
                             const std::function<void(Mesh&)>& build);

}  // namespace atrium::graphics::shapes
