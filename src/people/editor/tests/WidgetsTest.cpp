#include "people/editor/presets/CustomColorPicker.h"
#include "people/editor/styles/StyleObjectListHandler.h"
#include "people/editor/tests/EditorFixture.h"
#include "people/editor/ui/UiHandler.h"
#include "people/editor/widgets/WidgetTemplates.h"
#include "platform/canvas/Build.h"
#include "platform/canvas/Controls.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/TextInput.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Texture.h"

namespace atrium::editor::test {
namespace {

/// The desktop editor, VR mode off, with a panel of the test's own widgets.
class Widgets : public EditorScene {
protected:
    void SetUp() override {
        Open();
        AppHandler::Instance()->isVrMode = false;
        panel = &canvas::AddScreenCanvas(BlendshapeHandler::Instance()->GetNode(), "Panel").GetNode();
    }
    scene::Node* panel = nullptr;
};

TEST_F(Widgets, ASliderWritesHundredthsShowsThemWithoutALeadingZeroAndKeepsRandomDrawsInRange) {
    BlendshapeHandler& shapes = *BlendshapeHandler::Instance();
    SliderElement& slider = AddSliderElement(*panel);
    slider.Init(shapes.GetBlendShapeIndexAvatar("fs_round"), "Round", SliderMaterialMode::avatarBlendshape, 0, 100);
    sim.Run(100ms);
    const struct {
        float set;
        float weight;
        const char* shown;
    } cases[] = {{0.5f, 0.5f, ".50"}, {12.125f, 12.12f, "12.12"}, {0.375f, 0.38f, ".38"}, {55.5f, 55.5f, "55.50"}};
    for (const auto& c : cases) {
        slider.slider->SetValue(c.set);
        EXPECT_FLOAT_EQ(FaceWeight("fs_round"), c.weight) << c.set;
        EXPECT_EQ(slider.textSliderValue->text, c.shown);
        EXPECT_EQ(slider.inputField->GetText(), c.shown);
    }
    slider.slider->SetValue(40);
    slider._OnValueChanged(-20);
    EXPECT_FLOAT_EQ(FaceWeight("fs_round"), 0);
    EXPECT_EQ(slider.textSliderValue->text, ".00");
    slider.inputField->SetText("many");
    EXPECT_FLOAT_EQ(slider.slider->GetValue(), 0);

    // A body slider draws no random value, and a reset puts a face shape back to 0.
    SliderElement& body = AddSliderElement(*panel, "BodyElement");
    body.Init(shapes.GetBlendShapeIndexCloth("fat"), "Build", SliderMaterialMode::bodyBlendshape, 0, 100);
    body.slider->SetValue(30);
    body.RandomValue();
    EXPECT_FLOAT_EQ(body.slider->GetValue(), 30);
    slider.slider->SetValue(70);
    AppHandler::ResetAllAction()();
    EXPECT_FLOAT_EQ(FaceWeight("fs_round"), 0);
    EXPECT_EQ(ContainerUiElement::OpenHeightOf(*panel), 2 * 60 + 20);
}

TEST_F(Widgets, AHairSwatchColoursHairAndBeardItsPickerFadesAwayAndResetAllClearsIt) {
    ShaderHandler& shaders = *ShaderHandler::Instance();
    const std::vector<Ref<ColorPickerUiElement>> pickers = AddColorPickers(*panel);
    ASSERT_EQ(pickers.size(), 10u);
    const Ref<ColorPickerUiElement> picker = pickers[5];
    SwatchArrayUiElement& hair = AddSwatchArray(*panel);
    hair.Init("Hair", SwatchArrayUiElement::SwatchArrayMode::Hair, picker, true);
    SwatchArrayUiElement& beard = AddSwatchArray(*panel, "BeardArray");
    beard.Init("Beard", SwatchArrayUiElement::SwatchArrayMode::Beard, picker, true);
    sim.Run(100ms);
    const Color plain = shaders.hairMaterial->GetColor("_ColorHairMain");

    // The beard's array opens the picker for the beards alone; the hair's then takes it over.
    beard.hairTopBtn->OnClick();
    EXPECT_EQ(picker->Mode(), PickerMode::Beard);
    hair.hairTopBtn->OnClick();
    EXPECT_TRUE(picker->GetNode().IsActive());
    EXPECT_EQ(picker->Mode(), PickerMode::Hair);
    const Color red{0.8f, 0.1f, 0.1f, 1};
    picker->colorPicker->Event(red);
    for (const auto* material : {&shaders.hairMaterial, &shaders.beardMaterial, &shaders.beardMaterialOpaque})
        EXPECT_EQ((*material)->GetColor("_ColorHairMain"), red);
    EXPECT_EQ(hair.hairTopImg->color, red);

    // Leaving the picker fades it away in 2 s; coming back within them keeps it.
    picker->OnPointerExit({});
    sim.Run(1s);
    picker->OnPointerEnter({});
    sim.Run(2500ms);
    EXPECT_TRUE(picker->GetNode().IsActive());
    EXPECT_FLOAT_EQ(picker->colorPickerImg->color.a, 1);
    picker->OnPointerExit({});
    sim.Run(2500ms);
    EXPECT_FALSE(picker->GetNode().IsActive());

    // A single button of the skin family resets from the default skin.
    ColorUiElement& root = AddColorElement(*panel);
    shaders.avatarMaterial->SetColor("_ColorHairRoot", red);
    root.Init("_ColorHairRoot", "Roots", "skin", pickers[0], PickerMode::Avatar, false);
    EXPECT_EQ(shaders.avatarMaterial->GetColor("_ColorHairRoot"),
              shaders.defaultAvatarMaterial->GetColor("_ColorHairRoot"));
    root.colorButton->OnClick();
    EXPECT_TRUE(pickers[0]->GetNode().IsActive());
    EXPECT_EQ(pickers[0]->currentShaderId, "_ColorHairRoot");

    // The beard's reset takes the hair as it is now; reset-all puts the hair's default back.
    beard.Reset();
    EXPECT_EQ(shaders.beardMaterial->GetColor("_ColorHairMain"), red);
    AppHandler::ResetAllAction()();
    EXPECT_EQ(shaders.hairMaterial->GetColor("_ColorHairMain"), plain);
    EXPECT_EQ(hair.hairTopImg->color, plain);
}

TEST_F(Widgets, AHaircutTileIsFramedAndWornAndResetAllUnframesIt) {
    StyleObjectListHandler& lists = *StyleObjectListHandler::Instance();
    VariantSelectionContainer& grid = AddVariantGrid(*panel, "Haircut");
    std::vector<Ref<VariantSelectionUiElement>> tiles;
    for (const auto& package : lists.haircutList->packageList) {
        if (package->file.empty()) continue;
        VariantSelectionUiElement& tile = AddVariantElement(grid.GetNode(), package->uid);
        tile.Init(package->name, package, {}, true);
        tiles.push_back(tile);
        if (tiles.size() == 2) break;
    }
    ASSERT_EQ(tiles.size(), 2u);
    sim.Run(100ms);
    tiles[1]->itemButton->OnClick();
    sim.Run(500ms);
    EXPECT_TRUE(tiles[1]->selectionBorderImg->IsActiveSelf());
    EXPECT_FALSE(tiles[0]->selectionBorderImg->IsActiveSelf());
    EXPECT_TRUE(StyleObjectHandler::Instance()->currentHaircut);
    grid._InputFieldOnValueChanged(tiles[0]->tag);
    EXPECT_TRUE(tiles[0]->GetNode().IsActiveSelf());
    grid._InputFieldOnValueChanged("no such cut");
    EXPECT_FALSE(tiles[0]->GetNode().IsActiveSelf());
    grid._InputFieldOnValueChanged("");
    EXPECT_TRUE(tiles[1]->GetNode().IsActiveSelf());
    AppHandler::ResetAllAction()();
    EXPECT_FALSE(tiles[1]->selectionBorderImg->IsActiveSelf());

    // The colour button, hidden at first, opens the panel's hair picker on the key colour.
    const std::vector<Ref<ColorPickerUiElement>> pickers = AddColorPickers(*panel);
    const Ref<UiHandler> ui = &panel->Add<UiHandler>([&](UiHandler& handler) { handler.cpHair = pickers[5]; });
    EXPECT_FALSE(tiles[0]->colorButton->GetNode().IsActiveSelf());
    tiles[0]->colorButton->OnClick();
    EXPECT_TRUE(ui->cpHair->GetNode().IsActive());
    EXPECT_EQ(ui->cpHair->currentShaderId, "_ColorBase");
    EXPECT_EQ(ui->cpHair->Mode(), PickerMode::KeyColor);
    EXPECT_EQ(ui->cpHair->currentButtonImg, tiles[0]->colorButtonImg);
}

TEST_F(Widgets, SwitchesFollowTheSkinAndTheBeardsMasterSwitchRestsTheRegions) {
    ShaderHandler& shaders = *ShaderHandler::Instance();
    graphics::Material& skin = *shaders.avatarMaterial;
    ContainerUiElement& container = AddContainerElement(*panel, "Beard");
    SwitchElement& master = AddSwitchElement(container.GetNode());
    master.Init("Facial Toggle", "_FacialHair", SwitchElementMode::Beard);
    SwitchElement& top = AddSwitchElement(container.GetNode());
    top.Init("Top Hair", "_TopHair", SwitchElementMode::Face);
    SwitchBeardElement& goat = AddSwitchBeardElement(container.GetNode());
    goat.Init("Beard Goat", "_BeardGoat", 6);
    SwitchBeardElement& empty = AddSwitchBeardElement(container.GetNode());
    empty.Init("", "", 11);
    sim.Run(100ms);

    // A switch is on while its property is 0, and leaves values between alone; a region is on near 1.
    const struct {
        float value;
        bool on;
    } cases[] = {{1, false}, {0.5f, false}, {0, true}};
    for (const auto& c : cases) {
        skin.SetFloat("_TopHair", c.value);
        AppHandler::onLoadAvatarPrefabDone()();
        EXPECT_EQ(top.toggle->IsOn(), c.on) << c.value;
    }
    skin.SetFloat("_BeardGoat", 0.9995f);
    AppHandler::onLoadAvatarPrefabDone()();
    EXPECT_TRUE(goat.switchToggle->IsOn());
    EXPECT_TRUE(goat.radioObj->IsActiveSelf());
    goat.radioToggle->SetOn(true);
    EXPECT_TRUE(StyleObjectHandler::Instance()->GetBeardButtonClicked("_BeardGoat"));
    // Off, the region's 3D beard goes too.
    goat.switchToggle->SetOn(false);
    EXPECT_FLOAT_EQ(skin.GetFloat("_BeardGoat"), 0);
    EXPECT_FALSE(goat.radioObj->IsActiveSelf());
    EXPECT_FALSE(StyleObjectHandler::Instance()->GetBeardButtonClicked("_BeardGoat"));
    // The beard look's flags follow the rows, the empty one too.
    const auto& flags = StyleObjectHandler::Instance()->beardLook.identity.head.beardElements.beardBoolElements;
    EXPECT_TRUE(std::ranges::any_of(flags, [](const auto& flag) { return flag.n.empty(); }));
    const size_t laidOut = flags.size();
    // Rows built on an empty list lay it out in their order, the empty ones too; a second build adds nothing.
    StyleObjectHandler::Instance()->beardLook.identity.head.beardElements.beardBoolElements.clear();
    ContainerUiElement& rows = AddContainerElement(*panel, "BeardRows");
    ContainerUiElement& again = AddContainerElement(*panel, "BeardRowsAgain");
    for (ContainerUiElement* group : {&rows, &again}) {
        for (const char* name : {"", "", "_BeardSide", "_BeardCheek"})
            AddSwitchBeardElement(group->GetNode()).Init("", name, 0);
    }
    ASSERT_EQ(flags.size(), 4u) << laidOut;
    EXPECT_EQ(flags[1].n, "");
    EXPECT_EQ(flags[3].n, "_BeardCheek");

    // With the master switch on, the others rest and say so by their colour.
    master.toggle->SetOn(false);
    master.toggle->SetOn(true);
    EXPECT_FLOAT_EQ(skin.GetFloat("_FacialHair"), 0);
    EXPECT_FALSE(top.toggle->interactable);
    EXPECT_FALSE(goat.switchToggle->interactable);
    EXPECT_EQ(goat.switchCheckmarkImg->color, goat.deactiveColor);
    master.toggle->SetOn(false);
    EXPECT_TRUE(top.toggle->interactable && goat.radioToggle->interactable);

    // Three widgets and a grid of four products: 3 × 60 + (30 + 4 × 55) + 20 high when open.
    scene::Node& group = AddContainerElement(*panel, "Shop").GetNode();
    for (int i = 0; i < 3; ++i) AddSwitchElement(group);
    VariantSelectionContainer& grid = AddVariantGrid(group, "LipstickPreset");
    for (int i = 0; i < 4; ++i) AddShopElement(grid.GetNode(), fmt::format("Product{}", i));
    ContainerUiElement& shop = *group.Get<ContainerUiElement>();
    shop.Init();
    EXPECT_FLOAT_EQ(shop.openHeight, 450);
    shop.AnimCloseInstant();
    EXPECT_FLOAT_EQ(group.Get<canvas::RectTransform>()->Size().y, shop.closedHeight);
}

TEST_F(Widgets, TheClothDropdownPutsItsFirstMapOnAndFollowsTheLook) {
    StyleObjectHandler& styles = *StyleObjectHandler::Instance();
    ASSERT_GE(styles.MaskList.size(), 2u);
    DropdownElement& masks = AddDropdownElement(*panel);
    masks.Init("_MapMaske", "MaskMap", TextureModeCategory::mask, styles.MaskList);
    EXPECT_EQ(masks.dropdown->Options().size(), styles.MaskList.size());
    ASSERT_TRUE(styles.currentMask);
    EXPECT_EQ(styles.currentMask->uid, styles.MaskList.front().uid);
    sim.Run(500ms);
    EXPECT_TRUE(ShaderHandler::Instance()->clothMaterial->GetTexture("_MapMaske"));
    // A look with another map shows it without applying anything again.
    styles.currentMask = styles.MaskList[1];
    AppHandler::onLoadAvatarPrefabDone()();
    EXPECT_EQ(masks.dropdown->GetValue(), 1);
    // An empty list offers and applies nothing.
    DropdownElement& none = AddDropdownElement(*panel);
    none.Init("_MapNormals", "NormalMap", TextureModeCategory::normal, {});
    EXPECT_TRUE(none.dropdown->Options().empty());
    EXPECT_FALSE(none.Selected());
}

TEST_F(Widgets, AShopPictureFolderIsOnlyNamedByOnePathComponentEach) {
    const struct {
        const char* category;
        const char* variant;
        bool named;
    } cases[] = {{"Cloth", "teal", true}, {"..", "teal", false}, {"Cloth", "../../x", false},
                 {"", "a", false},        {"Cloth", ".", false}, {"Cloth/..", "a", false}};
    for (const auto& c : cases) {
        model::VirtualGood good;
        good.category = c.category;
        good.variantUid = c.variant;
        EXPECT_EQ(ShopVariantSelectionUiElement::VariantFolder(good).has_value(), c.named) << c.category << c.variant;
    }
    // Eyewear whose package the list does not know keeps a blank picture.
    auto product = std::make_shared<model::ShopProduct>();
    product->name = "Lost shades";
    product->virtualGood = std::make_shared<model::VirtualGood>();
    product->virtualGood->category = "EyeWear";
    product->virtualGood->packageUid = "no such package";
    ShopVariantSelectionUiElement& tile = AddShopElement(AddVariantGrid(*panel, "EyeWear").GetNode(), "Lost");
    tile.InitProductPreset(product);
    ASSERT_TRUE(tile.itemImage->texture);
    EXPECT_EQ(tile.itemImage->texture->Width(), 512);
}

}  // namespace
}  // namespace atrium::editor::test
