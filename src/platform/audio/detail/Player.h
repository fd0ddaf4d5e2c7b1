#pragma once

#include "platform/audio/AudioListener.h"
#include "platform/audio/Speakers.h"
#include "platform/audio/detail/Playback.h"

namespace atrium::audio::detail {

/// Runs an app's sound once a frame: moves the playbacks on and, if there are speakers, gives voices to the most
/// important ones.
class Player : public Object {
public:
    Player();
    static Player& Current() { return Slot<Player>(); }

    Output output;
    std::vector<std::shared_ptr<Playback>> playbacks;
    std::vector<Ref<AudioListener>> listeners;

private:
    void _update();
    void _runSpeakers();
    void _giveVoices();

    const ISpeakers* _connected = nullptr;
    std::shared_ptr<Mixer> _mixer;
    /// Voices of playbacks that are over by the clock, while the speakers play their last moments.
    std::vector<std::unique_ptr<Voice>> _tails;
    std::vector<float> _played;
};

}  // namespace atrium::audio::detail
