/*
 * Answers questions about the headset and turns its reported names into the short forms used by
 * the app.
 */
#include "world/interaction/rig/XRHelper.h"

#include "foundation/core/device/DeviceInfo.h"
#include "platform/base/Text.h"
#include "platform/toolkit/rig/Rig.h"
#include "platform/xr/IHeadset.h"

namespace atrium::interaction {

bool XRHelper::isPresent() {
    return core::DeviceInfo::IsHmdPresent();
}

bool XRHelper::isVREnabled() {
    auto* headset = FindPort<xr::IHeadset>();
    return headset && headset->IsRunning();
}

std::optional<std::string> XRHelper::model() {
    if (!isVREnabled()) return {};
    const xr::DeviceFacts& facts = Port<xr::IHeadset>().Facts();
    // The headset's own name only serves when no manufacturer is reported.
    return FixDeviceName(facts.manufacturer.empty() ? facts.headsetName : facts.manufacturer);
}

std::vector<std::string> XRHelper::supportedDevices() {
    auto* headset = FindPort<xr::IHeadset>();
    if (!headset) return {};
    // At most one entry: the display of the present headset.
    return {FixDeviceName(headset->Facts().displayId)};
}

Ref<scene::Node> XRHelper::getSetupBoundaries() {
    return toolkit::Rig::PlayArea();
}

std::string XRHelper::FixDeviceName(std::string name) {
    constexpr std::pair<std::string_view, std::string_view> kReplacements[] = {
        {" ", ""},
        {"Display", ""},
        {"display", ""},
        {"HMD", ""},
        {"Oculus", "Meta"},
        {"oculus", "Meta"},
        {"HeadTracking-OpenXR", "OpenXR"},
        {"PICO", "PicoXR"},
        {"PicoXRLivePreview", "OpenXR"},
        {"PicoXRLP", "OpenXR"},
        {"Apple", "VisionOS"},
        {"Holo-Light", "ISAR"},
    };
    // The order matters, since each replacement works on the result of the one before. "PICO
    // LivePreview" loses its space, becomes "PicoXRLivePreview" and ends as "OpenXR".
    for (auto [from, to] : kReplacements) name = Replace(name, from, to);
    // The cast keeps bytes above 127 from reaching `toupper` as negative values, which is
    // undefined.
    if (!name.empty()) name[0] = char(std::toupper(uint8_t(name[0])));
    return name;
}

}  // namespace atrium::interaction
