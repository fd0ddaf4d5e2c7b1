// Tests that read pixels.

#include <gmock/gmock.h>

#include "platform/graphics/ComputeShader.h"
#include "platform/graphics/Lighting.h"
#include "platform/graphics/LodGroup.h"
#include "platform/graphics/Rendering.h"
#include "platform/graphics/Screen.h"
#include "platform/graphics/SkinnedMeshRenderer.h"
#include "platform/graphics/gl/Uploads.h"
#include "platform/graphics/theme/Theme.h"
#include "tests/stage/Stage.h"

namespace atrium::graphics {
namespace {

using scene::Node;

constexpr int kSide = 32;
// Points in the view's own span of -1 to 1, which At turns into pixels: the middle is (16, 16),
// and the sides are 8 and 24 in x.
constexpr Vec2 kMiddle{0, 0}, kLeftSide{-0.5f, 0}, kRightSide{0.5f, 0};

MATCHER_P(Shows, color, "shows " + color.ToHexRgb()) {
    *result_listener << "it is " << arg.ToHexRgb();
    // One distance over the channels together, not a limit for each. 0.03 is a little under eight
    // steps of an 8-bit channel, enough for rounding and blending but not for a wrong colour.
    return Distance(arg.ToVector(), color.ToVector()) < 0.03f;
}

/// The camera sees from -1 to 1 in x and y at z = 0, before black.
class Drawing : public testing::Test {
protected:
    // At a distance of 1, a view of 90 degrees reaches tan 45 = 1 up and down, and the square
    // screen makes it the same sideways. At a distance of 2 a point must be twice as far out to
    // show at the same pixel.
    Drawing() {
        camera.GetNode().SetPosition({0, 0, -1});
        camera.fieldOfView = 90;
        camera.background = kBlack;
        Screen::Current() = {kSide, kSide};
    }

    // Draws the whole picture anew at each call, so a test may change the scene between calls, and
    // the statistics read afterwards are those of the latest call. The point (0.5, -0.5) is pixel
    // (24, 8), with y upwards. A coordinate of 1 would be pixel 32, which is outside.
    Color At(Vec2 point) {
        Vec2 pixel = (point + 1.f) * (kSide / 2.f);
        return Screenshot(camera).At(int(pixel.x), int(pixel.y));
    }
    // The material is flat, so the square shows its colour without a light. With the default side
    // it reaches 0.25 from its centre, so one in the middle leaves both side points free.
    MeshRenderer& Square(Color color, Vec3 position = {}, float side = 0.5f) {
        return theme::AddShape(root, "Square", shapes::Quad(Vec2(side)), theme::Flat(color), position);
    }

    // Members are made in this order, so the stage is there before the nodes are created. The two
    // references below do not own what they name.
    test::Stage stage;
    Node& root = Node::Create("Root");
    Camera& camera = Node::Create("Camera").Add<Camera>();
};

TEST_F(Drawing, AxesAreLeftHandedAndOnlyFrontsShow) {
    Node& square = Square(theme::kTeal, {0.5f, 0.5f, 0}).GetNode();
    EXPECT_THAT(At({0.5f, 0.5f}), Shows(theme::kTeal));
    EXPECT_THAT(At({-0.5f, 0.5f}), Shows(kBlack));
    EXPECT_THAT(At({0.5f, -0.5f}), Shows(kBlack));
    // The point (0.5, 0.5) falls on pixel (24, 24), and the third value is the distance before the
    // camera, 1.
    EXPECT_LT(Distance(camera.WorldToScreen(square.Position()), {24, 24, 1}), 1e-3f);

    // A negative scale reverses the order of the corners on screen, so the renderer has to swap
    // which side it culls or the front would vanish. The half turn that follows, with the
    // mirroring still in place, shows the real back, which is hidden.
    square.SetLocalScale({-1, 1, 1});
    EXPECT_THAT(At({0.5f, 0.5f}), Shows(theme::kTeal));
    square.SetLocalRotation(Euler(0, 180, 0));
    EXPECT_THAT(At({0.5f, 0.5f}), Shows(kBlack));
}

TEST_F(Drawing, AClipPlaneHidesWhatLiesBehindItAtAnySlant) {
    // Each square seems half as wide as the view: one near on the left, one farther on the right, one far below.
    Square(theme::kTeal, {-0.1f, 0, -0.8f}, 0.1f);
    // It stands 0.5 from the camera, so x is 0.25 / 0.5 = 0.5 and its width is 0.25 / 0.5 = 0.5 in
    // the view.
    Square(theme::kAmber, {0.25f, 0, -0.5f}, 0.25f);
    Square(kWhite, {0, -1, 1}, 0.8f);
    EXPECT_THAT(At(kLeftSide), Shows(theme::kTeal));
    // What lies on the side of the normal stays. For the left square, 0.3 x -0.1 + (-0.8 + 0.65) =
    // -0.18, so it goes. For the right one, 0.3 x 0.25 + 0.15 = 0.225, so it stays, as does the
    // far one at 1.65.
    camera.clipPlane = Plane::Through({0, 0, -0.65f}, Vec3{0.3f, 0, 1});
    EXPECT_THAT(At(kLeftSide), Shows(kBlack));
    EXPECT_THAT(At(kRightSide), Shows(theme::kAmber));
    EXPECT_THAT(At({0, -0.5f}), Shows(kWhite));
    // Its frustum culls by the plane too.
    EXPECT_FALSE(camera.GetFrustum().Intersects(Vec3{0, 0, -0.9f}, 0.05f));
    // This sphere lies 1.15 beyond the plane along z, while the one before lies 0.25 behind it,
    // five times its radius.
    EXPECT_TRUE(camera.GetFrustum().Intersects(Vec3{0, 0, 0.5f}, 0.05f));
}

TEST_F(Drawing, WhatOcclusionHidesIsLeftOutOnlyByTheCamerasThatUseIt) {
    MeshRenderer& square = Square(theme::kTeal);
    square.occluded = true;
    EXPECT_THAT(At(kMiddle), Shows(kBlack));
    // Visibility follows the latest drawing, so it is asked after At and changes once a camera
    // that ignores occlusion has drawn the square.
    EXPECT_FALSE(square.IsVisible());
    camera.useOcclusionCulling = false;
    EXPECT_THAT(At(kMiddle), Shows(theme::kTeal));
    EXPECT_TRUE(square.IsVisible());
    square.forceHidden = true;
    EXPECT_THAT(At(kMiddle), Shows(kBlack)) << "hidden for another reason, it is hidden from every camera";
}

TEST_F(Drawing, RowZeroIsTheBottomRowThroughDrawsBlitsAndReadBacks) {
    Image image = Image::Filled(1, 2, kBlue);
    image.Set(0, 0, kRed);
    auto texture = std::make_shared<Texture>(image, false);
    // Point filtering keeps the two rows from blending, so each half of the picture is one plain
    // colour.
    texture->filter = Filter::Point;
    theme::AddPicture(root, "Picture", {2, 2}, texture);
    EXPECT_THAT(At({0, -0.5f}), Shows(kRed));

    auto target = RenderTexture::Temporary(1, 2);
    Blit(texture, *target);
    // The read-back is asked for before the fill and awaited after it. It must give the pixels of
    // the moment it was asked, not the amber that is there when it arrives, while the plain
    // read-back sees the amber.
    Task<Image> later = ReadBackLater(target);
    Fill(*target, theme::kAmber);
    EXPECT_EQ(stage.Await(later).pixels, image.pixels);
    EXPECT_THAT(ReadBack(*target).At(0, 0), Shows(theme::kAmber));

    // The texture has been drawn already, so the GPU holds a copy of it, and the edit must reach
    // that copy before the next picture.
    texture->SetPixel(0, 0, kGreen);
    EXPECT_THAT(At({0, -0.5f}), Shows(kGreen));
}

/// The left half red and the right half blue, kept compressed with all its levels.
std::shared_ptr<Texture> CompressedHalves() {
    Image image = Image::Filled(16, 16, kBlue);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 8; ++x) image.Set(x, y, kRed);
    }
    return std::make_shared<Texture>(Blocks::Compress(image, true));
}

