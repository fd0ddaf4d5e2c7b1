/*
 * Runs a hotspot from its settings through its coming, speaking and going. OnCreate notes the
 * parts' placements and hooks up buttons, timer and relay calls; OnStart hides the hotspot and
 * applies the spawn data or its own fields. Both lead to ApplyConfiguration, which shows and
 * places the parts and starts coroutines that finish setting up the object and the character a
 * frame later. StartAppear and StartDisappear reach _appear and _disappear directly or through the
 * relay. The playback state, the phase callback and the list of animator syncs are shared between
 * these paths.
 */
#include "tools/content/hotspots/ToolHotSpot.h"

#include <fmt/format.h>

#include "foundation/core/scene_tools/DelayEvent.h"
#include "foundation/rendering/animation/AnimatorSetters.h"
#include "people/voice/synthesis/AzureTranslation.h"
#include "people/voice/synthesis/TextToSpeech.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/Log.h"
#include "platform/base/Slot.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/TextRenderer.h"
#include "platform/physics/Body.h"
#include "platform/physics/Colliders.h"
#include "platform/physics/FixedJoint.h"
#include "platform/relay/Client.h"
#include "platform/relay/View.h"
#include "platform/toolkit/grab/Interactable.h"
#include "platform/toolkit/grab/SecondGrip.h"
#include "tools/content/hotspots/HotSpotSpawner.h"
#include "world/interaction/buttons/Toggle.h"
#include "world/objects/SharedGrab.h"
#include "world/room/tools/ToolInstance.h"
#include "world/room/tools/ToolRegistry.h"
#include "world/room/views/PhotonAnimatorView.h"
#include "world/room/views/PhotonTransformView.h"

