#pragma once

namespace atrium::objects {

void Register();

}  // namespace atrium::objects