/// What the GPU keeps the texture in.
GLint StoredFormat(const Texture& texture) {
    // The query answers for whatever texture is bound, so this one must be bound first. It stays
    // bound afterwards.
    gl::BindTexture(texture);
    GLint format = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
    return format;
}

TEST_F(Drawing, ACompressedPictureGoesToTheGpuAsItIs) {
    const auto texture = CompressedHalves();
    theme::AddPicture(root, "Picture", {2, 2}, texture);
    EXPECT_THAT(At(kLeftSide), Shows(kRed));
    EXPECT_THAT(At(kRightSide), Shows(kBlue));
    // An assertion, because the stored format checked below can only be expected where the GPU
    // takes ASTC.
    ASSERT_TRUE(Context().takesAstc);
    EXPECT_TRUE(Texture::GpuTakesBlocks());
    // The sRGB kind of the format: the GPU turns its colours to linear light when it samples them,
    // as it does for plain sRGB pixels.
    EXPECT_EQ(StoredFormat(*texture), GL_COMPRESSED_SRGB8_ALPHA8_ASTC_4x4_KHR);
}

/// Mesa's renderer has ASTC, unless it is told otherwise before the process makes its context.
class DrawingWithoutAstc : public Drawing {
protected:
    // The override counts only if it is set before the context is made, and it stays set for the
    // rest of the process.
    DrawingWithoutAstc() {
        setenv("MESA_EXTENSION_OVERRIDE",
               "-GL_KHR_texture_compression_astc_ldr -GL_KHR_texture_compression_astc_sliced_3d", 1);
    }
};

TEST_F(DrawingWithoutAstc, ACompressedPictureIsDecodedOnTheCpu) {
    // Contexts outlast a test, so when an earlier test has made one with ASTC the override comes
    // too late. The test then runs only in a process of its own or ahead of the others that draw.
    if (HasContext() && Context().takesAstc) GTEST_SKIP() << "the process made its context with ASTC before";
    const auto texture = CompressedHalves();
    theme::AddPicture(root, "Picture", {2, 2}, texture);
    EXPECT_THAT(At(kLeftSide), Shows(kRed));
    EXPECT_THAT(At(kRightSide), Shows(kBlue));
    EXPECT_FALSE(Texture::GpuTakesBlocks());
    EXPECT_EQ(StoredFormat(*texture), GL_SRGB8_ALPHA8);
    EXPECT_TRUE(texture->IsCompressed()) << "only the GPU's copy is decoded";
}

TEST_F(Drawing, SeeThroughThingsGoByOrderThenFromBackToFront) {
    // An alpha just below 1 makes the squares count as see-through while the front one still
    // covers what is behind it, so the colour tells which was drawn last.
    MeshRenderer& near = Square(kRed.WithAlpha(0.9999f));
    MeshRenderer& far = Square(kBlue.WithAlpha(0.9999f), {0, 0, 0.2f});
    EXPECT_THAT(At(kMiddle), Shows(kRed));
    // A higher order is drawn later and beats depth, so the square farther away now covers the
    // near one.
    far.sortingOrder = 1;
    EXPECT_THAT(At(kMiddle), Shows(kBlue));
    // As its own sorting root, the far square's order no longer counts against the near one, so
    // depth decides again.
    far.sortingRoot = far.GetNode();
    EXPECT_THAT(At(kMiddle), Shows(kRed));

    near.alpha = 0.5f;
    // Half red over blue is (0.5, 0, 0.5) in linear light, and about 0.735 in red and blue once
    // encoded. Blending the encoded values would show 0.5.
    EXPECT_THAT(At(kMiddle), Shows(Color{0.5f, 0, 0.5f}.ToSrgb()));
    // The rectangle begins at x = 0.1, so the middle is cut from the near square and the blue
    // behind it shows unmixed.
    near.clipRect = Rect{0.1f, -1, 1, 2};
    EXPECT_THAT(At(kMiddle), Shows(kBlue));
}

