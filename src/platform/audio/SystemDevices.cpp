// The real speakers and the real microphone.

#include <SDL.h>
#include <alsa/asoundlib.h>

#include <atomic>

#include "platform/audio/Microphone.h"
#include "platform/audio/Speakers.h"
#include "platform/base/Log.h"

namespace atrium::audio {
namespace {

constexpr Uint16 kBufferFrames = 512;

/// ALSA prints its own errors to the terminal, a screenful for each device that SDL tries on a machine without a sound
/// card. What failed is in SDL's error, which the log gets.
void IgnoreAlsaError(const char* file, int line, const char* function, int error, const char* format, ...) {}

/// A machine without sound is said once, not for each device.
std::atomic<bool> toldNoSoundCard = false;  // NOLINT(*-non-const-global-variables)

/// SDL converts between our format and the card's own.
class Device {
public:
    Device(bool records, SDL_AudioSpec format) {
        format.format = AUDIO_F32SYS;
        format.samples = kBufferFrames;
        snd_lib_error_set_handler(IgnoreAlsaError);
        _isStarted = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        if (_isStarted) id = SDL_OpenAudioDevice(nullptr, records, &format, nullptr, 0);
        if (!id) _tellMissing(records);
    }
    Device(const Device&) = delete;
    ~Device() {
        if (id) SDL_CloseAudioDevice(id);
        if (_isStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    SDL_AudioDeviceID id = 0;

private:
    void _tellMissing(bool records) const {
        std::string error = SDL_GetError();
        // A driver that cannot list its devices counts -1; one that lists none of either kind has no card.
        if (_isStarted && (SDL_GetNumAudioDevices(false) != 0 || SDL_GetNumAudioDevices(true) != 0)) {
            Log::Info("Going on without {}: {}", records ? "a microphone" : "speakers", error);
        } else if (!toldNoSoundCard.exchange(true)) {
            Log::Info("No sound card: going on without speakers or a microphone ({})", error);
        }
    }

    bool _isStarted = false;
};

class SystemSpeakers final : public ISpeakers {
public:
    bool IsOpen() const { return _device.id; }

    void Connect(Mix mix) override {
        SDL_LockAudioDevice(_device.id);
        _mix = std::move(mix);
        SDL_UnlockAudioDevice(_device.id);
        SDL_PauseAudioDevice(_device.id, false);
    }

private:
    static void _fill(void* self, Uint8* buffer, int size) {
        SDL_memset(buffer, 0, size);
        const Mix& mix = static_cast<SystemSpeakers*>(self)->_mix;
        if (mix) mix({reinterpret_cast<float*>(buffer), size / sizeof(float)});
    }

    Mix _mix;
    Device _device{false, {.freq = kOutputRate, .channels = 2, .callback = _fill, .userdata = this}};
};

class SystemMicrophone final : public IMicrophone {
public:
    bool IsOpen() const { return _device.id; }
    std::string Name() const override { return "Default microphone"; }

    void SetRecording(bool recording) override {
        SDL_PauseAudioDevice(_device.id, !recording);
        SDL_ClearQueuedAudio(_device.id);
    }
    void Capture(double, std::vector<float>& samples) override {
        size_t start = samples.size(), count = SDL_GetQueuedAudioSize(_device.id) / sizeof(float);
        samples.resize(start + count);
        SDL_DequeueAudio(_device.id, samples.data() + start, Uint32(count * sizeof(float)));
    }

private:
    Device _device{true, {.freq = kMicrophoneRate, .channels = 1}};
};

}  // namespace

std::shared_ptr<ISpeakers> OpenSystemSpeakers() {
    auto speakers = std::make_shared<SystemSpeakers>();
    return speakers->IsOpen() ? speakers : nullptr;
}

std::shared_ptr<IMicrophone> OpenSystemMicrophone() {
    auto microphone = std::make_shared<SystemMicrophone>();
    return microphone->IsOpen() ? microphone : MakeSilentMicrophone();
}

}  // namespace atrium::audio
