/*
 * Tests a hotspot from its stored configuration up to its speaking character. The first tests need
 * little more than the configuration's byte form and a few helper functions; the others build the
 * hotspot from its template on a stage, set its fields, call ApplyConfiguration or
 * SwapOptionalObject, and read back the nodes and components that result. StartAppear then drives
 * the phases from Loading and Appear through Action to Idle as stage time runs. The field
 * multiplayerConfiguration decides whether an object gets views that share its motion with others.
 */
#include <gtest/gtest.h>

#include "foundation/rendering/animation/AnimatorSetters.h"
#include "people/voice/synthesis/TextToSpeech.h"
#include "platform/base/Slot.h"
#include "platform/base/Text.h"
#include "platform/graphics/TextRenderer.h"
#include "platform/graphics/theme/Theme.h"
#include "platform/physics/Body.h"
#include "platform/physics/Colliders.h"
#include "platform/relay/View.h"
#include "platform/scene/Animator.h"
#include "platform/scene/Node.h"
#include "platform/scene/Resources.h"
#include "platform/toolkit/grab/Interactable.h"
#include "platform/toolkit/grab/SecondGrip.h"
#include "tests/stage/Stage.h"
#include "tools/content/hotspots/HotSpotSpawner.h"
#include "world/objects/SharedGrab.h"
#include "world/room/views/PhotonAnimatorView.h"
#include "world/room/views/PhotonTransformView.h"

