#pragma once

namespace atrium::tooling {

void Register();

}  // namespace atrium::tooling