TEST_F(Drawing, PropertyBlockOfOneSlotLeavesTheOtherAlone) {
    auto mesh = std::make_shared<Mesh>();
    mesh->Append(*shapes::Quad(), Compose({kLeftSide, 0}, {}, Vec3(1)));
    // What is appended from here on belongs to the second slot, so each half of the mesh has its
    // own material.
    mesh->BeginSubMesh();
    mesh->Append(*shapes::Quad(), Compose({kRightSide, 0}, {}, Vec3(1)));
    MeshRenderer& renderer = AddMesh(root, mesh, theme::Flat(kRed));
    renderer.SetMaterial(theme::Flat(kRed), 1);
    PropertyBlock block{{"_BaseColor", kGreen}};
    renderer.SetPropertyBlock(block, 1);
    // The renderer must have copied the block, for this later change is not to show: the right
    // half stays green.
    block.SetColor("_BaseColor", kBlue);
    EXPECT_THAT(At(kLeftSide), Shows(kRed));
    EXPECT_THAT(At(kRightSide), Shows(kGreen));
}

TEST_F(Drawing, BlendShapesAndBonesMoveWhatIsDrawnAndWhatIsBaked) {
    auto& skin = root.Add<SkinnedMeshRenderer>();
    skin.mesh = std::make_shared<Mesh>(*shapes::Quad(Vec2(0.3f)));
    // One offset for each of the quad's four corners.
    skin.mesh->blendShapes = {{"Right", std::vector(4, Vec3(0.25f, 0, 0))}};
    // All four corners follow bone 1 with full weight, so turning the second bone moves the whole
    // quad while bone 0, the root, has no say.
    skin.mesh->boneWeights.assign(4, {{1}, {1, 0, 0, 0}});
    skin.mesh->bindPoses.assign(2, Mat4(1));
    skin.bones = {root, root.AddChild("Bone")};
    skin.SetMaterial(theme::Flat(kRed));
    // Weights are in percent and may go past 100: 200 applies the offset twice, 2 x 0.25 = 0.5,
    // which lands on the right side.
    skin.SetBlendShapeWeight(0, 200);
    EXPECT_THAT(At(kRightSide), Shows(kRed));

    // The blend shape comes first and the bone second: (0.5, 0) turned by 90 degrees is (0, 0.5).
    // The other way round, the quad would be turned in place and then shifted, and would still
    // stand on the right. The baked mesh must agree with the picture.
    skin.bones[1]->SetLocalRotation(Euler(0, 0, 90));
    EXPECT_THAT(At(kRightSide), Shows(kBlack));
    EXPECT_THAT(At({0, 0.5f}), Shows(kRed));
    Mesh baked;
    skin.BakeMesh(baked);
    EXPECT_LT(Distance(baked.GetBounds().center, {0, 0.5f, 0}), 1e-5f);
}

TEST_F(Drawing, OverlaysAndTheScreenLayerStandAboveTheFade) {
    Square(kRed, {kLeftSide, 0});
    // It stands 2 from the camera, so x = 1 shows at 0.5. The fade hides the red square but not
    // this one, which is on the overlay layer.
    Square(kGreen, {1, 0, 1}).GetNode().SetLayer(scene::layer::kOverlay);
    // On the screen layer, positions and sizes are in pixels: the square covers 13 to 19 by 25 to
    // 31, and the point (0, 0.75) is pixel (16, 28).
    Square(kWhite, {16, 28, 0}, 6).onScreen = true;
    Screen::Current().fade = kBlue;
    EXPECT_THAT(At(kLeftSide), Shows(kBlue));
    EXPECT_THAT(At(kRightSide), Shows(kGreen));
    EXPECT_THAT(At({0, 0.75f}), Shows(kWhite));
}

TEST_F(Drawing, RegisteredShadersReadGlobalsAndFloatTexturesAndFaultyOnesShow) {
    // A float texture can hold negative offsets. Its one texel moves the square from the middle to
    // x = -0.5.
    auto offsets = std::make_shared<Texture>(TextureLayout{.format = PixelFormat::RgbaFloat});
    offsets->SetPixel(0, 0, {-0.5f, 0, 0});
    RegisterShader({.name = "Moved",
                    .isLit = false,
                    .properties = {{"_Offsets", offsets}},
                    .vertex = "void Displace(inout Vertex v) { v.position += texelFetch(_Offsets, ivec2(0), 0).xyz; }",
                    .surface = "uniform vec4 _Global; void Shade(inout Surface s) { s.albedo = _Global.rgb; }"});
    ShaderGlobals().SetColor("_Global", theme::kAmber);
    MeshRenderer& square = Square(kWhite);
    square.SetMaterial(Material::Create("Moved"));
    EXPECT_THAT(At(kLeftSide), Shows(theme::kAmber));

    RegisterShader({.name = "Faulty", .surface = "nonsense"});
    // One shader does not compile and the other was never registered. Both draw magenta, and after
    // two pictures the log still names each just once, so a fault does not fill the log frame by
    // frame.
    for (auto name : {"Faulty", "Missing"}) {
        square.SetMaterial(Material::Create(name));
        EXPECT_THAT(At(kMiddle), Shows(Color{1, 0, 1}));
        At(kMiddle);
        EXPECT_EQ(stage.log.Count(name), 1);
    }
}

