/*
 * Checks the rendering code's quality settings, scene optimisers, hiding, frames and diagnostics
 * by building small scenes and reading back what the components did to them. A test that needs a
 * scene first makes a Stage, adds nodes and components to it, then moves time on with Step or Run.
 * Where an expectation follows Add with no step between, the work has to be done inside Add, after
 * the set-up lambda has filled the fields. Render quality, session settings, renderer features and
 * shader globals are reached through shared accessors, so tests set the values they depend on. Log
 * texts count as results too, which is why some tests empty the log before they count lines.
 */
#include <gmock/gmock.h>

#include "foundation/core/device/DeviceInfo.h"
#include "foundation/rendering/diagnostics/GizmoHelper.h"
#include "foundation/rendering/diagnostics/Instancing.h"
#include "foundation/rendering/frames/RectTransformFrame.h"
#include "foundation/rendering/frames/RoundedPlaneMesh.h"
#include "foundation/rendering/materials/HideObjectsHelper.h"
#include "foundation/rendering/materials/MaterialHelper.h"
#include "foundation/rendering/quality/Optimizers.h"
#include "foundation/rendering/quality/PerformanceManager.h"
#include "foundation/rendering/quality/RendererFeatures.h"
#include "foundation/rendering/quality/VRQuality.h"
#include "foundation/session/SessionManager.h"
#include "platform/base/Settings.h"
#include "platform/canvas/Build.h"
#include "platform/graphics/LineRenderer.h"
#include "platform/graphics/Rendering.h"
#include "platform/graphics/Screen.h"
#include "platform/graphics/Shapes.h"
#include "platform/scene/Scenes.h"
#include "platform/xr/SimulatedHeadset.h"
#include "platform/xr/Tracking.h"
#include "tests/stage/Stage.h"

