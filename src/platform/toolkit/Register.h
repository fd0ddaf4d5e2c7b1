#pragma once

namespace atrium::toolkit {

void Register();

}  // namespace atrium::toolkit
