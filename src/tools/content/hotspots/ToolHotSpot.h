#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/base/Cancellation.h"
#include "platform/base/Geometry.h"
#include "platform/scene/Animator.h"
#include "platform/scene/Component.h"
#include "tools/content/hotspots/HotSpotConfig.h"
#include "tools/content/hotspots/HotSpotParts.h"
#include "tools/content/triggers/Commands.h"

namespace atrium::core {
class DelayEvent;
}
namespace atrium::graphics {
class TextRenderer;
}
namespace atrium::voice {
class AzureTranslation;
class TextToSpeech;
}  // namespace atrium::voice

namespace atrium::content {

enum class AnimationNames {
    object_loading = 0,
    object_action = 1,
    object_idle = 2,
    object_invisible_state = 3,
    object_appear = 4,
    object_disappear = 5
};

/// The state's name in an object's animations: "object_action".
const char* AnimationStateName(AnimationNames name);

struct OptionalObjectAnimationStruct {
    /// The clip's name and length: the node's animations are generated, not authored.
    std::string AnimationClip;
    float clipLength = 0;
    AnimationNames AnimationName = AnimationNames::object_loading;
};

/// The clips of a controller, each with the clip that plays in its place: set by the controller clip's name, and a
/// name that names none of them changes nothing.
class AnimationClipOverrides {
public:
    AnimationClipOverrides() = default;
    explicit AnimationClipOverrides(const scene::AnimatorController& controller);

    void Set(const std::string& name, scene::AnimationClip replacement);
    /// The replacement of a controller clip; none when it has none.
    const scene::AnimationClip* Get(const std::string& name) const;
    size_t Count() const { return _pairs.size(); }
    void ApplyTo(scene::Animator& animator) const;

private:
    std::vector<std::pair<std::string, std::optional<scene::AnimationClip>>> _pairs;
};

/// A point in a location that, when made to appear, shows a character that speaks a text (translated into the
/// workspace's language), a card with the text, an object and a playback panel; and withdraws them on disappearing.
class ToolHotSpot : public scene::Component {
public:
    static constexpr const char* kTemplate = "TOOL_HotSpot";
    static constexpr size_t kCardCharacters = 500;
    using SynchronizationType = content::SynchronizationType;
    using PlaybackState = content::PlaybackState;

    // The parts, below the hotspot; `appearance` holds what shows while it is there.
    Ref<scene::Node> appearance, character, textCard, optionalObjectAndAudio, optionalObject, currentOptionalObject,
        replaceOptionalObject, UIElements, voice, optionalSound;
    Ref<graphics::TextRenderer> textInformation;
    /// The object's animator, and the one above it by which the object comes and goes.
    Ref<scene::Animator> optionalObjectAnimator, optionalObjectAnimatorAppearDisappear;
    scene::AnimatorController optionalObjectAnimationController, optionalObjectAnimateAlwaysAnimationController,
        appearDisappearAnimationController;
    /// Its animator setters are pointed at the object's animator once that is set up.
    Ref<scene::Node> setBoolSetFloatForAnimator;
    Ref<voice::TextToSpeech> textToSpeech;
    Ref<core::DelayEvent> delayEventSpeakTimeOff;
    Ref<interaction::Toggle> buttonOnZoneEnter, toggleOnStart;
    std::vector<std::string> Errors;

    // The settings, which a spawner's configuration replaces when it overrides the template.
    bool _overridePrefabConfig = false;
    SynchronizationType multiplayerConfiguration = SynchronizationType::AllUsers;
    bool activateCharacter = false, activateOptionalObject = false, activateVoiceOutput = false,
         activateTextCard = false, activateFeatureAITranslation = false, activateOptionalSound = false,
         activatePlayerBar = false, activateVolumeBar = false, activateReplayBar = false, animateAlways = false,
         additionalAnimtionForOptionalObject = false, objectIsGrabbable = false, objectIsScalable = false,
         activateFeatureAIVoice = true, allowTextRecording = false, overrideWithWorkspaceLanguageSettings = false;
    bool overrideCharacterTransform = false, overrideObjectTransform = false, overrideTextCardTransform = false,
         overrideUiCardTransform = false;
    TransformObject characterTransform, objectTransform, textCardTransform, uiCardTransform;
    HotSpotGender voiceGender = HotSpotGender::m;
    HotSpotLanguage inputLanguage = HotSpotLanguage::En, outputLanguage = HotSpotLanguage::En;
    std::string inputText;
    std::shared_ptr<audio::AudioClip> audioClipForVoice, audioClipForOptionalSound;
    std::vector<OptionalObjectAnimationStruct> optionalObjectAnimations, optionalObjectAdditionalAnimations;
    /// The length of the character's "character_action" clip, for the spoken phase.
    float characterActionLength = 0;
    float _averageReadingSpeed = 150;