namespace atrium::content {
namespace {

using namespace test;

// The reader depends on the exact order and length of the fields. A default configuration takes
// 235 bytes, and losing the last one is enough to make it throw.
TEST(HotSpotConfig, EncodesWithoutAHeaderAndRefusesWhatEndsEarlyOrCountsTooMuch) {
    const Bytes plain = HotSpotConfig().ToByteArray();
    ASSERT_EQ(plain.size(), 235u);
    EXPECT_EQ(ToHex(ByteView(plain).first(17)), "ffffffffffffffffffffffff0102000000");
    EXPECT_EQ(HotSpotConfig::FromByteArray(plain), HotSpotConfig());
    EXPECT_THROW(HotSpotConfig::FromByteArray(ByteView(plain).first(234)), std::runtime_error);

    HotSpotConfig full;
    // Five of these characters take two bytes in UTF-8, so a length counted in characters would
    // cut the text short.
    full.inputText = "Grüße aus München, ¿qué tal?";
    // Absent and present values both make the trip: no voice here, and one clip override on the
    // next line.
    full.outputVoice.reset();
    full.characterClipOverrides = std::vector<AnimClip>{{PhaseEnum::Action, "character_action"}};
    full.objectTransform = {{1, 2, 3}, {0, 90, 0}, {1, 1, 1}};
    full.multiplayerConfiguration = SynchronizationType::IndividualUsers;
    full.outputLanguage = HotSpotLanguage::Es;
    const Bytes bytes = full.ToByteArray();
    EXPECT_EQ(HotSpotConfig::FromByteArray(bytes), full);
    // Left-over bytes are ignored.
    Bytes longer = bytes;
    longer.push_back(7);
    EXPECT_EQ(HotSpotConfig::FromByteArray(longer), full);

    // A peer's count of a billion clips in a few bytes fails before anything is allocated for it, and so does a
    // length below -1.
    Bytes huge = plain;
    // The clip count sits behind fields of 12, 1, 4, 12 and 4 bytes, at offset 33. A field added
    // before it would move it, and this sum would have to change too.
    const size_t countAt = 12 + 1 + 4 + 12 + 4;
    // Writes FF FF FF 3F, which in little-endian order is 0x3FFFFFFF or 1,073,741,823.
    for (int i = 0; i < 4; ++i) huge[countAt + size_t(i)] = i == 3 ? 0x3F : 0xFF;
    EXPECT_THROW(HotSpotConfig::FromByteArray(huge), std::runtime_error);
    Bytes negative = plain;
    // Turns the first four bytes from FF FF FF FF into FE FF FF FF, which as a little-endian int
    // is -2. The value -1 itself is accepted, since the default configuration contains it.
    negative[0] = 0xFE;
    EXPECT_THROW(HotSpotConfig::FromByteArray(negative), std::runtime_error);
}

// Language codes are recognised here in upper and in lower case, and a blank code or an enum value
// outside the known ones ends up as en-US. A mouth shape may have no opening: 14 gives nullopt
// although it lies between 0 and 21, which both have one.
TEST(HotSpot, LanguagesMouthShapesAndMarkerAngles) {
    EXPECT_EQ(ToolHotSpot::GetLanguageString(ToolHotSpot::_getLanguage("ES")), "es-ES");
    EXPECT_EQ(ToolHotSpot::GetLanguageString(ToolHotSpot::_getLanguage("ja")), "ja-JP");
    EXPECT_EQ(ToolHotSpot::GetLanguageString(ToolHotSpot::_getLanguage("")), "en-US");
    EXPECT_EQ(ToolHotSpot::GetLanguageString(HotSpotLanguage(42)), "en-US");
    EXPECT_EQ(MouthOpening(0), 0.3f);
    EXPECT_EQ(MouthOpening(21), 0.45f);
    EXPECT_EQ(MouthOpening(14), std::nullopt);
    EXPECT_EQ(MouthOpening(22), std::nullopt);

    Stage stage;
    scene::Node& root = scene::Node::Create("Spawner");
    root.SetWorldPose({{1, 0, 2}, Euler(0, 30, 0)});
    HotSpotSpawner& spawner = root.Add<HotSpotSpawner>();
    // Placements are relative to the spawner, which is itself turned by 30 degrees. A marker at 30
    // - 90 = -60 is therefore at -90 from it, and this comes out as 270, not as a negative angle.
    for (auto [turn, expected] : {std::pair{90.0f, 90.0f}, std::pair{-90.0f, 270.0f}}) {
        scene::Node& marker = scene::Node::Create("Marker");
        marker.SetWorldPose({{1, 0, 2}, Euler(0, 30 + turn, 0)});
        const TransformObject placement = spawner.PlacementOf(marker);
        EXPECT_NEAR(placement.rotation.x, 0, 1e-3);
        EXPECT_NEAR(placement.rotation.y, expected, 1e-3);
        EXPECT_NEAR(placement.rotation.z, 0, 1e-3);
        EXPECT_NEAR(glm::length(placement.position), 0, 1e-5);
    }
}

struct HotSpotTemplate : testing::Test {
    // Builds the template but takes no step, so tests that need its components started call
    // stage.Step() first.
    HotSpotTemplate() {
        scene::Node& root = scene::Node::Create("TOOL_HotSpot");
        BuildHotSpot(root);
        hotSpot = root.Get<ToolHotSpot>();
    }
    Stage stage;
    Ref<ToolHotSpot> hotSpot;
};

TEST_F(HotSpotTemplate, TheCardCutsTheTextAndTheVolumeBarNeedsASound) {
    hotSpot->activateTextCard = true;
    hotSpot->activateVolumeBar = true;
    hotSpot->activatePlayerBar = true;
    // 699 letters and a two-byte ü make 701 bytes, cut to 500. The cut changes inputText itself,
    // and the card then shows the same text.
    hotSpot->inputText = std::string(699, 'a') + "ü";
    hotSpot->ApplyConfiguration();
    EXPECT_EQ(hotSpot->inputText.size(), 500u);
    EXPECT_EQ(hotSpot->textInformation->text, hotSpot->inputText);
    EXPECT_FALSE(hotSpot->UIElements->Find("VolumeBar")->IsActiveSelf());
    EXPECT_TRUE(hotSpot->UIElements->Find("PlayerBar")->IsActiveSelf());
    hotSpot->activateOptionalSound = true;
    hotSpot->ApplyConfiguration();
    EXPECT_TRUE(hotSpot->UIElements->Find("VolumeBar")->IsActiveSelf());

    hotSpot->inputText.clear();
    hotSpot->ApplyConfiguration();
    // The comparison is exact, so this has to be the sole error after the third call, although the
    // earlier calls ran on the same hotspot.
    EXPECT_EQ(hotSpot->Errors,
              std::vector<std::string>{"You haven't entered anything in the Text For Synthesis field."});
}

TEST_F(HotSpotTemplate, ACardWithoutAVoiceLastsItsReadingTimeAndAppearsAloneWhenIndividual) {
    stage.Step();
    hotSpot->multiplayerConfiguration = SynchronizationType::IndividualUsers;
    hotSpot->activateTextCard = true;
    hotSpot->activateFeatureAITranslation = false;
    // Thirty words give 13 s of reading time here. The waits fit around that: up to 3 s to reach
    // Action, then up to 14 s for the 13 s phase to end in Idle.
    hotSpot->inputText = Join(std::vector<std::string>(30, "word"), " ");
    hotSpot->ApplyConfiguration();
    hotSpot->StartAppear();
    // Phases are flags and can overlap: right after StartAppear, Loading and Appear are both set.
    EXPECT_EQ(hotSpot->CurrentPhase(), PhaseFlags::Loading | PhaseFlags::Appear);
    EXPECT_TRUE(hotSpot->appearance->IsActiveSelf());
    stage.Step();
    EXPECT_FLOAT_EQ(hotSpot->SpokenPhaseSeconds(), 13.0f);
    ASSERT_TRUE(stage.RunUntil([&] { return hotSpot->CurrentPhase() == PhaseFlags::Action; }, 3s));
    EXPECT_EQ(hotSpot->GetPlaybackState(), PlaybackState::Play);
    ASSERT_TRUE(stage.RunUntil([&] { return hotSpot->CurrentPhase() == PhaseFlags::Idle; }, 14s));
    EXPECT_EQ(hotSpot->GetPlaybackState(), PlaybackState::Stop);

    // Shared, and offline: nothing happens.
    hotSpot->StartDisappear();
    EXPECT_EQ(hotSpot->CurrentPhase(), PhaseFlags::Disappear);
    hotSpot->multiplayerConfiguration = SynchronizationType::AllUsers;
    hotSpot->StartAppear();
    EXPECT_EQ(hotSpot->CurrentPhase(), PhaseFlags::Disappear);
}

TEST_F(HotSpotTemplate, AnObjectsBoxIsItsFirstMeshGrownByTheOthersThatAreNotSeeThrough) {
    namespace theme = graphics::theme;
    scene::Node& object = scene::Node::Create("Lamp");
    theme::AddBlock(object, "Glow", Vec3(1), theme::Translucent(theme::kAmber.WithAlpha(0.5f)), {});
    theme::AddBlock(object, "Foot", Vec3(1), theme::Matte(theme::kSteel), {0, -2, 0});
    theme::AddBlock(object, "Shade", Vec3(1), theme::Translucent(theme::kPaper.WithAlpha(0.4f)), {4, 0, 0});
    // Glow spans -0.5 to 0.5 in height and Foot -2.5 to -1.5, together 3. Shade would reach 4.5
    // sideways and make the width 5, but it is skipped as a later see-through block. Glow is
    // see-through as well and counts because it comes first.
    const Bounds box = ToolHotSpot::CalculateBounds(object);
    EXPECT_NEAR(box.size.x, 1, 1e-4f) << "the see-through shade is left out";
    EXPECT_NEAR(box.size.y, 3, 1e-4f) << "the first mesh counts whatever it is";
    // An object without meshes gives a box of size zero rather than an error.
    EXPECT_EQ(ToolHotSpot::CalculateBounds(scene::Node::Create("Empty")).size, Vec3{});
}

TEST_F(HotSpotTemplate, AnObjectThatMayNotGrowKeepsItsScaleAndOneThatNobodyMayTakeLosesItsSharedGrab) {
    stage.Step();
    const Ref<scene::Node> container = hotSpot->optionalObjectAndAudio;
    const Ref<toolkit::TwoHandScale> scale = container->Get<toolkit::TwoHandScale>();
    ASSERT_TRUE(scale);
    hotSpot->objectIsGrabbable = true;
    for (const bool scalable : {false, true}) {
        hotSpot->objectIsScalable = scalable;
        hotSpot->ApplyConfiguration();
        EXPECT_TRUE(container->Get<toolkit::Interactable>()->isGrabbable);
        // The container stays grabbable in both rounds; the three scale locks alone follow the
        // setting, as its opposite.
        EXPECT_EQ(scale->lockX && scale->lockY && scale->lockZ, !scalable);
    }
    hotSpot->objectIsGrabbable = false;
    // The hotspot is set to be shared for this step, so the missing SharedGrab comes from the
    // object not being grabbable and not from individual mode.
    hotSpot->multiplayerConfiguration = SynchronizationType::AllUsers;
    hotSpot->ApplyConfiguration();
    stage.Step();
    EXPECT_FALSE(container->Get<toolkit::Interactable>()->isGrabbable);
    EXPECT_FALSE(container->Get<objects::SharedGrab>());
}

TEST_F(HotSpotTemplate, AnImportedObjectLosesItsOwnGrabAndIdentityAndIsCentredInItsContainer) {
    stage.Step();
    scene::Node& vase = scene::Node::Create("Vase");
    graphics::theme::AddBlock(vase, "Body", Vec3(0.1f), graphics::theme::Matte(graphics::theme::kClay), {0.3f, 0, 0});
    // The container has a View and an Interactable of its own, so those the object brings along
    // are taken off when it is swapped in.
    vase.Add<relay::View>();
    vase.Add<toolkit::Interactable>();
    // An entry without a clip name, which produces the error checked below; the message names the
    // animation state concerned.
    hotSpot->optionalObjectAnimations = {{.AnimationClip = "", .AnimationName = AnimationNames::object_action}};
    hotSpot->SwapOptionalObject(&vase, {}, {});
    stage.Step();
    EXPECT_FALSE(vase.Get<relay::View>());
    EXPECT_FALSE(vase.Get<toolkit::Interactable>());
    EXPECT_EQ(hotSpot->currentOptionalObject, &vase);
    // The body's middle lies 0.3 to the side of the vase's origin, so the vase is moved by -0.3 to
    // bring that middle to the container's origin.
    EXPECT_NEAR(vase.LocalPosition().x, -0.3f, 1e-4);
    ASSERT_TRUE(vase.Get<physics::BoxCollider>());
    EXPECT_EQ(hotSpot->Errors, std::vector<std::string>{"Make sure you have filled out animation clip field and that "
                                                        "object_action is the right animation state"});
    // Swapping in no object at all ends in a log line and not in an exception.
    hotSpot->SwapOptionalObject(nullptr, {}, {});
    EXPECT_TRUE(stage.log.Has("Missing objects to prepare"));
}

TEST_F(HotSpotTemplate, ASharedObjectGetsTheControllersItsOwnClipsAndTheContainersSynchronisersAndAnIndividualOneNone) {
    stage.Step();
    // Makes an object with its own View, Body and Animator, swaps it in and waits until the
    // hotspot has taken over that animator, which need not have happened when the swap returns.
    // The first list of animations is for the action, the second for appearing and disappearing.
    const auto swapIn = [&](const char* name) {
        scene::Node& object = scene::Node::Create(name);
        graphics::theme::AddBlock(object, "Body", Vec3(0.1f), graphics::theme::Matte(graphics::theme::kClay));
        object.Add<relay::View>();
        object.Add<physics::Body>();
        auto& own = object.Add<scene::Animator>();
        // The spin clip holds x at 0.25 from start to end, so a position of 0.25 shows that it is
        // playing, whatever the moment of the check.
        own.clips = {{.name = "spin",
                      .length = 1,
                      .tracks = {{.channel = scene::AnimationClip::Track::Channel::PositionX,
                                  .curve = Curve::Linear(0, 0.25f, 1, 0.25f)}}},
                     {.name = "grow", .length = 0.5f}};
        hotSpot->SwapOptionalObject(&object,
                                    {{.AnimationClip = "spin", .AnimationName = AnimationNames::object_action}},
                                    {{.AnimationClip = "grow", .AnimationName = AnimationNames::object_appear}});
        EXPECT_TRUE(stage.RunUntil([&] { return hotSpot->optionalObjectAnimator == own.Get<scene::Animator>(); }, 1s));
        return Ref<scene::Node>(&object);
    };
    const Ref<relay::View> containerView = hotSpot->optionalObjectAndAudio->Get<relay::View>();

    hotSpot->multiplayerConfiguration = SynchronizationType::AllUsers;
    const Ref<scene::Node> shared = swapIn("Shared");
    EXPECT_FALSE(shared->Get<relay::View>());
    EXPECT_FALSE(shared->Get<physics::Body>());
    const Ref<room::PhotonAnimatorView> motion = shared->Get<room::PhotonAnimatorView>();
    const Ref<room::PhotonTransformView> place = hotSpot->optionalObjectAndAudio->Get<room::PhotonTransformView>();
    ASSERT_TRUE(motion && place);
    EXPECT_TRUE(place->localSpace && place->m_SynchronizeScale);
    // The order is compared too: the container's transform view comes first, then the object's
    // animator view.
    EXPECT_EQ(containerView->observed, (std::vector<Ref<scene::Component>>{Ref<scene::Component>(place.Get()),
                                                                           Ref<scene::Component>(motion.Get())}));
    const Ref<scene::Animator> animator = hotSpot->optionalObjectAnimator;
    EXPECT_EQ(animator->CurrentState(), "object_idle") << "the controller's states, not the model's own";
    EXPECT_EQ(hotSpot->optionalObjectAnimatorAppearDisappear->CurrentState(), "object_appear");
    const auto setter = hotSpot->setBoolSetFloatForAnimator->Get<rendering::AnimatorSetBool>();
    EXPECT_EQ(setter->animator, animator);

    // Hidden, the hotspot's object waits to be synchronised until it shows.
    EXPECT_EQ(motion->GetParameterSynchronizeType("Action"), room::PhotonAnimatorView::SynchronizeType::Disabled);
    // Both nodes are switched on for the object to show. Its animator view is then enabled, and
    // its parameters go from Disabled to Continuous.
    hotSpot->appearance->SetActive(true);
    hotSpot->optionalObject->SetActive(true);
    ASSERT_TRUE(stage.RunUntil([&] { return motion->IsEnabled(); }, 1s));
    EXPECT_EQ(motion->GetParameterSynchronizeType("Action"), room::PhotonAnimatorView::SynchronizeType::Continuous);
    EXPECT_EQ(motion->GetLayerSynchronizeType(0), room::PhotonAnimatorView::SynchronizeType::Continuous);

    // The action state plays the object's own clip in place of the controller's.
    setter->SetValue(true);
    stage.Run(0.2s);
    EXPECT_EQ(animator->CurrentState(), "object_action");
    EXPECT_NEAR(shared->LocalPosition().x, 0.25f, 1e-4f);

    hotSpot->multiplayerConfiguration = SynchronizationType::IndividualUsers;
    // This is a copy, so a change that the swap made to the observed list would show in the
    // comparison.
    const std::vector<Ref<scene::Component>> before = containerView->observed;
    const Ref<scene::Node> alone = swapIn("Alone");
    EXPECT_FALSE(alone->Get<room::PhotonAnimatorView>());
    EXPECT_EQ(containerView->observed, before);
    EXPECT_FALSE(shared) << "the object before it is gone";
}

/// A synthesiser that answers each document with a cancellation, or with a second of sound, and counts them.
class CountingSynthesizers final : public speech::ISynthesizers {
public:
    // Can be switched between calls: the test lets the first synthesis fail and the next one
    // succeed with the same object.
    bool fails = true;
    int documents = 0;

