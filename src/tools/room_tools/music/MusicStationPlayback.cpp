/*
 * Takes an entry from a press to sound or to failure. Starting one raises _playbackAttempted,
 * which makes further starts return early until _attemptSuccessful or _attemptFailed lowers it. A
 * file is loaded by a coroutine and handed to the source group, while a stream goes through the
 * radio, whose news comes back to the handlers here. Both ways end in the same short success
 * timer, and a watchdog fails an attempt that gets no outcome. Waiting coroutines compare a run
 * number after each wait, so an older load or watchdog ends without touching newer state.
 */
#include <algorithm>

#include "foundation/session/SessionManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SourceGroup.h"
#include "platform/base/App.h"
#include "platform/base/Files.h"
#include "platform/net/Http.h"
#include "platform/relay/Client.h"
#include "platform/video/Radio.h"
#include "tools/room_tools/music/MusicStationController.h"

// How the station starts, plays and gives up on an entry.
namespace atrium::room_tools {

using relay::Client;
using State = interaction::ButtonState;

namespace {

// The wait between the start of sound and success; a failure within it cancels the pending
// success.
constexpr float kSuccessSeconds = 0.5f;
constexpr int kWatchdogSeconds = 30, kWatchdogWhilePlaying = 10;
// Compared before doubling: a buffer of 512 still grows to 1024, and the next underrun at 1024
// fails the attempt.
constexpr int kLargestBuffer = 1024;

bool IsWebFile(std::string_view address) {
    const auto starts = [&](std::string_view scheme) {
        return address.size() > scheme.size() && std::equal(scheme.begin(), scheme.end(), address.begin(),
                                                            [](char a, char b) { return std::tolower(a) == b; });
    };
    return starts("http://") || starts("https://");
}

/// The decoded sound, or null with the reason in the log.
std::shared_ptr<audio::AudioClip> Decode(const std::string& name, ByteView bytes) {
    // An exception that got out would end _toAudioClip before it reached _playAudioClip, which
    // turns a null clip into a failed attempt.
    try {
        return audio::AudioClip::Decode(name, bytes);
    } catch (const std::exception& error) {
        Log::Warning("[MusicStation] {} cannot be played: {}", name, error.what());
        return nullptr;
    }
}

/// A file below a local folder; a path that leads out of it is no file.
std::shared_ptr<audio::AudioClip> ReadLocal(const Path& folder, const std::string& file) {
    const std::optional<Path> path = SafeJoin(folder, file);
    if (!path) {
        Log::Warning("[MusicStation] {} lies outside the music's folder", file);
        return nullptr;
    }
    const std::optional<Bytes> bytes = ReadFile(*path);
    if (!bytes) {
        Log::Warning("[MusicStation] There is no file {}", path->string());
        return nullptr;
    }
    return Decode(file, *bytes);
}

}  // namespace

void MusicStationController::_parsePlay() {
    if (_playbackAttempted) return;
    const int index = trackList.GetCurrentSongIndex();
    // Nothing to start: no entry, or one with both addresses or neither.
    if (!trackList.IsValid(index) || trackList.PlaylistItems[size_t(index)].item.File.empty() ==
                                         trackList.PlaylistItems[size_t(index)].item.StreamUrl.empty()) {
        return _attemptFailed();
    }
    // The attempt is under way before the entry starts, so that a load that fails at once ends it.
    _attemptNewSong();
    // Set before the entry starts, since a load that fails at once clears it again and the button
    // update below must show that.
    _isPlaying = true;
    _playTrackById(index);
    _updateButtons();
}

// Keeps the current index, so a later _parsePlay starts the same entry; a stream is stopped here
// and has to be opened anew.
void MusicStationController::_parsePause() {
    if (_radio) _radio->Stop();
    m_AudioSources->Pause();
    _isPlaying = false;
    _updateButtons();
}

// Unlike a pause this forgets the entry: with the index at -1, next leads to entry 0 and previous
// to the last one.
void MusicStationController::_parseStop() {
    if (_radio) _radio->Stop();
    m_AudioSources->Stop();
    _isPlaying = false;
    trackList.SetCurrentSongIndex(-1);
    _updateButtons();
}

// Wraps at the end: with three entries, 2 + 1 is not below 3, so entry 0 follows. An empty list
// also gives 0, which _parsePlay rejects as invalid.
void MusicStationController::_parseNext() {
    const int next = trackList.GetCurrentSongIndex() + 1;
    _parseSelectSong(next < int(trackList.PlaylistItems.size()) ? next : 0);
}

// Wraps at the start: with three entries, 0 - 1 is negative, so entry 2 follows. An empty list
// gives -1, which _parsePlay turns into a failed attempt.
void MusicStationController::_parsePrevious() {
    const int previous = trackList.GetCurrentSongIndex() - 1;
    _parseSelectSong(previous < 0 ? int(trackList.PlaylistItems.size()) - 1 : previous);
}

// The guard comes before the index changes, because the radio's handlers look up the entry under
// way by the current index. The range of the new index is left to _parsePlay.
void MusicStationController::_parseSelectSong(int index) {
    if (_playbackAttempted) return;
    trackList.SetCurrentSongIndex(index);
    _parsePlay();
}

void MusicStationController::_parseSeek(float seconds) {
    m_AudioSources->SetTime(seconds);
}

void MusicStationController::_parseVolume(int index) {
    if (index < 0 || index >= int(m_VolumeButtons.size())) return;
    _currentVolumeIndex = index;
    for (const Ref<audio::AudioSource>& source : _audioSources)
        if (source) source->volume = m_VolumeButtons[size_t(index)].volume;
    _updateButtons();
}

// Starts a stream in one of two ways. With an idle radio it begins at once; with a busy one this
// only stops the radio, and _streamRequested stays raised until _onPlaybackEnded sees it and
// starts the new station. A file raises no request, so the end of the old stream starts nothing.
void MusicStationController::_playTrackById(int id) {
    if (!trackList.IsValid(id)) return;
    PlaylistEntry& entry = trackList.PlaylistItems[size_t(id)];
    if (!entry.item.File.empty() && entry.IsStream()) return;
    if (entry.IsStream()) {
        trackList.SetCurrentSongIndex(id);
        _streamRequested = true;
    }
    if (m_AudioSources->IsPlaying()) m_AudioSources->Pause();
    // A radio that is still opening would start its old stream: it stops as one that plays does.
    if (_radio && _radio->IsPlayback()) {
        _radio->Stop();
    } else if (entry.IsStream()) {
        _playRadioStationDelayed();
    }
    if (!entry.IsStream()) _playClipById(id);
    _updatePlaylistButtons();
}

void MusicStationController::_playClipById(int id) {
    if (id < int(trackList.PlaylistItems.size())) Run(_toAudioClip(id));
}

// Needs a valid id, which _playTrackById has checked. The decoded clip is kept in the entry, so a
// second play skips the load; a failed load keeps null and is tried again next time.
Task<> MusicStationController::_toAudioClip(int id) {
    const int run = ++_loadRun;
    PlaylistEntry& entry = trackList.PlaylistItems[size_t(id)];
    if (!entry.MyAudioClip) {
        // Copied because the list may change during the wait; afterwards the entry is looked up
        // again by id and the reference is not used.
        const std::string file = entry.item.File;
        const std::string name = entry.item.Name;
        std::shared_ptr<audio::AudioClip> clip;
        if (IsWebFile(file)) {
            const net::Response response = co_await net::Send({.url = file});
            if (response.status == 200) {
                clip = Decode(name, AsBytes(response.body));
            } else {
                Log::Warning("[MusicStation] {} could not be had: {}", file, response.status);
            }
        } else if (file.starts_with("http")) {
            Log::Warning("[MusicStation] {} is neither http nor https", file);
        } else {
            // The data folder wins over StreamingAssets. A miss in the first logs its warning even
            // when the second has the file.
            const Path data = App::Current().DataFolder();
            clip = ReadLocal(data, file);
            if (!clip) clip = ReadLocal(data / "StreamingAssets", file);
        }
        // A newer load has taken over, so this result is neither stored nor played.
        if (run != _loadRun) co_return;
        if (trackList.IsValid(id)) trackList.PlaylistItems[size_t(id)].MyAudioClip = clip;
    }
    if (run != _loadRun || !trackList.IsValid(id)) co_return;
    _playAudioClip(trackList.PlaylistItems[size_t(id)].MyAudioClip);
}

void MusicStationController::_playAudioClip(std::shared_ptr<audio::AudioClip> clip) {
    // Without a clip nothing sounds: the attempt fails rather than shows "playing".
    if (!clip) return _attemptFailed();
    _restartSuccessTimer();
    if (m_AudioSources->clip != clip) m_AudioSources->clip = clip;
    m_AudioSources->Play();
}

// Uses up the request, so one press gives one start. Success is not declared here: it follows when
// the radio reports that audio has started.
void MusicStationController::_playRadioStationDelayed() {
    if (!_streamRequested || !_radio) return;
    _streamRequested = false;
    const int index = trackList.GetCurrentSongIndex();
    if (!trackList.IsValid(index)) return _attemptFailed();
    _radio->station = trackList.PlaylistItems[size_t(index)].GetStation();
    Log::Info("___PLAYING RADIO WITH ID: {}", index);
    // A restart still pending from a retry must not fire beside the new one.
    _radio->CancelDelayed();
    _radio->Restart(0.5f);
    if (_buffering) _buffering->SetActive(true);
}

// Tells a requested change of station from a stream that dropped out. A drop is retried only while
// the station counts as playing and no attempt is under way: ends at counts 0, 1 and 2 restart it,
// and at 3 nothing more is done. A success sets the count back to 0.
void MusicStationController::_onPlaybackEnded() {
    if (_streamRequested) return _playRadioStationDelayed();
    const int index = trackList.GetCurrentSongIndex();
    if (!_isPlaying || _playbackAttempted || _streamRetryCount >= MaxStreamRetries || !trackList.IsValid(index) ||
        !trackList.PlaylistItems[size_t(index)].IsStream()) {
        return;
    }
    ++_streamRetryCount;
    if (_buffering) _buffering->SetActive(true);
    _radio->station = trackList.PlaylistItems[size_t(index)].GetStation();
    _radio->CancelDelayed();
    _radio->Restart(StreamRetryDelay);
}

// An underrun on a stream is answered with a larger buffer instead of a failure. The growth is
// made on the entry's own station, so later plays start with it: 256 becomes 512, then 1024. Other
// errors end the attempt.
void MusicStationController::_onRadioError(const std::string& text) {
    if (session::SessionManager::IsDebug()) Log::Error("OnRadioError {}", text);
    const int index = trackList.GetCurrentSongIndex();
    if (text.find("buffer under") != std::string::npos && trackList.IsValid(index) &&
        trackList.PlaylistItems[size_t(index)].IsStream()) {
        const std::shared_ptr<video::RadioStation> station = trackList.PlaylistItems[size_t(index)].GetStation();
        if (station->bufferSize < kLargestBuffer) {
            station->chunkSize *= 2;
            station->bufferSize *= 2;
            _radio->station = station;
            _radio->CancelDelayed();
            _radio->Restart(2);
            if (_buffering) _buffering->SetActive(true);
            return;
        }
    }
    _attemptFailed();
}

// Attempts.

void MusicStationController::_attemptNewSong() {
    _playbackAttempted = true;
    _switchAllButtons(false);
    Run(_playbackTimeOut());
}

// Counts seconds until the attempt has an outcome. While the radio reports playback the count is
// held at 10: the 11th second is set back to 10, so 30 is reached only after 20 more seconds
// without playback. A file that never loads fails after 30.
Task<> MusicStationController::_playbackTimeOut() {
    const int run = ++_watchdogRun;
    int elapsed = 0;
    while (elapsed < kWatchdogSeconds) {
        co_await Seconds(1);
        if (run != _watchdogRun || !_playbackAttempted) co_return;
        ++elapsed;
        if (_radio && _radio->IsPlayback() && elapsed > kWatchdogWhilePlaying) elapsed = kWatchdogWhilePlaying;
    }
    if (_playbackAttempted) _attemptFailed();
}

// Repeated news leaves one pending call, due half a second after the latest.
void MusicStationController::_restartSuccessTimer() {
    CancelCalls("AttemptSuccessful");
    CallAfter("AttemptSuccessful", kSuccessSeconds, {this, &MusicStationController::_attemptSuccessful});
}

// The order matters: _updatePlaylistButtons returns early while the attempt flag is up, and
// _updateButtons skips a disabled pause button, so the flag falls and the buttons are enabled
// before either runs.
void MusicStationController::_attemptSuccessful() {
    _playbackAttempted = false;
    _streamRetryCount = 0;
    _isPlaying = true;
    _switchAllButtons(true);
    _updateButtons();
    _updatePlaylistButtons();
    if (_buffering) _buffering->SetActive(false);
}

void MusicStationController::_attemptFailed() {
    if (_radio) _radio->Stop();
    // A success that was due would show the station playing what failed.
    CancelCalls("AttemptSuccessful");
    // Ends the running watchdog, which would otherwise wait out its current second and could then
    // see a newer attempt's flag.
    ++_watchdogRun;
    _isPlaying = _playbackAttempted = _streamRequested = false;
    _streamRetryCount = 0;
    _switchAllButtons(true);
    _updateButtons();
    _updatePlaylistButtons();
    if (_buffering) _buffering->SetActive(false);
}

// Every frame.

void MusicStationController::OnUpdate() {
    const int index = trackList.GetCurrentSongIndex();
    if (Client::Current().IsMaster() && trackList.IsValid(index) && _isPlaying) {
        const model::PlaylistItem& item = trackList.PlaylistItems[size_t(index)].item;
        if (item.StreamUrl.empty() && item.File.empty() && !m_AudioSources->IsPlaying()) Next();
    }
    if (_isPlaying) trackList.CurrentSongTime = m_AudioSources->Time();
    // The group must still be playing for this test, so the end is taken 0.1 seconds early: a clip
    // of 180 seconds stops from 179.9 on.
    if (m_AudioSources->IsPlaying() && m_AudioSources->clip &&
        m_AudioSources->Time() >= m_AudioSources->clip->Length() - 0.1f) {
        _parseStop();
    }
    // Goes by actual sound rather than _isPlaying, so the discs do not speed up while a stream is
    // still opening.
    const bool playing = (_radio && _radio->IsAudioPlaying()) || m_AudioSources->IsPlaying();
    const float dt = float(Time::Delta());
    for (const Ref<VinylRotator>& rotator : _vinylRotators)
        if (rotator) rotator->Tick(playing, dt);
}

// Buttons.

void MusicStationController::_switchAllButtons(bool enable) {
    // Entry buttons fall back to Normal on enabling, even the current one, so
    // _updatePlaylistButtons has to follow to mark it again. Volume buttons are left alone and
    // work during an attempt.
    for (const PlaylistEntry& entry : trackList.PlaylistItems) {
        if (!entry.m_Button) continue;
        entry.m_Button->SetState(enable ? State::Normal : State::Disabled);
        enable ? entry.m_Button->Activate() : entry.m_Button->Deactivate();
    }
    for (const Ref<interaction::ButtonBase>& button : {m_NextButton, m_PreviousButton, m_PauseButton}) {
        if (!button) continue;
        if (!enable) button->SetState(State::Disabled);
        // Only a disabled button is reset, so a pause button already lit as Selected stays lit.
        if (enable && button->State() == State::Disabled) button->SetState(State::Normal);
        enable ? button->Activate() : button->Deactivate();
    }
}

void MusicStationController::_updateButtons() {
    if (m_PauseButton && m_PauseButton->State() != State::Disabled)
        m_PauseButton->SetState(_isPlaying ? State::Selected : State::Normal);
    if (!m_VolumeButtons.empty()) {
        // The fill is a share of the last step: volumes 0.2, 0.5 and 1 at index 1 give 0.5. The
        // clamp covers an index beyond a short list, and a full mark of 0 gives an empty gauge
        // instead of a division by zero.
        const float full = m_VolumeButtons.back().volume;
        const float fill =
            full > 0
                ? m_VolumeButtons[size_t(std::clamp(_currentVolumeIndex, 0, int(m_VolumeButtons.size()) - 1))].volume /
                      full
                : 0;
        if (m_VolumeFill) {
            const Vec3 scale = m_VolumeFill->LocalScale();
            m_VolumeFill->SetLocalScale({std::max(fill, 0.001f), scale.y, scale.z});
        }
    }
    for (int i = 0; i < int(m_VolumeButtons.size()); ++i) {
        if (const auto& button = m_VolumeButtons[size_t(i)].button)
            // Lit up to the current step. (A button's pressed state would press it.)
            button->SetState(i <= _currentVolumeIndex ? State::Selected : State::Normal);
    }
}

void MusicStationController::_refreshButtonsSoon() {
    // A button that was pressed takes its own state after its callbacks: the station's comes in the next frame.
    CancelCalls("RefreshButtons");
    CallAfter("RefreshButtons", 0, [this] {
        // The pressed button's own state would undo the lock, so it is applied again.
        if (_playbackAttempted) return _switchAllButtons(false);
        _updateButtons();
        _updatePlaylistButtons();
    });
}

void MusicStationController::_updatePlaylistButtons() {
    // Setting states now would light up buttons that the attempt has disabled.
    if (_playbackAttempted) return;
    for (const PlaylistEntry& entry : trackList.PlaylistItems)
        if (entry.m_Button) entry.m_Button->SetState(State::Normal);
    const int index = trackList.GetCurrentSongIndex();
    if (trackList.IsValid(index) && trackList.PlaylistItems[size_t(index)].m_Button)
        trackList.PlaylistItems[size_t(index)].m_Button->SetState(State::Selected);
}

// The discs.

void VinylRotator::OnEnable() {
    // Registration lasts until OnDestroy, not until the disc is disabled, and is repeated at each
    // enabling. A disc without a station above it is not ticked.
    _station = GetNode().GetInParents<MusicStationController>(scene::Search::All);
    if (_station) _station->RegisterRotator(this);
}

void VinylRotator::OnDestroy() {
    if (_station) _station->UnregisterRotator(this);
}

// Closes a share of the gap to the target each frame: with smoothing 3 and dt 0.02 the share is
// 0.06, so from rest towards 45 the first step gives 2.7. The clamp keeps a long frame from
// overshooting.
void VinylRotator::Tick(bool isPlaying, float dt) {
    const float target = isPlaying ? rotationSpeed : 0;
    _speed += (target - _speed) * std::clamp(smoothing * dt, 0.f, 1.f);
    // The easing only creeps towards zero, so a slowing disc is held still below this speed.
    if (_speed < 0.1f) return;
    scene::Node& node = GetNode();
    // With a centre the node orbits that centre's up axis; without one it turns about its own.
    if (rotationCenter) {
        node.RotateAround(rotationCenter->Position(), rotationCenter->Up(), _speed * dt);
    } else {
        node.SetLocalRotation(node.LocalRotation() * AngleAxis(_speed * dt, kUp));
    }
}

void VinylRotator::ListFields(Fields& fields) {
    ATRIUM_FIELDS(rotationCenter, rotationSpeed, smoothing);
}

}  // namespace atrium::room_tools
