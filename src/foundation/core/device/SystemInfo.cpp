/*
 * Collects the machine's facts from the headset port if there is one, or else from a host record,
 * and filters out ports that only stand for a desktop.
 */
#include "foundation/core/device/SystemInfo.h"

#include "platform/base/Slot.h"
#include "platform/graphics/Screen.h"

namespace atrium::core {

namespace {

struct Host {
    Host() { xr::FillHostFacts(facts); }
    xr::DeviceFacts facts{.isDesktop = true};
};

}  // namespace

xr::DeviceFacts SystemInfo::Facts() {
    auto* port = FindPort<xr::IHeadset>();
    xr::DeviceFacts facts = port ? port->Facts() : Slot<Host>().facts;
    // The window's size is read at each call, so a resize shows although the host's record is
    // kept.
    if (facts.isDesktop) {
        facts.screenWidth = graphics::Screen::Current().width;
        facts.screenHeight = graphics::Screen::Current().height;
    }
    return facts;
}

xr::IHeadset* SystemInfo::Headset() {
    auto* port = FindPort<xr::IHeadset>();
    return port && !port->Facts().isDesktop ? port : nullptr;
}

}  // namespace atrium::core