TEST_F(Drawing, ViewsCopyTheirColourOrDepthForShadersWhileAFeatureAsksForIt) {
    // A see-through cover, drawn after the solid things, shows the copy of what lies behind it, pixel by pixel.
    RegisterShader({.name = "ShowsInput",
                    .isLit = false,
                    .isTransparent = true,
                    .surface = "uniform sampler2D _InputTexture;\n"
                               "void Shade(inout Surface s) {\n"
                               "    vec2 size = vec2(textureSize(_InputTexture, 0));\n"
                               "    s.albedo = texture(_InputTexture, gl_FragCoord.xy / size).rgb;\n"
                               "    s.alpha = 1.0;\n"
                               "}"});
    // The planes are set for the depth worked out below: other values would give another number
    // for the same distance.
    camera.nearClip = 0.5f;
    camera.farClip = 3;
    // At a distance of 1.5 it spans about -0.17 to 0.83 in the view, so it covers the right point
    // and leaves the left one to the background.
    Square(theme::kTeal, {0.5f, 0, 0.5f}, 1.5f);
    // At a distance of 0.8 it covers the whole view. Being see-through, it is drawn after the copy
    // is made and so does not appear in it.
    Square(kWhite, {0, 0, -0.2f}, 4).SetMaterial(Material::Create("ShowsInput"));
    // A request holds for one picture, since drawing empties the queue, and so it is made again
    // before each At that needs it.
    auto ask = [&](CameraTexture texture) {
        CameraTextures::Current().queued = {{"_InputTexture", texture, FramePoint::AfterOpaques}};
    };

    ask(CameraTexture::Color);
    EXPECT_THAT(At(kRightSide), Shows(theme::kTeal));
    ask(CameraTexture::Color);
    EXPECT_THAT(At(kLeftSide), Shows(kBlack));
    EXPECT_TRUE(CameraTextures::Current().queued.empty());
    EXPECT_NE(CameraTextures::Current().Last(CameraTexture::Color), nullptr);

    // Depth comes in the red channel. The square stands 1.5 m away, between the planes at 0.5 and 3 m:
    // depth (3 / 2.5) x (1 - 0.5 / 1.5) = 0.8.
    ask(CameraTexture::Depth);
    // The screenshot is encoded as sRGB, so the value is taken back to linear before it is
    // compared with the depth.
    EXPECT_NEAR(At(kRightSide).ToLinear().r, 0.8f, 0.02f);
    ask(CameraTexture::Depth);
    // Where nothing was drawn the depth is 1, that of the far plane, and it fills the red channel
    // alone.
    EXPECT_THAT(At(kLeftSide), Shows(kRed));

    // Without a feature that asks, nothing is copied and the name is no longer bound: the cover reads white.
    EXPECT_THAT(At(kRightSide), Shows(kWhite));
    EXPECT_FALSE(ShaderGlobals().Has("_InputTexture"));
    EXPECT_EQ(CameraTextures::Current().Last(CameraTexture::Depth), nullptr);
}

TEST_F(Drawing, LightComesFromProbesLightmapsReflectionsAndAShadowedSun) {
    Lighting& lighting = Lighting::Current();
    // Without these two, what the wall shows comes from the one source that each step adds.
    lighting.ambientIntensity = lighting.reflectionIntensity = 0;
    MeshRenderer& wall = theme::AddShape(root, "Wall", shapes::Quad({2, 2}), theme::Matte(kWhite));
    // The probe's light counts although the ambient intensity is 0, and on a white wall it shows
    // as its own colour.
    lighting.lightProbes.emplace_back().light.AddAmbient(theme::kTeal);
    EXPECT_THAT(At(kMiddle), Shows(theme::kTeal));

    lighting.lightProbes.clear();
    lighting.lightmaps = {Texture::Grey()};
    // The index picks from the list of lightmaps, and -1, set below, takes the wall out of them
    // again.
    wall.lightmapIndex = 0;
    EXPECT_THAT(At(kMiddle), Shows(kGrey));

    wall.lightmapIndex = -1;
    RenderQuality::Current() = {.shadowDistance = 3, .shadowResolution = 256};
    root.AddChild("Sun").Add<Light>().kind = LightKind::Directional;
    // The square stands behind the camera, so it is not in the picture itself, but it is in the
    // sun's way and its shadow falls on the left point. The right point stays lit.
    Square(kWhite, {kLeftSide, -2});
    EXPECT_THAT(At(kLeftSide), Shows(kBlack));
    EXPECT_GT(At(kRightSide).g, 0.9f);
    RendererFeatures::Current().SetActive(RendererFeature::SunShadows, false);
    EXPECT_GT(At(kLeftSide).g, 0.9f);
    RendererFeatures::Current().SetActive(RendererFeature::SunShadows, true);

    auto cube = std::make_shared<RenderTexture>(TextureLayout{4, 4, PixelFormat::Srgb, true, TextureShape::Cube});
    Fill(*cube, theme::kTeal);
    root.Add<ReflectionProbe>().cubemap = cube;
    wall.SetMaterial(theme::Metal(kWhite));
    // The left point is still in shadow, so the sun adds nothing there and the metal shows the
    // cube alone. The probe counts although the reflection intensity is 0.
    EXPECT_THAT(At(kLeftSide), Shows(theme::kTeal));
    RendererFeatures::Current().SetActive(RendererFeature::ReflectionProbes, false);
    EXPECT_THAT(At(kLeftSide), Shows(kBlack));
}

