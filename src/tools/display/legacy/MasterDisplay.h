#pragma once

#include <memory>
#include <string>

#include "foundation/model/media/MediaEnums.h"

namespace atrium::model {
struct MediaNode;
}

namespace atrium::display::legacy {

/// The master client's record of what an older screen shows. It keeps when playing began and the media's time then,
/// and works out the time from the real-time clock, so that it can answer without asking a player.
class MasterDisplay {
public:
    explicit MasterDisplay(bool isGlobalDisplay, std::string name = {});

    bool IsPlaying() const { return _isPlaying; }
    void SetIsPlaying(bool playing);
    bool IsLooping = false;
    const bool isGlobalDisplay;
    std::string name;
    std::shared_ptr<model::MediaNode> MediaNode;

    /// Keeps the play state and the clock.
    void Init(std::shared_ptr<model::MediaNode> media, float timestamp, float duration);
    /// A received state; a playing one is `serverTimeDelay` further on.
    void Init(std::shared_ptr<model::MediaNode> media, bool isPlaying, bool isLooping, float timestamp,
              float serverTimeDelay);
    /// `now` in seconds of real time.
    void Play(double now);
    void Pause(double now);
    void Stop();
    void TogglePlay(bool playing);
    void ToggleLoop(bool looping);
    void SetVolume(float volumeIndex);
    void SetTimestamp(float timestamp);
    void SetDisplayType(model::DisplayTypeEnum type) { _displayType = type; }
    void SetDurationAsync(float duration, float frameRate);
    /// Only a web media takes it as its path.
    void SetWebUrl(const std::string& url);
    /// All but the name, the global flag and the time of the last pause.
    void CopyStateFrom(const MasterDisplay& other);

    /// The media's time at real time `now`: wrapped when looping, and a video that reaches its end stops there.
    /// 0 while a video of unknown length plays.
    float GetCurrentTimestamp(double now);
    /// Whether it still plays at `now`.
    bool GetPlayState(double now);
    /// Where a remote or web node's file is fetched from; "" for other nodes.
    static std::string GetVideoURL(const model::MediaNode& node);

    model::DisplayTypeEnum DisplayType() const { return _displayType; }
    float Duration() const { return _videoDuration; }
    float Volume() const { return _videoVolume; }

private:
    double _startTime = 0;
    double _initialTimestamp = 0;
    float _videoDuration = 0;
    float _videoVolume = 0;
    model::DisplayTypeEnum _displayType = model::DisplayTypeEnum::Video;
    bool _isPlaying = false;
    double _pausedAtRealTime = 0;
};

}  // namespace atrium::display::legacy
