/*
 * Queues requested system sounds and plays them in order. _request turns a signal's payload into a
 * clip and appends it; _play works through the queue and ends when it is empty.
 */
#include "app/shell/sounds/SystemSoundsHandler.h"

#include <algorithm>

#include "app/shell/sounds/SystemSounds.h"
#include "foundation/core/signals/Signals.h"
#include "platform/base/App.h"
#include "platform/base/Log.h"

namespace atrium::shell {

void SystemSoundsHandler::OnEnable() {
    core::Signals::Add(model::PLAY_SYSTEM_SOUND, {this, &SystemSoundsHandler::_request});
}

void SystemSoundsHandler::OnDisable() {
    core::Signals::RemoveAllListenersFromTarget(*this);
}

void SystemSoundsHandler::_request(const std::string&, const std::any& payload) {
    // The bus drops a listener that throws, and one bad request must not silence the app.
    Guarded([&] {
        auto clip = SystemSound(std::any_cast<model::SystemSoundsEnum>(payload));
        if (App::Current().Options().isDebugBuild) Log::Info("Queue system message: {}", clip->name);
        // The cache hands out one clip per sound, so comparing pointers finds duplicates. The
        // playing clip is still in the list, so a repeat of it is dropped too.
        if (std::ranges::count(_playList, clip)) return;
        _playList.push_back(clip);
        // A size of one means that the list was empty and no loop is running; otherwise the
        // running loop reaches the new clip.
        if (_playList.size() == 1) _play();
    });
}

Task<> SystemSoundsHandler::_play() {
    constexpr float kPauseSeconds = 1;
    for (; !_playList.empty(); _playList.pop_front()) {
        if (!audioSource) audioSource = GetNode().GetOrAdd<audio::AudioSource>();
        audioSource->PlayOneShot(_playList.front());
        co_await Seconds(_playList.front()->Length() + kPauseSeconds);
    }
}

}  // namespace atrium::shell