TEST_F(Drawing, APictureDrawnInBandsIsTheOneDrawnAtOnceFromTheViewOfItsStart) {
    // Shadows are part of the comparison, so the bands must share the shadows of the start too.
    RenderQuality::Current() = {.shadowDistance = 3, .shadowResolution = 256};
    root.AddChild("Sun").Add<Light>().kind = LightKind::Directional;
    theme::AddShape(root, "Wall", shapes::Quad({2, 2}), theme::Matte(kWhite));
    theme::AddShape(root, "Ball", shapes::Sphere(0.6f), theme::Matte(theme::kTeal), {0.2f, 0.1f, -0.3f});
    Square(theme::kAmber, {-0.4f, -0.3f, -0.5f});
    auto once = RenderTexture::Temporary(90, 60), banded = RenderTexture::Temporary(90, 60);
    // Drawn before the camera moves, this is the picture that the bands have to match.
    Render(camera, *once, 2);

    Task<> drawing = RenderInBands(camera, banded, 2, 7);
    // What the camera does after the start is not seen.
    camera.GetNode().SetPosition({0.3f, 0.2f, -1.5f});
    int frames = 0;
    // The limit of 20 frames ends the loop if the drawing never finishes, and the assertion below
    // then fails instead of the test hanging.
    for (; drawing.IsRunning() && frames < 20; ++frames) stage.Step();
    ASSERT_TRUE(drawing.Succeeded());
    EXPECT_GE(frames, 7) << "a band a frame";
    // The match must be exact, so a seam between bands or a change of view between frames would
    // fail. As a plain truth value, a failure does not print 5400 pixels twice.
    EXPECT_TRUE(ReadBack(*banded).pixels == ReadBack(*once).pixels);
}

TEST_F(Drawing, PointLightsAndTheSkyCanBeLeftOut) {
    Lighting& lighting = Lighting::Current();
    lighting.ambientIntensity = lighting.reflectionIntensity = 0;
    lighting.skybox = theme::Flat(theme::kAmber);
    camera.clear = Clear::Sky;
    theme::AddShape(root, "Wall", shapes::Quad({1, 2}), theme::Matte(kWhite), {0.5f, 0, 0});
    Light& lamp = root.AddChild("Lamp", {0.5f, 0, -0.5f}).Add<Light>();
    lamp.range = 3;
    // The lamp stands 0.5 before the wall and well within its range, and it is the only light
    // there is, so the right point goes black without it. The wall covers only the right half, so
    // the left point sees the sky.
    EXPECT_GT(At(kRightSide).r, 0.3f);
    EXPECT_THAT(At(kLeftSide), Shows(theme::kAmber));

    RendererFeatures::Current().SetActive(RendererFeature::PointLights, false);
    // Without the sky, the camera falls back to its background colour, which is black here.
    RendererFeatures::Current().SetActive(RendererFeature::Skybox, false);
    EXPECT_THAT(At(kRightSide), Shows(kBlack));
    EXPECT_THAT(At(kLeftSide), Shows(kBlack));
}

TEST_F(Drawing, LevelsOfDetailFollowSizeUnlessForced) {
    auto& group = root.Add<LodGroup>();
    // A level serves down to its share of the view's height. The square is 0.5 high: at a distance
    // of 1 the view is 2 high, so the share is 0.25, above 0.2. At a distance of 2 it is 0.5 / 4 =
    // 0.125, between 0.05 and 0.2, which picks the second level.
    group.levels = {{0.2f, {Square(kRed)}}, {0.05f, {Square(kGreen)}}};
    group.RecalculateBounds();
    EXPECT_THAT(At(kMiddle), Shows(kRed));
    root.SetPosition({0, 0, 1});
    EXPECT_THAT(At(kMiddle), Shows(kGreen));
    // The share is still 0.125, but a forced level is taken without regard to size.
    group.forcedLevel = 0;
    EXPECT_THAT(At(kMiddle), Shows(kRed));
}

TEST_F(Drawing, CombinedMeshesLookTheSameInOneDraw) {
    Square(kRed, {kLeftSide, 0}, 0.4f);
    // Mirrored, so its triangles must be turned round when they are written into the common mesh,
    // or the one draw would cull them as backs.
    Square(kRed, {kRightSide, 0}).GetNode().SetLocalScale({-1, 1, 1});
    CombineStatic(root);
    EXPECT_THAT(At(kLeftSide), Shows(kRed));
    EXPECT_THAT(At(kRightSide), Shows(kRed));
    EXPECT_EQ(RenderStatistics::Current().drawCalls, 1);
}

TEST_F(Drawing, SmallThingsOfAlikeMaterialsAreDrawnAsOneInTheirOwnColours) {
    Square(kRed, {kLeftSide, 0});
    Square(kGreen, {kRightSide, 0}).GetNode().SetLocalScale({-1, 1, 1});
    // The renderer's colour replaces the material's and does not multiply it, or blue times white
    // would stay blue.
    Square(kBlue, {0, 0.5f, 0}).SetColor(kWhite);
    EXPECT_THAT(At(kLeftSide), Shows(kRed));
    EXPECT_THAT(At(kRightSide), Shows(kGreen));
    EXPECT_THAT(At({0, 0.5f}), Shows(kWhite));
    EXPECT_EQ(RenderStatistics::Current().drawCalls, 1);

    // In the sun, a thing made tiny by its node is lit as one of its size.
    root.AddChild("Sun").Add<Light>().kind = LightKind::Directional;
    auto matte = theme::Matte(kWhite);
    theme::AddShape(root, "Small", shapes::Quad(Vec2(0.5f)), matte, {0, -0.5f, 0});
    // 500 x 0.001 is 0.5, the same size as the small one. Normals that kept the node's scale would
    // come out with a wrong length and the light with them.
    theme::AddShape(root, "Tiny", shapes::Quad(Vec2(500)), matte, {0.5f, -0.5f, 0})
        .GetNode()
        .SetLocalScale(Vec3(0.001f));
    // Makes sure that the first is lit at all, since two black squares would match as well.
    EXPECT_GT(At({0, -0.5f}).r, 0.5f);
    EXPECT_THAT(At({0.5f, -0.5f}), Shows(At({0, -0.5f})));
}

