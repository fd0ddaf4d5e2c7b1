#pragma once

#include "foundation/core/DebugFlag.h"
#include "platform/scene/Component.h"

namespace atrium::core {

/// Decides once, when it is created, by the joined workspace's debug flag.
class DebugToggler : public scene::Component {
public:
    Event<> onIsDebug, onIsNotDebug;
    /// Destroys the node in place of raising `onIsNotDebug`.
    bool destroyIfNotDebug = false;

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(destroyIfNotDebug); }

private:
    void OnCreate() override {
        // Without a joined workspace's configuration, this is no debug session.
        _isDebug = DebugFlag::Current().workspace;
        if (_isDebug) {
            onIsDebug();
        } else if (destroyIfNotDebug) {
            GetNode().Destroy();
        } else {
            onIsNotDebug();
        }
    }

    bool _isDebug = false;
};

}  // namespace atrium::core
