/*
 * Serves a volume from 0 to 1 out of one shared `Volume`, which keeps the audio manager, its
 * highest step and the last step read. Reads and writes of the stream's volume go to a worker and
 * callers do not wait for them, so they get the stored value while a new one is on its way.
 */
#include "foundation/core/android/AndroidNativeVolumeService.h"

#include "foundation/core/android/AndroidBridge.h"
#include "platform/base/Jobs.h"
#include "platform/base/Log.h"
#include "platform/base/Math.h"
#include "platform/base/Time.h"

namespace atrium::core {

namespace {

constexpr double kUpdateDelay = 0.25;
constexpr int kFlagShowUi = 1;

class Volume : public Object {
public:
    float Get() {
        if (Time::Now() - _lastQueryTime < kUpdateDelay) return _scaled;
        // Stamped before connecting, so that failed attempts are also spaced out by the delay.
        _lastQueryTime = Time::Now();
        if (!_connect()) return _scaled;
        _read();
        if (_max > 0) _scaled = float(_steps) / float(_max);
        return _scaled;
    }

    /// Nobody waits for it; a failure is logged.
    Task<> Set(float volume) {
        if (!_connect()) co_return;
        try {
            co_await OnWorker([manager = _manager, volume] {
                int max = manager->GetStreamMaxVolume();
                // Cuts to a whole step: 0.5 of 15 is 7.5, set as 7, which reads back as about
                // 0.47.
                manager->SetStreamVolume(TruncateToInt(volume * float(max)), kFlagShowUi);
            });
        } catch (...) {
            Log::CurrentException();
        }
    }

private:
    bool _connect() {
        if (_manager) return true;
        Guarded([&] {
            std::shared_ptr<IAudioManager> manager = AndroidBridge::Current().GetAudioManager();
            if (manager) _max = manager->GetStreamMaxVolume();
            // Set last: if reading the maximum throws, the manager stays null and the next call
            // tries again.
            _manager = manager;
        });
        if (!_manager) Log::Error("[AndroidNativeVolumeService] Could not read Audio Manager");
        return _manager != nullptr;
    }

    Task<> _read() {
        std::optional<int> steps = co_await OnWorker([manager = _manager] { return manager->GetStreamVolume(); });
        if (!steps) Log::Info("failed to attach thread");
        // A failed read keeps the last known step.
        _steps = steps.value_or(_steps);
    }

    std::shared_ptr<IAudioManager> _manager;
    double _lastQueryTime = 0;
    int _steps = 0;
    int _max = -1;
    float _scaled = 0;
};

}  // namespace

float AndroidNativeVolumeService::GetSystemVolume() {
    return Slot<Volume>().Get();
}

void AndroidNativeVolumeService::SetSystemVolume(float volumeValue) {
    Slot<Volume>().Set(volumeValue);
}

}  // namespace atrium::core
