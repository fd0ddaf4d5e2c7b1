#pragma once

namespace atrium::widgets {

void Register();

}  // namespace atrium::widgets
