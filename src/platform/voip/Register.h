#pragma once

namespace atrium::voip {

void Register();

}  // namespace atrium::voip
