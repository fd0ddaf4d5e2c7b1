#pragma once

namespace atrium::relay {

void Register();

}  // namespace atrium::relay
