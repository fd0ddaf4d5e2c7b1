#pragma once

#include <any>
#include <deque>

#include "platform/audio/AudioSource.h"

namespace atrium::shell {

/// Plays the sounds that are dispatched as `model::PLAY_SYSTEM_SOUND`, one at a time with a pause between them.
class SystemSoundsHandler : public scene::Component {
public:
    /// Its node's own, when not set.
    Ref<audio::AudioSource> audioSource;

private:
    void OnEnable() override;
    void OnDisable() override;
    void _request(const std::string& key, const std::any& payload);
    Task<> _play();

    /// The first is the one that plays.
    std::deque<std::shared_ptr<audio::AudioClip>> _playList;
};

}  // namespace atrium::shell
