#include "foundation/core/diagnostics/XrDiagnostics.h"

#include "foundation/core/device/SystemInfo.h"
#include "platform/base/Log.h"
#include "platform/base/Text.h"

namespace atrium::core {

void XrDiagnostics::LogState(std::string_view when) {
    const xr::IHeadset* headset = SystemInfo::Headset();
    bool isRunning = headset && headset->IsRunning();
    bool hasCamera = headset && headset->Facts().hasPassthrough;
    bool seesThrough = isRunning && hasCamera && headset->display.passthrough;

    std::string text =
        fmt::format("=== XR/AR state @ {} ===\nManager : initialized:{}\nActiveLoader : {}\nARSession.state : {}\n",
                    when, headset ? FormatBool(isRunning) : "false", isRunning ? headset->Facts().displayId : "none",
                    seesThrough ? "SessionTracking" : "None");
    auto addSubsystem = [&](std::string_view label, bool exists, bool running) {
        text += fmt::format("  {}: {}\n", label, exists ? fmt::format("running={}", FormatBool(running)) : "(none)");
    };
    text += "-- Subsystems (native) --\n";
    addSubsystem("Session", headset, isRunning);
    addSubsystem("Camera", hasCamera, seesThrough);
    addSubsystem("Input", headset, isRunning);
    addSubsystem("Display", headset, isRunning);
    text += "-- Composition layers --\n";
    text += seesThrough ? "  CompositionLayer order=-1 enabled=True data=Passthrough" : "  (none)";
    Log::Info("{}", text);
}

}  // namespace atrium::core
