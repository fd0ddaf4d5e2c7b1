#pragma once

namespace atrium::avatar_api {

/// The style lists of every category, the shop data and the shader switcher's configuration, as resources.
void Register();

}  // namespace atrium::avatar_api
