/*
 * Keeps an older screen's media time as arithmetic on two stored numbers: the real time at which
 * playing began and the media's time at that moment. `Play` sets the first, `Pause` folds the time
 * gone by into the second, and `GetCurrentTimestamp` adds them up for a given `now`. That query
 * also writes, since it ends a video that has run out. No timer runs here, so the play flag
 * catches up with the clock only when someone asks.
 */
#include "tools/display/legacy/MasterDisplay.h"

#include <cmath>

#include "foundation/model/config/AppConfig.h"
#include "foundation/model/media/MediaNode.h"
#include "platform/base/Log.h"

namespace atrium::display::legacy {

namespace {
std::string FileOf(const std::shared_ptr<model::MediaNode>& node) {
    return node ? node->FileName : "null";
}
}  // namespace

MasterDisplay::MasterDisplay(bool isGlobalDisplay, std::string name)
    : isGlobalDisplay(isGlobalDisplay), name(std::move(name)) {}

// Changes the flag alone. The start time and the media's time stay as they are; `Play` and `Pause`
// set them beside it.
void MasterDisplay::SetIsPlaying(bool playing) {
    if (playing != _isPlaying) {
        Log::Info("On MasterDisplay {} global: {} with MediaNode {} set is playing to: {}", name, isGlobalDisplay,
                  FileOf(MediaNode), playing);
    }
    _isPlaying = playing;
}

void MasterDisplay::Init(std::shared_ptr<model::MediaNode> media, float timestamp, float duration) {
    MediaNode = std::move(media);
    _initialTimestamp = timestamp;
    _videoDuration = duration;
    Log::Info(
        "[SYNC_DEBUG] MasterDisplay {} Init global: {}: MediaNode={}, FilePath: {}, timestamp={:.3f}, "
        "duration={:.3f}, FullPath: {}",
        name, isGlobalDisplay, FileOf(MediaNode), MediaNode ? MediaNode->FilePath : "", timestamp, duration,
        MediaNode ? MediaNode->FullFilePath : "");
}

void MasterDisplay::Init(std::shared_ptr<model::MediaNode> media, bool isPlaying, bool isLooping, float timestamp,
                         float serverTimeDelay) {
    Log::Info(
        "[SYNC_DEBUG] MasterDisplay {} Init global: {} - BEFORE delay adjustment: file is: {}, FilePath: {}, "
        "with type: {}timestamp={:.3f}, serverTimeDelay={:.3f}, isPlaying={}",
        name, isGlobalDisplay, FileOf(media), media ? media->FilePath : "", media ? EnumName(media->MediaType) : "none",
        timestamp, serverTimeDelay, isPlaying);
    MediaNode = std::move(media);
    SetIsPlaying(isPlaying);
    IsLooping = isLooping;
    // The sender's time is as old as the message, so a playing media is moved on by the delay: 12
    // s sent 0.25 s ago becomes 12.25 s. A paused one stays at 12 s.
    _initialTimestamp = double(timestamp) + (isPlaying ? double(serverTimeDelay) : 0.0);
    Log::Info(
        "[SYNC_DEBUG] MasterDisplay {} Init global: {} - AFTER delay adjustment: _initialTimestamp={:.3f}, "
        "MediaNode={}, FilePath: {}, ",
        name, isGlobalDisplay, _initialTimestamp, FileOf(MediaNode), MediaNode ? MediaNode->FilePath : "");
}

void MasterDisplay::Play(double now) {
    // A second `Play` leaves the start alone; taking a new `now` while playing would drop the time
    // since the first one and make the media jump back.
    if (!_isPlaying) {
        _startTime = now;
        SetIsPlaying(true);
    }
    Log::Info("[SYNC_DEBUG] MasterDisplay {} Play global: {}: MediaNode={}, currentTime={:.3f}", name, isGlobalDisplay,
              FileOf(MediaNode), now);
}

void MasterDisplay::Pause(double now) {
    // Has to run before the flag is cleared, since a record that is not playing just returns its
    // old `_initialTimestamp`. Begun at 100 from 4 s and paused at 103, a long enough video stores
    // 7 s; played again at 200, it stands at 8 s at 201.
    _initialTimestamp = GetCurrentTimestamp(now);
    _pausedAtRealTime = now;
    SetIsPlaying(false);
    Log::Info(
        "[SYNC_DEBUG] MasterDisplay {} Pause global: {}: MediaNode={}, currentTime={:.3f}, captured "
        "_initialTimestamp={:.3f}, _pausedAtRealTime={:.3f}",
        name, isGlobalDisplay, FileOf(MediaNode), now, _initialTimestamp, _pausedAtRealTime);
}

void MasterDisplay::Stop() {
    MediaNode = nullptr;
    _startTime = _initialTimestamp = 0;
    _videoDuration = 0;
    SetIsPlaying(false);
    Log::Info("[SYNC_DEBUG] MasterDisplay {} Stop global: {}: Reset all values => MediaNode is null now", name,
              isGlobalDisplay);
}

void MasterDisplay::TogglePlay(bool playing) {
    SetIsPlaying(playing);
    Log::Info("On MasterDisplay {} global: {} set isPlaying to {}", name, isGlobalDisplay, playing);
}

void MasterDisplay::ToggleLoop(bool looping) {
    IsLooping = looping;
    Log::Info("On MasterDisplay {} global: {} set loop to {}", name, isGlobalDisplay, looping);
}

void MasterDisplay::SetVolume(float volumeIndex) {
    _videoVolume = volumeIndex;
    Log::Info("On MasterDisplay {} global: {} set volume to {}", name, isGlobalDisplay, volumeIndex);
}

void MasterDisplay::SetTimestamp(float timestamp) {
    _initialTimestamp = timestamp;
    Log::Info("On MasterDisplay {} global: {} set timestamp to {}", name, isGlobalDisplay, timestamp);
}

void MasterDisplay::SetDurationAsync(float duration, float frameRate) {
    _videoDuration = duration;
    Log::Info("[SYNC_DEBUG] MasterDisplay {} SetDurationAsync global: {}: duration={:.3f}, frameRate={:.2f}", name,
              isGlobalDisplay, duration, frameRate);
}

void MasterDisplay::SetWebUrl(const std::string& url) {
    if (!MediaNode) return;
    const model::MediaType type = MediaNode->MediaType;
    if (type == model::MediaType::Web || type == model::MediaType::WebStream || type == model::MediaType::WebClone) {
        // Writes into the node itself, which is shared: whoever holds the same pointer, such as a
        // record filled by `CopyStateFrom`, sees the new address too.
        MediaNode->FilePath = url;
    }
}

// The const `isGlobalDisplay` rules out plain assignment, so the fields are copied one by one, and
// a new field has to be added here. The media is shared, not cloned.
void MasterDisplay::CopyStateFrom(const MasterDisplay& other) {
    MediaNode = other.MediaNode;
    _startTime = other._startTime;
    _initialTimestamp = other._initialTimestamp;
    _videoDuration = other._videoDuration;
    _videoVolume = other._videoVolume;
    _displayType = other._displayType;
    _isPlaying = other._isPlaying;
    IsLooping = other.IsLooping;
}

float MasterDisplay::GetCurrentTimestamp(double now) {
    Log::Info("On MasterDisplay {} global: {} GetCurrentTimestamp with current time: {}", name, isGlobalDisplay, now);
    if (!_isPlaying) {
        Log::Info(
            "[SYNC_DEBUG] MasterDisplay {} GetCurrentTimestamp global: {} - NOT PLAYING: returning "
            "_initialTimestamp={:.3f}",
            name, isGlobalDisplay, _initialTimestamp);
        return float(_initialTimestamp);
    }
    if (_videoDuration <= 0) {
        Log::Warning("[SYNC_DEBUG] MasterDisplay {} GetCurrentTimestamp global: {}: video duration is 0 or negative",
                     name, isGlobalDisplay);
        return 0;
    }
    const double duration = _videoDuration;
    const double passed = now - _startTime;
    double t = passed + _initialTimestamp;
    if (IsLooping) {
        // With a length of 10 s, begun at 100 from 4 s, the sum at 109 is 13, which wraps to 3.
        t = std::fmod(t, duration);
        // `fmod` keeps the sign of its first operand, so a `now` before the start can leave a
        // negative rest: -2 becomes 8.
        if (t < 0) t += duration;
    } else if (t >= duration) {
        SetIsPlaying(false);
        // The end is stored because later calls find the record not playing and return this value;
        // without it they would give the time the video began from.
        _initialTimestamp = duration;
        t = duration;
    }
    t = std::clamp(t, 0.0, duration);
    Log::Info(
        "[SYNC_DEBUG] MasterDisplay {} GetCurrentTimestamp global: {}: finalTimestamp={:.3f}, "
        "currentTime={:.3f}, _startTime={:.3f}, _initialTimestamp={:.3f}, _videoDuration={:.3f}, "
        "timePassed={:.3f}, isPlaying={}",
        name, isGlobalDisplay, t, now, _startTime, _initialTimestamp, duration, passed, _isPlaying);
    return float(t);
}

bool MasterDisplay::GetPlayState(double now) {
    // Called for its side effect: the flag may still be set for a video whose length has passed by
    // `now`.
    GetCurrentTimestamp(now);
    return _isPlaying;
}

std::string MasterDisplay::GetVideoURL(const model::MediaNode& node) {
    if (node.FileLocation != model::FileLocation::Remote && node.FileLocation != model::FileLocation::Web) return {};
    const std::string& path = node.FullFilePath.empty() ? node.FilePath : node.FullFilePath;
    const std::string storage = model::AppConfig::StorageUrl();
    // A path that already begins with the storage's address must not get it twice. Another remote
    // path, such as a/b.mp4, is joined to it with a slash.
    if (node.FileLocation == model::FileLocation::Web || path.starts_with(storage)) return path;
    return storage + "/" + path;
}

}  // namespace atrium::display::legacy
