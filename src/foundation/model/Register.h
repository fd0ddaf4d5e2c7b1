#pragma once

namespace atrium::model {

/// Registers the resources "AppConfig" and "BuildVersionInfo".
void Register();

}  // namespace atrium::model
