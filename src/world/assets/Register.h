#pragma once

namespace atrium::assets {

void Register();

}  // namespace atrium::assets
