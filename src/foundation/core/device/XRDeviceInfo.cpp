/*
 * Answers questions about the device from the table of known devices, the display's id and what
 * the headset says of itself. The getters for name, model, maker and battery start detection,
 * which fills fields that later calls return. What detection leaves open, the name and model
 * getters work out and keep. Presence, battery and foveation are read from the current port at
 * each call, and the display settings are written straight to it.
 */
#include "foundation/core/device/XRDeviceInfo.h"

#include "foundation/core/android/AndroidNativeVolumeService.h"
#include "foundation/core/device/DeviceInfo.h"
#include "foundation/core/device/SystemInfo.h"
#include "platform/base/Log.h"
#include "platform/base/Math.h"
#include "platform/base/Slot.h"
#include "platform/base/Text.h"

namespace atrium::core {

namespace {

using Model = DeviceModelEnum;
using Maker = ManufacturerEnum;

constexpr float kUsualDisplayFrequency = 72, kFastDisplayFrequency = 90;

}  // namespace

xr::IHeadset* XRDeviceInfo::_currentDisplaySubsystem() {
    return SystemInfo::Headset();
}

xr::IHeadset* XRDeviceInfo::_inputDevice() {
    xr::IHeadset* headset = SystemInfo::Headset();
    return headset && headset->IsRunning() ? headset : nullptr;
}

void XRDeviceInfo::_ensureInitialized() {
    if (!_isInitialized) _init();
}

/// Without a display there is nothing to ask, and nothing to log: a flat screen asks at every frame.
void XRDeviceInfo::_init() {
    if (!_currentDisplaySubsystem()) return;
    Log::Info("[XR] XRDeviceInfo init");
    // A hit counts only with both a model and a name; otherwise detection goes on with the
    // display's id.
    if (const auto known = Devices::GetDevice(); known && known->model != Model::Unknown && !known->name.empty()) {
        _deviceName = known->name;
        _deviceModel = known->model;
        _deviceManufacturer = known->manufacturer;
        _isInitialized = true;
        return;
    }
    _displayId = Devices::_getDisplayId();
    // This comes before the test for a running headset, so the identity already holds while the
    // headset is idle. Detection then still repeats, because the flag is not yet set.
    if (_displayId == "ISAR Display") {
        _deviceName = "ISAR";
        _deviceManufacturer = Maker::HoloLight;
        _deviceModel = Model::ISAR;
    }
    xr::IHeadset* head = _inputDevice();
    if (!head) return;
    // Must be set before the getters below are called: they call `_ensureInitialized`, which with
    // the flag still false would enter `_init` again without end.
    _isInitialized = true;
    const std::string& headName = head->Facts().headsetName;
    if (_displayId == "oculus display" && (headName.empty() || Contains(headName, "OpenXR"))) {
        // `deviceName()` tries the ordinary parse first, so the Oculus characteristics are
        // consulted only when that gives an empty name.
        if (deviceName().empty()) _deviceName = DeviceInfo::ParseOculusDeviceCharacteristics();
        if (deviceManufacturer() == Maker::Unknown) _deviceManufacturer = Maker::Meta;
    }
}

std::string XRDeviceInfo::deviceName() {
    _ensureInitialized();
    // Only a name that is not empty is kept. An empty one is parsed again at the next call, by
    // which time a headset may be running.
    if (!_deviceName.empty()) return _deviceName;
    xr::IHeadset* head = _inputDevice();
    _deviceName = DeviceInfo::ParseDeviceName(head ? head->Facts().headsetName : "");
    // The name also settles a model that is still unknown, so asking for the name can change what
    // `deviceModel()` returns.
    if (_deviceModel == Model::Unknown) {
        _deviceModel = DeviceInfo::ParseDeviceModelByName(_deviceName);
    } else if (_deviceModel != Model::None) {
        // A known model whose head device gives no name: worth a look. A desktop, with no model at all, is not.
        Log::Error("{}", EnumName(_deviceModel));
    }
    return _deviceName;
}

DeviceModelEnum XRDeviceInfo::deviceModel() {
    _ensureInitialized();
    if (_deviceModel != Model::Unknown) return _deviceModel;
    // Set before `deviceName()` is called, so that the call neither parses the model itself nor
    // logs the error meant for a known model. `None` also counts as an answer: later calls return
    // it unless detection writes another model.
    _deviceModel = Model::None;
    if (const Model parsed = DeviceInfo::ParseDeviceModelByName(deviceName()); parsed != Model::Unknown) {
        _deviceModel = parsed;
    }
    return _deviceModel;
}

ManufacturerEnum XRDeviceInfo::deviceManufacturer() {
    _ensureInitialized();
    if (_deviceManufacturer != Maker::Unknown) return _deviceManufacturer;
    // What is found from here on is returned but not stored, so the facts are read again at each
    // call until detection sets a maker.
    const xr::DeviceFacts facts = SystemInfo::Facts();
    Maker found = Maker::Unknown;
    const std::string maker = ToLower(facts.manufacturer);
    if (maker == "pico") found = Maker::Pico;
    if (maker == "meta" || maker == "oculus") found = Maker::Meta;
    // The model's text outweighs the maker's. With the maker "oculus" and a model that contains
    // "pico" the result is Pico; a model with none of the three words leaves Meta standing.
    if (!facts.systemModel.empty()) {
        const std::string model = ToLower(facts.systemModel);
        if (Contains(model, "pico")) {
            found = Maker::Pico;
        } else if (Contains(model, "meta") || Contains(model, "oculus")) {
            found = Maker::Meta;
        }
    }
    return found;
}

bool XRDeviceInfo::isLowEndDevice() {
    const Model model = deviceModel();
    return model == Model::Oculus_Quest || model == Model::Vive_Focus_3 || model == Model::Lenovo_VRX;
}

bool XRDeviceInfo::isHeadsetConnected() {
    // The answer is the same as that of `isHmdPresent`, but this call also gives detection a
    // chance to run.
    _ensureInitialized();
    return isHmdPresent();
}

bool XRDeviceInfo::isHmdPresent() {
    return _inputDevice() != nullptr;
}

float XRDeviceInfo::volumeLevel() {
    return AndroidNativeVolumeService::GetSystemVolume();
}

/// The system's reading first, then the head device's, then the display's statistic.
float XRDeviceInfo::batteryLevel() {
    _ensureInitialized();
    auto* port = FindPort<xr::IHeadset>();
    // The port is taken directly and not through `SystemInfo::Headset`, so a desktop's port is
    // asked as well. Each later source is tried only while the level is not above 0: after a first
    // reading of -1, a head device at 0.6 ends the search.
    float level = (port ? port->GetBattery() : xr::ReadHostBattery()).level;
    if (xr::IHeadset* head = _inputDevice(); level <= 0 && head) level = head->HeadBatteryLevel();
    if (xr::IHeadset* display = _currentDisplaySubsystem(); level <= 0 && display) {
        level = display->DisplayStatistic("batteryLevel");
    }
    return level;
}

BatteryStatusEnum XRDeviceInfo::batteryStatus() {
    auto* port = FindPort<xr::IHeadset>();
    // Read afresh at each call; the field holds the last result but never spares a reading. A
    // state not listed here becomes `Unknown`.
    switch ((port ? port->GetBattery() : xr::ReadHostBattery()).state) {
        case xr::BatteryState::Charging: _batteryStatus = BatteryStatusEnum::Charging; break;
        case xr::BatteryState::Discharging: _batteryStatus = BatteryStatusEnum::Discharging; break;
        case xr::BatteryState::Full: _batteryStatus = BatteryStatusEnum::Full; break;
        case xr::BatteryState::NotCharging: _batteryStatus = BatteryStatusEnum::NotCharging; break;
        default: _batteryStatus = BatteryStatusEnum::Unknown;
    }
    return _batteryStatus;
}

float XRDeviceInfo::systemDisplayFrequency() {
    return kUsualDisplayFrequency;
}

void XRDeviceInfo::systemDisplayFrequency(float hertz) {
    xr::IHeadset* display = _currentDisplaySubsystem();
    if (!display) return;
    // Only two rates are ever written: 72 for a request near it and 90 for anything else, so a
    // request for 120 sets 90.
    display->display.refreshRate = Near(hertz, kUsualDisplayFrequency) ? kUsualDisplayFrequency : kFastDisplayFrequency;
}

FixedFoveatedRenderingLevel XRDeviceInfo::fixedFoveatedLevel() {
    xr::IHeadset* display = _currentDisplaySubsystem();
    // Scales the display's fraction to a level and drops the remainder: 0.7 * 4 = 2.8 reads as
    // level 2. Without a display the level is 0.
    return FixedFoveatedRenderingLevel(display ? TruncateToInt(display->display.foveation * foveatedMultiplier) : 0);
}

void XRDeviceInfo::fixedFoveatedLevel(FixedFoveatedRenderingLevel level) {
    if (xr::IHeadset* display = _currentDisplaySubsystem()) {
        // The reverse of the getter: level 3 is stored as 0.75 and reads back as 3. The clamp
        // holds a level above 4 at full foveation.
        display->display.foveation = Clamp01(float(level) / foveatedMultiplier);
    }
}

void XRDeviceInfo::TogglePassThrough(bool state) {
    xr::IHeadset* display = _currentDisplaySubsystem();
    const Maker maker = deviceManufacturer();
    // With another maker's headset, or with no display, the request is dropped without a message.
    if (display && (maker == Maker::Meta || maker == Maker::Pico)) display->display.passthrough = state;
}

}  // namespace atrium::core