TEST_F(Drawing, MergedThingsAreWrittenOnceAndAgainWhereTheyMoveOrChange) {
    // A mesh of its own, because its corners are edited further down and a shared quad would
    // change for its other users.
    MeshRenderer& red = theme::AddShape(root, "Red", std::make_shared<Mesh>(*shapes::Quad(Vec2(0.5f))),
                                        theme::Flat(kRed), {kLeftSide, 0});
    MeshRenderer& green = Square(kGreen, {kRightSide, 0});
    EXPECT_THAT(At(kLeftSide), Shows(kRed));
    // Two quads of four corners. The next picture changes nothing, so it packs none and draws from
    // what was kept.
    EXPECT_EQ(RenderStatistics::Current().packedVertices, 8);
    EXPECT_THAT(At(kRightSide), Shows(kGreen));
    EXPECT_EQ(RenderStatistics::Current().packedVertices, 0);
    EXPECT_EQ(RenderStatistics::Current().drawCalls, 1);

    // Moved, turned over and tinted anew, only it is written again, where it stands now.
    red.GetNode().SetPosition({0, 0.5f, 0});
    EXPECT_THAT(At({0, 0.5f}), Shows(kRed));
    // Read right after the first picture that follows the move, since a later one packs nothing
    // and would show 0. Four corners are the red quad alone.
    EXPECT_EQ(RenderStatistics::Current().packedVertices, 4);
    EXPECT_THAT(At(kLeftSide), Shows(kBlack));
    EXPECT_THAT(At(kRightSide), Shows(kGreen));
    red.GetNode().SetLocalScale({-1, 1, 1});
    red.SetColor(kBlue);
    EXPECT_THAT(At({0, 0.5f}), Shows(kBlue));
    EXPECT_EQ(RenderStatistics::Current().packedVertices, 4);

    // Its mesh changed, and then the other gone.
    for (Vec3& at : red.mesh->positions) at.y -= 1;
    // The positions were edited in place, and this call is what announces it. The node stands at y
    // = 0.5, so corners lowered by 1 show around -0.5.
    red.mesh->MarkChanged();
    EXPECT_THAT(At({0, -0.5f}), Shows(kBlue));
    EXPECT_THAT(At({0, 0.5f}), Shows(kBlack));
    // The one that is gone must leave the common draw, and the one that stays must keep its place
    // in it.
    green.GetNode().SetActive(false);
    EXPECT_THAT(At(kRightSide), Shows(kBlack));
    EXPECT_THAT(At({0, -0.5f}), Shows(kBlue));
}

TEST_F(Drawing, ShadowsOfManyMaterialsTakeOneDrawUnlessAShaderMovesTheirVertices) {
    Lighting::Current().ambientIntensity = 0;
    RenderQuality::Current() = {.shadowDistance = 3, .shadowResolution = 256};
    root.AddChild("Sun").Add<Light>().kind = LightKind::Directional;
    theme::AddShape(root, "Wall", shapes::Quad({2, 2}), theme::Matte(kWhite));
    // Behind the camera, between the sun and the wall: each shades half of it.
    Square(kRed, {kLeftSide, -2}).SetMaterial(theme::Matte(kRed));
    Square(kGreen, {0.5f, 0.5f, -2}).SetMaterial(theme::Matte(kGreen));
    CombineStatic(root);
    EXPECT_THAT(At(kLeftSide), Shows(kBlack));
    EXPECT_THAT(At({0.5f, 0.5f}), Shows(kBlack));
    EXPECT_GT(At({0.5f, -0.5f}).g, 0.9f);
    // Materials that differ only in colour go together in the picture too.
    EXPECT_EQ(RenderStatistics::Current().drawCalls, 1 + 1);

    auto offsets = std::make_shared<Texture>(TextureLayout{.format = PixelFormat::RgbaFloat});
    offsets->SetPixel(0, 0, {0, -1, 0});
    const std::string lowered =
        "void Displace(inout Vertex v) { v.position += texelFetch(_Offsets, ivec2(0), 0).xyz; }";
    // The two shaders have the same vertex code and the same offsets and differ in how they shade,
    // which does not matter to a shadow.
    RegisterShader({.name = "Lowered", .properties = {{"_Offsets", offsets}}, .vertex = lowered});
    RegisterShader({.name = "Lowered and dim",
                    .properties = {{"_Offsets", offsets}},
                    .vertex = lowered,
                    .surface = "void Shade(inout Surface s) { s.albedo *= 0.5; }"});
    // Above each side, but drawn below: two materials that move their vertices alike cast in one draw.
    auto mesh = std::make_shared<Mesh>();
    mesh->Append(*shapes::Quad(Vec2(0.5f)), Compose({0.5f, 0.5f, 0}, {}, Vec3(1)));
    mesh->BeginSubMesh();
    mesh->Append(*shapes::Quad(Vec2(0.5f)), Compose({-0.5f, 0.5f, 0}, {}, Vec3(1)));
    // The quads stand at y = 0.5, and the offset of -1 puts them at -0.5. A shadow pass that left
    // out the vertex code would darken the upper half instead.
    MeshRenderer& pair = AddMesh(root.AddChild("Pair", {0, 0, -2}), mesh, Material::Create("Lowered"));
    pair.SetMaterial(Material::Create("Lowered and dim"), 1);
    EXPECT_THAT(At({0.5f, -0.5f}), Shows(kBlack));
    EXPECT_THAT(At({-0.5f, -0.5f}), Shows(kBlack));
    // One for the picture and two for the shadows: the plain casters together, and the lowered
    // pair together.
    EXPECT_EQ(RenderStatistics::Current().drawCalls, 1 + 2);
    // Unless they move them by different values.
    auto other = std::make_shared<Texture>(TextureLayout{.format = PixelFormat::RgbaFloat});
    other->SetPixel(0, 0, {0, -1.5f, 0});
    // Only slot 1 gets a material of its own, so slot 0 keeps the old offsets. The pair no longer
    // agrees and casts in two draws, which with the plain casters and the picture makes four.
    pair.OwnMaterial(1).SetTexture("_Offsets", other);
    At(kMiddle);
    EXPECT_EQ(RenderStatistics::Current().drawCalls, 1 + 3);
}

