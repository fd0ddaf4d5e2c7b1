/*
 * Writes the state of the XR session as one log entry of many lines. It first reduces the
 * headset's state to a few flags, then builds the text from them in a fixed order: summary,
 * managers, subsystems and composition layers. Without a headset the entry is still written, with
 * "false", "none" and "(none)" in place of readings.
 */
#include "foundation/core/diagnostics/XrDiagnostics.h"

#include "foundation/core/device/DeviceInfo.h"
#include "foundation/core/device/SystemInfo.h"
#include "platform/base/Log.h"
#include "platform/base/Text.h"

namespace atrium::core {

namespace {

/// The scene components of an AR session, in the order the entry lists them. None of them is built into this app's
/// scenes, so each stands as "(none)" until a location brings one.
constexpr const char* kManagerKinds[] = {"Session",        "PlaneManager",     "AnchorManager",
                                         "RaycastManager", "MeshManager",      "OcclusionManager",
                                         "CameraManager",  "CameraBackground", "PointCloudManager"};

}  // namespace

void XrDiagnostics::LogState(std::string_view when) {
    const xr::IHeadset* headset = SystemInfo::Headset();
    const bool isRunning = headset && headset->IsRunning();
    const bool hasCamera = headset && headset->Facts().hasPassthrough;
    // Three things must hold: the headset runs, it has passthrough, and passthrough is switched
    // on. A null headset makes the first flag false, so the pointer is not followed.
    const bool seesThrough = isRunning && hasCamera && headset->display.passthrough;
    // Both the runtime and the maker must match: another maker's headset on OpenXR does not count.
    // The id is lowered first, so "OpenXR Display" matches.
    const bool isMetaOnOpenXr = headset && Contains(ToLower(headset->Facts().displayId), "openxr") &&
                                DeviceInfo::DeviceManufacturer() == ManufacturerEnum::Meta;

    // The display's id is shown only while the headset runs. One that is present but idle reads
    // "initialized:false" and "ActiveLoader : none".
    std::string text =
        fmt::format("=== XR/AR state @ {} ===\nManager : initialized:{}\nActiveLoader : {}\nARSession.state : {}\n",
                    when, headset ? FormatBool(isRunning) : "false", isRunning ? headset->Facts().displayId : "none",
                    seesThrough ? "SessionTracking" : "None");
    text += "-- Managers (in scene) --\n";
    for (const char* kind : kManagerKinds) text += fmt::format("  {}: (none)\n", kind);

    // Whether a subsystem exists is decided first. A headset whose passthrough is off lists its
    // camera as "running=false", while one without passthrough lists "(none)".
    auto addSubsystem = [&](std::string_view label, bool exists, bool running) {
        text += fmt::format("  {}: {}\n", label, exists ? fmt::format("running={}", FormatBool(running)) : "(none)");
    };
    text += "-- Subsystems (native) --\n";
    addSubsystem("Session", headset, isRunning);
    addSubsystem("Camera", hasCamera, seesThrough);
    addSubsystem("MetaOpenXRCamera", isMetaOnOpenXr && hasCamera, seesThrough);
    addSubsystem("MetaOpenXRSession", isMetaOnOpenXr, isRunning);
    // These five are listed as "(none)" whatever the headset is.
    for (const char* label : {"Occlusion", "Plane", "Anchor", "Raycast", "Mesh"}) addSubsystem(label, false, false);
    addSubsystem("Input", headset, isRunning);
    addSubsystem("Display", headset, isRunning);

    // The passthrough is the one layer drawn besides the eyes' own.
    text += "-- Composition layers --\n";
    // Both values are fixed at true, since the line is written only while the passthrough is
    // showing.
    text += seesThrough
                ? fmt::format("  CompositionLayer order=-1 enabled={} active={} data=Passthrough go='Passthrough'",
                              FormatBool(true), FormatBool(true))
                : "  (none)";
    // The text goes in as an argument and not as the format, so braces in `when` or in the
    // display's id are printed as they are.
    Log::Info("{}", text);
}

}  // namespace atrium::core
