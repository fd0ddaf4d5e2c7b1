#pragma once

namespace atrium::display {

/// What travels with a load to the screen's media manager.
struct LoadContext {
    /// How many requests were ahead of this one when it was queued.
    int QueuePosition = 0;
    /// The player is not to show the media by itself when it is ready: the caller seeks first.
    bool SuppressAutoShow = false;

    constexpr LoadContext() = default;
    constexpr LoadContext(int queuePosition, bool suppressAutoShow)
        : QueuePosition(queuePosition), SuppressAutoShow(suppressAutoShow) {}

    static constexpr LoadContext ForQueuePosition(int position) { return {position, false}; }
    /// For loads that bypass the queue.
    static const LoadContext Immediate;
    /// For a video restored at an exact time: it stays hidden until the seek is done.
    static const LoadContext ForExactSeek;
};

inline constexpr LoadContext LoadContext::Immediate{0, false};
inline constexpr LoadContext LoadContext::ForExactSeek{0, true};

}  // namespace atrium::display