namespace atrium::rendering {
namespace {

using namespace graphics;
using namespace test;
using core::DeviceInfo;
using scene::Node;

TEST(VRQuality, SuitsTheHeadsetOnceStartUpIsOver) {
    // With no option the scale depends on whether the headset can change its resolution by itself:
    // 1.2 if not, 1.3 if so. The capture option asks for 2 on a headset that would otherwise get
    // 1.2.
    for (auto [option, isDynamic, scale] :
         {std::tuple{"", false, 1.2f}, {"", true, 1.3f}, {"-hqCapture", false, 2.f}}) {
        Stage stage({.arguments = {option}, .system = OperatingSystem::Android});
        auto headset = std::make_shared<xr::SimulatedHeadset>();
        headset->facts.hasDynamicResolution = isDynamic;
        xr::PlugIn(headset);
        bool ready = false;
        auto& quality = Node::Create("Quality").Add<VRQuality>();
        // The component asks this callback whether start-up is over. It captures the flag by
        // reference, so setting the flag later is enough to let the component go on.
        quality.isReady = [&] { return ready; };
        stage.Step(10);
        // Ten frames have passed and the scale is still 1, so nothing may be applied while the
        // callback says no.
        EXPECT_EQ(RenderQuality::Current().renderScale, 1);

        ready = true;
        stage.Step(10);
        EXPECT_FLOAT_EQ(headset->display.renderScale, scale);
        EXPECT_NEAR(RenderQuality::Current().lodBias, 0.768f, 1e-4f);
        EXPECT_EQ(DeviceInfo::FoveatedRenderingLevel(), core::FixedFoveatedRenderingLevel::Medium);
        EXPECT_EQ(headset->display.refreshRate, 72);
        // A processor level of 3 is taken as asked, but 0 ends up as 2, so a request can't push
        // the headset below that.
        for (auto [asked, level] : {std::pair{3, 3}, {0, 2}}) {
            quality.SetProcessorLevels(asked, asked);
            // The two levels are checked as a sum: asking for 3 gives 3 + 3 = 6, and asking for 0
            // gives 2 + 2 = 4.
            EXPECT_EQ(DeviceInfo::CpuLevel() + DeviceInfo::GpuLevel(), 2 * level);
        }
    }
}

TEST(PerformanceManager, CapsPicturesByAnyTextureLevel) {
    Stage stage;
    EXPECT_EQ(PerformanceManager::CalcMaxTextureResolution(1), 2048);
    // Each texture level halves the cap: at width 1, level 2 gives 2048 / 4 = 512. A negative
    // level counts as 0, so -3 still gives 2048. Level 99 ends at 1 and not at 0, so a picture
    // keeps at least one pixel; shifting an int by 99 bits would be undefined in C++, so such a
    // level has to be limited first.
    const std::tuple<int, float, int> cases[] = {{0, 0.08f, 256}, {0, 0.2f, 512}, {0, 0.4f, 1024},
                                                 {2, 1, 512},     {-3, 1, 2048},  {99, 0.05f, 1}};
    for (auto [level, width, resolution] : cases) {
        // The whole settings object is replaced, so a row carries nothing over from the one before
        // it but sets its level on top of the defaults.
        session::SessionManager::Current().QualitySettings = model::QualityConfigObject{.textureLevel = level};
        EXPECT_EQ(PerformanceManager::CalcMaxTextureResolution(width), resolution) << level;
    }
}

TEST(PerformanceManager, DrawsAtTheLevelThatTheOperatorNames) {
    // An empty name leaves the defaults alone without a warning. Names are matched by case: "Low"
    // turns multisampling down to 1 and shadows off, while "low" changes nothing and logs a
    // warning.
    for (auto [level, msaa, shadows, warned] : {std::tuple{"", 4, true, false},
                                                {"Low", 1, false, false},
                                                {"Ultra", 4, true, false},
                                                {"low", 4, true, true}}) {
        Stage stage({.environment = {{SettingVariable("renderQuality"), level}}});
        // Going back to the defaults keeps one row's result from passing for the next one's. The
        // "low" row needs this most: it follows "Ultra" and expects the same 4 and true, which
        // must come from the defaults.
        RenderQuality::Current() = {};
        Node::Create("Quality").Add<PerformanceManager>();
        stage.Step();
        EXPECT_EQ(RenderQuality::Current().msaa, msaa) << level;
        EXPECT_EQ(RenderQuality::Current().shadows, shadows) << level;
        EXPECT_EQ(stage.log.Has("There is no quality level"), warned) << level;
    }
    Stage stage;
    // Part of a name is not enough: "Lowest" begins with the valid name "Low" and is still
    // refused. The return value is how a caller learns of it.
    EXPECT_FALSE(PerformanceManager::SetQualityLevel("Lowest"));
    EXPECT_TRUE(PerformanceManager::SetQualityLevel("Very Low"));
    EXPECT_EQ(RenderQuality::Current().renderScale, 0.7f);
}

TEST(LocationPerformance, DropsGlassAndPreparesWaterAndBrokenRenderers) {
    Stage stage({.system = OperatingSystem::Android});
    RegisterWater();
    // This has to be set before the controller is added, because the controller acts on it during
    // Add.
    session::SessionManager::Current().QualitySettings = model::QualityConfigObject{.glassSurfaces = false};
    Node& root = Node::Create("Location");
    auto add = [&](std::shared_ptr<Material> material) -> Renderer& {
        return AddMesh(root.AddChild("Part"), shapes::Quad(), material);
    };
    Renderer &glass = add(std::make_shared<Material>()), &pond = add(std::make_shared<Material>(kWaterShader));
    root.Add<LocationPerformanceController>([&](auto& controller) {
        controller.optimize = true;
        // The null entry stands first on purpose: the controller has to pass over it and still
        // reach the glass behind it.
        controller.disableGlassObjects = {nullptr, glass.GetNode()};
        controller.disableWater = {pond.GetNode()};
    });
    // Only the renderer goes off. The node stays active, so whatever else sits on it or below it
    // keeps working.
    EXPECT_TRUE(!glass.IsEnabled() && glass.GetNode().IsActive());
    EXPECT_EQ(pond.GetNode().Layer(), scene::layer::kWater);

    // These two parts arrive after the controller has done its work, so the layer and the
    // switched-off renderer checked below can only come from FixMissingMaterials, which goes
    // through the scene.
    Renderer &addOnWater = add(std::make_shared<Material>(kWaterShader)), &broken = add(std::make_shared<Material>());
    // One missing material among several is enough to switch the whole renderer off, even though
    // the material it was made with is still there.
    broken.materials.push_back(nullptr);
    MaterialHelper::FixMissingMaterials(scene::ActiveScene());
    EXPECT_EQ(addOnWater.GetNode().Layer(), scene::layer::kWater);
    EXPECT_FALSE(broken.IsEnabled());
    // The single error belongs to the broken renderer. Neither the null glass entry nor the water
    // may add another.
    EXPECT_EQ(stage.log.Errors().size(), 1u);
}

TEST(MaterialHelper, SwitchesToTransparentAndBack) {
    Stage stage;
    Material material;
    MaterialHelper::SetMaterialRenderingMode(material, MaterialHelper::BlendMode::Transparent);
    // The three values belong together: a transparent material is drawn in a later queue, blends
    // with what is behind it and writes no depth. They are compared as one tuple so that a failure
    // shows all of them.
    EXPECT_EQ(std::tuple(material.Queue(), material.GetInt("_DstBlend"), material.GetInt("_ZWrite")),
              std::tuple(3000, 10, 0));
    EXPECT_FALSE(material.GetShaderPassEnabled("DepthOnly"));
    EXPECT_FALSE(material.GetShaderPassEnabled("TransparentBackface"));
    // The way back has to undo every value that the first call set. A leftover queue of 3000 or a
    // depth write of 0 would leave an opaque material sorted and hidden wrongly.
    MaterialHelper::SetMaterialRenderingMode(material, MaterialHelper::BlendMode::Opaque);
    EXPECT_EQ(std::tuple(material.Queue(), material.GetInt("_DstBlend"), material.GetInt("_ZWrite")),
              std::tuple(2000, 0, 1));
    // Opaque again, it casts its shadow again.
    EXPECT_TRUE(material.GetShaderPassEnabled("DepthOnly"));
}

TEST(RendererFeatures, AreFoundByAPartOfTheirNamesAndSwitchTheRenderer) {
    using Utils = UniversalRenderPipelineUtils;
    Stage stage;
    EXPECT_EQ(Utils::GetRendererDataList().size(), 4u);
    // A part of the name finds the feature, so "Shadows" gets "SunShadows" here and "Sky" gets the
    // skybox below.
    EXPECT_EQ(Utils::GetRendererFeature("Shadows")->typeName, "SunShadows");
    Utils::SetRendererFeatureActive("Sky", false);
    EXPECT_FALSE(RendererFeatures::Current().IsActive(RendererFeature::Skybox));
    // The second argument is the answer for a feature that isn't found. Passing true and getting
    // false shows that the skybox was found and is really off.
    EXPECT_FALSE(Utils::IsRendererFeatureActive("Skybox", true));
    EXPECT_EQ(Utils::GetRendererFeature<RendererFeature::PointLights>()->typeName, "PointLights");
    Utils::SetRendererFeatureActive<RendererFeature::PointLights>(false);
    EXPECT_FALSE(Utils::IsRendererFeatureActive<RendererFeature::PointLights>(true));
    // Point lights go back on so that the skybox is the only feature still off when the whole
    // array is compared below.
    Utils::SetRendererFeatureActive<RendererFeature::PointLights>(true);

    // The renderer draws no ambient occlusion: a location that switches it off changes nothing else.
    Node& location = Node::Create("Location");
    auto profile = std::make_shared<PostProcessProfile>(PostProcessProfile{"Hall"});
    auto& volume = location.Add<PostProcessVolume>([&](PostProcessVolume& made) { made.profile = profile; });
    // Adding the controller switches off the volume beside it but keeps hold of the profile, so
    // the volume has to be on the node already.
    auto& controller = location.Add<PostEffectsController>();
    EXPECT_FALSE(volume.IsEnabled());
    EXPECT_EQ(controller.Profile(), profile);
    // No feature matches this name, so the result is the fallback that was passed in.
    EXPECT_TRUE(Utils::IsRendererFeatureActive("ScreenSpaceAmbientOcclusion", true));
    EXPECT_EQ(RendererFeatures::Current().isActive, (std::array{true, true, true, false}));

    // Only a volume on its own node is switched; without one it does nothing.
    Node& other = Node::Create("Other");
    auto& elsewhere = other.AddChild("Child").Add<PostProcessVolume>();
    auto& bare = other.Add<PostEffectsController>();
    EXPECT_TRUE(elsewhere.IsEnabled());
    EXPECT_EQ(bare.Profile(), nullptr);
}

TEST(DepthTextureFeature, HasEveryCameraProduceItsTextureUnderItsNameWhileEnabled) {
    using Feature = DepthTextureFeature;
    using Type = Feature::TextureType;
    Stage stage;
    Camera& camera = Node::Create("Camera").Add<Camera>();
    auto& feature = Node::Create("Pipeline").Add<Feature>([](Feature& made) { made.m_TextureType = Type::Depth; });
    EXPECT_EQ(feature.Pass()->renderPassEvent, RenderPassEvent::AfterRenderingTransparents);
    // The pass runs as part of drawing a camera, so the handles and the shader globals can be read
    // only after a picture has been taken.
    Screenshot(camera);
    std::shared_ptr<Texture> depth = Feature::GetTextureHandleFromType(Feature::FrameResources::Current(), Type::Depth);
    ASSERT_NE(depth, nullptr);
    EXPECT_EQ(depth->Layout().format, PixelFormat::Depth);
    // The handle and the global must be the same texture, not two copies. The name was left unset,
    // so "_InputTexture" is the feature's default.
    EXPECT_EQ(ShaderGlobals().GetTexture("_InputTexture"), depth);

    // The renderer has no normals or motion vectors: those passes ask for nothing, and their handles are null.
    for (auto [type, name, input, bound] : {std::tuple{Type::OpaqueColor, "", Feature::Input::Color, "_BlitTexture"},
                                            {Type::Normal, "_Normals", Feature::Input::Normal, ""},
                                            {Type::MotionVector, "_Motion", Feature::Input::Motion, ""},
                                            {Type(7), "_Odd", Feature::Input::None, ""}}) {
        feature.m_TextureType = type;
        feature.m_TextureName = name;
        Screenshot(camera);
        EXPECT_EQ(feature.Pass()->input, input);
        // An empty name is replaced by "_BlitTexture"; a name that is given is kept, even for a
        // type that yields no texture.
        EXPECT_EQ(feature.Pass()->m_TextureName, *name ? name : "_BlitTexture");
        // The last column is empty for types without a texture, so its first character tells
        // whether a handle is expected. Type(7) is outside the named types and has to end as no
        // input and a null handle.
        EXPECT_EQ(Feature::GetTextureHandleFromType(Feature::FrameResources::Current(), type) != nullptr, *bound != 0);
        // A global bound for an earlier frame must not live on: the depth texture from the first
        // picture is gone once the feature's type and name have changed.
        EXPECT_FALSE(ShaderGlobals().Has("_InputTexture"));
        if (*bound) EXPECT_TRUE(ShaderGlobals().Has(bound));
    }
    // The type goes back to opaque colour, which did bind a texture above. Had Type(7) stayed, the
    // checks after switching off would pass even if the feature were still running.
    feature.m_TextureName = "";
    feature.m_TextureType = Type::OpaqueColor;
    feature.SetEnabled(false);
    Screenshot(camera);
    EXPECT_FALSE(ShaderGlobals().Has("_BlitTexture"));
    EXPECT_EQ(Feature::FrameResources::Current().cameraOpaqueTexture, nullptr);
}

TEST(InstancingReports, TellTheBlockFromTheMaterialAndLineUpTheirCopies) {
    Stage stage;
    RegisterShader(
        {.name = "Variants",
         .properties = {
             {"_ColorVariant", kRed}, {"_Speed", 2.f}, {"_Offset", Vec4(1)}, {"_MapAlbedo", Texture::White()}}});
    auto material = Material::Create("Variants");
    material->name = "Clay";
    Node& vase = Node::Create("Vase");
    auto& renderer = vase.Add<MeshRenderer>();
    renderer.SetMaterial(material);
    // The block overrides the red colour with blue, repeats a vector and adds "_LayerCustom",
    // which the shader doesn't declare. The reports below have to tell these cases apart.
    renderer.SetPropertyBlock({{"_ColorVariant", kBlue}, {"_Offset", Vec4(2)}, {"_LayerCustom", 1.f}});
    auto& inspector = vase.Add<ShaderPropertyInspector>();
    auto& quick = vase.Add<QuickInstancingTest>();
    stage.Step();

    // Only colours, numbers and pictures can come from a block; a vector is the material's, and shown empty.
    for (bool all : {true, false}) {
        // Emptying the log makes the counts cover just the Inspect call of this round, without
        // what was logged before it.
        stage.log.entries.clear();
        inspector.showAllProperties = all;
        inspector.Inspect();
        EXPECT_TRUE(stage.log.Has("=== Vase - Shader Properties ===") &&
                    stage.log.Has("Material: Clay | Instancing: "));
        // The blue from the block is listed in both rounds, while lines about the material appear
        // only when all properties are shown.
        EXPECT_EQ(stage.log.Count("  📦 _ColorVariant = #0000FFFF (PropertyBlock)"), 1);
        EXPECT_EQ(stage.log.Count("  🎨 _Speed = 2 (Material)"), int(all));
        EXPECT_EQ(stage.log.Count("  🎨 _Offset =  (Material)"), int(all));
        EXPECT_EQ(stage.log.Has("(Material)"), all);
    }

    stage.log.entries.clear();
    quick.CheckInstancing();
    // The last text begins at the colon, so it counts the properties under that verdict whatever
    // their names are.
    for (auto [line, count] : {std::pair{"Checking: Vase", 1},
                               {"  _LayerCustom: ✓ In PropertyBlock", 1},
                               {"  _ColorVariant: ✓ In PropertyBlock", 1},
                               {": ✗ In Material (BREAKS INSTANCING!)", 4}}) {
        EXPECT_EQ(stage.log.Count(line), count) << line;
    }

    Node& shelf = Node::Create("Shelf");
    auto& test = shelf.Add<InstancingColorTest>();
    test.testMaterial = material;
    test.testMesh = shapes::Sphere(0.01f);
    test.objectCount = 3;
    test.useSameColor = false;
    for (int run = 0; run < 2; ++run) test.RunTest();
    // Two runs of three copies leave three and not six, in the list as well as under the shelf.
    ASSERT_EQ(test.spawnedObjects.size(), 3u);
    EXPECT_EQ(shelf.Children().size(), 3u) << "a new run cleans up first";
    const Node& last = *test.spawnedObjects[2];
    EXPECT_EQ(last.name, "TestObject_2");
    EXPECT_NEAR(last.Position().x, 0.1f, 1e-6f);
    // The picture is set in each copy's own block and not on the shared material, since a change
    // to the material would reach all the copies at once.
    EXPECT_EQ(last.Get<Renderer>()->GetPropertyBlock().GetTexture("_MapAlbedo"), Texture::Grey());
    // The log was last emptied before these runs, so both count: 2 runs of 3 copies make 6 lines.
    EXPECT_EQ(stage.log.Count("Has PropertyBlock = True"), 6);
    test.CleanupTest();
    EXPECT_TRUE(shelf.Children().empty() && test.spawnedObjects.empty());

    stage.log.entries.clear();
    // This works from the test material alone, after the copies are gone. It reports the
    // material's own red, not the blue that the vase's block puts over it.
    test.CheckShaderProperties();
    EXPECT_TRUE(stage.log.Has("=== SHADER ANALYSIS: Variants ==="));
    EXPECT_EQ(stage.log.Count("Property: _Speed | Type: Float | Exists: True"), 1);
    EXPECT_EQ(stage.log.Count("  ✓ Found _ColorVariant!"), 1);
    EXPECT_EQ(stage.log.Count("  Current Value: #FF0000FF"), 1);
}

/// A location's occlusion data, as the optimiser finds it.
struct BakedCulling : scene::Component, IBakedCulling {
    // The calls are only counted, so the test can tell the clean-up at the start from the second
    // one that comes with the camera.
    void DropMissingRenderers() override { ++drops; }
    // Keeps the address without owning the camera. A camera handed over twice would be listed
    // twice and fail the ElementsAre check.
    void AddCamera(Camera& camera) override { cameras.push_back(&camera); }
    // A restart shows up here as a switch-off. The test pairs this count with IsEnabled to be sure
    // that the component came on again.
    void OnDisable() override { ++restarts; }

