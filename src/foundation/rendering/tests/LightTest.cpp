// The light exhibits of the developer scene, by hand.

#include <gmock/gmock.h>

#include "foundation/rendering/lighting/LightEstimation.h"
#include "foundation/rendering/lighting/SceneLightMeterVR.h"
#include "foundation/view/lighting/SetActiveScene.h"
#include "platform/canvas/Layout.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/ComputeShader.h"
#include "platform/graphics/Rendering.h"
#include "platform/graphics/Shapes.h"
#include "platform/physics/Colliders.h"
#include "platform/xr/Tracking.h"
#include "tests/harness/Simulation.h"
#include "tests/stage/Stage.h"

namespace atrium::rendering {
namespace {

using namespace graphics;
using namespace test;

/// A dim room with an orange lamp to the upper right.
Image CameraPicture() {
    // Larger y is higher in this picture. The lamp fills columns 38 to 61 of 64 and rows 28 to 47
    // of 48, so it lies wholly right of the centre and above it.
    Image picture = Image::Filled(64, 48, Color::Rgb(0x202020));
    for (int y = 28; y < 48; ++y) {
        for (int x = 38; x < 62; ++x) picture.Set(x, y, Color::Rgb(0xFF9040));
    }
    return picture;
}

// Launches a client in the developer scene with a simulated headset and cameras, and leaves the
// user standing before the "Real light" button. The default branch is Production, where light
// estimation switches itself off, so tests that need it pass "Experimental".
Client& Visit(Simulation& sim, const char* branch = "Production", const char* device = "Meta_Quest_3") {
    auto prepare = [=] {
        xr::PlugIn(std::make_shared<xr::SimulatedHeadset>(xr::DeviceProfile(device)));
        Provide<xr::IDeviceCameras>(std::make_shared<xr::SimulatedCameras>(CameraPicture()));
    };
    Client& user = sim.Launch("user", {.settings = {{"branch", branch}},
                                       .scene = "Developer",
                                       .system = OperatingSystem::Android,
                                       .prepare = prepare});
    // Until the hall is lit, its baked light is not yet in place.
    EXPECT_TRUE(sim.RunUntil([&] { return user.Ask(&view::SetActiveScene::MainSceneLightmapsLoaded); }, 5s));
    user.Step(2);
    user.StandBefore(*user.At("Exhibits/Light").FindDeep("Real light"));
    return user;
}

// Only pokes and does not walk. Visit() leaves the user at the button; after moving away, a test
// calls StandBefore() first.
void Press(Client& user, std::string_view button) {
    user.Poke(*user.At("Exhibits/Light").FindDeep(button));
}

TEST(LightEstimation, TurnsTheSunToTheRealLampAndGivesTheBakedLightBack) {
    Simulation sim;
    Client& user = Visit(sim, "Experimental");
    auto estimation = user.Find<LightEstimation>();
    // Small targets make a pass cheap. They are set before the button is pressed, so that the
    // estimation starts with them.
    std::tie(estimation->atlasWidth, estimation->atlasHeight, estimation->cubemapResolution) = std::tuple(128, 64, 16);
    estimation->lightSampleCount = 64;
    Ref<Light> sun = user.Find<Light>();
    const Color daylight = sun->color;

    // Two rounds of on and off: whatever the first leaves behind would show up in the second.
    for (int visit = 0; visit < 2; ++visit) {
        // Put back by the test, so that the awaited change and the expected halfway blue are
        // measured from the same daylight in both rounds.
        sun->color = daylight;
        Press(user, "Real light");
        user.LookAt(Camera::Main()->GetNode().Position() + kRight);
        ASSERT_TRUE(sim.RunUntil([&] { return sun->color != daylight; }, 4s));
        // The user faces +x, where the right hand points to -z, so a lamp up and to the right in
        // the picture lies towards (1, 0.5, -0.6). A light shines along its forward axis, hence
        // the minus sign for the direction towards it.
        EXPECT_LT(Angle(-sun->GetNode().Forward(), {1, 0.5f, -0.6f}), 25);
        // One pass goes halfway, so the blue is the mean of the daylight's and the lamp's. The
        // lamp's 0x40 is about 0.05 in linear light, which makes blue the channel with the
        // clearest drop.
        EXPECT_NEAR(sun->color.b, (daylight.b + Color::Rgb(0xFF9040).ToLinear().b) / 2, 0.05f);

        sim.Step(2);
        SphericalHarmonics ambient = Lighting::Current().Ambient();
        // Light from the lamp's side must be more than twice as red as from the opposite side,
        // which an ambient that had lost its direction would fail.
        EXPECT_GT(ambient.Evaluate(-sun->GetNode().Forward()).r, 2 * ambient.Evaluate(sun->GetNode().Forward()).r);
        EXPECT_TRUE(Lighting::Current().reflection && Lighting::Current().lightmaps.empty());
        // Still one in the second round: providers do not pile up from visit to visit.
        EXPECT_EQ(user.FindAll<MetaWebcamProvider>().size(), 1u);

        user.StandBefore(*user.At("Exhibits/Light").FindDeep("Real light"));
        Press(user, "Real light");
        // After the second press the estimated ambient probe is gone and the scene's one baked
        // lightmap is in place again.
        EXPECT_TRUE(!Lighting::Current().ambientProbe && Lighting::Current().lightmaps.size() == 1);
        EXPECT_FALSE(user.FindNode("Webcam Preview Quad") || user.FindNode("SH Preview Sphere"));
    }
    EXPECT_THAT(user.log.Errors(), testing::IsEmpty());
}

/// A 4×2 atlas: red seen three times, blue once, green and the lower row never.
TEST(LightEstimation, ThePyramidWeighsEachColourByHowMuchOfItWasSeen) {
    Stage stage;
    // Paints the input on the GPU. The whole row y = 0 has alpha 1, even the two green texels
    // whose weight is 0, so averaging by alpha instead of weight would let green into the result.
    RegisterComputeShader("Seen", {{"Fill", R"(
        layout(local_size_x = 4, local_size_y = 2) in;
        layout(rgba16f, binding = 0) writeonly uniform image2D _Out;
        layout(r32f, binding = 1) writeonly uniform image2D _Weight;
        void main() {
            ivec2 t = ivec2(gl_GlobalInvocationID.xy);
            vec4 colors[4] = vec4[4](vec4(1, 0, 0, 1), vec4(0, 0, 1, 1), vec4(0, 1, 0, 1), vec4(0, 1, 0, 1));
            float weights[4] = float[4](3.0, 1.0, 0.0, 0.0);
            imageStore(_Out, t, t.y == 0 ? colors[t.x] : vec4(0.0));
            imageStore(_Weight, t, vec4(t.y == 0 ? weights[t.x] : 0.0));
        })"}});
    auto atlas = std::make_shared<RenderTexture>(4, 2, PixelFormat::RgbaHalf);
    auto weight = std::make_shared<RenderTexture>(4, 2, PixelFormat::RedFloat);
    auto half = std::make_shared<RenderTexture>(2, 1, PixelFormat::RgbaHalf);
    auto quarter = std::make_shared<RenderTexture>(1, 1, PixelFormat::RgbaHalf);
    auto fill = FindComputeShader("Seen");
    fill->SetImage("_Out", atlas, 0);
    fill->SetImage("_Weight", weight, 0);
    // One group of 4 by 2 covers the atlas exactly.
    fill->Dispatch("Fill", 1);

    auto& estimation = scene::Node::Create("Estimation").Add<LightEstimation>();
    estimation.UseBuiltInShaders();
    ComputeShader& downsample = *estimation.downsampleCS;
    downsample.SetTexture("_SrcAtlasWeight", weight);
    // The order matters, since the second round reads what the first wrote. The left half texel
    // gathers weights 3, 1, 0 and 0, which gives 3/4 red and 1/4 blue; the right one gathers no
    // weight at all, so the single texel of the last level must come out the same as the left
    // half.
    for (auto [source, target] : {std::pair{atlas, half}, {half, quarter}}) {
        downsample.SetTexture("_SrcAtlasOut", source);
        downsample.SetTexture("_DstAtlasOut", target);
        downsample.Dispatch("WeightedDownsampleNormalized", 1, 1);
    }
    // What was never seen counts for nothing, however confident its neighbours' alpha: both levels are 3 red to 1 blue.
    for (const auto& level : {half, quarter}) {
        const Vec4 seen = ReadBackFloats(*level)[0];
        EXPECT_NEAR(Distance(Vec3(seen), {0.75f, 0, 0.25f}), 0, 0.01f) << level->Width();
    }
    // Alpha is not weighed like the colour: two of the four texels behind this one have alpha 1
    // and two have 0, which gives 0.5.
    EXPECT_NEAR(ReadBackFloats(*half)[0].w, 0.5f, 0.01f);
}

TEST(LightEstimation, OnePassEveryThreeSecondsEachHalfwayToTheLamp) {
    Simulation sim;
    Client& user = Visit(sim, "Experimental");
    auto estimation = user.Find<LightEstimation>();
    std::tie(estimation->atlasWidth, estimation->atlasHeight, estimation->cubemapResolution) = std::tuple(128, 64, 16);
    Ref<Light> sun = user.Find<Light>();
    Press(user, "Real light");
    user.LookAt(Camera::Main()->GetNode().Position() + kRight);

    std::vector<double> changes;
    std::vector<float> blues;
    // Watches the sun in every step and stops after three changes, or after 40 seconds so that a
    // stalled estimation fails the count below instead of hanging.
    for (Color last = sun->color; sim.clock->Seconds() < 40 && changes.size() < 3; sim.Step()) {
        // The loop's own sim.Step() still runs after a continue, so time goes on.
        if (sun->color == last) continue;
        changes.push_back(sim.clock->Seconds());
        // How much blue this pass took away. It is positive because the lamp has less blue than
        // the daylight.
        blues.push_back(last.b - sun->color.b);
        last = sun->color;
    }
    ASSERT_EQ(changes.size(), 3u);
    // For a gap d between daylight and lamp the passes take d/2, d/4 and d/8. Pass 0 has no
    // predecessor to compare with, so the loop starts at 1.
    for (size_t pass = 1; pass < changes.size(); ++pass) {
        EXPECT_NEAR(changes[pass] - changes[pass - 1], estimation->pipelineUpdateInterval, 0.1) << pass;
        // The same lamp each time: each pass closes half of what was left.
        EXPECT_NEAR(blues[pass], blues[pass - 1] / 2, 0.02f) << pass;
    }
}

/// A dominant-light stage that finds four samples, all up, all of the second's colour but the third, which is the
/// first's, and whose luminance is its red.
std::shared_ptr<ComputeShader> FixedSamples(Vec3 dim, Vec3 bright) {
    // The colours are formatted into the shader's source, which is why its own braces are doubled.
    // A sample takes seven floats, three of direction, three of colour and one of luminance, so
    // sample 2 starts at index 14. The group has 32 invocations, and those from 4 on return
    // without writing.
    RegisterComputeShader("Fixed samples",
                          {{"FindDominantLight", fmt::format(R"(
        layout(local_size_x = 32) in;
        layout(std430, binding = 0) buffer _Results {{ float results[]; }};
        void main() {{
            int index = int(gl_GlobalInvocationID.x);
            if (index >= 4) return;
            vec3 color = index == 2 ? vec3({}, {}, {}) : vec3({}, {}, {});
            vec3 direction = normalize(vec3(float(index) - 1.5, 1.0, 0.0));
            for (int i = 0; i < 3; ++i) {{
                results[7 * index + i] = direction[i];
                results[7 * index + 3 + i] = color[i];
            }}
            results[7 * index + 6] = color.r;
        }})",
                                                             bright.x, bright.y, bright.z, dim.x, dim.y, dim.z)}});
    return FindComputeShader("Fixed samples");
}

TEST(LightEstimation, TheSunGoesHalfwayToTheBrightestSampleOrToADimWhiteInTheDark) {
    struct Case {
        Vec3 dim, bright, color;
        float intensity;
        int brightest;
    };
    // The brightest in the dark is the first; a bright one's colour is divided by its largest part, its intensity
    // is twice that, at most 3.
    const Case cases[] = {{Vec3(0), Vec3(0), Vec3(1), 0.5f, 0}, {Vec3(0.1f), {2, 1, 0.5f}, {1, 0.5f, 0.25f}, 3, 2}};
    // In the second case the largest part of (2, 1, 0.5) is 2: the colour becomes (1, 0.5, 0.25),
    // and the intensity, twice 2, is cut from 4 to 3. Halfway from 1 that is 2. The dark case aims
    // at white with 0.5 and ends at 0.75.
    for (const Case& each : cases) {
        Simulation sim;
        Client& user = Visit(sim, "Experimental");
        auto estimation = user.Find<LightEstimation>();
        std::tie(estimation->atlasWidth, estimation->atlasHeight, estimation->cubemapResolution) =
            std::tuple(128, 64, 16);
        // Has to match the four samples that FixedSamples() writes.
        estimation->lightSampleCount = 4;
        estimation->findDominantLightCS = FixedSamples(each.dim, each.bright);
        Ref<Light> sun = user.Find<Light>();
        // A known start that neither case ends on, 2 and 0.75 being the results, so a value other
        // than 1 proves that a pass has run.
        sun->intensity = 1;
        const Color daylight = sun->color;
        Press(user, "Real light");
        ASSERT_TRUE(sim.RunUntil([&] { return sun->intensity != 1; }, 4s));
        EXPECT_NEAR(sun->intensity, (1 + each.intensity) / 2, 1e-3f) << each.intensity;
        EXPECT_NEAR(Distance(Vec3(sun->color.r, sun->color.g, sun->color.b),
                             (Vec3(daylight.r, daylight.g, daylight.b) + each.color) / 2.f),
                    0, 1e-3f);
        // Repeats the shader's formula for a sample's direction: index 2 gives (0.5, 1, 0) and
        // index 0 gives (-1.5, 1, 0) before normalising. The sun is expected to point there within
        // half a degree after one pass, while its colour and intensity have gone only halfway.
        Vec3 towards = normalize(Vec3(float(each.brightest) - 1.5f, 1, 0));
        EXPECT_LT(Angle(-sun->GetNode().Forward(), towards), 0.5f);
        // Exactly one message: the array is sized once and kept.
        EXPECT_EQ(user.log.Count("LightEstimation: Cached samples array resized to 4"), 1);
    }
}

TEST(LightEstimation, EachPassGivesItsResultBackToTheSkyTheProbeAndTheTestMaterial) {
    Simulation sim;
    Client& user = Visit(sim, "Experimental");
    auto estimation = user.Find<LightEstimation>();
    std::tie(estimation->atlasWidth, estimation->atlasHeight, estimation->cubemapResolution) = std::tuple(128, 64, 16);
    estimation->testMaterial = Material::Create(shader::kUnlit);
    Ref<Light> sun = user.Find<Light>();
    Press(user, "Real light");
    // Both are absent until a pass has made them, so their presence tells that the first results
    // are out.
    ASSERT_TRUE(sim.RunUntil([&] { return estimation->reflectionProbe && estimation->skyboxMaterial; }, 4s));
    const std::shared_ptr<Texture> cubemap = Lighting::Current().reflection;
    ASSERT_TRUE(cubemap);
    const std::shared_ptr<Texture> atlas = estimation->testMaterial->GetTexture(kMainTexture);
    ASSERT_TRUE(atlas);

    // What else takes their places meanwhile is put back by the next pass.
    estimation->skyboxMaterial->Remove("_Tex");
    estimation->reflectionProbe->cubemap.reset();
    estimation->testMaterial->Remove(kMainTexture);
    Lighting::Current().reflection.reset();
    // The sun's colour changes with each pass here, so a new colour is the sign that another pass
    // has finished after the references were cleared.
    const Color before = sun->color;
    ASSERT_TRUE(sim.RunUntil([&] { return sun->color != before; }, 4s));
    // The pointers are compared, not the contents: the pass must hand out the same textures again
    // instead of making new ones.
    EXPECT_EQ(estimation->skyboxMaterial->GetTexture("_Tex"), cubemap);
    EXPECT_EQ(estimation->reflectionProbe->cubemap, cubemap);
    EXPECT_EQ(estimation->testMaterial->GetTexture(kMainTexture), atlas);
    EXPECT_EQ(Lighting::Current().reflection, cubemap);
}

TEST(LightEstimation, LeavesTheLightingAloneWhereItCannotRun) {
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"Production", "Meta_Quest_3", ""},
        {"Experimental", "Oculus_Quest_2", "unsupported device 'Oculus_Quest_2'"},
        {"Experimental", "Meta_Quest_3", "Failed to start camera 'Right'"}};
    for (auto [branch, device, message] : cases) {
        Simulation sim;
        Client& user = Visit(sim, branch, device);
        // Slower than the estimation accepts, so the third case ends in a failed start, and the
        // run of 3.5 seconds is long enough to reach it. The first two cases are stopped earlier,
        // by the branch and by the device. The cast relies on Visit() having provided simulated
        // cameras.
        static_cast<xr::SimulatedCameras&>(Port<xr::IDeviceCameras>()).startSeconds = 3.2f;
        Press(user, "Real light");
        sim.Run(3.5s);
        // Production switches it off without a word.
        EXPECT_EQ(user.log.Has(*message ? message : "LightEstimation"), *message != '\0') << branch << " " << device;
        EXPECT_FALSE(user.Find<LightEstimation>()->IsEnabled());
        // The baked probes are untouched, as the estimation never took over the lighting.
        EXPECT_EQ(Lighting::Current().lightProbes.size(), 2u);
    }
}

TEST(LightMeter, ReadsWhereItIsCarried) {
    Simulation sim;
    Client& user = Visit(sim);
    auto meter = user.Find<SceneLightMeterVR>();
    auto panel = [&] { return meter->luxText->text + " | " + meter->statusText->text; };
    Lighting::Current().lightProbes = {{{}, {{Vec3(0.15f)}}}};
    const std::string before = panel();
    // The first move, 4 mm, leaves the old text standing although the probes have changed. The
    // next 2 mm bring the distance to 6 mm and a new reading, so the meter measures from where it
    // last read and not from the previous frame. A probe of 0.15 reads as 150 lux.
    for (auto [step, text] : {std::pair<float, std::string>{0.004f, before}, {0.002f, "150 lux | LP"}}) {
        meter->GetNode().SetPosition(meter->GetNode().Position() + kUp * step);
        sim.Step();
        EXPECT_EQ(panel(), text);
    }

    Press(user, "Source");
    // Taken where the meter stands at first; 1.2 metres to the right the lightmap must read more
    // than four times as much.
    float shade = meter->LightmapLuxValue();
    ASSERT_TRUE(user.Carry(meter->GetNode(), meter->GetNode().Position() + kRight * 1.2f));
    EXPECT_GT(shade, 0);
    EXPECT_GT(meter->LightmapLuxValue(), 4 * shade);
    // From the probes, two presses lead to the source that shows both values, as the ending of the
    // panel text confirms.
    Press(user, "Source");
    EXPECT_THAT(panel(), testing::EndsWith(" lux | LP: 150 lux"));
}

TEST(LightMeter, ShowsEachSourceAsItsTableSaysAndItsLuxInFourSizes) {
    using Source = SceneLightMeterVR::SamplingSource;
    Stage stage;
    scene::Node& root = scene::Node::Create("Meter");
    root.SetPosition({0, 1, 0});
    BuildLightMeter(root);
    SceneLightMeterVR& meter = *root.Get<SceneLightMeterVR>();
    stage.Step();
    auto panel = [&] { return meter.luxText->text + " | " + meter.statusText->text; };
    EXPECT_EQ(panel(), "NO PROBES | ");
    EXPECT_EQ(meter.luxText->color, kRed);

    // A tile whose lightmap only the GPU holds: the one texel under the meter is copied out.
    scene::Node& tile = scene::Node::Create("Tile");
    MeshRenderer& floor = AddMesh(tile, shapes::Ground({1, 1}), Material::Create(shader::kLit));
    // The meter hangs a metre above this thin box. Without the collider it finds no surface, even
    // though the tile is still drawn, and the cases below use that to take the surface away.
    physics::Collider& body = physics::AddBoxCollider(tile, {1, 0.01f, 1});
    auto lightmap = std::make_shared<RenderTexture>(4, 4, PixelFormat::Linear);
    Fill(*lightmap, Color{0.4f, 0.4f, 0.4f});
    // Selects the first entry of the lightmap list that is set in the next line.
    floor.lightmapIndex = 0;
    Lighting::Current().lightmaps = {lightmap};
    stage.Step();

    const auto probes = std::vector<LightProbe>{{{}, {{Vec3(0.15f)}}}};
    struct Case {
        Source source;
        bool hasProbes, hasSurface;
        std::string shown;
    };
    // With these inputs the lightmap reads 234 lux and the probe 150, so the text alone tells
    // which source was used. Both prefers the lightmap, falls back to the probe without a surface,
    // and reports missing data only when neither is there.
    for (const Case& each : {Case{Source::Lightmap, false, true, "234 lux | LM"},
                             {Source::Lightmap, false, false, "No surface | "},
                             {Source::Both, false, true, "234 lux | LM (no probes)"},
                             {Source::Both, true, true, "234 lux | LP: 150 lux"},
                             {Source::Both, true, false, "150 lux | LP (no lightmap)"},
                             {Source::Both, false, false, "NO DATA | "},
                             {Source::LightProbes, true, true, "150 lux | LP"}}) {
        Lighting::Current().lightProbes = each.hasProbes ? probes : std::vector<LightProbe>();
        body.SetEnabled(each.hasSurface);
        stage.Step();
        // Set after the step, and the panel is read without another one: choosing a source must
        // refresh the reading at once, even if it is the source already in use and the meter has
        // not moved.
        meter.SetSamplingSource(each.source);
        EXPECT_EQ(panel(), each.shown) << int(each.source) << each.hasProbes << each.hasSurface;
        // A reading is white and a message such as "No surface" is red; the word "lux" tells them
        // apart.
        EXPECT_EQ(meter.luxText->color, each.shown.find(" lux") != std::string::npos ? kWhite : kRed);
    }
    meter.SetSamplingSource(Source::Both);
    // The cycle wraps around: after Both come the probes again.
    meter.ToggleSamplingSource();
    EXPECT_EQ(meter.CurrentSamplingSource(), Source::LightProbes);

    meter.showRawValue = true;
    // With a raw value of 1 the calibration factor is itself the lux figure, so the list below
    // tests nothing but the format: 12345 is shortened to 12.3k, 150 has no decimals, 12.34 keeps
    // one and 3.456 two.
    Lighting::Current().lightProbes = {{{}, {{Vec3(1)}}}};
    for (auto [factor, shown] :
         {std::pair{12345.f, "12.3k lux"}, {150.f, "150 lux"}, {12.34f, "12.3 lux"}, {3.456f, "3.46 lux"}}) {
        meter.SetCalibrationFactor(factor);
        EXPECT_EQ(panel(), std::string(shown) + " | Raw: 1.0000 | LP");
    }
}

TEST(SurfacesExhibit, TheDialEasesTheVaneAndF1SwitchesTheOverlay) {
    Simulation sim;
    Client& user = Visit(sim);
    // One key does both: the first press shows the overlay and the second hides it.
    for (bool shown : {true, false}) {
        user.PressKey(Key::F1);
        EXPECT_EQ(user.Shows("Instanced Materials: "), shown);
        EXPECT_EQ(user.Shows("SRP Batcher: Disabled"), shown);
    }
    scene::Node& report = *user.At("Exhibits/Surfaces").FindDeep("Report");
    user.StandBefore(report);
    user.Poke(report);
    for (const char* line : {"=== Backdrop - Shader Properties ===", "  📦 _Color = ", "Checking: Backdrop",
                             "=== SHADER ANALYSIS: ", "=== INSTANCING TEST ===", "Object 9: Color = "})
        EXPECT_TRUE(user.log.Has(line)) << line;

    scene::Node &knob = user.At("Top/Knob"), &vane = user.At("Top/Vane");
    user.StandBefore(knob);
    ASSERT_TRUE(user.Grab(knob));
    // Turns the hand a quarter about the vertical without moving it. The vane must not jump along:
    // right afterwards it is still short of 80 degrees, and it arrives at 90 within the 0.6
    // seconds that follow.
    user.MoveHand({user.HandPose().position, Euler(0, 90, 0) * user.HandPose().rotation});
    EXPECT_LT(ToEuler(vane.LocalRotation()).y, 80);
    user.Wait(0.6f);
    EXPECT_NEAR(ToEuler(vane.LocalRotation()).y, 90, 2);
    user.Release();

    // The wind's layer eases in: the flag flutters, gently at first; and it comes to rest when the wind is off.
    scene::Node& wind = *user.At("Exhibits/Surfaces").FindDeep("Wind switch");
    const scene::Node& flag = *vane.Find("Flag");
    // Steps the simulation and returns the widest roll of the flag in that time, to either side.
    // The loop counts a step as 0.02 seconds.
    const auto swing = [&](float seconds) {
        float most = 0;
        for (float time = 0; time < seconds; time += 0.02f) {
            user.Step();
            const float roll = std::abs(ToEuler(flag.LocalRotation()).z);
            // Euler angles may come as 0 to 360, where a swing of -10 reads as 350; taking the
            // smaller of 350 and 10 gives the true size.
            most = std::max(most, std::min(roll, 360 - roll));
        }
        return most;
    };
    user.StandBefore(wind);
    user.Poke(wind);
    EXPECT_LT(swing(0.1f), 4);
    EXPECT_GT(swing(1), 7);
    user.Poke(wind);
    // The result is dropped on purpose: this half second lets the wind ease out before the flag is
    // expected to be at rest.
    swing(0.5f);
    EXPECT_LT(swing(1), 0.5f);
}

TEST(StatesExhibit, ItsButtonsSetTheSignalAndTheLidAndSizeTheFramedCard) {
    Simulation sim;
    Client& user = Visit(sim);
    scene::Node& stand = user.At("Exhibits/States");
    // The default wait gives a moving part such as the lid time to arrive; the signal's buttons
    // pass a shorter one.
    const auto press = [&](std::string_view name, float seconds = 0.8f) {
        scene::Node& button = *stand.FindDeep(name);
        user.StandBefore(button);
        user.Poke(button);
        user.Wait(seconds);
    };
    // Gives the lamps as three digits in the order red, amber, green, so "010" is amber alone and
    // a second lamp left on would show.
    const auto lit = [&] {
        std::string lamps;
        for (const char* lamp : {"Red", "Amber", "Green"})
            lamps += stand.FindDeep("Lit")->Find(lamp)->IsActive() ? "1" : "0";
        return lamps;
    };
    EXPECT_EQ(lit(), "100");
    for (auto [button, lamps] : {std::pair{"Go", "001"}, {"Wait", "010"}, {"Stop", "100"}}) {
        press(button, 0.2f);
        EXPECT_EQ(lit(), lamps) << button;
    }

    const scene::Node& lid = user.At("Chest/Lid");
    press("Open");
    // Compares directions instead of angles: a turn of 100 degrees about x is beyond 90 and can
    // also be written with other Euler angles.
    EXPECT_LT(Angle(lid.LocalRotation() * kForward, Euler(100, 0, 0) * kForward), 2);
    press("Close");
    EXPECT_LT(Angle(lid.LocalRotation() * kForward, kForward), 2);

    auto& text = *user.At("Frames/Row/Card/Text").Get<TextRenderer>();
    // Copied before the press, because the check at the end needs the size from before the change.
    const float type = text.style.size;
    press("Size", 0.3f);
    EXPECT_EQ(user.At("Frames/Row/Card").Get<canvas::RectTransform>()->SizeDelta(), Vec2(510, 165));
    // The strip has to ask for the card's new height, or the row would not make room for it.
    EXPECT_EQ(user.At("Frames/Row/Strip").Get<canvas::LayoutElement>()->preferredSize.y, 165);
    // The type grows with the card, by 137/92 or about 1.49 times.
    EXPECT_NEAR(text.style.size, type * 137 / 92, 0.01f);
}

}  // namespace
}  // namespace atrium::rendering
