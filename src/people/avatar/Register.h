#pragma once

namespace atrium::avatar {

/// The avatars' components, templates and resources.
void Register();

}  // namespace atrium::avatar
