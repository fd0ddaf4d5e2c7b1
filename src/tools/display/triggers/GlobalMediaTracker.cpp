/*
 * Keeps one snapshot per component: a newly saved one replaces the last, and GetSnapshot shares
 * that same object instead of copying it.
 */
#include "tools/display/triggers/GlobalMediaTracker.h"

#include "tools/display/triggers/MediaSnapshot.h"

namespace atrium::display {

void GlobalMediaTracker::SaveSnapshot(std::shared_ptr<MediaSnapshot> snapshot) {
    if (snapshot) _snapshot = std::move(snapshot);
}

std::shared_ptr<MediaSnapshot> GlobalMediaTracker::GetSnapshot() const {
    if (!_snapshot) Log::Error("[GlobalMediaTracker] GetSnapshot called but no snapshot exists");
    return _snapshot;
}

}  // namespace atrium::display
