/*
 * Holds one shared map of text values, together with the keys that its writers use, so that they
 * agree on the spelling.
 */
#pragma once

#include <map>
#include <string>

#include "platform/base/Slot.h"

namespace atrium::core {

/// What is attached to a report of a crash.
struct CrashReport {
    static constexpr const char *kFps = "fps", *kMemory = "memory", *kCountry = "country", *kAppVersion = "appVersion",
                                *kEnvironment = "environment", *kDevice = "device", *kUserId = "userId",
                                *kWorkspace = "workspace", *kSessionTimestamp = "sessionTimeStampUnix";

    // One value per key: assigning to a key that is present replaces its value.
    std::map<std::string, std::string> metadata;

    static CrashReport& Current() { return Slot<CrashReport>(); }
};

}  // namespace atrium::core