    int drops = 0, restarts = 0;
    std::vector<Camera*> cameras;
};
struct DynamicCulling : scene::Component, IDynamicCulling {
    void AddCamera(Camera& camera) override { cameras.push_back(&camera); }
    std::vector<Camera*> cameras;
};

TEST(Optimizers, FlattenCombineAnchorAndHandOverTheCamera) {
    Stage stage;
    Node& group = Node::Create("Corners");
    group.SetPosition({1, 0, 0});
    // The chairs are held by reference because they leave the group, and could not be found
    // through its children afterwards.
    std::vector<Ref<Node>> chairs;
    for (int i = 0; i < 4; ++i) chairs.push_back(group.AddChild("Chair", {0, 0, float(i)}));
    // The delay matters here: the beams are added after this component, and combining during Add
    // would find none of them.
    auto& combined = Node::Create("Beams").Add<OptimizeByCombine>(
        [](OptimizeByCombine& combine) { combine.startEvent = OptimizeByCombine::StartEventEnum::Delayed; });
    for (int i = 0; i < 2; ++i)
        AddMesh(combined.GetNode().AddChild("Beam"), shapes::Box(Vec3(1)), Material::Create(shader::kLit));
    group.Add<OptimizeByHierarchy>();
    // A beam that has been merged can stay in the tree with forceHidden set, so a plain count of
    // renderers would not show that fewer are drawn.
    const auto drawn = [&] {
        return std::ranges::count_if(combined.GetNode().GetAllInChildren<MeshRenderer>(),
                                     [](const auto& renderer) { return !renderer->forceHidden; });
    };
    stage.Step();
    EXPECT_EQ(drawn(), 2) << "not before the delay";
    stage.Run(0.2s);
    EXPECT_TRUE(group.Children().empty());
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(chairs[i]->Parent(), nullptr);
        // A chair keeps its place in the world when it loses its parent: chair 3 stood at (0, 0,
        // 3) in a group at (1, 0, 0) and ends at (1, 0, 3).
        EXPECT_EQ(chairs[i]->Position(), Vec3(1, 0, float(i)));
    }
    EXPECT_EQ(drawn(), 1) << "the beams are one mesh after the delay";

