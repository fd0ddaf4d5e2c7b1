/*
 * Limits how often caches and bundles are cleaned up, with a separate throttle for each in shared
 * state. For assets it raises an event that caches answer; bundles it closes itself. Low memory
 * asks for assets only and quitting asks for both, and neither forces it, so a recent clean-up
 * turns the request away. Closing one bundle by name passes no throttle.
 */
#include "foundation/core/diagnostics/OptimizeMemory.h"

#include <limits>

#include "foundation/core/diagnostics/SystemProfiler.h"
#include "platform/bundles/Bundle.h"

namespace atrium::core {

namespace {

// The time since minus infinity is infinite, so the first request is admitted whatever the clock
// says.
constexpr double kNever = -std::numeric_limits<double>::infinity();

struct Throttle {
    double interval;
    double last = kNever;

    bool Admits(bool force) {
        // A forced request skips the test but still restarts the interval; a refused one leaves it
        // alone. After a clean-up of assets at 100 s, a request at 120 s is refused and one just
        // later passes.
        if (!force && Time::Now() - last <= interval) return false;
        last = Time::Now();
        return true;
    }
};

struct CleanUps {
    Throttle assets{20}, bundles{30};
    Event<> onAssets;
};

}  // namespace

void OptimizeMemory::UnloadAllUnusedAssets(bool force) {
    if (!Slot<CleanUps>().assets.Admits(force)) return;
    Log::Info("Cleanup all assets");
    OnUnloadUnusedAssets()();
}

void OptimizeMemory::UnloadAllAssetBundles(bool unloadLoadedAssets, bool force) {
    if (!Slot<CleanUps>().bundles.Admits(force)) return;
    Log::Info("Cleanup all assetbundles");
    bundles::Bundle::CloseAll(unloadLoadedAssets);
}

void OptimizeMemory::UnloadAssetBundle(std::string_view name, bool unloadLoadedAssets) {
    if (Ref<bundles::Bundle> bundle = bundles::Bundle::Find(name)) bundle->Close(unloadLoadedAssets);
}

Event<>& OptimizeMemory::OnUnloadUnusedAssets() {
    return Slot<CleanUps>().onAssets;
}

void OptimizeMemory::OnLowMemory() {
    Log::Error("Low available memory\n{}\n\nClearing assets", SystemProfiler::InfoString());
    UnloadAllUnusedAssets();
}

void OptimizeMemory::OnQuit() {
    Log::Info("OnApplicationQuit");
    UnloadAllAssetBundles(true);
    UnloadAllUnusedAssets();
}

void OptimizeMemory::OnDestroy() {
    // Forgets both times, so that the next request of either kind is admitted at once.
    Slot<CleanUps>().assets.last = Slot<CleanUps>().bundles.last = kNever;
}

}  // namespace atrium::core
