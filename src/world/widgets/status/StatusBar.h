#pragma once

#include "platform/canvas/Image.h"
#include "platform/canvas/Text.h"
#include "world/room/device/DeviceStatusManager.h"

namespace atrium::widgets {

/// A part of the status bar. While enabled, it follows the `DeviceStatusManager`, if there is one.
class DeviceStatusUi : public scene::Component {
protected:
    /// Shows the present state, and subscribes to its changes with `listener` as their owner.
    virtual void Listen(room::DeviceStatusManager& status, Object* listener) = 0;

private:
    void OnEnable() override;
    void OnStart() override { OnEnable(); }
    void OnDisable() override { _listening.reset(); }

    std::optional<Object> _listening;
};

class BatteryStateUi : public DeviceStatusUi {
public:
    static constexpr Color kGreenBar = Color::Rgb(0x6EBD44), kRedBar = Color::Rgb(0xC6162E);

    Ref<canvas::Image> bar;
    /// Shown while charging.
    Ref<graphics::Renderer> loadingIndicator;

private:
    void Listen(room::DeviceStatusManager& status, Object* listener) override;
};

class WifiInfoStrengthUi : public DeviceStatusUi {
public:
    Ref<graphics::Renderer> connected;
    /// The weakest first.
    std::array<Ref<graphics::Renderer>, 4> bars;

private:
    void OnCreate() override { _showReachable(false); }
    void Listen(room::DeviceStatusManager& status, Object* listener) override;
    void _showStrength(core::WifiInformationSignalStrength strength);
    void _showReachable(bool reachable);
};

class WifiSsidUi : public DeviceStatusUi {
public:
    Ref<graphics::TextRenderer> textField;

private:
    void Listen(room::DeviceStatusManager& status, Object* listener) override;
};

/// Connected means to the room service and to the back end.
class RoomConnectionUi : public DeviceStatusUi {
public:
    Ref<graphics::Renderer> connected, disconnected;

private:
    void OnCreate() override;
    void Listen(room::DeviceStatusManager& status, Object* listener) override;
};

class VolumeLevelUi : public scene::Component {
public:
    Ref<canvas::Image> bar;

private:
    void OnStart() override { _check(); }
    void OnEnable() override;
    void OnDisable() override;
    void _check();

    float _lastVolumeLevel = -1;
};

/// "StatusBar": a row of all the above, 300 by 24 units, for a canvas.
scene::Node& AddStatusBar(scene::Node& canvasNode, const canvas::Place& place);

}  // namespace atrium::widgets
