/*
 * Works through a queue whose front is the permission being asked for. `_request` appends and
 * starts `_walk`, which drops what is granted already, asks for the first that is not, and
 * returns. The app's resume then stands for the answer: `_onPauseChanged` takes the front off and
 * has `_restart` walk on after a delay.
 */
#include "foundation/session/PermissionQueue.h"

#include <algorithm>

#include "foundation/core/android/AndroidBridge.h"
#include "foundation/session/SessionManager.h"
#include "platform/audio/Microphone.h"
#include "platform/base/App.h"
#include "platform/base/Log.h"
#include "platform/base/Slot.h"
#include "platform/base/Wait.h"

namespace atrium::session {

namespace {

constexpr const char* kRecordAudio = "android.permission.RECORD_AUDIO";
constexpr double kRestartSeconds = 1.1;

void Trace(std::string_view text) {
    if (SessionManager::IsDebug()) Log::Info("\n>>>> {}\n", text);
}

bool IsGranted(const std::string& permission) {
    return core::AndroidBridge::Current().HasPermission(permission);
}

}  // namespace

PermissionQueue& PermissionQueue::Current() {
    return Slot<PermissionQueue>();
}

void PermissionQueue::RequestPermission(const std::string& permission) {
    Current()._request(permission);
}

void PermissionQueue::_request(const std::string& permission) {
    // The exchange makes the first request subscribe, and later ones find the flag set.
    if (!std::exchange(_isSubscribed, true)) App::Current().OnPauseChanged.Add(this, &PermissionQueue::_onPauseChanged);
    if (IsGranted(permission)) {
        return Trace(fmt::format("Ignore Permission (already granted): {} Count:{}", permission, _queue.size()));
    }
    if (std::ranges::count(_queue, permission) == 0) {
        _queue.push_back(permission);
        Trace(fmt::format("Enqueue Permission: {} Count:{}", permission, _queue.size()));
    }
    // With A being asked for and B added, the size is 2: nothing starts here, and the walk that
    // follows A's answer reaches B.
    if (_queue.size() == 1 && !_permissionCheckInProgress) {
        Trace("Start permission queue");
        _walk();
    }
}

void PermissionQueue::_walk() {
    while (!_queue.empty()) {
        const std::string permission = _queue.front();
        Trace("Check Permission: " + permission);
        // A permission may have been granted while it waited, so it is tested again just before
        // the dialog.
        if (IsGranted(permission)) {
            _queue.pop_front();
            _permissionCheckInProgress = false;
            continue;
        }
        _permissionCheckInProgress = true;
        core::AndroidBridge::Current().RequestPermission(permission);
        // The system counts the microphone as used only once it has been read.
        if (permission == kRecordAudio) audio::CurrentMicrophone().IsRecording();
        // One dialog at a time: the rest of the queue waits for the app to resume.
        return;
    }
}

void PermissionQueue::_onPauseChanged(bool paused) {
    // A resume counts only while a request is open; other pauses leave the queue alone.
    if (paused || !_permissionCheckInProgress) return;
    const std::string answered = _queue.front();
    // Taken off whether it was granted or refused, so a refusal does not hold up the others. It is
    // asked for again only after a new request.
    _queue.pop_front();
    Trace(fmt::format("Permission Dequeue last item {}. New Count: {}", answered, _queue.size()));
    if (!_queue.empty()) {
        Trace("Continue Check Permission");
        _pendingWalk.Cancel();
        _pendingWalk = _restart();
    }
    // Cleared even while a restart is pending, so that a pause during the delay is not taken for
    // an answer to the next permission.
    _permissionCheckInProgress = false;
}

Task<> PermissionQueue::_restart() {
    co_await Seconds(kRestartSeconds);
    Trace("Restart Check Permission");
    _walk();
}

}  // namespace atrium::session