    /// For listeners bound in the scene, such as a trigger zone's events.
    void StartAppear();
    void StartDisappear();
    void StartIdle(Action<> isDone, const CommandPayload& payload);
    void StartLoading(Action<> isDone, const CommandPayload& payload);
    void StartAction(Action<> isDone, const CommandPayload& payload);
    void _PhaseEnds();
    void _changePhase(PhaseFlags phase) { _CurrentPhase = phase; }

    /// From the spawner, once this hotspot has registered with it.
    /// The first mesh's box, grown by every further mesh that is not see-through; empty at the origin without one.
    static Bounds CalculateBounds(const scene::Node& node);
    void SwapOptionalObject(Ref<scene::Node> newObject, std::vector<OptionalObjectAnimationStruct> animations,
                            std::vector<OptionalObjectAnimationStruct> additionalAnimations);
    void SwapAudioClip(std::shared_ptr<audio::AudioClip> voiceClip, std::shared_ptr<audio::AudioClip> soundClip);
    /// Copies a configuration's settings when it overrides the template.
    void ApplySettings(const HotSpotConfig& config);
    /// Shows, hides and places the parts as the settings say.
    void ApplyConfiguration();
    /// Authoring: the checks, run again, with nothing left to apply.
    void ApplyChanges();

    PhaseFlags CurrentPhase() const { return _CurrentPhase; }
    PlaybackState GetPlaybackState() const { return _playbackState; }
    void SetPlaybackState(PlaybackState state);
    /// What is spoken and shown: the last translation, or the text itself.
    const std::string& SpokenText() const { return _speechText.empty() ? inputText : _speechText; }
    const std::string& PreviousToLanguage() const { return _previousToLanguage; }
    /// How long the last spoken phase lasts, in seconds.
    float SpokenPhaseSeconds() const;

    static std::string GetLanguageString(HotSpotLanguage language);
    static HotSpotLanguage _getLanguage(std::string code);

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    void _applySpawnConfiguration(const Value::Array& data);
    void _appear();
    void _disappear();
    bool _ownsView() const;
    Task<> _swapOptionalObject(Ref<scene::Node> newObject, std::vector<OptionalObjectAnimationStruct> animations,
                               std::vector<OptionalObjectAnimationStruct> additionalAnimations);
    /// Gives an object, or the character, its animator, its synchronisers and its clips.
    Task<> _setUp(Ref<scene::Node> object, bool isCharacter);
    /// Takes or adds the animator; shared, the synchronisers; for an object, drops what would fight the container.
    Task<Ref<scene::Animator>> _prepare(Ref<scene::Node> object, bool isCharacter);
    void _removeForeignParts(scene::Node& object);
    void _overrideClips(scene::Animator& animator, const std::vector<OptionalObjectAnimationStruct>& entries);
    /// Shared, its parameters and layers stream to the others once its animator runs.
    void _synchronize(const Ref<scene::Animator>& animator);
    Task<> _synchronizeParameters(Ref<scene::Animator> animator);
    /// The container may be taken, and scaled with two hands, as the configuration says.
    void _prepareGrabbing();

    /// The current object's box, as measured when it was swapped in.
    Bounds _optionalObjectbound;
    /// The pairs of the override last built.
    AnimationClipOverrides _clipOverrides;
    /// The synchronisations that wait for their animator to run; a configuration applied meanwhile stops them.
    std::vector<Task<>> _animatorSyncs;
    void _pressToggle(Ref<interaction::Toggle> toggle, bool on);

    // Speech.
    Task<> _createAudio();
    void _getDelayValue(float audioLength);
    void _startAction();
    std::string _targetLocale() const;

    PhaseFlags _CurrentPhase = PhaseFlags::None;
    PlaybackState _playbackState = PlaybackState::Stop;
    Ref<HotSpotUIManager> _uiManager;
    Ref<ToolHotSpotCharacterManager> _characterManager;
    TransformObject _initialObject, _initialCharacter, _initialTextCard, _initialUi;
    Action<> onPhaseEnds;
    bool _changesApplied = false;

    std::string _previousToLanguage, _speechText, _pendingToLanguage;
    CancelSource _destroyed;
};

/// The translator that all hotspots share.
voice::AzureTranslation& HotSpotTranslator();

}  // namespace atrium::content
