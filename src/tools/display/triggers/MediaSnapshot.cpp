/*
 * Works out where a media has got to from a start position and the moment play began, without any
 * player running. Two clocks are stamped together: the server's, which clients share, and this
 * app's real time. Both readings go through _timeAfter, which applies looping and the end of the
 * media. Pausing folds the elapsed time into Timestamp, and playing again stamps both clocks
 * afresh.
 */
#include "tools/display/triggers/MediaSnapshot.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "foundation/model/media/MediaNode.h"
#include "platform/base/Time.h"
#include "platform/relay/Client.h"

namespace atrium::display {

namespace {

int32_t ServerNow() {
    return relay::Client::Current().ServerTimestamp();
}

}  // namespace

MediaSnapshot::MediaSnapshot(std::shared_ptr<model::MediaNode> media, float timestamp, bool wasPlaying, float volume,
                             bool wasLooping, float duration)
    : Media(std::move(media)),
      Timestamp(timestamp),
      WasPlaying(wasPlaying),
      Volume(volume),
      WasLooping(wasLooping),
      Duration(duration) {
    if (wasPlaying) {
        PlayStartRealTime = Time::Real();
        PlayStartServerTimestamp = ServerNow();
    }
}

// Takes the start times as given, so a snapshot can carry on from a moment stamped earlier.
MediaSnapshot::MediaSnapshot(std::shared_ptr<model::MediaNode> media, float timestamp, bool wasPlaying, float volume,
                             bool wasLooping, float duration, double playStartRealTime,
                             int32_t playStartServerTimestamp)
    : Media(std::move(media)),
      Timestamp(timestamp),
      WasPlaying(wasPlaying),
      Volume(volume),
      WasLooping(wasLooping),
      Duration(duration),
      PlayStartRealTime(playStartRealTime),
      PlayStartServerTimestamp(playStartServerTimestamp) {}

// For example, a start of 2147483000 and a current value of -2147483296 lie on either side of the
// wrap and give 1000 ms.
int32_t MediaSnapshot::CalculateServerTimestampDelta(int32_t start, int32_t current) {
    // The counter wraps: the difference is taken modulo 2^32, which spans the wrap itself, and a clock that is a
    // little behind the one that stamped the start gives a negative difference that means no time at all.
    const auto delta = int32_t(uint32_t(current) - uint32_t(start));
    return std::max(delta, 0);
}

float MediaSnapshot::_timeAfter(double elapsedSeconds) const {
    // When paused, or while the duration is unknown, the position stands still at Timestamp.
    if (!WasPlaying || Duration <= 0) return Timestamp;
    float t = Timestamp + float(elapsedSeconds);
    // From 50 s in a 60 s media, 25 s later a looping one is at 15 s and any other is held at 60
    // s.
    if (WasLooping) {
        t = std::fmod(t, Duration);
    } else {
        t = std::min(t, Duration);
    }
    return std::max(0.f, t);
}

float MediaSnapshot::GetCurrentTimestamp() const {
    // The server counts in milliseconds, the snapshot in seconds.
    return _timeAfter(CalculateServerTimestampDelta(PlayStartServerTimestamp, ServerNow()) / 1000.0);
}

float MediaSnapshot::GetCurrentTimestampLocal() const {
    return _timeAfter(Time::Real() - PlayStartRealTime);
}

bool MediaSnapshot::GetCurrentPlayState() const {
    if (!WasPlaying) return false;
    // With no known duration there is no end to reach, so the media counts as playing.
    if (Duration <= 0 || WasLooping) return true;
    return GetCurrentTimestamp() < Duration;
}

void MediaSnapshot::MarkPlaying() {
    // A second call must not restamp the clocks, or the time played so far would be lost.
    if (WasPlaying) return;
    WasPlaying = true;
    PlayStartRealTime = Time::Real();
    PlayStartServerTimestamp = ServerNow();
}

void MediaSnapshot::MarkPaused() {
    if (!WasPlaying) return;
    // Must come before WasPlaying is cleared: _timeAfter would otherwise return the old Timestamp
    // and drop the time played.
    Timestamp = GetCurrentTimestamp();
    WasPlaying = false;
}

void MediaSnapshot::SetVolume(float volume) {
    Volume = std::clamp(volume, 0.f, 1.f);
}

std::shared_ptr<MediaSnapshot> MediaSnapshot::WithMedia(std::shared_ptr<model::MediaNode> newMedia) const {
    // The copy keeps position, volume, looping and duration along with the clocks, and the
    // original stays as it was.
    auto copy = std::make_shared<MediaSnapshot>(*this);
    copy->Media = std::move(newMedia);
    return copy;
}

std::string MediaSnapshot::ToString() const {
    return fmt::format("MediaSnapshot(Media={0}, Timestamp={1:.2f}, ", Media ? Media->FileName : "null", Timestamp) +
           fmt::format("CurrentTs={0:.2f}, Playing={1}, Volume={2:.2f}, ", GetCurrentTimestamp(), WasPlaying, Volume) +
           fmt::format("Looping={0}, Duration={1:.2f})", WasLooping, Duration);
}

}  // namespace atrium::display
