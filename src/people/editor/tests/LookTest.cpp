/*
 * Follows an avatar's look through the editor: generating it from the scene, deleting stored
 * presets, wearing and hiding styles, loading looks that overlap, and taking pictures. Most cases
 * open the editor scene and work through its shared handlers, so what one step puts on is what the
 * next step finds. Loads and captures finish later in simulated time; several cases start a second
 * one before the first is done and check that neither disturbs the other. The cases on cameras and
 * shaders build small nodes of their own next to the editor.
 */
#include <filesystem>

#include "foundation/core/signals/Signals.h"
#include "foundation/model/avatar/AvatarCatalogue.h"
#include "foundation/model/config/AppConfig.h"
#include "foundation/model/notices/SystemSoundsEnum.h"
#include "people/avatar/body/AvatarBodyParts.h"
#include "people/avatar_api/styles/AssetHandler.h"
#include "people/editor/app/AnimationHandler.h"
#include "people/editor/capture/ScreenShotManager.h"
#include "people/editor/capture/ScreenshotHandler.h"
#include "people/editor/capture/ScreenshotIsolateRender.h"
#include "people/editor/shaders/ShaderSwitcher.h"
#include "people/editor/styles/StyleObjectListHandler.h"
#include "people/editor/tests/EditorFixture.h"
#include "platform/base/App.h"
#include "platform/base/Files.h"
#include "platform/base/Json.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/Texture.h"
#include "platform/scene/Layers.h"

