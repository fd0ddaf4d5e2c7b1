/*
 * Runs the room's music station: its playlist, its buttons, its volume steps and the speakers that
 * play it. OnCreate picks the playlist, binds the relay messages and finds the radio; after
 * OnStart the master restores the saved song or, with Autostart, begins the first. A press on a
 * playback button runs a _parse method here and sends the same name to the other clients, so both
 * sides run the same code. The master sends a player who enters later the current song and whether
 * it plays. With no playlist at all the station disables itself.
 */
#include "tools/room_tools/music/MusicStationController.h"

#include "foundation/session/RestoreState.h"
#include "foundation/session/SessionManager.h"
#include "foundation/view/analytics/Analytics.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SourceGroup.h"
#include "platform/base/App.h"
#include "platform/graphics/TextRenderer.h"
#include "platform/relay/Client.h"
#include "platform/relay/RelayEvents.h"
#include "platform/relay/Room.h"
#include "platform/relay/View.h"
#include "platform/scene/Scenes.h"
#include "platform/video/Radio.h"
#include "world/tooling/save/SaveContributors.h"
#include "world/tooling/session/SpawnManager.h"

namespace atrium::room_tools {

using relay::Client;
using relay::Target;
using State = interaction::ButtonState;

// Made at the first call and kept, so later calls return the same station. An entry that is no
// stream gives null, which callers have to expect.
std::shared_ptr<video::RadioStation> PlaylistEntry::GetStation() {
    if (!IsStream()) {
        Log::Warning("Accessed RadioStation although playlist item is no stream item");
        return nullptr;
    }
    if (!station) {
        station = std::make_shared<video::RadioStation>(
            video::RadioStation{.name = item.Name, .url = item.StreamUrl, .chunkSize = 64, .bufferSize = 256});
    }
    return station;
}

void MusicStationController::ListFields(Fields& fields) {
    ATRIUM_FIELDS(m_PauseButton, m_NextButton, m_PreviousButton, m_PlayButton, m_StopButton, m_VolumeFill,
                  m_ButtonContainer, m_ButtonPrefab, _buffering, m_RadioPlayer, buttonStep, Autostart);
}

// Both lists count: the workspace's replaces the scene's in OnCreate, and the scene's stands when
// the workspace's is empty.
bool MusicStationController::_hasPlaylist() const {
    return !session::SessionManager::Current().MusicStationPlaylist.empty() || !trackList.PlaylistItems.empty();
}

// Creation and start-up.

void MusicStationController::_joinTheSwitch() {
    if (const Ref<tooling::SpawnManager>& spawner = tooling::SpawnManager::Instance()) {
        spawner->SessionConfig.MusicStation.AddInstance(GetNode());
    }
}

void MusicStationController::OnCreate() {
    _joinTheSwitch();
    m_AudioSources = Get<audio::SourceGroup>();
    if (!m_AudioSources) m_AudioSources = GetNode().Add<audio::SourceGroup>();
    _speakers = scene::FindAll<video::Loudspeaker>(scene::Search::All);
    _initMenu();
    // An empty workspace list leaves the one that the scene set.
    if (const auto& playlist = session::SessionManager::Current().MusicStationPlaylist; !playlist.empty()) {
        trackList.PlaylistItems.clear();
        for (const model::PlaylistItem& item : playlist) trackList.PlaylistItems.push_back({.item = item});
    }
    _view = Get<relay::View>();
    if (_view) {
        _view->Bind("_parsePlay", this, &MusicStationController::_parsePlay);
        _view->Bind("_parsePause", this, &MusicStationController::_parsePause);
        _view->Bind("_parseStop", this, &MusicStationController::_parseStop);
        _view->Bind("_parseNext", this, &MusicStationController::_parseNext);
        _view->Bind("_parsePrevious", this, &MusicStationController::_parsePrevious);
        _view->Bind("_parseSelectSong", this, &MusicStationController::_parseSelectSong);
        _view->Bind("_rpc_updateNewPlayer", this, &MusicStationController::_rpc_updateNewPlayer);
    }
    // Subscribed before the playlist check, so a station without a playlist is called too;
    // _onToolConfig therefore checks again.
    tooling::SaveContributors::Current().OnToolConfig.Add(this, &MusicStationController::_onToolConfig);
    if (!_hasPlaylist()) return;

    // Started after trackList is filled, because the buttons it makes hold on to their entry's
    // index.
    Run(_createList());
    if (_buffering) _buffering->SetActive(false);
    const auto& config = session::SessionManager::Current().SessionConfig;
    const float least = config ? config->MusicStationMinimumVolume : model::SessionConfig().MusicStationMinimumVolume;
    int initial = 0;
    // Takes the last button whose volume is at or below the minimum, which is the loudest such
    // step if the buttons go from quiet to loud. Volumes of 0, 0.25 and 0.5 with a minimum of 0.3
    // give index 1; if none is low enough it stays 0.
    for (int i = 0; i < int(m_VolumeButtons.size()); ++i)
        if (m_VolumeButtons[size_t(i)].volume <= least) initial = i;
    // The step and the radio have to be set before the speakers are registered: RegisterSpeaker
    // hands _radio to a speaker without a player, and AddAudioSource applies the current step. The
    // loop goes through a copy, since RegisterSpeaker can add to _speakers.
    _currentVolumeIndex = initial;
    _radio = m_RadioPlayer ? m_RadioPlayer : GetNode().GetInChildren<video::RadioPlayer>(scene::Search::All);
    for (const Ref<video::Loudspeaker>& speaker : std::vector(_speakers)) RegisterSpeaker(speaker.Get());
    _parseVolume(initial);
}

void MusicStationController::OnStart() {
    // A station that the room hands out can come before the location's spawn manager: it joins its entry once that is
    // there, or the switch could not hide it and no speaker would find it.
    _joinTheSwitch();
    // OnCreate stopped early in this case, so _radio was not looked for and no entry buttons were
    // made.
    if (!_hasPlaylist()) return SetEnabled(false);
    Run(_startUp());
}

void MusicStationController::OnEnable() {
    if (!_hasPlaylist()) return;
    relay::RelayEvents::Current().OnPlayerEntered.Add(this, &MusicStationController::_onPlayerEntered);
    // Needs the _radio that OnCreate found, and does nothing without one. OnDisable takes the
    // handlers off again, so enabling the station a second time does not double them.
    _subscribeRadio();
}

void MusicStationController::OnDisable() {
    relay::RelayEvents::Current().OnPlayerEntered.RemoveAll(this);
    if (!_radio) return;
    for (Event<>* news :
         {&_radio->OnPlaybackStart, &_radio->OnPlaybackEnd, &_radio->OnAudioStart, &_radio->OnBufferingEnd})
        news->RemoveAll(this);
    _radio->OnError.RemoveAll(this);
}

void MusicStationController::OnDestroy() {
    tooling::SaveContributors::Current().OnToolConfig.RemoveAll(this);
}

void MusicStationController::_subscribeRadio() {
    if (!_radio) return;
    _radio->OnPlaybackEnd.Add(this, &MusicStationController::_onPlaybackEnded);
    _radio->OnError.Add(this, &MusicStationController::_onRadioError);
    _radio->OnAudioStart.Add(this, &MusicStationController::_onAudioStarted);
}

void MusicStationController::_initMenu() {
    if (m_PauseButton) m_PauseButton->OnPressCallback.Add(this, &MusicStationController::Pause);
    if (m_PreviousButton) m_PreviousButton->OnPressCallback.Add(this, &MusicStationController::Previous);
    if (m_NextButton) m_NextButton->OnPressCallback.Add(this, &MusicStationController::Next);
    for (int i = 0; i < int(m_VolumeButtons.size()); ++i) {
        if (const auto& button = m_VolumeButtons[size_t(i)].button)
            button->OnPressCallback.Add(this, [this, i] {
                // The index is captured by value, so a button keeps its own step after the loop is
                // over.
                _parseVolume(i);
                _refreshButtonsSoon();
            });
    }
}

Task<> MusicStationController::_createList() {
    co_await Until([] { return Client::Current().InRoom(); });
    if (!m_ButtonContainer || !m_ButtonPrefab) co_return;
    for (int i = 0; i < int(trackList.PlaylistItems.size()); ++i) {
        PlaylistEntry& entry = trackList.PlaylistItems[size_t(i)];
        scene::Node& made = scene::Instantiate(m_ButtonPrefab, {.parent = m_ButtonContainer});
        made.SetLocalPosition(buttonStep * float(i));
        made.name = fmt::format("Entry {}", i);
        const Ref<interaction::ButtonBase> button = made.GetInChildren<interaction::ButtonBase>(scene::Search::All);
        if (!button) continue;
        button->OnPressCallback.Add(this, [this, i] { SelectSong(i); });
        // Playback can have been attempted while this task waited for the room, and then the new
        // buttons start disabled.
        button->SetState(_playbackAttempted ? State::Disabled : State::Normal);
        if (const Ref<scene::Node> title = made.FindDeep("Title"))
            if (const auto text = title->Get<graphics::TextRenderer>()) text->text = entry.item.Name;
        if (const Ref<scene::Node> artist = made.FindDeep("Artist"))
            if (const auto text = artist->Get<graphics::TextRenderer>()) text->text = entry.item.Artist;
        entry.m_Button = button;
    }
    _updatePlaylistButtons();
}

Task<> MusicStationController::_startUp() {
    co_await Seconds(0.5);
    _parseVolume(_currentVolumeIndex);
    co_await Until([] { return session::RestoreState::Current().isSpawningFinished; });
    co_await Seconds(2);
    // Asked after the waits, so whoever is master at that moment restores the song, and the other
    // clients stop here.
    if (!Client::Current().IsMaster()) co_return;
    const auto& saved = session::SessionManager::Current().ToolConfig;
    const Value config = saved ? saved->musicStationConfig : Value();
    // The saved pair has the form that GetConfig makes: [3, true] selects entry 3 and plays it,
    // [3, false] just selects it. A pair whose index is not valid ends the task, so Autostart is
    // reached only when there is no such pair.
    if (config.Is(Value::Kind::Array) && config.AsArray().size() >= 2) {
        const Value& first = config.AsArray()[0];
        const Value& second = config.AsArray()[1];
        // Clamped before the cast, since converting a double that does not fit an int is
        // undefined. A value that is no number becomes -1.
        const int index = first.IsNumber() ? int(std::clamp(first.ToDouble(), -1.0, 1e6)) : -1;
        const bool playing = second.Is(Value::Kind::Bool) ? second.AsBool() : second.IsNumber() && second.ToDouble();
        if (!trackList.IsValid(index)) co_return;
        trackList.SetCurrentSongIndex(index);
        _updatePlaylistButtons();
        if (playing) _parsePlay();
    } else if (Autostart) {
        trackList.SetCurrentSongIndex(0);
        _parsePlay();
    }
}

// What users press.

void MusicStationController::_send(std::string_view name) {
    // Target::Others leaves out this client, which has already applied the change.
    if (_view && _view->IsNetworked()) _view->Call(Target::Others, name);
    _refreshButtonsSoon();
}

void MusicStationController::Play() {
    _parsePlay();
    _send("_parsePlay");
}

void MusicStationController::Pause() {
    // The button toggles: while nothing plays it starts playback, and Play sends its own message.
    if (!_isPlaying) return Play();
    _parsePause();
    _send("_parsePause");
}

void MusicStationController::Stop() {
    _parseStop();
    _send("_parseStop");
}

void MusicStationController::Next() {
    _parseNext();
    _send("_parseNext");
    if (const auto& analytics = view::Analytics::Instance()) analytics->ReportMusicNext();
}

void MusicStationController::Previous() {
    _parsePrevious();
    _send("_parsePrevious");
    if (const auto& analytics = view::Analytics::Instance()) analytics->ReportMusicPrevious();
}

void MusicStationController::SelectSong(int index) {
    _parseSelectSong(index);
    // Sends the index itself, so the others are told the entry whatever they had selected before.
    // _send takes no argument to pass on, hence the direct call.
    if (_view && _view->IsNetworked()) _view->Call(Target::Others, "_parseSelectSong", index);
    _refreshButtonsSoon();
}

void MusicStationController::Seek(float seconds) {
    _parseSeek(seconds);
}

Value MusicStationController::GetConfig() const {
    return Value::Array{trackList.GetCurrentSongIndex(), _isPlaying};
}

void MusicStationController::_onToolConfig(model::ToolConfig& config) {
    // Other clients, and a station without a playlist, leave the config as it is.
    if (Client::Current().IsMaster() && _hasPlaylist()) config.musicStationConfig = GetConfig();
}

// Registration.

void MusicStationController::RegisterSpeaker(video::Loudspeaker* speaker) {
    if (!speaker) return;
    const Ref<video::Loudspeaker> ref(speaker);
    // Called again for the same speaker, as DirectionalAudioSource does while it searches, this
    // adds no second entry but can still fill in a player once _radio is there. A player that the
    // speaker already has is kept.
    if (std::ranges::find(_speakers, ref) == _speakers.end()) _speakers.push_back(ref);
    if (!speaker->player && _radio) speaker->player = _radio;
    if (const auto source = speaker->Get<audio::AudioSource>()) AddAudioSource(source.Get());
}

void MusicStationController::AddAudioSource(audio::AudioSource* source) {
    if (!source) return;
    const Ref<audio::AudioSource> ref(source);
    // RegisterSpeaker and DirectionalAudioSource can both bring the same source; the second time
    // ends here, before the volume is applied again.
    if (std::ranges::find(_audioSources, ref) != _audioSources.end()) return;
    _audioSources.push_back(ref);
    _parseVolume(_currentVolumeIndex);
}

void MusicStationController::RemoveAudioSource(audio::AudioSource* source) {
    std::erase(_audioSources, Ref<audio::AudioSource>(source));
}

void MusicStationController::RegisterRotator(VinylRotator* rotator) {
    if (!rotator) return;
    const Ref<VinylRotator> ref(rotator);
    if (std::ranges::find(_vinylRotators, ref) == _vinylRotators.end()) _vinylRotators.push_back(ref);
}

void MusicStationController::UnregisterRotator(VinylRotator* rotator) {
    std::erase(_vinylRotators, Ref<VinylRotator>(rotator));
}

// Late joiners.

void MusicStationController::_onPlayerEntered(relay::Player& player) {
    if (!Client::Current().IsMaster() || !_view || !_view->IsNetworked()) return;
    const int index = trackList.GetCurrentSongIndex();
    Log::Info("Musicstation update new client {} playing:{} track:{}", player.ActorNumber(), _isPlaying, index);
    // A byte on the wire: no entry is 255.
    _view->Call(player, "_rpc_updateNewPlayer", _isPlaying, index < 0 || index > 254 ? 255 : index);
}

void MusicStationController::_rpc_updateNewPlayer(bool playing, int index, const relay::MessageInfo& info) {
    const Ref<relay::Room> room = Client::Current().CurrentRoom();
    // Takes the state from the room's master alone, so a message from another client cannot change
    // the selection.
    if (!room || info.senderActor != room->MasterActor()) return;
    // An index the list does not have, such as 255 in a list of ten, counts as none.
    if (!trackList.IsValid(index)) index = -1;
    Log::Info("Received update from masterclient playing:{} track:{}", playing, index);
    trackList.SetCurrentSongIndex(index);
    Run(_updateNewPlayer(playing, index));
}

Task<> MusicStationController::_updateNewPlayer(bool playing, int index) {
    co_await Seconds(5);
    if (playing) co_return _parseSelectSong(index);
    // Set again because the selection can have changed during the wait. A song that plays goes
    // through _parseSelectSong instead, as if it had been picked here.
    trackList.SetCurrentSongIndex(index);
    _updatePlaylistButtons();
}

}  // namespace atrium::room_tools
