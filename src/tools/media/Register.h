#pragma once

namespace atrium::media {

void Register();

}  // namespace atrium::media
