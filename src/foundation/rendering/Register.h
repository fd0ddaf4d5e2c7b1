#pragma once

namespace atrium::rendering {

void Register();

}  // namespace atrium::rendering
