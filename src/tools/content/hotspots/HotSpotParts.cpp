/*
 * Animates a hotspot character's mouth in time with its speech and turns the panel's buttons into
 * playback states. ExecuteVisemeCallback starts the routine _lips, which walks the list of mouth
 * shapes against its own clock and looks up their openings in MouthOpening. The routine polls
 * _playbackState, so the state must have left Stop before it starts, or it ends at once with the
 * mouth closed.
 */
#include "tools/content/hotspots/HotSpotParts.h"

#include "people/voice/synthesis/TextToSpeech.h"
#include "platform/base/Time.h"
#include "platform/graphics/Material.h"
#include "world/interaction/buttons/Toggle.h"

namespace atrium::content {

// The table is indexed by the id, 0 to 21, and a negative entry means no opening of its own: id 1
// gives 1.0, while 14 and 22 give none.
std::optional<float> MouthOpening(int visemeId) {
    static constexpr float kOpening[] = {0.3f, 1.0f,  1.0f,  0.65f, 0.85f, 0.85f, 0.45f, 0.65f, 0.45f, 1.0f, 0.65f,
                                         1.0f, 0.85f, 0.65f, -1,    0.45f, 0.65f, 0.85f, 0.45f, 0.85f, 1.0f, 0.45f};
    if (visemeId < 0 || visemeId >= int(std::size(kOpening)) || kOpening[visemeId] < 0) return std::nullopt;
    return kOpening[visemeId];
}

void ToolHotSpotCharacterManager::OnCreate() {
    if (characterMesh) _material = &characterMesh->OwnMaterial();
}

void ToolHotSpotCharacterManager::_setMouth(float opening) {
    if (!characterMesh) return;
    _mouthOpening = opening;
    if (_material) _material->SetFloat("_SpeechMasks", opening);
    if (mouth) {
        Vec3 scale = mouth->LocalScale();
        // The height never falls to zero: an opening of 0 gives 0.15, and 1 gives the full 1.
        scale.y = 0.15f + 0.85f * opening;
        mouth->SetLocalScale(scale);
    }
}

void ToolHotSpotCharacterManager::_setNoise(float speed) {
    if (!_material) return;
    _material->SetFloat("_baseNoiseSpeed", speed);
    _material->SetFloat("_voiceNoiseSpeed", speed);
}

void ToolHotSpotCharacterManager::ExecuteVisemeCallback(const voice::AudioItem& item) {
    // Ends an earlier _lips first, so that two routines do not move one mouth.
    StopRoutines();
    Run(_lips(item.VisemeList));
}

Task<> ToolHotSpotCharacterManager::_lips(std::shared_ptr<std::vector<voice::VisemeArgs>> visemes) {
    const CancelToken token = _cancellationToken.Token();
    if (!visemes || visemes->empty()) {
        while (_playbackState != PlaybackState::Stop) {
            _setMouth(1.0f);
            co_await Seconds(1.0, token);
        }
        _setMouth(0);
        co_return;
    }
    size_t index = 0;
    int64_t clock = 0;
    int previous = 0;
    const voice::VisemeArgs last = visemes->back();
    while (index < visemes->size() && _playbackState != PlaybackState::Stop) {
        const voice::VisemeArgs entry = (*visemes)[index];
        if (entry.visemeID == previous) {
            ++index;
        } else if (_playbackState == PlaybackState::Pause) {
            // The flag lets the noise be stopped once per pause, not at every poll; it starts
            // again with the next shape applied.
            if (!speedNull) {
                _setNoise(0);
                speedNull = true;
            }
            co_await Seconds(0.1, token);
            continue;
        } else {
            // The clock, in milliseconds, grows in this branch alone, so it stands still during a
            // pause.
            clock += int64_t(Time::Delta() * 1000);
            if (clock > entry.AudioOffset) {
                ++index;
                if (speedNull) {
                    _setNoise(1);
                    speedNull = false;
                }
                if (entry.visemeID == last.visemeID && entry.AudioOffset == last.AudioOffset)
                    _setMouth(0);
                else if (const std::optional<float> opening = MouthOpening(entry.visemeID))
                    _setMouth(*opening);
                previous = entry.visemeID;
            }
        }
        co_await NextFrame(token);
    }
    if (_playbackState == PlaybackState::Stop) _setMouth(0);
}

void HotSpotUIManager::OnStart() {
    const auto bind = [this](const Ref<interaction::Toggle>& button, PlaybackState state) {
        if (button) button->OnReleaseCallback.Add(this, [this, state] { OnPlaybackStateChange(state); });
    };
    bind(replayBtn, PlaybackState::Play);
    bind(playBtn, PlaybackState::Play);
    bind(pauseBtn, PlaybackState::Pause);
    bind(stopBtn, PlaybackState::Stop);
}

}  // namespace atrium::content
