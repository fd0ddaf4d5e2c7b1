#pragma once

#include <deque>
#include <string>

#include "platform/base/Object.h"
#include "platform/base/Task.h"

namespace atrium::session {

/// Asks for the system's runtime permissions one at a time: the system shows one dialog, and the app is paused while
/// it is open. The next is asked a moment after the app resumes.
class PermissionQueue : public Object {
public:
    static PermissionQueue& Current();
    /// Queues a permission such as "android.permission.RECORD_AUDIO", unless it is granted or queued already.
    static void RequestPermission(const std::string& permission);

    bool IsChecking() const { return _permissionCheckInProgress; }
    const std::deque<std::string>& Waiting() const { return _queue; }

private:
    void _request(const std::string& permission);
    void _walk();
    void _onPauseChanged(bool paused);
    Task<> _restart();

    std::deque<std::string> _queue;
    bool _permissionCheckInProgress = false, _isSubscribed = false;
    Task<> _pendingWalk;
};

}  // namespace atrium::session
