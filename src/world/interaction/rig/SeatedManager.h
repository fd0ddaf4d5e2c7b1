#pragma once

#include "platform/scene/Component.h"

namespace atrium::interaction {

/// Decides from the height of the head whether the user sits, so that panels can be placed lower.
class SeatedManager : public scene::Component {
public:
    static Ref<SeatedManager>& Instance() { return Slot<Ref<SeatedManager>>(); }

    Event<bool> OnSeatedChanged;

    bool IsSeated() const { return _isSeatedCached; }
    void Dispose();

private:
    void OnCreate() override { Instance() = this; }
    void OnStart() override { _watching = _watch(); }
    Task<> _watch();
    void _publish(bool seated);

    Task<> _watching;
    bool _isSeatedCached = false;
};

}  // namespace atrium::interaction
