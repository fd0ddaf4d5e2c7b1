#pragma once

namespace atrium::api {

void Register();

}  // namespace atrium::api
