#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace atrium::model {
struct MediaNode;
}

namespace atrium::display {

/// What the room shows on a screen while a trigger zone shows something else there: it can say at any later moment
/// where that media has got to.
class MediaSnapshot {
public:
    /// None means the default web page.
    std::shared_ptr<model::MediaNode> Media;
    /// At the start of play, or the frozen time when not playing.
    float Timestamp = 0;
    bool WasPlaying = false;
    float Volume = 1;
    bool WasLooping = false;
    /// 0 or less while unknown.
    float Duration = 0;
    /// The app's real time, and the server's, when play began.
    double PlayStartRealTime = 0;
    int32_t PlayStartServerTimestamp = 0;

    MediaSnapshot() = default;
    /// A playing snapshot starts its clocks now.
    MediaSnapshot(std::shared_ptr<model::MediaNode> media, float timestamp, bool wasPlaying, float volume,
                  bool wasLooping, float duration);
    MediaSnapshot(std::shared_ptr<model::MediaNode> media, float timestamp, bool wasPlaying, float volume,
                  bool wasLooping, float duration, double playStartRealTime, int32_t playStartServerTimestamp);

    /// By the server's clock.
    float GetCurrentTimestamp() const;
    /// By this app's real time.
    float GetCurrentTimestampLocal() const;
    /// A media that was playing still plays unless it has reached its end without looping.
    bool GetCurrentPlayState() const;
    void MarkPlaying();
    void MarkPaused();
    void SetVolume(float volume);
    void SetLooping(bool looping) { WasLooping = looping; }
    /// The same clocks, another media.
    std::shared_ptr<MediaSnapshot> WithMedia(std::shared_ptr<model::MediaNode> newMedia) const;
    std::string ToString() const;

    /// `current - start` on the wrapping 32-bit server clock; a negative result (skew, or a clock from the future)
    /// counts as 0.
    static int32_t CalculateServerTimestampDelta(int32_t start, int32_t current);

private:
    float _timeAfter(double elapsedSeconds) const;
};

}  // namespace atrium::display
