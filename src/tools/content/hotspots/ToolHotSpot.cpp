#include "tools/content/hotspots/ToolHotSpot.h"

#include <fmt/format.h>

#include "foundation/core/scene_tools/DelayEvent.h"
#include "people/voice/synthesis/AzureTranslation.h"
#include "people/voice/synthesis/TextToSpeech.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/Log.h"
#include "platform/base/Slot.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/TextRenderer.h"
#include "platform/physics/Body.h"
#include "platform/physics/Colliders.h"
#include "platform/relay/Client.h"
#include "platform/relay/View.h"
#include "platform/toolkit/grab/Interactable.h"
#include "platform/toolkit/grab/SecondGrip.h"
#include "tools/content/hotspots/HotSpotSpawner.h"
#include "world/interaction/buttons/Toggle.h"
#include "world/objects/SharedGrab.h"
#include "world/room/tools/ToolInstance.h"
#include "world/room/tools/ToolRegistry.h"

namespace atrium::content {

namespace {

constexpr const char* kMissingPart = "Make sure you have filled out Object field";

TransformObject PlacementOf(const scene::Node& node) {
    Vec3 euler = ToEuler(node.LocalRotation());
    for (int i = 0; i < 3; ++i)
        if (euler[i] < 0) euler[i] += 360;
    return {node.LocalPosition(), euler, node.LocalScale()};
}

void Place(scene::Node& node, const TransformObject& placement) {
    node.SetLocalPosition(placement.position);
    node.SetLocalRotation(Euler(placement.rotation.x, placement.rotation.y, placement.rotation.z));
    node.SetLocalScale(placement.scale);
}

}  // namespace

voice::AzureTranslation& HotSpotTranslator() {
    auto& translator = Slot<std::unique_ptr<voice::AzureTranslation>>();
    if (!translator) translator = voice::AzureTranslation::FromSettings();
    return *translator;
}

void ToolHotSpot::ListFields(Fields& fields) {
    ATRIUM_FIELDS(character, textCard, optionalObjectAndAudio, optionalObject, UIElements, voice, optionalSound,
                  _overridePrefabConfig, multiplayerConfiguration, activateCharacter, activateOptionalObject,
                  activateVoiceOutput, activateTextCard, activateFeatureAITranslation, activateOptionalSound,
                  activatePlayerBar, activateVolumeBar, activateReplayBar, animateAlways, objectIsGrabbable,
                  objectIsScalable, activateFeatureAIVoice, allowTextRecording, overrideWithWorkspaceLanguageSettings,
                  inputText);
}

void ToolHotSpot::OnCreate() {
    if (UIElements) _uiManager = UIElements->Get<HotSpotUIManager>();
    if (character) _characterManager = character->Get<ToolHotSpotCharacterManager>();
    if (optionalObjectAndAudio) _initialObject = PlacementOf(*optionalObjectAndAudio);
    if (character) _initialCharacter = PlacementOf(*character);
    if (textCard) _initialTextCard = PlacementOf(*textCard);
    if (UIElements) _initialUi = PlacementOf(*UIElements);
    SetPlaybackState(PlaybackState::Stop);

    if (textToSpeech) textToSpeech->SpeechAudioGenerated.Add(this, [this](float length) { _getDelayValue(length); });
    if (_uiManager) {
        if (Ref<interaction::Toggle> replay = _uiManager->replayBtn) {
            replay->OnReleaseCallback.Add(this, [this] { Run(_createAudio()); });
            replay->OnPressCallback.Add(this, [this] { _changePhase(PhaseFlags::Loading); });
        }
        _uiManager->OnPlaybackStateChange.Add(this, [this](PlaybackState state) { SetPlaybackState(state); });
        if (Ref<interaction::Toggle> stop = _uiManager->stopBtn)
            stop->OnReleaseCallback.Add(this, [this] { _changePhase(PhaseFlags::Idle); });
    }
    if (delayEventSpeakTimeOff)
        delayEventSpeakTimeOff->onDelayFinished.Add(this, [this] {
            _changePhase(PhaseFlags::Idle);
            SetPlaybackState(PlaybackState::Stop);
        });
    if (const Ref<relay::View> view = relay::View::Of(*this)) {
        view->Bind("_startAppear", this, [this] { _appear(); });
        view->Bind("_startDisappear", this, [this] { _disappear(); });
    }
}

void ToolHotSpot::OnStart() {
    HotSpotTranslator();
    if (appearance) appearance->SetActive(false);
    const Ref<relay::View> view = relay::View::Of(*this);
    if (view && !view->SpawnData().empty())
        _applySpawnConfiguration(view->SpawnData());
    else
        ApplyConfiguration();
}

void ToolHotSpot::OnDestroy() {
    _destroyed.Cancel();
    // The subscriptions go with this component.
    if (optionalObjectAndAudio) Place(*optionalObjectAndAudio, _initialObject);
    if (character) Place(*character, _initialCharacter);
    if (textCard) Place(*textCard, _initialTextCard);
    if (UIElements) Place(*UIElements, _initialUi);
}

void ToolHotSpot::_applySpawnConfiguration(const Value::Array& data) {
    if (data.empty() || !data[0].Is(Value::Kind::Bytes) || data[0].AsBytes().empty()) return;
    try {
        ApplySettings(HotSpotConfig::FromByteArray(data[0].AsBytes()));
    } catch (const std::exception& e) {
        Log::Error("The hotspot's configuration cannot be read: {}", e.what());
    }
    if (data.size() > 1 && data[1].IsNumber()) {
        const Ref<scene::Node> tool = room::ToolRegistry::FindToolInstance(
            data[1].Is(Value::Kind::Int32) ? data[1].AsInt32() : int(data[1].AsInt64()));
        const Ref<HotSpotSpawner> spawner = tool ? tool->Get<HotSpotSpawner>() : nullptr;
        if (spawner)
            spawner->RegisterHotspot(*this);
        else
            Log::Error("Hotspot Spawner not found");
    }
    ApplyConfiguration();
}

void ToolHotSpot::ApplySettings(const HotSpotConfig& c) {
    if (!c.overridePrefabConfig) return;
    if (c.inputText && !c.inputText->empty()) inputText = *c.inputText;
    multiplayerConfiguration = c.multiplayerConfiguration;
    inputLanguage = c.inputLanguage;
    _overridePrefabConfig = c.overridePrefabConfig;
    activateCharacter = c.activateCharacter;
    activateOptionalObject = c.activateOptionalObject;
    activateVoiceOutput = c.activateVoiceOutput;
    activateTextCard = c.activateTextCard;
    activateFeatureAITranslation = c.activateFeatureAITranslation;
    activateOptionalSound = c.activateOptionalSound;
    activatePlayerBar = c.activatePlayerBar;
    activateVolumeBar = c.activateVolumeBar;
    activateReplayBar = c.activateReplayBar;
    voiceGender = c.voiceGender;
    outputLanguage = c.outputLanguage;
    animateAlways = c.animateAlways;
    activateFeatureAIVoice = c.activateFeatureAIVoice;
    overrideWithWorkspaceLanguageSettings = c.overrideWithWorkspaceLanguageSettings;
    overrideCharacterTransform = c.overrideCharacterTransform;
    characterTransform = c.characterTransform;
    overrideObjectTransform = c.overrideObjectTransform;
    objectTransform = c.objectTransform;
    overrideTextCardTransform = c.overrideTextCardTransform;
    textCardTransform = c.textCardTransform;
    overrideUiCardTransform = c.overrideUiCardTransform;
    uiCardTransform = c.uiCardTransform;
    allowTextRecording = c.allowTextRecording;
    objectIsGrabbable = c.objectIsGrabbable;
    objectIsScalable = c.objectIsScalable;
}

void ToolHotSpot::ApplyConfiguration() {
    CancelCalls("Action");
    Errors.clear();
    const auto show = [&](const Ref<scene::Node>& part, bool on) {
        if (part)
            part->SetActive(on);
        else if (on)
            Errors.push_back(kMissingPart);
    };
    show(character, activateCharacter);
    show(voice, activateVoiceOutput);
    show(optionalSound, activateOptionalSound);
    show(textCard, activateTextCard);
    show(optionalObject, activateOptionalObject);
    if (_uiManager) {
        show(_uiManager->playerBar, activatePlayerBar);
        show(_uiManager->replayBar, activateReplayBar);
        show(_uiManager->volumeBar, activateVolumeBar && (activateOptionalSound || activateVoiceOutput));
    }

    if (overrideObjectTransform && optionalObjectAndAudio) Place(*optionalObjectAndAudio, objectTransform);
    if (overrideCharacterTransform && character) Place(*character, characterTransform);
    if (overrideTextCardTransform && textCard) Place(*textCard, textCardTransform);
    if (overrideUiCardTransform && UIElements) Place(*UIElements, uiCardTransform);
    if (voice && voice->Parent())
        Place(*voice->Parent(), overrideCharacterTransform ? characterTransform : _initialCharacter);

    if (activateTextCard && !allowTextRecording) {
        if (inputText.size() > kCardCharacters) {
            // Cut at a letter's start, so that the card never shows half a character.
            size_t cut = kCardCharacters;
            while (cut > 0 && (uint8_t(inputText[cut]) & 0xC0) == 0x80) --cut;
            inputText.resize(cut);
        }
        if (textInformation) textInformation->text = inputText;
        if (inputText.empty()) Errors.push_back("You haven't entered anything in the Text For Synthesis field.");
    }

    if (!_overridePrefabConfig) {
        if ((activateOptionalSound || activateVoiceOutput) && (audioClipForVoice || audioClipForOptionalSound))
            SwapAudioClip(audioClipForVoice, audioClipForOptionalSound);
        if (!currentOptionalObject && replaceOptionalObject) currentOptionalObject = replaceOptionalObject;
    }
    // The object comes from the spawner when the configuration overrides the template; else it is set up here.
    if (!_overridePrefabConfig && currentOptionalObject)
        _setUpObject(*currentOptionalObject, _optionalObjectbound);
    else
        _prepareGrabbing();
}

void ToolHotSpot::_prepareGrabbing() {
    if (!optionalObjectAndAudio) return;
    const Ref<toolkit::Interactable> grab = optionalObjectAndAudio->Get<toolkit::Interactable>();
    if (!grab) return;
    if (!objectIsGrabbable) {
        // Shared with everybody, an object that nobody may take needs no shared grab.
        if (multiplayerConfiguration == SynchronizationType::AllUsers)
            if (const Ref<objects::SharedGrab> shared = optionalObjectAndAudio->Get<objects::SharedGrab>())
                shared->DestroyNow();
        grab->isGrabbable = false;
        return;
    }
    grab->isGrabbable = true;
    if (const Ref<toolkit::TwoHandScale> scale = optionalObjectAndAudio->Get<toolkit::TwoHandScale>())
        scale->lockX = scale->lockY = scale->lockZ = !objectIsScalable;
}

void ToolHotSpot::ApplyChanges() {
    _changesApplied = true;
    ApplyConfiguration();
    std::erase(Errors, std::string("DON'T FORGET TO APPLY CHANGES!"));
    _changesApplied = false;
}

void ToolHotSpot::SwapOptionalObject(Ref<scene::Node> newObject, std::vector<OptionalObjectAnimationStruct> animations,
                                     std::vector<OptionalObjectAnimationStruct> additionalAnimations) {
    if (!newObject || !optionalObjectAndAudio) {
        Log::Error("Missing objects to prepare");
        return;
    }
    // Measured at the origin, unturned, at its own scale.
    newObject->SetWorldPose({});
    newObject->SetLocalScale(Vec3(1));
    const Bounds bounds = _optionalObjectbound = CalculateBounds(*newObject);
    scene::Node& parent = optionalObject ? *optionalObject : *optionalObjectAndAudio;
    newObject->SetParent(&parent, scene::Keep::Local);
    newObject->SetLocalPosition({});
    newObject->SetLocalRotation({});
    if (currentOptionalObject && currentOptionalObject != newObject) currentOptionalObject->Destroy();
    currentOptionalObject = newObject;
    if (!animations.empty()) optionalObjectAnimations = std::move(animations);
    if (!additionalAnimations.empty()) optionalObjectAdditionalAnimations = std::move(additionalAnimations);
    _setUpObject(*newObject, bounds);
}

Bounds ToolHotSpot::CalculateBounds(const scene::Node& node) {
    std::optional<Bounds> bounds;
    for (const Ref<graphics::MeshRenderer>& renderer :
         node.GetAllInChildren<graphics::MeshRenderer>(scene::Search::All)) {
        if (!bounds) {
            bounds = renderer->WorldBounds();
            continue;
        }
        // A see-through part, such as a glass or a glow, does not widen the object.
        const auto material = renderer->SharedMaterial(0);
        if (material && material->MainColor().a < 1) continue;
        bounds->Include(renderer->WorldBounds());
    }
    return bounds.value_or(Bounds{});
}

void ToolHotSpot::_setUpObject(scene::Node& object, const Bounds& bounds) {
    // What an imported object brings along would fight the container: its own identity, grab and physics.
    const auto drop = [&]<class T>() {
        for (const Ref<T>& component : object.GetAll<T>()) component->DestroyNow();
    };
    drop.operator()<relay::View>();
    drop.operator()<toolkit::Interactable>();
    drop.operator()<physics::Body>();
    drop.operator()<room::ToolInstance>();
    for (const OptionalObjectAnimationStruct& entry : optionalObjectAnimations)
        if (entry.AnimationClip.empty())
            Errors.push_back(fmt::format(
                "Make sure you have filled out animation clip field and that {} is the right animation state",
                AnimationStateName(entry.AnimationName)));
    if (!optionalObjectAndAudio || !optionalObjectAndAudio->Get<toolkit::Interactable>()) return;
    _prepareGrabbing();
    // The container turns about the object's visual centre, and grabs it by its box.
    if (glm::dot(object.LocalPosition() - bounds.center, object.LocalPosition() - bounds.center) >= 1e-10f)
        object.SetLocalPosition(object.LocalPosition() - bounds.center);
    if (object.GetAllInChildren<physics::Collider>(scene::Search::All).empty() && bounds.size != Vec3{})
        physics::AddBoxCollider(object, bounds.size, bounds.center);
}

const char* AnimationStateName(AnimationNames name) {
    switch (name) {
        case AnimationNames::object_loading: return "object_loading";
        case AnimationNames::object_action: return "object_action";
        case AnimationNames::object_idle: return "object_idle";
        case AnimationNames::object_invisible_state: return "object_invisible_state";
        case AnimationNames::object_appear: return "object_appear";
        case AnimationNames::object_disappear: return "object_disappear";
    }
    return "object_loading";
}

void ToolHotSpot::SwapAudioClip(std::shared_ptr<audio::AudioClip> voiceClip,
                                std::shared_ptr<audio::AudioClip> soundClip) {
    if (activateVoiceOutput && !activateFeatureAIVoice) {
        const Ref<audio::AudioSource> source = voice ? voice->Get<audio::AudioSource>() : nullptr;
        if (source && voiceClip) {
            audioClipForVoice = voiceClip;
            source->clip = voiceClip;
        } else {
            Errors.push_back("Assign an audio clip in the Audio Clip For Speech field.");
        }
    }
    if (activateOptionalSound) {
        const Ref<audio::AudioSource> source = optionalSound ? optionalSound->Get<audio::AudioSource>() : nullptr;
        if (source && soundClip) {
            audioClipForOptionalSound = soundClip;
            source->clip = soundClip;
        } else {
            Errors.push_back("Assign an audio clip in the Audio Clip For Additional Sound field.");
        }
    }
}

void ToolHotSpot::StartAppear() {
    if (multiplayerConfiguration == SynchronizationType::IndividualUsers) return _appear();
    const Ref<relay::View> view = relay::View::Of(*this);
    relay::Client& client = relay::Client::Current();
    if (!view || !client.InRoom()) return;
    view->Call(relay::Target::AllViaServer, "_startAppear");
    client.Flush();
}

void ToolHotSpot::StartDisappear() {
    if (multiplayerConfiguration == SynchronizationType::IndividualUsers) return _disappear();
    const Ref<relay::View> view = relay::View::Of(*this);
    relay::Client& client = relay::Client::Current();
    if (!view || !client.InRoom()) return;
    view->Call(relay::Target::AllViaServer, "_startDisappear");
    client.Flush();
}

bool ToolHotSpot::_ownsView() const {
    if (multiplayerConfiguration == SynchronizationType::IndividualUsers) return true;
    const Ref<relay::View> view = relay::View::Of(*this);
    return !view || view->IsMine();
}

void ToolHotSpot::_pressToggle(Ref<interaction::Toggle> toggle, bool on) {
    if (!toggle || toggle->IsActive == on) return;
    toggle->DoPress();
    toggle->DoRelease();
}

void ToolHotSpot::_appear() {
    if (appearance) appearance->SetActive(true);
    Run(_createAudio());
    _changePhase(PhaseFlags::Loading | PhaseFlags::Appear);
    if (_ownsView()) _pressToggle(buttonOnZoneEnter, true);
}

void ToolHotSpot::_disappear() {
    if (_ownsView()) _pressToggle(buttonOnZoneEnter, false);
    _changePhase(PhaseFlags::Disappear);
    SetPlaybackState(PlaybackState::Stop);
    CancelCalls("Action");
    if (delayEventSpeakTimeOff) delayEventSpeakTimeOff->Stop();
    if (objectIsGrabbable && optionalObjectAndAudio) {
        if (const Ref<toolkit::Interactable> grab = optionalObjectAndAudio->Get<toolkit::Interactable>()) {
            if (grab->IsGrabbed()) grab->ForceRelease();
            Place(*optionalObjectAndAudio, overrideObjectTransform ? objectTransform : _initialObject);
        }
    }
    if (appearance) appearance->SetActive(false);
}

void ToolHotSpot::SetPlaybackState(PlaybackState state) {
    const PlaybackState was = _playbackState;
    _playbackState = state;
    if (_characterManager) _characterManager->AssignPlaybackState(state);
    const Ref<audio::AudioSource> speech = voice ? voice->Get<audio::AudioSource>() : nullptr;
    if (state == PlaybackState::Pause) {
        if (speech) speech->Pause();
        if (delayEventSpeakTimeOff) delayEventSpeakTimeOff->Pause();
    } else if (state == PlaybackState::Play && was == PlaybackState::Pause) {
        if (speech) speech->Resume();
        if (delayEventSpeakTimeOff) delayEventSpeakTimeOff->Resume();
    } else if (state == PlaybackState::Stop) {
        if (speech) speech->Stop();
    }
}

void ToolHotSpot::StartIdle(std::function<void()> isDone, const CommandPayload&) {
    onPhaseEnds = std::move(isDone);
    SetPlaybackState(PlaybackState::Stop);
}

void ToolHotSpot::StartLoading(std::function<void()> isDone, const CommandPayload&) {
    onPhaseEnds = std::move(isDone);
    Run(_createAudio());
}

void ToolHotSpot::StartAction(std::function<void()> isDone, const CommandPayload&) {
    onPhaseEnds = std::move(isDone);
    SetPlaybackState(PlaybackState::Play);
}

void ToolHotSpot::_PhaseEnds() {
    if (onPhaseEnds) onPhaseEnds();
}

}  // namespace atrium::content