namespace atrium::content {

namespace {

// ApplyConfiguration adds this once for each part that is switched on but has no node.
constexpr const char* kMissingPart = "Make sure you have filled out Object field";

// Angles are kept in degrees and lifted out of the negative: -90 becomes 270, the same turn. Place
// reverses this, and both work in the parent's space, so a noted placement stays right when the
// hotspot itself moves.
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

// Made at the first call and kept in the slot, so later calls get the same translator back.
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

// The placements are noted before a configuration moves the parts, because ApplyConfiguration,
// _disappear and OnDestroy go back to them.
void ToolHotSpot::OnCreate() {
    if (UIElements) _uiManager = UIElements->Get<HotSpotUIManager>();
    if (character) _characterManager = character->Get<ToolHotSpotCharacterManager>();
    if (optionalObjectAndAudio) _initialObject = PlacementOf(*optionalObjectAndAudio);
    if (character) _initialCharacter = PlacementOf(*character);
    if (textCard) _initialTextCard = PlacementOf(*textCard);
    if (UIElements) _initialUi = PlacementOf(*UIElements);
    // This also tells the character manager, so it comes after the manager is looked up.
    SetPlaybackState(PlaybackState::Stop);

    if (textToSpeech) textToSpeech->SpeechAudioGenerated.Add(this, [this](float length) { _getDelayValue(length); });
    if (_uiManager) {
        if (Ref<interaction::Toggle> replay = _uiManager->replayBtn) {
            // Replay works in two steps: the press moves the hotspot to Loading, and the release
            // starts _createAudio.
            replay->OnReleaseCallback.Add(this, [this] { Run(_createAudio()); });
            replay->OnPressCallback.Add(this, [this] { _changePhase(PhaseFlags::Loading); });
        }
        _uiManager->OnPlaybackStateChange.Add(this, [this](PlaybackState state) { SetPlaybackState(state); });
        if (Ref<interaction::Toggle> stop = _uiManager->stopBtn)
            stop->OnReleaseCallback.Add(this, [this] { _changePhase(PhaseFlags::Idle); });
    }
    // The timer's end counts as the end of the speech, so phase and playback state both go back to
    // rest.
    if (delayEventSpeakTimeOff)
        delayEventSpeakTimeOff->onDelayFinished.Add(this, [this] {
            _changePhase(PhaseFlags::Idle);
            SetPlaybackState(PlaybackState::Stop);
        });
    if (const Ref<relay::View> view = relay::View::Of(*this)) {
        // StartAppear and StartDisappear call these handlers by name, so the texts have to change
        // together.
        view->Bind("_startAppear", this, [this] { _appear(); });
        view->Bind("_startDisappear", this, [this] { _disappear(); });
    }
}

void ToolHotSpot::OnStart() {
    // The result is not used here; the call creates the translator now instead of at its first
    // use.
    HotSpotTranslator();
    // Hidden until _appear turns it on. The object's animator is not active before that, which is
    // why _synchronizeParameters waits.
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

// The first value holds the settings as bytes, the second the number of the spawning tool. Without
// a non-empty byte array in first place the method returns and applies nothing. Bytes that fail to
// parse are logged, and the hotspot goes on with the settings it has, since ApplySettings is then
// not reached.
void ToolHotSpot::_applySpawnConfiguration(const Value::Array& data) {
    if (data.empty() || !data[0].Is(Value::Kind::Bytes) || data[0].AsBytes().empty()) return;
    try {
        ApplySettings(HotSpotConfig::FromByteArray(data[0].AsBytes()));
    } catch (const std::exception& e) {
        Log::Error("The hotspot's configuration cannot be read: {}", e.what());
    }
    if (data.size() > 1 && data[1].IsNumber()) {
        // The number may arrive as a 32-bit or a 64-bit integer. A tool that is not found and a
        // tool without a spawner end in the same error, and the configuration is applied all the
        // same.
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
    // Settings that do not ask to override are ignored as a whole. Others are copied here, but the
    // parts do not change until ApplyConfiguration runs.
    if (!c.overridePrefabConfig) return;
    // An empty text keeps the one already there.
    if (c.inputText && !c.inputText->empty()) inputText = *c.inputText;
    multiplayerConfiguration = c.multiplayerConfiguration;
    inputLanguage = c.inputLanguage;
    // True whenever this line is reached, which makes ApplyConfiguration leave the object to the
    // spawner.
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

// Each run first drops what the last one left: pending Action calls, animator syncs and errors.
// The set-up coroutines it starts at the end finish after it has returned.
void ToolHotSpot::ApplyConfiguration() {
    CancelCalls("Action");
    // The list is swapped for an empty one first, so the cancelling works on a separate list and
    // syncs started later are not touched.
    for (const Task<>& sync : std::exchange(_animatorSyncs, {})) sync.Cancel();
    Errors.clear();
    // A missing part is an error only when it is switched on; a part that is off may be absent.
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
        // The volume bar needs something to control: with activateVolumeBar on but both sound and
        // voice off, it stays hidden.
        show(_uiManager->volumeBar, activateVolumeBar && (activateOptionalSound || activateVoiceOutput));
    }

    // A flag that is off leaves its part where it stands. The voice's mount is the exception: it
    // goes to the character's configured placement or back to the initial one.
    if (overrideObjectTransform && optionalObjectAndAudio) Place(*optionalObjectAndAudio, objectTransform);
    if (overrideCharacterTransform && character) Place(*character, characterTransform);
    if (overrideTextCardTransform && textCard) Place(*textCard, textCardTransform);
    if (overrideUiCardTransform && UIElements) Place(*UIElements, uiCardTransform);
    // The parent is moved, not the voice, so the voice keeps its own offset from the character's
    // position.
    if (voice && voice->Parent())
        Place(*voice->Parent(), overrideCharacterTransform ? characterTransform : _initialCharacter);

    if (activateTextCard && !allowTextRecording) {
        // The limit counts bytes, not letters, and inputText itself is shortened. Suppose the byte
        // at the limit is the second of a two-byte letter: its top bits are 10, so the cut steps
        // back one and the whole letter goes. The index is valid because the text is longer than
        // the limit.
        if (inputText.size() > kCardCharacters) {
            // Cut at a letter's start, so that the card never shows half a character.
            size_t cut = kCardCharacters;
            while (cut > 0 && (uint8_t(inputText[cut]) & 0xC0) == 0x80) --cut;
            inputText.resize(cut);
        }
        if (textInformation) textInformation->text = inputText;
        if (inputText.empty()) Errors.push_back("You haven't entered anything in the Text For Synthesis field.");
    }

    // Without an override the hotspot's own fields supply clips and object. SwapAudioClip is
    // reached only when at least one clip is there, so a hotspot without clips raises no error at
    // this point.
    if (!_overridePrefabConfig) {
        if ((activateOptionalSound || activateVoiceOutput) && (audioClipForVoice || audioClipForOptionalSound))
            SwapAudioClip(audioClipForVoice, audioClipForOptionalSound);
        // The replacement fills an empty place; it does not displace an object that is already
        // there.
        if (!currentOptionalObject && replaceOptionalObject) currentOptionalObject = replaceOptionalObject;
    }
    // The object comes from the spawner when the configuration overrides the template; else it is set up here.
    if (!_overridePrefabConfig && currentOptionalObject)
        Run(_setUp(currentOptionalObject, false));
    else
        _prepareGrabbing();
    // The character is set up whether or not the configuration overrides the template.
    if (activateCharacter && _characterManager && _characterManager->characterAnimator)
        Run(_setUp(_characterManager->characterAnimator, true));
}

// ApplyConfiguration calls this directly when it sets up no object, and _prepare calls it
// otherwise, so the grab settings are applied on both paths. They act on the container, whose grab
// parts outlast a swapped object.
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
    // One flag locks or frees all three axes. For an object that cannot be grabbed the method has
    // already returned, so its locks are not touched.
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
    // The coroutine takes its arguments by value, because it goes on after this call has returned
    // and the caller's lists may be gone.
    Run(_swapOptionalObject(newObject, std::move(animations), std::move(additionalAnimations)));
}

// Measures the new object, puts it in the old one's place, gives the old one a frame to go and
// then sets the new one up. The old pose is read before the old object is destroyed.
Task<> ToolHotSpot::_swapOptionalObject(Ref<scene::Node> newObject,
                                        std::vector<OptionalObjectAnimationStruct> animations,
                                        std::vector<OptionalObjectAnimationStruct> additionalAnimations) {
    // Measured at the origin, unturned, at its own scale.
    if (glm::dot(newObject->Rotation(), Quat()) <= 0.999999f) newObject->SetRotation(Quat());
    // The limits compare squared lengths: 1e-10 stands for a distance of 0.00001, and smaller
    // offsets are left as they are.
    if (glm::dot(newObject->Position(), newObject->Position()) >= 1e-10f) newObject->SetPosition({});
    const Vec3 scaleOff = newObject->LossyScale() - Vec3(1);
    if (glm::dot(scaleOff, scaleOff) >= 1e-10f) newObject->SetLocalScale(Vec3(1));
    // _prepare later uses this box as values in the object's own space, which holds only because
    // the object now stands unturned at the origin.
    _optionalObjectbound = CalculateBounds(*newObject);
    // It stands where the object before it stood, below the animator that makes it come and go.
    const Pose at = currentOptionalObject ? currentOptionalObject->WorldPose()
                                          : (optionalObject ? *optionalObject : *optionalObjectAndAudio).WorldPose();
    // The animator that scales the object in comes first, so that the new object grows with it;
    // the plain nodes serve when there is none.
    scene::Node& parent = optionalObjectAnimatorAppearDisappear ? optionalObjectAnimatorAppearDisappear->GetNode()
                          : optionalObject                      ? *optionalObject
                                                                : *optionalObjectAndAudio;
    // The object keeps its local scale below the new parent, and its world pose is then set
    // separately.
    newObject->SetParent(&parent, scene::Keep::Local);
    newObject->SetWorldPose(at);
    // The object already in place may be swapped in again and must then not be destroyed. If the
    // reference still holds after Destroy, the old object has yet to go, so a frame passes first.
    if (currentOptionalObject && currentOptionalObject != newObject) {
        currentOptionalObject->Destroy();
        if (currentOptionalObject) co_await NextFrame();
    }
    // The new object may itself have been destroyed during that frame.
    if (!newObject) co_return;
    currentOptionalObject = newObject;
    // Empty lists keep the animations already set.
    if (!animations.empty()) optionalObjectAnimations = std::move(animations);
    if (!additionalAnimations.empty()) optionalObjectAdditionalAnimations = std::move(additionalAnimations);
    co_await _setUp(newObject, false);
}

// Joins boxes in world space, so the result is the object's own box only while it stands at the
// origin, as _swapOptionalObject places it. The first renderer counts even when it is see-through,
// so an object made of glass alone still has a size. Without renderers the result is a default
// box.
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

// The order matters: the setters and optionalObjectAnimator are pointed at the new animator, then
// the controller goes in, then the clips that replace its own, and the sync comes after them. The
// character needs no more than the sync.
Task<> ToolHotSpot::_setUp(Ref<scene::Node> object, bool isCharacter) {
    const Ref<scene::Animator> animator = co_await _prepare(object, isCharacter);
    if (!animator) co_return;
    const bool shared = multiplayerConfiguration != SynchronizationType::IndividualUsers;
    if (isCharacter) {
        if (shared) _synchronize(animator);
        co_return;
    }
    if (setBoolSetFloatForAnimator) {
        // Until this is done, the setters do not write Action to the new object's animator.
        for (const Ref<rendering::AnimatorSetBase>& setter :
             setBoolSetFloatForAnimator->GetAll<rendering::AnimatorSetBase>())
            setter->animator = animator;
    }
    // Set before the clips of the appearing animator are looked up below, since _overrideClips
    // falls back on it to find a clip such as crystal_grow.
    optionalObjectAnimator = animator;
    animator->SetController(animateAlways ? optionalObjectAnimateAlwaysAnimationController
                                          : optionalObjectAnimationController);
    _overrideClips(*animator, optionalObjectAnimations);
    if (shared) _synchronize(animator);
    if (!optionalObjectAdditionalAnimations.empty() && optionalObjectAnimatorAppearDisappear) {
        optionalObjectAnimatorAppearDisappear->SetController(appearDisappearAnimationController);
        _overrideClips(*optionalObjectAnimatorAppearDisappear, optionalObjectAdditionalAnimations);
        if (shared) _synchronize(optionalObjectAnimatorAppearDisappear);
    }
}

// Returns the object's animator after a frame, or null when object or container is missing. The
// reference is also null if the object is destroyed during that frame, and _setUp then stops.
Task<Ref<scene::Animator>> ToolHotSpot::_prepare(Ref<scene::Node> object, bool isCharacter) {
    const Ref<scene::Node> container = isCharacter ? character : optionalObjectAndAudio;
    if (!object || !container) {
        Log::Error("Missing objects to prepare");
        co_return Ref<scene::Animator>();
    }
    Ref<scene::Animator> animator = object->Get<scene::Animator>();
    if (!animator) animator = &object->Add<scene::Animator>();
    // Done before the measured collider and the animator view are added. The character is spared,
    // since it is the hotspot's own part.
    if (!isCharacter) _removeForeignParts(*object);
    // Shared, the container's own view streams its place and the object's animator. A part without a view of its
    // own, such as the character, has nothing of the hotspot's view taken over.
    const Ref<relay::View> view = container->Get<relay::View>();
    if (multiplayerConfiguration != SynchronizationType::IndividualUsers && view) {
        Ref<room::PhotonTransformView> place = container->Get<room::PhotonTransformView>();
        if (!place) place = &container->Add<room::PhotonTransformView>();
        // In local space the streamed place is relative to the container's parent, so the clients
        // agree on it wherever the hotspot stands.
        place->localSpace = true;
        place->m_SynchronizePosition = place->m_SynchronizeRotation = place->m_SynchronizeScale = true;
        Ref<room::PhotonAnimatorView> motion = object->Get<room::PhotonAnimatorView>();
        if (!motion) motion = &object->Add<room::PhotonAnimatorView>();
        // The list is replaced, not added to, so the animator view of a swapped-out object is no
        // longer observed.
        view->observed = {Ref<scene::Component>(place.Get()), Ref<scene::Component>(motion.Get())};
    }
    if (!isCharacter) {
        _prepareGrabbing();
        // The container turns about the object's visual centre, and grabs it by its box.
        const Bounds& bounds = _optionalObjectbound;
        if (optionalObjectAndAudio->Get<toolkit::Interactable>()) {
            const Vec3 off = object->LocalPosition() - bounds.center;
            if (glm::dot(off, off) >= 1e-10f) object->SetLocalPosition(object->LocalPosition() - bounds.center);
            // An object with colliders of its own keeps them. One without gets the measured box,
            // unless nothing was measured and the size is zero.
            if (object->GetAllInChildren<physics::Collider>(scene::Search::All).empty() && bounds.size != Vec3{})
                physics::AddBoxCollider(*object, bounds.size, bounds.center);
        }
    }
    co_await NextFrame();
    co_return animator;
}

// Takes parts from the object's own node, not from its children. The joint goes before the body it
// holds, so a type added here belongs ahead of what it depends on.
void ToolHotSpot::_removeForeignParts(scene::Node& object) {
    // What an imported object brings along would fight the container: its own identity, grab and physics.
    const auto drop = [&]<class T>() {
        for (const Ref<T>& component : object.GetAll<T>()) component->DestroyNow();
    };
    drop.operator()<room::PhotonTransformView>();
    drop.operator()<objects::SharedGrab>();
    drop.operator()<toolkit::TwoHandScale>();
    drop.operator()<toolkit::Interactable>();
    drop.operator()<physics::FixedJoint>();
    drop.operator()<room::ToolInstance>();
    drop.operator()<physics::Body>();
    drop.operator()<relay::View>();
}

// Starts with one entry for each clip of the controller, without a replacement. Set accepts no
// other names.
AnimationClipOverrides::AnimationClipOverrides(const scene::AnimatorController& controller) {
    for (const scene::AnimationClip& clip : controller.clips) _pairs.emplace_back(clip.name, std::nullopt);
}

// A name that the controller lacks is passed over: object_appear set against the object's
// controller changes nothing. Set twice, the last replacement stays.
void AnimationClipOverrides::Set(const std::string& name, scene::AnimationClip replacement) {
    auto found = std::ranges::find(_pairs, name, &decltype(_pairs)::value_type::first);
    if (found != _pairs.end()) found->second = std::move(replacement);
}

// Null means an unknown name or one without a replacement. The pointer leads into the stored list,
// so it lasts no longer than the entry.
const scene::AnimationClip* AnimationClipOverrides::Get(const std::string& name) const {
    auto found = std::ranges::find(_pairs, name, &decltype(_pairs)::value_type::first);
    return found != _pairs.end() && found->second ? &*found->second : nullptr;
}

void AnimationClipOverrides::ApplyTo(scene::Animator& animator) const {
    for (const auto& [name, replacement] : _pairs)
        if (replacement) animator.OverrideClip(name, *replacement);
}

// The controller is chosen by the same rule as in _setUp, so the names match the clips that the
// animator was just given. _clipOverrides is rebuilt here and holds the result of the latest call.
void ToolHotSpot::_overrideClips(scene::Animator& animator, const std::vector<OptionalObjectAnimationStruct>& entries) {
    const scene::AnimatorController& controller = &animator == optionalObjectAnimatorAppearDisappear.Get()
                                                      ? appearDisappearAnimationController
                                                  : animateAlways ? optionalObjectAnimateAlwaysAnimationController
                                                                  : optionalObjectAnimationController;
    _clipOverrides = AnimationClipOverrides(controller);
    // A clip is the object's own, as its model brought it, or one that the animator above it holds.
    const auto find = [&](const std::string& name) -> const scene::AnimationClip* {
        // The animator's own clips are searched first, then the object's. For the studio's
        // crystal, the animator of the Optional node has no clips, so crystal_grow is found on the
        // crystal.
        for (const Ref<scene::Animator>& holder : {Ref<scene::Animator>(&animator), optionalObjectAnimator}) {
            if (!holder) continue;
            auto found = std::ranges::find(holder->clips, name, &scene::AnimationClip::name);
            if (found != holder->clips.end()) return &*found;
        }
        return nullptr;
    };
    for (const OptionalObjectAnimationStruct& entry : entries) {
        const std::string state = AnimationStateName(entry.AnimationName);
        if (entry.AnimationClip.empty()) {
            Errors.push_back(fmt::format(
                "Make sure you have filled out animation clip field and that {} is the right animation state", state));
            continue;
        }
        // The state says which clip to replace and the entry's clip what replaces it: crystal_turn
        // takes the place of object_action. If neither animator holds the clip, the controller's
        // own stays.
        if (const scene::AnimationClip* clip = find(entry.AnimationClip)) _clipOverrides.Set(state, *clip);
    }
    _clipOverrides.ApplyTo(animator);
}

void ToolHotSpot::_synchronize(const Ref<scene::Animator>& animator) {
    // Finished syncs are cleared out so that the list does not keep growing; the running ones stay
    // for ApplyConfiguration to cancel.
    std::erase_if(_animatorSyncs, [](const Task<>& sync) { return sync.IsDone(); });
    _animatorSyncs.push_back(Run(_synchronizeParameters(animator)));
}

// The view is turned off until the parameters and layers are registered, so it does not stream a
// partial set. Nothing happens for an animator without a PhotonAnimatorView, and the wait ends if
// the animator is destroyed.
Task<> ToolHotSpot::_synchronizeParameters(Ref<scene::Animator> animator) {
    const Ref<room::PhotonAnimatorView> sync = animator ? animator->Get<room::PhotonAnimatorView>() : nullptr;
    if (!sync) co_return;
    sync->SetEnabled(false);
    // Its parameters are known once it runs: a hidden hotspot's object waits until it appears.
    while (animator && !animator->IsActiveAndEnabled()) co_await NextFrame();
    if (!animator || !sync) co_return;
    for (const std::string& name : animator->ParameterNames())
        sync->SetParameterSynchronized(name, room::PhotonAnimatorView::SynchronizeType::Continuous);
    for (size_t layer = 0; layer < animator->layers.size(); ++layer)
        sync->SetLayerSynchronized(int(layer), room::PhotonAnimatorView::SynchronizeType::Continuous);
    sync->SetEnabled(true);
}

// _overrideClips looks up the controller's clips by these texts, so a single differing letter
// leaves a clip unreplaced.
const char* AnimationStateName(AnimationNames name) {
    switch (name) {
        case AnimationNames::object_loading: return "object_loading";
        case AnimationNames::object_action: return "object_action";
        case AnimationNames::object_idle: return "object_idle";
        case AnimationNames::object_invisible_state: return "object_invisible_state";
        case AnimationNames::object_appear: return "object_appear";
        case AnimationNames::object_disappear: return "object_disappear";
    }
    // A value that no case handles is treated as loading.
    return "object_loading";
}

// Voice and sound are handled apart, so one can end in an error while the other is set. An
// accepted clip is kept in its field, where ApplyConfiguration finds it on a later run.
void ToolHotSpot::SwapAudioClip(std::shared_ptr<audio::AudioClip> voiceClip,
                                std::shared_ptr<audio::AudioClip> soundClip) {
    // With generated speech a fixed voice clip is neither set nor reported as missing.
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

// For individual users the hotspot appears right here. A shared one appears when the relay runs
// the bound _startAppear, so _appear is not called from this method as well. Without a view or a
// room a shared hotspot does not change.
void ToolHotSpot::StartAppear() {
    if (multiplayerConfiguration == SynchronizationType::IndividualUsers) return _appear();
    const Ref<relay::View> view = relay::View::Of(*this);
    relay::Client& client = relay::Client::Current();
    if (!view || !client.InRoom()) return;
    view->Call(relay::Target::AllViaServer, "_startAppear");
    client.Flush();
}

// Takes the same two ways as StartAppear, under the same conditions.
void ToolHotSpot::StartDisappear() {
    if (multiplayerConfiguration == SynchronizationType::IndividualUsers) return _disappear();
    const Ref<relay::View> view = relay::View::Of(*this);
    relay::Client& client = relay::Client::Current();
    if (!view || !client.InRoom()) return;
    view->Call(relay::Target::AllViaServer, "_startDisappear");
    client.Flush();
}

// Decides who presses the zone toggle: a shared hotspot appears on several clients, and the press
// is left to the view's owner. Without a view, this client counts as the owner.
bool ToolHotSpot::_ownsView() const {
    if (multiplayerConfiguration == SynchronizationType::IndividualUsers) return true;
    const Ref<relay::View> view = relay::View::Of(*this);
    return !view || view->IsMine();
}

// A toggle already in the wanted state is left alone, so its events do not fire again.
void ToolHotSpot::_pressToggle(Ref<interaction::Toggle> toggle, bool on) {
    if (!toggle || toggle->IsActive == on) return;
    toggle->DoPress();
    toggle->DoRelease();
}

// The parts are shown first, so that the speech and the chime set off by the toggle find active
// nodes.
void ToolHotSpot::_appear() {
    if (appearance) appearance->SetActive(true);
    Run(_createAudio());
    _changePhase(PhaseFlags::Loading | PhaseFlags::Appear);
    if (_ownsView()) _pressToggle(buttonOnZoneEnter, true);
}

// Hides the parts last, so that the steps before it work on active nodes. Turning the zone toggle
// off also sets Action to false, which rests the object.
void ToolHotSpot::_disappear() {
    if (_ownsView()) _pressToggle(buttonOnZoneEnter, false);
    _changePhase(PhaseFlags::Disappear);
    SetPlaybackState(PlaybackState::Stop);
    CancelCalls("Action");
    // Left running, the timer would later move a hidden hotspot to Idle.
    if (delayEventSpeakTimeOff) delayEventSpeakTimeOff->Stop();
    if (objectIsGrabbable && optionalObjectAndAudio) {
        if (const Ref<toolkit::Interactable> grab = optionalObjectAndAudio->Get<toolkit::Interactable>()) {
            // Let go before it is placed, since a held object would follow the hand away again. An
            // object that cannot be grabbed is not moved back here.
            if (grab->IsGrabbed()) grab->ForceRelease();
            Place(*optionalObjectAndAudio, overrideObjectTransform ? objectTransform : _initialObject);
        }
    }
    if (appearance) appearance->SetActive(false);
}

// The former state decides what Play does: after Pause the speech and its timer go on where they
// were, while after Stop no audio is started here. Stop ends the speech but leaves the timer
// alone, which is why _disappear stops it separately.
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

// The callback is kept for _PhaseEnds and replaces that of the phase before; StartLoading and
// StartAction do the same.
void ToolHotSpot::StartIdle(Action<> isDone, const CommandPayload&) {
    onPhaseEnds = std::move(isDone);
    SetPlaybackState(PlaybackState::Stop);
}

void ToolHotSpot::StartLoading(Action<> isDone, const CommandPayload&) {
    onPhaseEnds = std::move(isDone);
    Run(_createAudio());
}

void ToolHotSpot::StartAction(Action<> isDone, const CommandPayload&) {
    onPhaseEnds = std::move(isDone);
    // Resumes speech that was paused. From another state this records Play and tells the character
    // manager, but starts no audio.
    SetPlaybackState(PlaybackState::Play);
}

// The callback stays stored after the call, until the start of another phase replaces it.
void ToolHotSpot::_PhaseEnds() {
    if (onPhaseEnds) onPhaseEnds();
}

}  // namespace atrium::content