    Node& plant = Node::Create("Plant");
    auto& leaf = plant.AddChild("Leaf").Add<MeshRenderer>();
    // The leaf is inactive before the optimiser looks for renderers, so the search has to take in
    // inactive nodes as well. Otherwise the leaf would lack its probe anchor when it is shown
    // later.
    leaf.GetNode().SetActive(false);
    auto& optimizer = plant.Add<OptimizePerformance>([&](OptimizePerformance& o) { o.probeAnchor = group; });
    EXPECT_EQ(optimizer.renderers.size(), 1u);
    EXPECT_EQ(leaf.probeAnchor, &group);

    Node& location = Node::Create("Location");
    auto& dynamic = location.Add<DynamicCulling>();
    auto& baked = location.AddChild("Tree").Add<BakedCulling>();
    location.Add<SetOptimizerCamera>();
    stage.Step(3);
    // Missing renderers are dropped without waiting for a camera, and once only, although three
    // frames have gone by.
    EXPECT_EQ(baked.drops, 1);
    EXPECT_TRUE(baked.cameras.empty());
    auto& camera = Node::Create("Camera").Add<Camera>();
    camera.GetNode().tag = "MainCamera";
    // The wait starts when the camera appears: after 0.9 seconds nothing has happened, and after
    // 1.1 the camera has been handed over.
    stage.Run(0.9s);
    EXPECT_TRUE(baked.cameras.empty()) << "a second after the camera came";
    stage.Run(0.2s);
    EXPECT_THAT(baked.cameras, testing::ElementsAre(&camera));
    // With the camera come a second clean-up and one restart, and the component must end switched
    // on.
    EXPECT_TRUE(baked.drops == 2 && baked.restarts == 1 && baked.IsEnabled()) << baked.drops;
    EXPECT_THAT(dynamic.cameras, testing::ElementsAre(&camera)) << "the one on the location itself is dynamic";
}

TEST(HideObjects, RestoresOnlyWhatWasOn) {
    Stage stage;
    Node& root = Node::Create("Board");
    auto& renderer = root.AddChild("Note").Add<MeshRenderer>();
    auto &on = physics::AddBoxCollider(root, Vec3(1)), &off = physics::AddBoxCollider(root, Vec3(1));
    off.SetEnabled(false);
    auto& line = root.AddChild("Line").Add<LineRenderer>();
    line.castsShadows = true;
    // The second call finds everything off already. If it recorded that state over the first one,
    // ShowObject would have nothing left to bring back.
    for (int twice = 0; twice < 2; ++twice) HideObjectsHelper::Instance().HideObject(root);
    EXPECT_FALSE(renderer.IsEnabled() || on.IsEnabled() || line.IsEnabled());
    // Meanwhile others switch what they own: the collider that was off stays theirs.
    off.SetEnabled(true);
    HideObjectsHelper::Instance().ShowObject(root);
    EXPECT_TRUE(renderer.IsEnabled() && on.IsEnabled() && off.IsEnabled() && line.IsEnabled());
    // Showing restores whether the line is on, but not its shadow: castsShadows was true before
    // the object was hidden.
    EXPECT_FALSE(line.castsShadows);
    off.SetEnabled(false);
    HideObjectsHelper::Instance().ShowObject(root);
    EXPECT_FALSE(off.IsEnabled()) << "shown already: nothing happens";

    // A renderer switched off by someone else while hidden comes back on; a helper that goes keeps what it hid.
    HideObjectsHelper::Instance().HideObject(root);
    renderer.SetEnabled(false);
    HideObjectsHelper::Instance().ShowObject(root);
    EXPECT_TRUE(renderer.IsEnabled());
    HideObjectsHelper& first = HideObjectsHelper::Instance();
    first.HideObject(root);
    // The reference is dead after this, so the code below asks Instance again and gets a new
    // helper with an empty record.
    first.GetNode().DestroyNow();
    HideObjectsHelper::Instance().ShowObject(root);
    EXPECT_FALSE(renderer.IsEnabled()) << "a new helper knows nothing of what the old one hid";
}

TEST(LayoutElementMatchSize, FollowsItsSourceAndTakesAnEmptyOneAsNone) {
    Stage stage;
    Node& canvas = canvas::AddCanvas(Node::Create("Panel"), "Canvas", {400, 300}).GetNode();
    auto& source = *canvas::AddImage(canvas, "Source", canvas::Place::Sized({200, 120})).Get<canvas::RectTransform>();
    Node& strip = canvas::AddImage(canvas, "Strip", canvas::Place::Sized({10, 10})).GetNode();
    auto& element = strip.Add<canvas::LayoutElement>();
    element.preferredSize = {10, 10};
    auto& match = strip.Add<LayoutElementMatchSize>([&](LayoutElementMatchSize& m) {
        m.source = source;
        m.skipEmpty = true;
    });
    // The width stays 10 because matchWidth isn't set yet. The source is 120 high but has no
    // children, so with skipEmpty the height becomes 0.
    EXPECT_EQ(element.preferredSize, Vec2(10, 0)) << "at once; an empty source counts as none, whatever its height";

    // One child is enough for the source to count as filled, so its real size is used from here
    // on.
    source.GetNode().AddChild("Label");
    match.matchWidth = true;
    stage.Run(0.15s);
    EXPECT_EQ(element.preferredSize, Vec2(200, 120));
    // The two axes are judged apart: the width moves by 0.0005 and stays at 200, while the height
    // goes from 120 to 150 and is followed.
    source.SetSizeDelta({200.0005f, 150});
    stage.Run(0.1s);
    EXPECT_EQ(element.preferredSize, Vec2(200, 150)) << "a change within a thousandth is not followed";
    // Switching the component off stops the following but leaves the last size in place, without
    // going back to the first one.
    match.SetEnabled(false);
    source.SetSizeDelta({50, 50});
    stage.Run(0.3s);
    EXPECT_EQ(element.preferredSize, Vec2(200, 150));
}

TEST(Frames, KeepTheirCornersAndScaleTheirType) {
    Stage stage;
    Node& node = Node::Create("Backdrop");
    auto& renderer = node.Add<MeshRenderer>();
    auto& plane = node.Add<RoundedPlaneMesh>();
    // The reference is kept through both SetSize calls, so the plane has to refill this same mesh
    // and not put a new one in its place.
    const Mesh& mesh = *renderer.mesh;
    EXPECT_EQ(std::pair(mesh.VertexCount(), mesh.TriangleCount()), std::pair(40, 42));
    // The texture runs against x: u is 0.5 - x, here 0.5 + 0.4 = 0.9, and v is 0.5 + y, here 0.5 -
    // 0.4 = 0.1.
    EXPECT_TRUE(Near(mesh.positions[0], {-0.4f, -0.4f, 0}) && Near(Vec3(mesh.uv[0], 0), {0.9f, 0.1f, 0}));

    plane.anchors.topLeft = node.AddChild("Corner");
    // The first size is there to be replaced: nothing of 250 by 0.5 may be left in the mesh or the
    // anchors after the second call.
    plane.SetSize(250, 0.5f);
    plane.SetSize(4, 2);
    // The anchor sits at half the size, 4 / 2 and 2 / 2. The top left corner lies at positive x,
    // which fits the mirrored u above.
    EXPECT_EQ(plane.anchors.topLeft->Position(), Vec3(2, 1, 0));
    float area = 0;  // triangles that face the wrong way count against it
    for (size_t i = 0; i < mesh.indices.size(); i += 3) {
        Vec3 first = mesh.positions[mesh.indices[i]];
        area += Cross(mesh.positions[mesh.indices[i + 1]] - first, mesh.positions[mesh.indices[i + 2]] - first).z / 2;
    }
    // Each rounded corner of radius 0.1 loses a square less a quarter circle, together (4 - pi) *
    // 0.01, so about 7.9914 of the 8 remain. The radius must therefore not grow with the plane,
    // and the tolerance covers arcs built from straight edges.
    EXPECT_NEAR(area, 8 - (4 - kPi) * 0.1f * 0.1f, 1e-3f);

    auto& text = canvas::AddText(node, "Text", "", canvas::Place::Sized({100, 20}));
    auto& frame = text.GetNode().Add<TextMeshProFrame>();
    frame.adjustFontSize = true;
    float size = text.style.size;
    // The type follows the height measured against the 20 it began with, so 40 gives twice the
    // size. If the factors piled up, 60 and then 40 would give 3 * 2 = 6 times.
    for (float height : {60, 40}) frame.SetSize(100, height);
    EXPECT_FLOAT_EQ(text.style.size, 2 * size);
}

TEST(Gizmos, MakeWholeShapesFromAnyDirection) {
    EXPECT_EQ(GizmoHelper::GetCirclePoints({}, 1, kUp, 90, 0, 16, true).size(), 7u);
    // The point lies 0.15 to the side of the shaft, 0.3 below the tip. Only the distance is
    // checked, because for an arrow straight up either side would be right.
    EXPECT_NEAR(Distance(GizmoHelper::GetArrowPoints({}, kUp, 1)[2], kUp * 0.7f), 0.15f, 1e-5f);
    // An arrow without a direction shrinks to its starting point. Dividing the zero vector by its
    // length would give NaN, which equals nothing and would fail here.
    EXPECT_THAT(GizmoHelper::GetArrowPoints(kUp, {}, 1), testing::Each(kUp));
}

}  // namespace
}  // namespace atrium::rendering