TEST_F(Drawing, SkinnedThingsAndThoseThatLeaveTheirVerticesCastTogetherWhereTheirBonesAre) {
    Lighting::Current().ambientIntensity = 0;
    RenderQuality::Current() = {.shadowDistance = 3, .shadowResolution = 256};
    root.AddChild("Sun").Add<Light>().kind = LightKind::Directional;
    theme::AddShape(root, "Wall", shapes::Quad({2, 2}), theme::Matte(kWhite));
    // Behind the camera, between the sun and the wall, each where its one bone puts it.
    auto skinned = [&](Vec3 place) -> SkinnedMeshRenderer& {
        auto& skin = root.AddChild("Skin").Add<SkinnedMeshRenderer>();
        skin.mesh = std::make_shared<Mesh>(*shapes::Quad(Vec2(0.5f)));
        skin.mesh->boneWeights.assign(4, {{0}, {1, 0, 0, 0}});
        skin.mesh->bindPoses.assign(1, Mat4(1));
        // The skin's own node stays at the origin and the place is given to the bone, so the
        // shadow falls right only if the pass follows the bones.
        skin.bones = {root.AddChild("Bone", place)};
        skin.SetMaterial(theme::Matte(kGreen));
        return skin;
    };
    skinned({kLeftSide, -2});
    SkinnedMeshRenderer& skin = skinned({0.5f, 0.5f, -2});
    EXPECT_THAT(At(kLeftSide), Shows(kBlack));
    EXPECT_THAT(At({0.5f, 0.5f}), Shows(kBlack));
    EXPECT_GT(At({0.5f, -0.5f}).g, 0.9f);
    // The wall, its own shadow, and both skinned ones in one.
    EXPECT_EQ(RenderStatistics::Current().drawCalls, 1 + 2);

    // Only the bone moves, not the mesh or the renderer, and the shadow must still go along.
    skin.bones[0]->SetPosition({0.5f, -0.5f, -2});
    EXPECT_GT(At({0.5f, 0.5f}).g, 0.9f);
    EXPECT_THAT(At({0.5f, -0.5f}), Shows(kBlack));

    // A shader that moves vertices by a texture casts plainly while that texture is black, and by itself otherwise.
    RegisterShader({.name = "Raised",
                    .properties = {{"_Offsets", Texture::Black()}},
                    .vertex = "void Displace(inout Vertex v) { v.position += texelFetch(_Offsets, ivec2(0), 0).xyz; }",
                    .displacedBy = "_Offsets"});
    skin.SetMaterial(Material::Create("Raised"));
    EXPECT_THAT(At({0.5f, -0.5f}), Shows(kBlack));
    // The offsets are black and move nothing, so the skin still shares its draw with the other
    // casters.
    EXPECT_EQ(RenderStatistics::Current().drawCalls, 1 + 2);
    auto offsets = std::make_shared<Texture>(TextureLayout{.format = PixelFormat::RgbaFloat});
    offsets->SetPixel(0, 0, {0, 1, 0});
    // The bone is at y = -0.5 and the offset adds 1, so the shadow moves up to 0.5. The skin now
    // needs its own draw, the third for the shadows.
    skin.OwnMaterial().SetTexture("_Offsets", offsets);
    EXPECT_THAT(At({0.5f, 0.5f}), Shows(kBlack));
    EXPECT_GT(At({0.5f, -0.5f}).g, 0.9f);
    EXPECT_EQ(RenderStatistics::Current().drawCalls, 1 + 3);
}

