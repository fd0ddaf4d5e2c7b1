// The OpenXR driver, through the real loader and its validation layer, against the test runtime.

#include <dlfcn.h>
#include <gmock/gmock.h>

#include "platform/graphics/Camera.h"
#include "platform/graphics/theme/Theme.h"
#include "platform/physics/Physics.h"
#include "platform/toolkit/rig/BasicRig.h"
#include "platform/toolkit/tests/AtTheBench.h"
#include "platform/xr/OpenXrHeadset.h"
#include "platform/xr/Tracking.h"
#include "tests/openxr_runtime/TestRuntime.h"

// Debian's validation layer was built without EGL and OpenGL ES, and refuses their two structures. So these stand
// before the loader: the binding and the images go round the layer, which is told that the session is headless. It
// checks all other calls as they are.

#define LOADERS(name) reinterpret_cast<PFN_##name>(dlsym(RTLD_NEXT, #name))

XrResult xrCreateInstance(const XrInstanceCreateInfo* info, XrInstance* instance) {
    // A copy of the caller's list, since the caller's own array cannot grow. It must live until
    // the call below returns, because `headless` points into it.
    std::vector names(info->enabledExtensionNames, info->enabledExtensionNames + info->enabledExtensionCount);
    names.push_back(XR_MND_HEADLESS_EXTENSION_NAME);
    XrInstanceCreateInfo headless = *info;
    headless.enabledExtensionNames = names.data();
    headless.enabledExtensionCount = names.size();
    return LOADERS(xrCreateInstance)(&headless, instance);
}

XrResult xrCreateSession(XrInstance instance, const XrSessionCreateInfo* info, XrSession* session) {
    XrSessionCreateInfo headless = *info;
    // Takes the binding out of the chain and leaves null there, in one step. The runtime has it
    // before the session is created, which happens within the next call.
    atrium::test::TestRuntime::Get().graphicsBinding = std::exchange(headless.next, nullptr);
    return LOADERS(xrCreateSession)(instance, &headless, session);
}

XrResult xrEnumerateSwapchainImages(XrSwapchain swapchain, uint32_t capacity, uint32_t* count,
                                    XrSwapchainImageBaseHeader* images) {
    return atrium::test::TestRuntime::kListImages(swapchain, capacity, count, images);
}

/// Nor does that version know passthrough as a kind of layer.
XrResult xrEndFrame(XrSession session, const XrFrameEndInfo* info) {
    // The count is asked first, as a frame without layers may have no array. Only the first layer
    // is looked at, so passthrough has to lie beneath all others.
    bool showsRoom = info->layerCount > 0 && info->layers[0]->type == XR_TYPE_COMPOSITION_LAYER_PASSTHROUGH_FB;
    atrium::test::TestRuntime::Get().showsRoom = showsRoom;
    XrFrameEndInfo rest = *info;
    // The flag counts as 1 or 0: with passthrough, two layers become one, starting at the second;
    // otherwise both fields stay as they were.
    rest.layers += showsRoom;
    rest.layerCount -= showsRoom;
    return LOADERS(xrEndFrame)(session, &rest);
}

namespace atrium::toolkit {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// The mean place of the red pixels in an eye's picture, from its lower left corner.
Vec2 MiddleOfRed(const std::vector<uint8_t>& pixels) {
    Vec2 sum;
    float count = 0;
    for (size_t i = 0; i < pixels.size() / 4; ++i) {
        if (pixels[4 * i] < 200 || pixels[4 * i + 1] > 50) continue;
        // Pixels lie row by row, four bytes each: index 2 * kEyeSize + 5 is column 5 of row 2.
        sum += Vec2(i % TestRuntime::kEyeSize, i / TestRuntime::kEyeSize);
        ++count;
    }
    return sum / count;
}

class OpenXr : public testing::Test {
protected:
    OpenXr() {
        // The program lies one folder below the build folder: from build/bin/test this gives
        // build. The variables must be set before the loader creates its first instance, as it
        // reads them then.
        Path build = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
        setenv("XR_RUNTIME_JSON", (build / "tests/openxr_test_runtime.json").c_str(), true);
        setenv("XR_ENABLE_API_LAYERS", "XR_APILAYER_LUNARG_core_validation", true);
        setenv("XR_CORE_VALIDATION_EXPORT_TYPE", "text", true);
        setenv("XR_CORE_VALIDATION_FILE_NAME", (stage.folder / "validation.txt").c_str(), true);
        // The runtime is one object for the whole process, so what an earlier test left in it is
        // cleared.
        runtime = {};
        xr::PlugIn(headset);
        scene::Build("Rig", BuildBasicRig);
    }

    ~OpenXr() override {
        // A missing file also reads as no complaints, so this check alone would pass with the
        // layer absent. It has to come before the bad call, which fills the file.
        EXPECT_EQ(Complaints(), "");
        // A bad call on purpose shows that the layer is watching.
        headset->Start();
        // The fixture's address serves as a handle that no call ever gave out.
        xrDestroySpace(XrSpace(this));
        EXPECT_NE(Complaints(), "");
        headset->Stop();
        // After `Stop`, so that faults made while shutting down count as well.
        EXPECT_THAT(runtime.faults, IsEmpty());
    }

    std::string Complaints() const { return ReadTextFile(stage.folder / "validation.txt").value_or(""); }

