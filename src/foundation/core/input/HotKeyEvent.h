#pragma once

#include "foundation/core/input/HotKeyObject.h"
#include "platform/scene/Component.h"

namespace atrium::core {

/// A switch that a combination of keys flips.
class HotKeyEvent : public scene::Component {
public:
    bool isOn = false;
    std::vector<xr::Key> hotKey;
    Event<> onToggleOn, onToggleOff;
    /// After either of the two, with the new value.
    Event<bool> onToggle;
    /// Each after its event.
    Action<bool> onToggleCallback;
    Action<> onToggleOnCallback, onToggleOffCallback;

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(isOn, hotKey); }

private:
    void OnCreate() override { _hotKeyObject.emplace(hotKey, Action<>(this, &HotKeyEvent::_toggle)); }
    void OnUpdate() override {
        if (_hotKeyObject) _hotKeyObject->Update();
    }

    void _toggle() {
        isOn = !isOn;
        (isOn ? onToggleOn : onToggleOff)();
        (isOn ? onToggleOnCallback : onToggleOffCallback)();
        onToggle(isOn);
        onToggleCallback(isOn);
    }

    std::optional<HotKeyObject> _hotKeyObject;
};

}  // namespace atrium::core
