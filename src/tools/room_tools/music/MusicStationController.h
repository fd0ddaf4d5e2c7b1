#pragma once

#include "foundation/model/content/PlaylistItem.h"
#include "platform/scene/Template.h"
#include "world/interaction/buttons/ButtonBase.h"

namespace atrium::audio {
class AudioClip;
class AudioSource;
class SourceGroup;
}  // namespace atrium::audio
namespace atrium::video {
class Loudspeaker;
class RadioPlayer;
struct RadioStation;
}  // namespace atrium::video
namespace atrium::model {
struct ToolConfig;
}
namespace atrium::relay {
class Player;
class View;
struct MessageInfo;
}  // namespace atrium::relay

namespace atrium::room_tools {

class VinylRotator;

/// A playlist entry with what the station keeps of it while it runs: its decoded sound, its station and its button.
struct PlaylistEntry {
    model::PlaylistItem item;
    std::shared_ptr<audio::AudioClip> MyAudioClip;
    std::shared_ptr<video::RadioStation> station;
    Ref<interaction::ButtonBase> m_Button;

    bool IsStream() const { return item.IsStream(); }
    /// Made once, with its buffer's growth kept; null, with a warning, for an entry that is no stream.
    std::shared_ptr<video::RadioStation> GetStation();
};

struct TrackList {
    std::string name;
    /// Of the source group while playing; nothing reads it.
    float CurrentSongTime = 0;
    std::vector<PlaylistEntry> PlaylistItems;

    void SetCurrentSongIndex(int index) { _currentSongIndex = index; }
    /// -1 for none.
    int GetCurrentSongIndex() const { return _currentSongIndex; }
    bool IsValid(int index) const { return index >= 0 && index < int(PlaylistItems.size()); }

private:
    int _currentSongIndex = -1;
};

/// The room's music: plays the workspace's playlist, files and radio streams, for everybody. Each press runs here
/// first and is mirrored to the others; the master tells a newcomer what plays and keeps it with the room. Speakers
/// in the room replay its stream, and its discs spin while it plays.
class MusicStationController : public scene::Component {
public:
    struct VolumeItem {
        float volume = 1;
        Ref<interaction::ButtonBase> button;
    };

    static constexpr int MaxStreamRetries = 3;
    static constexpr float StreamRetryDelay = 2;

    Ref<interaction::ButtonBase> m_PauseButton, m_NextButton, m_PreviousButton, m_PlayButton, m_StopButton;
    /// From the quietest to the loudest, which is the gauge's full mark.
    std::vector<VolumeItem> m_VolumeButtons;
    /// Its x scale shows the volume.
    Ref<scene::Node> m_VolumeFill;
    Ref<scene::Node> m_ButtonContainer;
    /// An entry's button, with the texts "Title" and "Artist" below it.
    scene::Template m_ButtonPrefab;
    /// Shown while a stream opens.
    Ref<scene::Node> _buffering;
    Ref<video::RadioPlayer> m_RadioPlayer;
    /// Where each new entry button goes, from the container, and the step to the next.
    Vec3 buttonStep{0, -0.05f, 0};
    bool Autostart = true;
    TrackList trackList;

    void Play();
    /// The play/pause button: pauses while playing, and plays otherwise.
    void Pause();
    void Stop();
    void Next();
    void Previous();
    void SelectSong(int index);
    void Seek(float seconds);
    void SeekRelative(float) {}
    /// {entry index, playing}.
    Value GetConfig() const;
    Ref<video::RadioPlayer> GetRadioPlayer() const { return m_RadioPlayer; }
    void RegisterSpeaker(video::Loudspeaker* speaker);
    void AddAudioSource(audio::AudioSource* source);
    void RemoveAudioSource(audio::AudioSource* source);
    void RegisterRotator(VinylRotator* rotator);
    void UnregisterRotator(VinylRotator* rotator);

    bool IsPlaying() const { return _isPlaying; }
    bool IsAttempting() const { return _playbackAttempted; }
    int VolumeIndex() const { return _currentVolumeIndex; }
    Ref<audio::SourceGroup> AudioSources() const { return m_AudioSources; }

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// Puts the station among the instances of the workspace's music station switch.
    void _joinTheSwitch();

    // The handlers, which the remote calls of the same names run too.
    void _parsePlay();
    void _parsePause();
    void _parseStop();
    void _parseNext();
    void _parsePrevious();
    void _parseSelectSong(int index);
    void _parseSeek(float seconds);
    void _parseVolume(int index);
    void _rpc_updateNewPlayer(bool playing, int index, const relay::MessageInfo& info);

    void _playTrackById(int id);
    void _playClipById(int id);
    Task<> _toAudioClip(int id);
    void _playAudioClip(std::shared_ptr<audio::AudioClip> clip);
    void _playRadioStationDelayed();
    void _attemptNewSong();
    void _attemptFailed();
    void _restartSuccessTimer();
    void _attemptSuccessful();
    Task<> _playbackTimeOut();
    void _switchAllButtons(bool enable);
    void _updateButtons();
    void _updatePlaylistButtons();
    void _refreshButtonsSoon();
    void _initMenu();
    Task<> _createList();
    Task<> _startUp();
    Task<> _updateNewPlayer(bool playing, int index);
    void _onPlayerEntered(relay::Player& player);
    void _onToolConfig(model::ToolConfig& config);
    void _send(std::string_view name);
    bool _hasPlaylist() const;

    // The radio's news.
    void _onPlaybackEnded();
    void _onRadioError(const std::string& text);
    void _onAudioStarted() { _restartSuccessTimer(); }
    void _subscribeRadio();

    Ref<relay::View> _view;
    Ref<audio::SourceGroup> m_AudioSources;
    std::vector<Ref<audio::AudioSource>> _audioSources;
    std::vector<Ref<VinylRotator>> _vinylRotators;
    std::vector<Ref<video::Loudspeaker>> _speakers;
    Ref<video::RadioPlayer> _radio;
    int _currentVolumeIndex = 1;
    bool _isPlaying = false, _playbackAttempted = false, _streamRequested = false;
    int _streamRetryCount = 0;
    bool _watchdogRunning = false;
    /// Bumped by each new watchdog and each new load, so that an older one ends.
    int _watchdogRun = 0, _loadRun = 0;
};

/// A disc of the station that spins while it plays.
class VinylRotator : public scene::Component {
public:
    Ref<scene::Node> rotationCenter;
    float rotationSpeed = 45;
    float smoothing = 3;

    void Tick(bool isPlaying, float dt);
    float Speed() const { return _speed; }

    void ListFields(Fields& fields) override;

private:
    void OnEnable() override;
    void OnDestroy() override;

    Ref<MusicStationController> _station;
    float _speed = 0;
};

}  // namespace atrium::room_tools