    Stage stage;
    TestRuntime& runtime = TestRuntime::Get();
    std::shared_ptr<xr::OpenXrHeadset> headset = std::make_shared<xr::OpenXrHeadset>();
    xr::Tracking& tracking = xr::Tracking::Current();
};

TEST_F(OpenXr, ShowsTwoEyesAndCarriesASqueezeThroughToAGrab) {
    Node& cube = Node::Create("Cube");
    cube.SetPosition({0.1f, 1.5f, 0.5f});
    graphics::theme::AddBlock(cube, "Look", Vec3(0.1f), graphics::theme::Flat(kRed));
    physics::AddBoxCollider(cube, Vec3(0.1f));
    auto& thing = cube.Add<Interactable>();

    ASSERT_TRUE(headset->Start());
    stage.Step(3);
    EXPECT_EQ(runtime.profiles.size(), 3u);
    Vec2 left = MiddleOfRed(runtime.eyes[0]), right = MiddleOfRed(runtime.eyes[1]);
    // Something near stands further right in the left eye's picture than in the right eye's.
    EXPECT_GT(left.x, right.x + 4);
    EXPECT_GT(right.x, TestRuntime::kEyeSize / 2);
    EXPECT_LT(right.y, TestRuntime::kEyeSize / 2 - 4);

    // OpenXR looks along negative z, so this is z = 0.42 in the scene, 0.08 short of the cube's
    // middle.
    runtime.controllers[1].position = {0.1f, 1.5f, -0.42f};
    runtime.inputs["/user/hand/right/input/squeeze/value"] = 0.7f;
    stage.Step();
    EXPECT_TRUE(thing.IsGrabbedBy(*Rig::Hand(Side::Right)));
    // A quarter turn to the left, in OpenXR's hand.
    runtime.controllers[1].orientation = {0, std::sqrt(0.5f), 0, std::sqrt(0.5f)};
    stage.Step();
    // The cube was 0.08 ahead of the hand and is now 0.08 to its left: x = 0.1 - 0.08 = 0.02, at
    // the hand's z of 0.42.
    EXPECT_WITHIN(cube.Position(), Vec3(0.02f, 1.5f, 0.42f), 1e-3f);

    xr::Tracking::Vibrate(Side::Left, 0.5f, 0.1f);
    EXPECT_THAT(runtime.vibrations, ElementsAre(std::pair("/user/hand/left", 0.5f)));
    EXPECT_THAT(stage.log.Errors(), IsEmpty());
}

TEST_F(OpenXr, UsesTheExtrasThatAreOfferedAndDoesWithoutThem) {
    runtime.tracksHands = true;
    headset->display = {.refreshRate = 88, .foveation = 0.5f, .renderScale = 0.5f, .passthrough = true};
    // Without the extras first, then with them: the second start must ask anew what is offered.
    for (bool extras : {false, true}) {
        runtime.offersExtras = extras;
        ASSERT_TRUE(headset->Start());
        stage.Step(2);
        EXPECT_EQ(runtime.showsRoom, extras);
        // The last byte is the alpha of the last pixel. It must be 0 for the room to show through
        // where nothing is drawn.
        EXPECT_EQ(runtime.eyes[0].back(), extras ? 0 : 255);
        EXPECT_EQ(runtime.refreshRate, extras ? 90 : 0);
        EXPECT_EQ(runtime.foveation, extras ? XR_FOVEATION_LEVEL_MEDIUM_FB : XR_FOVEATION_LEVEL_NONE_FB);
        EXPECT_EQ(tracking.Hand(Side::Right).Pinch(xr::Finger::Index), extras ? 1 : 0);
        // A render scale of 0.5 halves both sides, and a pixel has four bytes: (k / 2) * (k / 2) *
        // 4 = k * k.
        EXPECT_EQ(runtime.eyes[0].size(), size_t(TestRuntime::kEyeSize * TestRuntime::kEyeSize));
        headset->Stop();
    }
    EXPECT_THAT(stage.log.Errors(), IsEmpty());
}

TEST_F(OpenXr, SleepsWakesRestartsInMidFrameAndSurvivesItsLoss) {
    std::string news;
    tracking.OnPutOn.Add([&] { news += "on "; });
    tracking.OnTakenOff.Add([&] { news += "off "; });
    tracking.OnRecentered.Add([&] { news += "recentred "; });
    ASSERT_TRUE(headset->Start());
    stage.Step();

    runtime.states = {XR_SESSION_STATE_VISIBLE, XR_SESSION_STATE_SYNCHRONIZED, XR_SESSION_STATE_STOPPING,
                      XR_SESSION_STATE_IDLE};
    stage.Step(3);
    // Four steps have gone by, but a sleeping session is sent no frames.
    EXPECT_EQ(runtime.frames, 1);
    runtime.states = {XR_SESSION_STATE_READY};
    runtime.recenters = true;
    stage.Step();
    EXPECT_EQ(news, "on off on recentred ");

    stage.app.On(Phase::Update).Add([&] {
        // The handler runs in every update, so without this it would restart the headset each
        // time.
        if (runtime.sessions > 1) return;
        headset->Stop();
        headset->Start();
    });
    stage.Step(2);
    // Three steps since the count stood at 1 add two frames, as one of them has its session
    // replaced under way.
    EXPECT_EQ(runtime.frames, 3);

    runtime.states = {XR_SESSION_STATE_LOSS_PENDING};
    stage.Step(2);
    EXPECT_FALSE(headset->IsRunning());
    // The loss is logged once, although two steps pass.
    EXPECT_EQ(stage.log.Errors().size(), 1u);
}

}  // namespace
}  // namespace atrium::toolkit
