#pragma once

namespace atrium::shell {

void Register();

}  // namespace atrium::shell
