#pragma once

#include "platform/base/App.h"

namespace atrium::core {

/// Whether the app writes its diagnostic output. The modules that know the reasons set them.
struct DebugFlag {
    /// The joined workspace has `debug` set.
    bool workspace = false;
    bool developmentBranch = false;

    static DebugFlag& Current() { return Slot<DebugFlag>(); }
};

inline bool IsDebug() {
    const DebugFlag& flag = DebugFlag::Current();
    return App::Current().Options().isDebugBuild || flag.workspace || flag.developmentBranch;
}

}  // namespace atrium::core
