/*
 * Keeps the player's listeners in the order in which they were enabled, so that disabling the
 * newest hands hearing back to the one before it.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/detail/Player.h"

namespace atrium::audio {

Ref<AudioListener> AudioListener::Current() {
    const auto& listeners = detail::Player::Current().listeners;
    return listeners.empty() ? nullptr : listeners.back();
}

void AudioListener::OnEnable() {
    detail::Player::Current().listeners.emplace_back(this);
}

void AudioListener::OnDisable() {
    std::erase(detail::Player::Current().listeners, this);
}

}  // namespace atrium::audio