namespace atrium::editor::test {
namespace {

using Category = model::StyleObjectCategory;

TEST_F(EditorScene, TheGeneratedLookKeepsTwoDecimalsAndLeavesOutWhatIsNotWorn) {
    Open();
    BlendshapeHandler& shapes = *BlendshapeHandler::Instance();
    ASSERT_GT(shapes.avatarBlendShapeList.size(), 70u);
    EXPECT_EQ(shapes.animSkinAvatarCounter, 29);
    const auto& face = shapes.avatarSkinnedMeshRenderer;
    // 0.125 and 0.375 are exact in binary, so they lie precisely halfway between two decimals.
    // Ties go to the even digit: 0.12 and 0.38, where rounding up would give 0.13. 12.5 needs no
    // rounding.
    for (auto [name, weight] : {std::pair{"fs_round", 0.125f}, {"fs_square", 0.375f}, {"fs_triangle", 12.5f}})
        face->SetBlendShapeWeight(face->mesh->FindBlendShape(name), weight);
    // Takes everything off, so that the checks on empty names describe a look with nothing worn.
    StyleObjectHandler::Instance()->ResetAll();
    const model::AvatarPreset look = JsonHandler::Instance()->GenerateAvatarObj(false, std::nullopt);
    // The name must be in the list, as the result of the search is dereferenced directly.
    const auto weightOf = [&](std::string_view name) {
        return std::ranges::find(look.head.shapes, name, &model::Shape::n)->v;
    };
    EXPECT_FLOAT_EQ(weightOf("fs_round"), 0.12f);
    EXPECT_FLOAT_EQ(weightOf("fs_square"), 0.38f);
    EXPECT_FLOAT_EQ(weightOf("fs_triangle"), 12.5f);
    // Shapes with these name parts are left out of the saved body.
    for (const auto& shape : look.body.shapes) {
        EXPECT_EQ(shape.n.find("hanging"), std::string::npos);
        EXPECT_EQ(shape.n.find("breath_"), std::string::npos);
    }
    EXPECT_EQ(look.name, "default");
    EXPECT_EQ(look.gender, "d");
    // What is not worn is still present in the look, with an empty name rather than a missing
    // entry.
    EXPECT_EQ(look.head.hairElements.hairString, "");
    EXPECT_EQ(look.head.accessoriesList->hat.n, "");
    EXPECT_EQ(look.head.accessoriesList->shade.packageUid, "");
    const auto& colors = look.head.shaderElements.shaderColorElements;
    ASSERT_FALSE(colors.empty());
    EXPECT_EQ(colors[0].n, "_ColorSkin");
    // Nine characters are the '#' and eight digits, two for each of four channels, so alpha is
    // saved too.
    EXPECT_EQ(colors[0].c.size(), 9u);
    EXPECT_EQ(colors[0].c[0], '#');
    // With nothing worn, one category gives no object at all, while eyewear still gives one with a
    // colour.
    EXPECT_FALSE(JsonHandler::Instance()->GenerateStyleObject(Category::MakeUp));
    EXPECT_EQ(JsonHandler::Instance()->GenerateStyleObject(Category::EyeWear)->variantColor, "#313131");
}

// A preset's name becomes part of a path, so a name is accepted only if it leads to a folder
// directly inside the presets folder.
TEST_F(EditorScene, OnlyAPresetsOwnFolderIsDeleted) {
    Open();
    namespace fs = std::filesystem;
    JsonHandler& json = *JsonHandler::Instance();
    const fs::path presets = json.avatarPrefabsPath;
    WriteFile(presets / "Mine" / "Mine.json", AsBytes(std::string(R"({"name":"Mine"})")));
    // Lies beside the presets folder, to show that nothing outside it is touched.
    WriteFile(presets.parent_path() / "keep.txt", AsBytes(std::string("keep")));
    // Joined to the presets path, "", "." and "Mine/.." mean the presets folder itself, ".." its
    // parent and "../keep.txt" the file beside it. "/" is absolute and would replace the whole
    // path.
    for (const char* bad : {"", ".", "..", "../keep.txt", "Mine/..", "/"}) json.DeleteAvatarPrefab(bad);
    EXPECT_TRUE(fs::exists(presets / "Mine" / "Mine.json"));
    EXPECT_TRUE(fs::exists(presets.parent_path() / "keep.txt"));
    json.DeleteAvatarPrefab("Mine");
    // The folder goes as a whole, not just the file in it.
    EXPECT_FALSE(fs::exists(presets / "Mine"));
}

TEST_F(EditorScene, HatsHideOrShowTheHairAndTheBeardFollowsTheLook) {
    Open();
    StyleObjectHandler& styles = *StyleObjectHandler::Instance();
    StyleObjectListHandler& lists = *StyleObjectListHandler::Instance();
    // Picks the two hats by their flag, not by name: the cap is not addable and hides the hair,
    // the band is addable and leaves it visible.
    const auto cap = std::ranges::find_if(lists.headWearList->packageList, [](const auto& p) { return !p->isAddable; });
    const auto band = std::ranges::find_if(lists.headWearList->packageList, [](const auto& p) { return p->isAddable; });
    ASSERT_NE(cap, lists.headWearList->packageList.end());
    ASSERT_NE(band, lists.headWearList->packageList.end());
    styles.PackageButtonClicked(lists.haircutList->packageList.front());
    ASSERT_TRUE(styles.currentHaircut);
    // The haircut hangs below the head joint and has a VR counterpart. The two are separate nodes,
    // so each step below checks that both are shown or hidden.
    EXPECT_TRUE(styles.currentHaircut->IsWithin(*styles.avatarHeadJnt));
    ASSERT_TRUE(styles.currentHaircutVR);

    styles.ApplyStyle(*cap, nullptr);
    EXPECT_FALSE(styles.currentHaircut->IsActiveSelf());
    EXPECT_FALSE(styles.currentHaircutVR->IsActiveSelf());
    // The haircut is hidden, not removed, and its name is kept while the hat covers it.
    EXPECT_EQ(styles.lastHaircut, styles.currentHaircut->name);
    // An addable one over it brings the hair back, as the saved look has it; so does taking the hat off.
    styles.ApplyStyle(*band, nullptr);
    EXPECT_TRUE(styles.currentHaircut->IsActiveSelf());
    EXPECT_TRUE(styles.currentHaircutVR->IsActiveSelf());
    styles.ApplyStyle(*cap, nullptr);
    styles.ResetStyle(Category::HeadWear);
    EXPECT_FALSE(styles.currentHeadWear);
    EXPECT_TRUE(styles.currentHaircut->IsActiveSelf());
    // A haircut put on under a hat that is not addable hides the hat.
    styles.ApplyStyle(*cap, nullptr);
    styles.PackageButtonClicked(lists.haircutList->packageList.back());
    // The hat is still the current one, only inactive.
    EXPECT_FALSE(styles.currentHeadWear->IsActiveSelf());

    styles.BeardButtonClicked("_BeardGoat", true);
    EXPECT_TRUE(styles.GetBeardButtonClicked("_BeardGoat"));
    // A fresh look lists no beard parts, so applying it has to switch off the one just chosen.
    model::AvatarLook shaven;
    styles.ApplyBeard(shaven);
    EXPECT_FALSE(styles.GetBeardButtonClicked("_BeardGoat"));
    const auto mask = styles.beardManager->bodyComponents[0]->mesh->GetPropertyBlock(0).GetTexture("_ClipMask");
    model::AvatarLook none;
    // Sixteen default entries are another way to write no beard than the empty list above. Both
    // must lead to the same clip mask.
    none.head.beardElements.beardBoolElements.assign(16, {});
    styles.beardManager->SetBeardShape(none);
    EXPECT_EQ(styles.beardManager->bodyComponents[0]->mesh->GetPropertyBlock(0).GetTexture("_ClipMask"), mask);
}

// Two looks are loaded back to back: the first waits for a slow picture, the second has no motive.
// The late picture must not end up on the second look's cloth.
TEST_F(EditorScene, ASlowMotiveDoesNotLandOnANewerLook) {
    Open();
    StyleObjectHandler& styles = *StyleObjectHandler::Instance();
    const std::string print = model::ClothMotives().front();
    styles.MotiveList.push_back(
        {.uid = "slow", .url = model::AppConfig::StorageUrl() + "/Avatars/Motives/" + print + ".png"});
    // The long delay is in place for the first load and taken back before the second, so the older
    // request is the one still open.
    app->device->delay = 2;
    model::AvatarPreset printed;
    printed.body.cloth.emplace().motive = "slow";
    AppHandler::Instance()->LoadAvatarPrefab(printed);
    app->device->delay = 0.005;
    model::AvatarPreset plain;
    plain.body.cloth.emplace();
    AppHandler::Instance()->LoadAvatarPrefab(plain);
    // Runs well past the delay of 2, so a picture that still landed would be visible by now.
    sim.Run(4s);
    // Cloth without a motive shows the black texture, and no current motive is left behind.
    EXPECT_EQ(ShaderHandler::Instance()->clothMaterial->GetTexture("_MapMotive"), graphics::Texture::Black());
    EXPECT_FALSE(styles.currentMotive);
}

TEST_F(EditorScene, LoadsRaiseTheirNoticeAndAStyleKeepsTheShapes) {
    Open();
    int done = 0;
    // Counts finished loads. Loading the same look twice must raise the notice twice, so a
    // repeated load is not skipped silently.
    AppHandler::onLoadAvatarPrefabDone().Add([&] { ++done; });
    model::AvatarPreset look;
    look.head.shapes = {{"fs_round", 60}};
    AppHandler::Instance()->LoadAvatarPrefab(look);
    sim.Run(200ms);
    AppHandler::Instance()->LoadAvatarPrefab(look);
    sim.Run(1s);
    EXPECT_EQ(done, 2);
    model::AvatarPreset style;
    // The style asks for 10 on a shape that the look has set to 60. The 60 must stay, as a style
    // does not change the face.
    style.head.shapes = {{"fs_round", 10}};
    AppHandler::Instance()->LoadStyle(style);
    sim.Run(1s);
    EXPECT_FLOAT_EQ(FaceWeight("fs_round"), 60);
    EXPECT_TRUE(JsonHandler::Instance()->currentAvatarStyleObj);

    // The make-up menu closes the avatar's eyes, and going to the face menu opens them again.
    AppHandler::Instance()->MenuButtonPressed("Makeup");
    sim.Run(1s);
    EXPECT_FLOAT_EQ(FaceWeight("eo1_eyesClosed"), 100);
    AppHandler::Instance()->MenuButtonPressed("Face");
    sim.Run(1s);
    EXPECT_FLOAT_EQ(FaceWeight("eo1_eyesClosed"), 0);
}

TEST_F(EditorScene, ProductionLimitsIdentitiesToFiveOutsideTheDesktopViewer) {
    Open();
    AppHandler& app = *AppHandler::Instance();
    model::AppConfig::SetDevelopmentBranch(model::DevelopmentBranchEnum::Development);
    EXPECT_EQ(app.IdentityLimit(), AppHandler::kNoLimit);
    model::AppConfig::SetDevelopmentBranch(model::DevelopmentBranchEnum::Production);
    EXPECT_EQ(app.IdentityLimit(), 5);
    // This flag lifts the limit even in production. It is reset below, because the export check
    // needs the limit of five.
    app.isEditor = true;
    EXPECT_EQ(app.IdentityLimit(), AppHandler::kNoLimit);
    app.isEditor = false;

    // Five entries already fill the limit, so the next new identity has to be refused.
    AvatarApiHandler::Instance()->identityUidList.resize(5);
    std::vector<model::SystemSoundsEnum> sounds;
    // The payload travels as std::any, and any_cast throws unless it holds exactly this enum type.
    core::Signals::Add("PlaySystemSound", {&app, [&](const std::string&, const std::any& payload) {
                                               sounds.push_back(std::any_cast<model::SystemSoundsEnum>(payload));
                                           }});
    calls.clear();
    sim.Await(JsonHandler::Instance()->ExportIdentityToJson(false));
    EXPECT_EQ(sounds, std::vector{model::SystemSoundsEnum::LimitReached});
    // The refusal comes before any request: the user hears the sound and nothing is stored.
    EXPECT_EQ(Count("PUT /avatar/identities"), 0u);
}

// Starts the second capture before the first is finished. Each task must return its own texture,
// while the shared screenshotTexture field ends up holding the later one, so a caller should keep
// the task's result and not read the field.
TEST_F(EditorScene, EachCaptureHandsBackThePictureItDrew) {
    Open();
    ScreenshotHandler& screenshots = *ScreenshotHandler::Instance();
    Task<ScreenshotHandler::Texture> first = screenshots.CaptureScreenshot(ScreenshotType::Prefab, {}, {}, false);
    Task<ScreenshotHandler::Texture> second = screenshots.CaptureScreenshot(ScreenshotType::Prefab, {}, {}, false);
    sim.RunUntil([&] { return first.IsDone() && second.IsDone(); });
    ASSERT_TRUE(first.Result());
    EXPECT_EQ(first.Result()->Width(), 512);
    EXPECT_NE(first.Result(), second.Result());
    EXPECT_EQ(screenshots.screenshotTexture, second.Result());
}

// While the camera with the isolating component draws, its target moves to a layer left out of the
// picture; for other cameras it stays on the default layer.
TEST_F(EditorScene, AnIsolatedObjectLeavesOnlyItsOwnCamerasPictures) {
    Open();
    scene::Node& shown = scene::Build("Shown", [](scene::Node& root) {
        root.Add<graphics::MeshRenderer>();
        root.AddChild("Hidden").Add<graphics::MeshRenderer>().GetNode().SetActive(false);
    });
    scene::Node& hidden = *shown.Find("Hidden");
    // The cameras are disabled so that they draw when asked below and not with each frame, which
    // would add entries to the list.
    const auto camera = [](std::string name) -> graphics::Camera& {
        scene::Node& node =
            scene::Build(std::move(name), [](scene::Node& root) { root.Add<graphics::Camera>().SetEnabled(false); });
        return *node.Get<graphics::Camera>();
    };
    graphics::Camera& own = camera("Own");
    graphics::Camera& other = camera("Other");
    own.GetNode().Add<ScreenshotIsolateRender>().targetObjects = {shown};
    std::vector<int> seen;
    // Notes both layers at the moment a camera begins, two entries a picture: four in all, the
    // first pair from the isolating camera and the second from the other.
    graphics::CameraEvents::Current().OnBegin.Add([&](graphics::Camera&) {
        seen.push_back(shown.Layer());
        seen.push_back(hidden.Layer());
    });
    ScreenShotManager::CaptureCameraToTexture(16, 16, own);
    ScreenShotManager::CaptureCameraToTexture(16, 16, other);
    // An inactive renderer stays where it is; after the picture all is as before.
    EXPECT_EQ(seen, (std::vector{scene::layer::kDoNotCapture, scene::layer::kDefault, scene::layer::kDefault,
                                 scene::layer::kDefault}));
    // The move lasts for the picture only; afterwards the target is back on its old layer.
    EXPECT_EQ(shown.Layer(), scene::layer::kDefault);
}

TEST_F(EditorScene, TheSwitcherCarriesTheMainColourToTheActivePath) {
    Open();
    RegisterSwitchableShaders();
    scene::Node& node = scene::Build("Switched", [](scene::Node& root) {
        auto& renderer = root.Add<graphics::MeshRenderer>();
        // One material for each case: a standard one to convert, one with the error shader, and
        // one the switcher has to leave alone.
        renderer.materials = {std::make_shared<graphics::Material>(ShaderSwitcher::kBuiltinStandard),
                              std::make_shared<graphics::Material>(ShaderSwitcher::kInternalError),
                              std::make_shared<graphics::Material>(graphics::shader::kUnlit)};
        renderer.materials[0]->SetColor("_Color", kRed);
    });
    auto& switcher = node.Add<ShaderSwitcher>();
    // The check for the render pipeline is a replaceable function, so the test can choose either
    // path.
    switcher.isRenderPipeline = [] { return true; };
    switcher.UpdateShaders();
    // A reference to the renderer's own list, so the checks after the second update see the new
    // shaders.
    const auto& materials = node.Get<graphics::MeshRenderer>()->materials;
    EXPECT_EQ(materials[0]->GetShader().name, ShaderSwitcher::kUrpLit);
    // The colour was set as "_Color" and is read as "_BaseColor": the two shaders name it
    // differently, so it has to be copied across.
    EXPECT_EQ(materials[0]->GetColor("_BaseColor"), kRed);
    // On this path the error material is left as it is.
    EXPECT_EQ(materials[1]->GetShader().name, ShaderSwitcher::kInternalError);
    EXPECT_EQ(materials[2]->GetShader().name, graphics::shader::kUnlit);
    switcher.isRenderPipeline = [] { return false; };
    // Going back restores the standard shader, and on this path the error material is given it as
    // well.
    switcher.UpdateShaders();
    EXPECT_EQ(materials[0]->GetShader().name, ShaderSwitcher::kBuiltinStandard);
    EXPECT_EQ(materials[1]->GetShader().name, ShaderSwitcher::kBuiltinStandard);
    EXPECT_EQ(std::ranges::count(switcher.shaders, std::string("error"), &ShaderItemStruct::name), 2);
}

}  // namespace
}  // namespace atrium::editor::test
