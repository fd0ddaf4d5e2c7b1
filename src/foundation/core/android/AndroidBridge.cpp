/*
 * Supplies the desktop's side of the bridge: the choice between a provided bridge and the base
 * class, and a volume held in memory.
 */
#include "foundation/core/android/AndroidBridge.h"

#include <atomic>

namespace atrium::core {

namespace {

class DesktopAudioManager final : public IAudioManager {
public:
    std::optional<int> GetStreamVolume() override { return _volume.load(); }
    int GetStreamMaxVolume() override { return kSteps; }
    void SetStreamVolume(int volume, int) override { _volume = volume; }

private:
    static constexpr int kSteps = 15;
    std::atomic<int> _volume = kSteps;
};

}  // namespace

AndroidBridge& AndroidBridge::Current() {
    AndroidBridge* provided = FindPort<AndroidBridge>();
    return provided ? *provided : Slot<AndroidBridge>();
}

// Each call makes a new manager at volume 15, so a caller must keep its own to see what it set.
std::shared_ptr<IAudioManager> AndroidBridge::GetAudioManager() {
    return std::make_shared<DesktopAudioManager>();
}

}  // namespace atrium::core
