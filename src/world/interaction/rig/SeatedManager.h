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
    bool _isHeadLow() const;
    void _check();

    Task<> _watching;
    bool _isSeatedCached = false;
    /// A head lower than this above the floor is seated.
    float _seatedThreshold = 1.5f;
    /// The last samples, a second apart: 0 seated, 1 standing. So many must agree.
    std::vector<float> _heightList;
    int _checkCount = 4;
    bool currentSeated = false;
};

}  // namespace atrium::interaction
