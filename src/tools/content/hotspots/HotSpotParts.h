#pragma once

#include "platform/base/Cancellation.h"
#include "platform/base/Event.h"
#include "platform/graphics/Renderer.h"
#include "platform/scene/Component.h"
#include "world/interaction/buttons/Toggle.h"

namespace atrium::voice {
struct AudioItem;
struct VisemeArgs;
}  // namespace atrium::voice

namespace atrium::content {

enum class PlaybackState { Play = 0, Pause = 1, Stop = 2 };

/// The opening of the mouth for a mouth shape, or none for a shape that leaves it as it is.
std::optional<float> MouthOpening(int visemeId);

/// Moves a hotspot character's mouth with the shapes of what it says, and its face's noise with the playback.
class ToolHotSpotCharacterManager : public scene::Component {
public:
    /// The animator of the character's body; here, the node that its idle sway moves.
    Ref<scene::Node> characterAnimator;
    Ref<scene::Node> characterAppearAnimator;
    /// The face, whose material takes "_SpeechMasks", "_baseNoiseSpeed" and "_voiceNoiseSpeed".
    Ref<graphics::MeshRenderer> characterMesh;
    /// Scaled with the mouth's opening, so that the lips show it.
    Ref<scene::Node> mouth;
    bool speedNull = false;

    void AssignPlaybackState(PlaybackState state) { _playbackState = state; }
    PlaybackState State() const { return _playbackState; }
    /// Follows the clip's mouth shapes until the playback stops; without shapes, opens the mouth once a second.
    void ExecuteVisemeCallback(const voice::AudioItem& item);
    float Opening() const { return _mouthOpening; }

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(characterAnimator, characterMesh, mouth, speedNull); }

private:
    void OnCreate() override;
    void OnDestroy() override { _cancellationToken.Cancel(); }
    Task<> _lips(std::shared_ptr<std::vector<voice::VisemeArgs>> visemes);
    void _setMouth(float opening);
    void _setNoise(float speed);

    PlaybackState _playbackState = PlaybackState::Stop;
    graphics::Material* _material = nullptr;
    CancelSource _cancellationToken;
    float _mouthOpening = 0;
};

/// The hotspot's playback panel: its buttons become playback states.
class HotSpotUIManager : public scene::Component {
public:
    Ref<scene::Node> playerBar, volumeBar, replayBar;
    Ref<interaction::Toggle> replayBtn, playBtn, pauseBtn, stopBtn;
    Event<PlaybackState> OnPlaybackStateChange;

    void ListFields(Fields& fields) override {
        ATRIUM_FIELDS(playerBar, volumeBar, replayBar, replayBtn, playBtn, pauseBtn, stopBtn);
    }

private:
    void OnStart() override;
};

}  // namespace atrium::content