    std::unique_ptr<speech::ISynthesis> Speak(std::string) override {
        ++documents;
        struct Done final : speech::ISynthesis {
            speech::SynthesisResult result;
            // Done from the start, so the hotspot can take the result at its first look.
            bool IsDone() const override { return true; }
            const speech::SynthesisResult& Result() const override { return result; }
        };
        auto done = std::make_unique<Done>();
        // A failing document leaves the result as constructed, without samples and without being
        // marked as completed.
        if (!fails) {
            done->result.completed = true;
            // One second of silence: as many zero samples as the rate has in a second, with a
            // duration to match. The visemes end with id 1, whose effect on the mouth is checked
            // after the phase returns to Idle.
            done->result.samples.assign(speech::kSynthesisRate, 0);
            done->result.duration = speech::kTicksPerSecond;
            done->result.visemes = {{.id = 0, .offset = 0}, {.id = 2, .offset = 1000}, {.id = 1, .offset = 2000}};
        }
        return done;
    }
};

TEST_F(HotSpotTemplate, ASynthesisWithoutSoundIsTriedAgainAndASoundOneIsReplayedWithoutANewOne) {
    auto voices = std::make_shared<CountingSynthesizers>();
    // Provided before the first step and before anything is spoken, so the hotspot gets its speech
    // from this counter.
    Provide<speech::ISynthesizers>(voices);
    stage.Step();
    hotSpot->multiplayerConfiguration = SynchronizationType::IndividualUsers;
    hotSpot->activateVoiceOutput = hotSpot->activateCharacter = true;
    hotSpot->inputText = "Hello there";
    hotSpot->ApplyConfiguration();
    hotSpot->StartAppear();
    ASSERT_TRUE(stage.RunUntil([&] { return voices->documents == 1; }, 5s));
    // Three more seconds without another StartAppear. The count of 2 further down shows that the
    // hotspot did not try again by itself in this time.
    stage.Run(3s);
    EXPECT_EQ(hotSpot->PreviousToLanguage(), "") << "no audio came, so the language is not remembered";
    EXPECT_NE(hotSpot->CurrentPhase(), PhaseFlags::Action);

    voices->fails = false;
    // Text and settings are unchanged, so it is the missing sound that causes a new document now.
    // The sound kept from this one spares a third document at the last StartAppear.
    hotSpot->StartAppear();
    ASSERT_TRUE(stage.RunUntil([&] { return hotSpot->CurrentPhase() == PhaseFlags::Action; }, 8s));
    EXPECT_EQ(voices->documents, 2);
    EXPECT_EQ(hotSpot->PreviousToLanguage(), "en-US");
    ASSERT_TRUE(stage.RunUntil([&] { return hotSpot->CurrentPhase() == PhaseFlags::Idle; }, 8s));
    // The last mouth shape closes the mouth rather than opening it.
    EXPECT_EQ(hotSpot->character->Get<ToolHotSpotCharacterManager>()->Opening(), 0.0f);
    hotSpot->StartAppear();
    ASSERT_TRUE(stage.RunUntil([&] { return hotSpot->CurrentPhase() == PhaseFlags::Action; }, 4s));
    EXPECT_EQ(voices->documents, 2) << "replayed, not synthesised again";
}

}  // namespace
}  // namespace atrium::content