TEST_F(Drawing, ThingsWithValuesOfTheirOwnAreDrawnAsOneWhereTheirBonesAndOffsetsPutThem) {
    // The offsets of a texel for each vertex, found by its third UV set, as head shapes come.
    RegisterShader({.name = "Shaded",
                    .isLit = false,
                    .properties = {{"_Offsets", Texture::Black()}, {"_Shade", kWhite}, {"_Strength", 1.f}},
                    .vertex =
                        "void Displace(inout Vertex v) {\n"
                        "    ivec2 size = textureSize(_Offsets, 0);\n"
                        "    if (size.x > 1) v.position += texelFetch(_Offsets, ivec2(v.uv3 * vec2(size)), 0).xyz;\n"
                        "}",
                    .displacedBy = "_Offsets",
                    .offsetsAtThirdUv = true,
                    .surface = "void Shade(inout Surface s) { s.albedo = _Shade.rgb * _Strength * _Color.rgb; }"});
    const auto material = Material::Create("Shaded");
    // Makes a new mesh at each call, so the later edit of one does not change the others.
    const auto quad = [] {
        auto mesh = std::make_shared<Mesh>(*shapes::Quad(Vec2(0.4f)));
        // The shader multiplies these by the size of the texture: in one of 2 x 2, 0.5 becomes 1,
        // so the four corners read the texels (0, 0), (1, 0), (0, 1) and (1, 1).
        mesh->uv3 = {{0, 0}, {0.5f, 0}, {0, 0.5f}, {0.5f, 0.5f}};
        return mesh;
    };
    auto skinned = [&](Vec3 place, Color shade) -> SkinnedMeshRenderer& {
        auto& skin = root.AddChild("Skin").Add<SkinnedMeshRenderer>();
        skin.mesh = quad();
        skin.mesh->boneWeights.assign(4, {{0}, {1, 0, 0, 0}});
        skin.mesh->bindPoses.assign(1, Mat4(1));
        skin.bones = {root.AddChild("Bone", place)};
        skin.SetMaterial(material);
        // The material is shared, and the shade is kept in the renderer's block, so the things
        // differ in values and not in material.
        skin.EditPropertyBlock().Set("_Shade", shade);
        return skin;
    };
    SkinnedMeshRenderer& red = skinned({kLeftSide, 0}, kRed);
    skinned({kRightSide, 0}, kGreen).SetColor(Color(0.5f, 0.5f, 0.5f));
    // One that stands at its node, mirrored, dimmed by a value of its slot.
    MeshRenderer& blue = AddMesh(root.AddChild("Plain", {0, 0.5f, 0}), quad(), material);
    blue.GetNode().SetLocalScale({-1, 1, 1});
    blue.EditPropertyBlock().Set("_Shade", kBlue);
    // The slot's block adds to the renderer's: the shade set for the whole renderer still holds
    // beside the strength of this slot.
    blue.EditPropertyBlock(0).Set("_Strength", 0.5f);
    EXPECT_THAT(At(kLeftSide), Shows(kRed));
    EXPECT_THAT(At(kRightSide), Shows(Color(0, 0.5f, 0)));
    // Here the 0.5 is a plain number that scales linear light, so it is encoded for the
    // comparison. The half grey of the green one is a colour, which is turned to linear first and
    // so shows as 0.5 again.
    EXPECT_THAT(At({0, 0.5f}), Shows(Color(0, 0, 0.5f).ToSrgb()));
    EXPECT_EQ(RenderStatistics::Current().drawCalls, 1);

    // Moved by its bone, then by offsets that lower the whole of it, and after its mesh was changed.
    red.bones[0]->SetPosition({kLeftSide.x, 0.5f, 0});
    EXPECT_THAT(At({kLeftSide.x, 0.5f}), Shows(kRed));
    EXPECT_THAT(At(kLeftSide), Shows(kBlack));
    auto offsets = std::make_shared<Texture>(TextureLayout{.width = 2, .height = 2, .format = PixelFormat::RgbaFloat});
    // The four texels are alike, so the quad moves as a whole. The black default is a single
    // texel, which the shader skips by its test of the width.
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 2; ++x) offsets->SetPixel(x, y, {0, -0.5f, 0});
    }
    // Set in the block of the red one alone: its bone holds it at y = 0.5, and the offset brings
    // it back to 0.
    red.EditPropertyBlock().Set("_Offsets", offsets);
    EXPECT_THAT(At(kLeftSide), Shows(kRed));
    EXPECT_THAT(At({kLeftSide.x, 0.5f}), Shows(kBlack));
    // Now bone, offset and mesh add up: 0.5 - 0.5 - 0.5 = -0.5.
    for (Vec3& at : red.mesh->positions) at.y -= 0.5f;
    red.mesh->MarkChanged();
    EXPECT_THAT(At({kLeftSide.x, -0.5f}), Shows(kRed));
    EXPECT_THAT(At(kLeftSide), Shows(kBlack));
    EXPECT_EQ(RenderStatistics::Current().drawCalls, 1);

    // A texture of its own needs a draw of its own.
    red.EditPropertyBlock().Set(kMainTexture, Texture::White());
    EXPECT_THAT(At({kLeftSide.x, -0.5f}), Shows(kRed));
    // White changes nothing in the look, so only the count shows that the red one left the common
    // draw.
    EXPECT_EQ(RenderStatistics::Current().drawCalls, 2);
}

TEST_F(Drawing, KernelsWriteImagesAndBuffers) {
    RegisterComputeShader("Test", {{"Write", R"(
        layout(local_size_x = 2) in;
        layout(rgba16f, binding = 1) writeonly uniform image2DArray _Out;
        layout(std430, binding = 2) buffer _Results { int results[]; };
        uniform ivec2 _Size;
        void main() {
            int i = int(gl_GlobalInvocationID.x);
            imageStore(_Out, ivec3(i, 0, 1), vec4(i + 3));
            results[i] = _Size[i];
        })"}});
    // Two layers of 4 x 2 with their smaller levels. Level 1 is 2 x 1, the size of the copy that
    // is read back below.
    auto array =
        std::make_shared<RenderTexture>(TextureLayout{4, 2, PixelFormat::RgbaHalf, true, TextureShape::Array, 2});
    auto buffer = std::make_shared<ComputeBuffer>(2, 4);
    auto shader = FindComputeShader("Test");
    // Binds level 1, while the layer is chosen in the kernel by the last coordinate, also 1.
    shader->SetImage("_Out", array, 1);
    shader->SetBuffer("_Results", buffer);
    shader->SetVector("_Size", {7, 9, 0, 0});
    // One group of two invocations, so i is 0 and 1, and the texels get 3 and 4.
    shader->Dispatch("Write", 1);

    RenderTexture copy(TextureLayout{2, 1, PixelFormat::RgbaHalf});
    CopyTexture(*array, 1, 1, copy, 0, 0);
    EXPECT_EQ(ReadBackFloats(copy), (std::vector{Vec4(3), Vec4(4)}));
    // The two results are ints of four bytes, lowest first: 7 and 9, the first two parts of the
    // vector that was set.
    EXPECT_EQ(stage.Await(buffer->ReadLater()), (Bytes{7, 0, 0, 0, 9, 0, 0, 0}));
    EXPECT_THROW(shader->Dispatch("Other", 1), GraphicsError);
}

}  // namespace
}  // namespace atrium::graphics
