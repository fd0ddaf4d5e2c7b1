#pragma once

#include "platform/scene/Component.h"

namespace atrium::api::harness {

/// Writes a made-up document through the storage API's put action when its scene starts. The setting "putJsonUrl"
/// replaces the address.
class PutJsonTest : public scene::Component {
private:
    void OnStart() override { _put(); }
    Task<> _put();
};

}  // namespace atrium::api::harness
