#include "foundation/core/device/DeviceInfo.h"

#include "foundation/core/android/AndroidNativeVolumeService.h"
#include "foundation/core/device/SystemInfo.h"
#include "platform/base/Log.h"
#include "platform/base/Slot.h"
#include "platform/base/Text.h"

namespace atrium::core {

namespace {

using Model = DeviceModelEnum;
using Maker = ManufacturerEnum;

constexpr float kFoveationSteps = 4;
constexpr float kFastDisplayFrequency = 90;

/// What has been found out so far.
struct XRDeviceInfo {
    bool isInitialized = false;
    std::string name;
    Model model = Model::Unknown;
    Maker manufacturer = Maker::Unknown;
    int cpuLevel = 0, gpuLevel = 0;
};

void Detect(XRDeviceInfo& info, const xr::IHeadset& headset) {
    Log::Info("[XR] XRDeviceInfo init");
    if (auto known = Devices::GetDevice(); known && known->model != Model::Unknown) {
        info.name = known->name;
        info.model = known->model;
        info.manufacturer = known->manufacturer;
        info.isInitialized = true;
        return;
    }

    const xr::DeviceFacts& facts = headset.Facts();
    if (facts.displayId == "ISAR Display") {
        info.name = "ISAR";
        info.model = Model::ISAR;
        info.manufacturer = Maker::HoloLight;
    }
    info.isInitialized = headset.IsRunning();
    bool isNameless = facts.headsetName.empty() || Contains(facts.headsetName, "OpenXR");
    if (info.isInitialized && facts.displayId == "oculus display" && isNameless) {
        if (DeviceInfo::DeviceName().empty()) info.name = DeviceInfo::ParseOculusDeviceCharacteristics();
        if (DeviceInfo::DeviceManufacturer() == Maker::Unknown) info.manufacturer = Maker::Meta;
    }
}

XRDeviceInfo& Detected() {
    XRDeviceInfo& info = Slot<XRDeviceInfo>();
    if (xr::IHeadset* headset = SystemInfo::Headset(); headset && !info.isInitialized) Detect(info, *headset);
    return info;
}

xr::Battery ReadBattery() {
    auto* port = FindPort<xr::IHeadset>();
    return port ? port->GetBattery() : xr::ReadHostBattery();
}

}  // namespace

std::string DeviceInfo::DeviceName() {
    XRDeviceInfo& info = Detected();
    if (info.name.empty()) {
        xr::IHeadset* headset = SystemInfo::Headset();
        info.name = ParseDeviceName(headset ? headset->Facts().headsetName : "");
    }
    return info.name;
}

DeviceModelEnum DeviceInfo::DeviceModel() {
    XRDeviceInfo& info = Detected();
    if (info.model == Model::Unknown) info.model = ParseDeviceModelByName(DeviceName());
    if (info.model == Model::Unknown) info.model = Model::None;
    return info.model;
}

ManufacturerEnum DeviceInfo::DeviceManufacturer() {
    if (Maker known = Detected().manufacturer; known != Maker::Unknown) return known;
    xr::DeviceFacts facts = SystemInfo::Facts();
    std::string model = ToLower(facts.systemModel), maker = ToLower(facts.manufacturer);
    if (Contains(model, "pico")) return Maker::Pico;
    if (Contains(model, "meta") || Contains(model, "oculus")) return Maker::Meta;
    if (maker == "pico") return Maker::Pico;
    return maker == "meta" || maker == "oculus" ? Maker::Meta : Maker::Unknown;
}

PlatformEnum DeviceInfo::DevicePlatform() {
    Model model = DeviceModel();
    bool isStreamed = model == Model::ISAR || model == Model::Furioos || model == Model::Vagon;
    return isStreamed ? PlatformEnum::CloudRendering : Devices::RunningPlatform();
}

bool DeviceInfo::IsLowEndDevice() {
    Model model = DeviceModel();
    return model == Model::Oculus_Quest || model == Model::Vive_Focus_3 || model == Model::Lenovo_VRX;
}

bool DeviceInfo::IsHeadsetConnected() {
    Detected();
    return IsHmdPresent();
}

bool DeviceInfo::IsHmdPresent() {
    xr::IHeadset* headset = SystemInfo::Headset();
    return headset && headset->IsRunning();
}

float DeviceInfo::VolumeLevel() {
    return AndroidNativeVolumeService::GetSystemVolume();
}

float DeviceInfo::BatteryLevel() {
    return ReadBattery().level;
}

BatteryStatusEnum DeviceInfo::BatteryStatus() {
    switch (ReadBattery().state) {
        case xr::BatteryState::Charging: return BatteryStatusEnum::Charging;
        case xr::BatteryState::Discharging: return BatteryStatusEnum::Discharging;
        case xr::BatteryState::Full: return BatteryStatusEnum::Full;
        case xr::BatteryState::NotCharging: return BatteryStatusEnum::NotCharging;
        default: return BatteryStatusEnum::Unknown;
    }
}

void DeviceInfo::SetSystemDisplayFrequency(float hertz) {
    xr::IHeadset* headset = SystemInfo::Headset();
    if (!headset) return;
    float usual = SystemDisplayFrequency();
    headset->display.refreshRate = Near(hertz, usual) ? usual : kFastDisplayFrequency;
}

FixedFoveatedRenderingLevel DeviceInfo::FoveatedRenderingLevel() {
    xr::IHeadset* headset = SystemInfo::Headset();
    return FixedFoveatedRenderingLevel(headset ? TruncateToInt(headset->display.foveation * kFoveationSteps) : 0);
}

void DeviceInfo::SetFoveatedRenderingLevel(FixedFoveatedRenderingLevel level) {
    if (auto* headset = SystemInfo::Headset()) headset->display.foveation = Clamp01(float(level) / kFoveationSteps);
}

int& DeviceInfo::CpuLevel() {
    return Slot<XRDeviceInfo>().cpuLevel;
}

int& DeviceInfo::GpuLevel() {
    return Slot<XRDeviceInfo>().gpuLevel;
}

void DeviceInfo::TogglePassTrough(bool state) {
    xr::IHeadset* headset = SystemInfo::Headset();
    Maker maker = DeviceManufacturer();
    if (headset && (maker == Maker::Meta || maker == Maker::Pico)) headset->display.passthrough = state;
}

std::string DeviceInfo::ToString() {
    xr::DeviceFacts facts = SystemInfo::Facts();
    xr::IHeadset* headset = SystemInfo::Headset();
    return fmt::format(
        "DeviceName: {}\nDeviceModel: {}\nDeviceManufacturer: {}\nSystemInfo.deviceModel: {}\n"
        "SystemInfo.deviceName: {}\nSystemInfo.deviceType: {}\nRenderScale: {}\n",
        DeviceName(), EnumName(DeviceModel()), EnumName(DeviceManufacturer()), facts.systemModel, facts.systemName,
        Devices::RunningPlatform() == PlatformEnum::Android ? "Handheld" : "Desktop",
        headset ? headset->display.renderScale : 1.f);
}

void DeviceInfo::Dispose() {
    Slot<XRDeviceInfo>() = {};
    Devices::Dispose();
}

}  // namespace atrium::core
