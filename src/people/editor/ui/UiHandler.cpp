/*
 * Builds the desktop editor's configuration panel and fills the rows of saved looks. `_start`
 * waits for the application and the back end, and subscribes to the look events only on the
 * desktop. `GeneratePanelContainers` rebuilds everything in a fixed order: containers from the
 * declaration, then selection and preset grids, then fixed widgets that are placed into containers
 * found by name. `elementContainerList` ties these steps together, and `GenerateConfigPanel` later
 * shows and hides its entries. The remaining methods add buttons to the rows of looks, empty those
 * rows and scroll them.
 */
#include "people/editor/ui/UiHandler.h"

#include "people/avatar_api/api/AvatarApiFacade.h"
#include "people/editor/api/AvatarApiHandler.h"
#include "people/editor/app/AppHandler.h"
#include "people/editor/capture/ScreenshotHandler.h"
#include "people/editor/look/JsonHandler.h"
#include "people/editor/mirrorpanel/AvatarPresetButton.h"
#include "people/editor/shaders/ShaderHandler.h"
#include "people/editor/shapes/BlendshapeHandler.h"
#include "people/editor/styles/StyleObjectHandler.h"
#include "people/editor/styles/StyleObjectListHandler.h"
#include "people/editor/widgets/WidgetTemplates.h"
#include "platform/canvas/Build.h"
#include "platform/canvas/Controls.h"
#include "platform/canvas/Layout.h"
#include "platform/canvas/ScrollView.h"
#include "platform/scene/Scenes.h"

namespace atrium::editor {

namespace {

// Walks a copy of the child list, because destroying a child may change the row's own list during
// the loop.
void DestroyChildren(const Ref<scene::Node>& row) {
    if (!row) return;
    for (const Ref<scene::Node>& child : std::vector(row->Children())) {
        if (child) child->Destroy();
    }
}

using Rows = std::vector<SliderDataElement>;

/// While only the pictures of saved looks are refreshed, no buttons are added.
bool IsUpdateOnly() {
    const Ref<ScreenshotHandler> screenshots = ScreenshotHandler::Instance();
    return screenshots && screenshots->isUpdateOnly;
}

// Hair and beard share these rows and differ only in the first one: the reflection slider runs
// from 0 to 10 for a beard and from 0 to 1 for hair. The order here is the order on the panel.
Rows HairRows(bool beard) {
    return {{"_IntensityReflection", "Intensity Reflection", 0, beard ? 10 : 1},
            {"_IntensitySmoothness", "Intensity Smoothness", 0, 10},
            {"_IntensityOcclusion", "Intensity Occlusion", 0, 1},
            {"_IntensityFresnel", "Intensity Fresnel", 0, 1},
            {"_IntensityStrands", "Intensity Strands", 0, 1},
            {"_IntensityAlphaClip", "Intensity Alpha Clip", 0, 1},
            {"_BrightnessRoot", "Helligkeit Root", 0, 1},
            {"_BrightnessMid", "Helligkeit Mid", 0, 1},
            {"_BrightnessTip", "Helligkeit Tip", 0, 1}};
}

}  // namespace

// Each of these names is one that `_createSelectionContainers` maps to a product list. The
// comparison is exact, so a name changed here must change there too, or its grid stays empty.
const std::vector<std::string> UiHandler::kShopMenu = {"LipstickPreset", "HaircolorPreset", "HaircutPreset",
                                                       "ClothPreset",    "NailpaintPreset", "HeadWearPreset",
                                                       "EyeWearPreset"};
// Each row gives the label, the element name and the layer of one beard switch, and the rows
// appear on the panel in this order. The layer is stored and not taken from the position: the
// twelve named rows cover layers 0 to 11 once each, but "Beard Moustache", with layer 0, comes
// after eight others.
const std::vector<BeardData> UiHandler::_beardElementData = {{"", "", 11},
                                                             {"", "", 11},
                                                             {"", "", 11},
                                                             {"", "", 11},
                                                             {"Beard Top Side Hair", "_BeardTopSideHair", 8},
                                                             {"Beard Top Side Burn", "_BeardTopSideBurn", 9},
                                                             {"Beard Side", "_BeardSide", 10},
                                                             {"Beard Cheek", "_BeardCheek", 11},
                                                             {"Beard Moustache Fly", "_BeardMoustacheFly", 4},
                                                             {"Beard Tiny Chin", "_BeardTinyChin", 5},
                                                             {"Beard Goat", "_BeardGoat", 6},
                                                             {"Beard Chin Wide", "_BeardChinWide", 7},
                                                             {"Beard Moustache", "_BeardMoustache", 0},
                                                             {"Beard Moustache Wide", "_BeardMoustacheWide", 1},
                                                             {"Beard Moustache Extend", "_BeardMoustacheExtend", 2},
                                                             {"Beard Moustache Pipes", "_BeardMoustachePipes", 3}};
const std::vector<SliderDataElement> UiHandler::_beardShaderData = HairRows(true);
const std::vector<SliderDataElement> UiHandler::_hairShaderData = HairRows(false);
// These two rows stand in the hair colour container but are created with the skin shader mode,
// which is why they are kept apart from `_hairShaderData`: one table is always built with one
// mode.
const std::vector<SliderDataElement> UiHandler::_hairSkinShaderData = {
    {"_IntensityHairShadow", "Intensity Hair Shadow", 0, 1}, {"_AoHaareChooser", "Ao Hair Chooser", 0, 3}};
const std::vector<SliderDataElement> UiHandler::_skinMakeUpCheekData = {
    {"_IntensityMakeUpCheekBone", "Intensity MakeUp Cheeks Bone", 0, 1},
    {"_IntensityMakeUpCheek", "Intensity MakeUp Cheeks", 0, 1}};
const std::vector<SliderDataElement> UiHandler::_skinMakeUpEyesData = {
    {"_IntensityMakeUpEyesOutterCrease", "Intensity MakeUp Eyes Outer Crease", 0, 1},
    {"_IntensityMakeUpEyesInnerCrease", "Intensity MakeUp Eyes Inner Crease", 0, 1},
    {"_IntensityMakeUpEyesLid", "Intensity MakeUp Eyes Lid", 0, 1},
    {"_IntensityMakeUpEyesLowerLid", "Intensity MakeUp Eyes Lower Lid", 0, 1},
    {"_IntensityMakeUpEyesConjunctiva", "Intensity MakeUp Eyes Conjunctiva", 0, 1}};
// `_IntensityFresnel`, `_IntensityReflection` and `_IntensitySmoothness` also occur in the hair
// tables. The slider mode passed along with the table tells them apart, so a row must not be moved
// to another table by its property name alone.
const std::vector<SliderDataElement> UiHandler::_skinDevData = {
    {"_IntensitySSS", "Intensity SSS", 0, 1},
    {"_IntensityFresnel", "Intensity Fresnel", 0, 1},
    {"_IntensityReflection", "Intensity Reflection", 0, 1},
    {"_IntensitySmoothness", "Intensity Smoothness", 0, 10}};
const std::vector<SliderDataElement> UiHandler::_clothShaderSliderData = {
    {"_IntensitySmoothness", "Intensity Smoothness", 0, 10},
    {"_IntensityReflection", "Intensity Reflection", 0, 1},
    {"_IntensityNormal", "Intensity Normal", 0, 1}};

Ref<UiHandler>& UiHandler::Instance() {
    return Slot<Ref<UiHandler>>();
}

void UiHandler::OnCreate() {
    if (!Instance()) Instance() = this;
}

void UiHandler::OnStart() {
    Run(_start());
}

Task<> UiHandler::_start() {
    // Everything below uses `AppHandler::Instance()` without a test, which holds only because this
    // wait requires the instance to exist and to have started.
    co_await Until([] { return bool(AppHandler::Instance()) && AppHandler::Instance()->HasStarted(); });
    // The desktop viewer turns VR mode off in the frame after the editor's start.
    co_await NextFrame();
    co_await NextFrame();
    const bool desktop = scene::FindScene("AvatarEditor 2D Viewer") && !AppHandler::Instance()->isVrMode;
    const Ref<AvatarApiHandler> api = AvatarApiHandler::Instance();
    if (desktop && api) {
        // The handlers are attached before the request for the current look further down, so that
        // events raised during it find them in place.
        _subscribe(true);
    } else {
        // In VR, or without an API handler, the panel is switched off and hears no look events.
        // The coroutine still goes on: with a handler present, the current look is requested below
        // even in VR.
        SetEnabled(false);
    }
    while (!avatar_api::AvatarApiFacade::IsInitialized()) co_await Seconds(0.2f);
    const Ref<JsonHandler> json = JsonHandler::Instance();
    // An empty name means that no look has arrived yet, so it is requested. This point is reached
    // only once the back end is initialized, which is checked five times a second.
    if (json && json->currentAvatarObj.name.empty()) {
        if (api) co_await api->GetCurrent();
    } else if (desktop) {
        // The look came before the panel: build it for that look.
        GeneratePanelContainers();
    }
}

void UiHandler::OnDestroy() {
    if (Instance() == this) Instance() = {};
    // The API handler may live longer than this panel, so its events must not keep handlers that
    // point here.
    if (_subscribed) _subscribe(false);
}

// Both branches must name the same five events with the same methods; one added to a single branch
// would stay attached or never be heard. The flag changes only when there is an API handler to
// work on, so it records what was really done.
void UiHandler::_subscribe(bool on) {
    const Ref<AvatarApiHandler> api = AvatarApiHandler::Instance();
    if (!api) return;
    _subscribed = on;
    if (on) {
        api->OnCurrentLoaded.Add(this, &UiHandler::_onCurrentLoaded);
        api->OnGetIdentityAll.Add(this, &UiHandler::GenerateIdentityPrefabPanel);
        api->OnUploadImgIdentity.Add(this, &UiHandler::GenerateIdentityPrefabPanel);
        api->OnGetStyleAll.Add(this, &UiHandler::GenerateStylePrefabPanel);
        api->OnUploadImgStyle.Add(this, &UiHandler::GenerateStylePrefabPanel);
    } else {
        api->OnCurrentLoaded.Remove(this, &UiHandler::_onCurrentLoaded);
        api->OnGetIdentityAll.Remove(this, &UiHandler::GenerateIdentityPrefabPanel);
        api->OnUploadImgIdentity.Remove(this, &UiHandler::GenerateIdentityPrefabPanel);
        api->OnGetStyleAll.Remove(this, &UiHandler::GenerateStylePrefabPanel);
        api->OnUploadImgStyle.Remove(this, &UiHandler::GenerateStylePrefabPanel);
    }
}

// Returns a container only if its name is unique. For no match the result is empty without a
// message, since callers use that to skip optional groups. With two matches neither is returned
// and an error is logged, so two controls that share one `srt` can no longer be reached by name,
// and `GenerateConfigPanel` leaves both hidden.
Ref<scene::Node> UiHandler::FindContainer(std::string_view name) const {
    Ref<scene::Node> found;
    int count = 0;
    for (const Ref<scene::Node>& container : elementContainerList) {
        if (container && container->name == name) {
            found = container;
            ++count;
        }
    }
    if (count == 1) return found;
    if (count > 1) Log::Error("The panel has {} containers named {}", count, name);
    return {};
}

// The new container is not entered in `elementContainerList`. The caller has to do that, or the
// container is never initialized, hidden or found.
scene::Node& UiHandler::InstantiateElementContainer(scene::Node& parent, const std::string& name) {
    return AddContainerElement(parent, name).GetNode();
}

void UiHandler::InstantiateTitleElement(scene::Node& parent, const std::string& text, bool random, bool reset) {
    TitleElement& title = AddTitleElement(parent);
    title.Init(text, random, reset);
    // The title opens its group.
    canvas::Button& open =
        canvas::AddButton(title.GetNode(), "Open", "", canvas::Place::TopLeft(0, 0, {200, 30}), Color(0, 0, 0, 0));
    // Only the first title of a container becomes its opener. "Cloth" gets a second title,
    // "Motive", later on; the button set by the first one stays.
    if (const Ref<ContainerUiElement> container = parent.Get<ContainerUiElement>(); container && !container->_button)
        container->SetButton(open);
}

// This form addresses a blendshape by its number, while the one below addresses a shader property
// by its name. Both take whole-number limits and hand them to the slider as floats.
void UiHandler::InstantiateSliderElement(scene::Node& parent, int id, const std::string& label, SliderMaterialMode mode,
                                         int from, int to) {
    AddSliderElement(parent, "SliderElement " + label).Init(id, label, mode, float(from), float(to));
}

void UiHandler::InstantiateSliderElement(scene::Node& parent, const SliderDataElement& data, SliderMaterialMode mode) {
    AddSliderElement(parent, "SliderElement " + data.nameValue)
        .Init(data.shaderValue, data.nameValue, mode, float(data.sliderFrom), float(data.sliderTo));
}

void UiHandler::InstantiateSwitchElement(scene::Node& parent, const std::string& label, const std::string& property,
                                         SwitchElementMode mode) {
    AddSwitchElement(parent).Init(label, property, mode);
}

void UiHandler::InstantiateColorElement(scene::Node& parent, const std::string& property, const std::string& label,
                                        const std::string& category, const Ref<ColorPickerUiElement>& picker,
                                        PickerMode mode, bool reset) {
    AddColorElement(parent).Init(property, label, category, picker, mode, reset);
}

// The mode arrives as a plain number and is cast without a check, so the caller must pass the
// value of an existing `SwatchArrayMode`, as the `swatches` helper in `_createFixedWidgets` does.
void UiHandler::InstantiateSwatchArray(scene::Node& parent, const std::string& label, int mode,
                                       const Ref<ColorPickerUiElement>& picker, bool reset) {
    AddSwatchArray(parent).Init(label, SwatchArrayUiElement::SwatchArrayMode(mode), picker, reset);
}

void UiHandler::InstantiateDropdownElement(scene::Node& parent, const std::string& property, const std::string& label,
                                           TextureModeCategory category, const std::vector<TextureObject>& textures) {
    AddDropdownElement(parent).Init(property, label, category, textures);
}

void UiHandler::InstantiateShopProduct(const std::vector<model::ShopProduct>& products, scene::Node& parent) {
    for (const model::ShopProduct& product : products) {
        // A copy of its own, so that the tile can change it.
        AddShopElement(parent, product.uid)
            .InitProductPreset(std::make_shared<model::ShopProduct>(FromValue<model::ShopProduct>(ToValue(product))));
    }
}

// The build.

void UiHandler::GeneratePanelContainers() {
    // Without a content node there is nowhere to build, and the steps below use it unchecked.
    if (!configPanelContent) return;
    DestroyChildren(configPanelContent);
    // The old containers have just been destroyed, so their entries must go too. Otherwise a
    // rebuild would find each name twice and `FindContainer` would refuse them all.
    elementContainerList.clear();
    // The shape lists and their counters are read by the next step, so they have to be loaded
    // first.
    if (const Ref<BlendshapeHandler> shapes = BlendshapeHandler::Instance()) shapes->LoadBlendShapes();
    CreateBlendshapeUiElements();
    _createSelectionContainers();
    // Comes last of the three, because it creates no containers and only fills those that the two
    // steps before it have entered in the list.
    _createFixedWidgets();
    for (const Ref<scene::Node>& container : elementContainerList) {
        if (!container) continue;
        // `Init` runs once the container has all its widgets, and before it is hidden. The
        // component is used without a test, so `elementContainerList` may hold only nodes made by
        // `InstantiateElementContainer`.
        container->Get<ContainerUiElement>()->Init();
        container->SetActive(false);
    }
}

// Turns each control of the declaration into a titled container named after its `srt`, then fills
// it according to the control's `name`. Without the declaration or the shapes nothing is made, and
// the later steps find fewer containers to fill.
void UiHandler::CreateBlendshapeUiElements() {
    const Ref<JsonHandler> json = JsonHandler::Instance();
    const Ref<BlendshapeHandler> shapes = BlendshapeHandler::Instance();
    if (!json || !shapes) return;
    for (const BodyPart& part : json->declarationObject.bodyParts) {
        for (const Category& category : part.category) {
            for (const Short& control : category.shorts) {
                scene::Node& container = InstantiateElementContainer(*configPanelContent, control.srt);
                InstantiateTitleElement(container, control.name, control.random, control.reset);
                // Entered before the widgets are made, because the eyebrow branch below may look
                // up this very container by name.
                elementContainerList.push_back(container);
                // "Body" takes every cloth shape, without a filter on the name. "Haircut" gets no
                // sliders in this step; `_createSelectionContainers` adds a grid of models to the
                // container "hcut".
                if (control.name == "Body") {
                    for (size_t i = 0; i < shapes->clothBlendShapeList.size(); ++i)
                        InstantiateSliderElement(container, int(i) + shapes->animSkinClothCounter,
                                                 shapes->clothBlendShapeList[i], SliderMaterialMode::bodyBlendshape, 0,
                                                 100);
                } else if (control.name == "Haircut") {
                } else if (control.name == "Eye Brows") {
                    // One group in the "hb" container, which may be all off.
                    const Ref<scene::Node> brows = FindContainer("hb");
                    // Falls back to the control's own container when "hb" is missing or not
                    // unique, so the buttons always have a group.
                    scene::Node& owner = brows ? *brows : container;
                    // An existing group is reused, so several eyebrow controls that share the
                    // owner also share one choice.
                    Ref<canvas::ToggleGroup> group = owner.Get<canvas::ToggleGroup>();
                    if (!group) group = owner.Add<canvas::ToggleGroup>();
                    group->allowSwitchOff = true;
                    for (size_t i = 0; i < shapes->avatarBlendShapeList.size(); ++i) {
                        const std::string& name = shapes->avatarBlendShapeList[i];
                        if (name.find("hb_") == std::string::npos) continue;
                        AddRadioButtonElement(container, name)
                            .Init(int(i) + shapes->animSkinAvatarCounter, name, group);
                    }
                } else {
                    const std::string prefix = control.srt + "_";
                    for (size_t i = 0; i < shapes->avatarBlendShapeList.size(); ++i) {
                        const std::string& name = shapes->avatarBlendShapeList[i];
                        // The text is looked for anywhere in the name, not just at its start. An
                        // `srt` of "no" searches for "no_" and would also take a shape called
                        // "nano_width", so short names need care.
                        if (name.find(prefix) == std::string::npos) continue;
                        InstantiateSliderElement(container, int(i) + shapes->animSkinAvatarCounter, name,
                                                 SliderMaterialMode::avatarBlendshape, 0, 100);
                    }
                }
            }
        }
    }
}

// Makes one titled grid for each name in `styleMenuList` and `presetMenuList`, and one more inside
// the haircut container of the declaration. A name that no list belongs to still gets its
// container and an empty grid, so the menu entry can be opened.
void UiHandler::_createSelectionContainers() {
    const Ref<StyleObjectListHandler> lists = StyleObjectListHandler::Instance();
    const Ref<StyleObjectHandler> styles = StyleObjectHandler::Instance();
    // A missing list leaves the grid empty. Every tile gets the hair colour picker, for headwear
    // and eyewear too.
    const auto packages = [&](VariantSelectionContainer& grid, const StyleObjectListHandler::List& list) {
        if (!list) return;
        for (const std::shared_ptr<model::ModelPackage>& package : list->packageList)
            AddVariantElement(grid.GetNode(), package->uid).Init(package->name, package, cpHair, true);
    };
    // The names are compared exactly, including case: "Headwear" matches here, while the preset
    // menu writes "HeadWearPreset".
    const auto listOf = [&](std::string_view name) -> StyleObjectListHandler::List {
        if (!lists) return nullptr;
        if (name == "Haircut") return lists->haircutList;
        if (name == "Headwear") return lists->headWearList;
        if (name == "Eyewear") return lists->eyeWearList;
        return nullptr;
    };
    // Returns the inner grid and not the container, so tiles are added below the title and
    // arranged by the grid.
    const auto container = [&](const std::string& name) -> VariantSelectionContainer& {
        scene::Node& made = InstantiateElementContainer(*configPanelContent, name);
        InstantiateTitleElement(made, name, false, false);
        elementContainerList.push_back(made);
        return AddVariantGrid(made, name);
    };
    for (const std::string& name : styleMenuList) {
        VariantSelectionContainer& grid = container(name);
        packages(grid, listOf(name));
        // Fabrics are textures and not model packages, so `listOf` has nothing for this name and
        // the tiles come from the texture list.
        if (name == kClothFabrics && styles) {
            for (const TextureObject& fabric : styles->TextureList)
                AddClothElement(grid.GetNode(), fabric.uid).Init(fabric);
        }
    }
    // "hcut" is made from the declaration in the step before. If it is absent, the haircuts appear
    // only where `styleMenuList` asks for them.
    if (const Ref<scene::Node> haircut = FindContainer("hcut"))
        packages(AddVariantGrid(*haircut, "Haircut"), listOf("Haircut"));
    for (const std::string& name : presetMenuList) {
        VariantSelectionContainer& grid = container(name);
        // Tested after the container is made, so without the style handler the preset menus still
        // exist, only empty.
        if (!styles) continue;
        // Points at the handler's own list to avoid copying it; `InstantiateShopProduct` then
        // makes a copy for each tile.
        const std::vector<model::ShopProduct>* products = name == "LipstickPreset"    ? &styles->lipstickShopProducts
                                                          : name == "HaircolorPreset" ? &styles->hairColorShopProducts
                                                          : name == "HaircutPreset"   ? &styles->haircutShopProducts
                                                          : name == "ClothPreset"     ? &styles->clothShopProducts
                                                          : name == "NailpaintPreset" ? &styles->nailpaintShopProducts
                                                          : name == "HeadWearPreset"  ? &styles->headWearShopProducts
                                                          : name == "EyeWearPreset"   ? &styles->eyeWearShopProducts
                                                                                      : nullptr;
        if (products) InstantiateShopProduct(*products, grid.GetNode());
    }
}

// Places the widgets whose properties are fixed in code. A group whose container is missing or not
// unique is skipped, so a shorter declaration or menu gives a smaller panel and no failure. Within
// a container, the order of the calls is the order on the panel.
void UiHandler::_createFixedWidgets() {
    using enum SliderMaterialMode;
    using Swatches = SwatchArrayUiElement::SwatchArrayMode;
    const Ref<StyleObjectHandler> styles = StyleObjectHandler::Instance();
    // Gives a plain pointer for use in the conditions below. The node stays alive because
    // `elementContainerList` holds it too.
    const auto in = [&](std::string_view name) -> scene::Node* {
        const Ref<scene::Node> container = FindContainer(name);
        return container.Get();
    };
    // One table, one mode: each property of the table is applied to the same shader.
    const auto rows = [&](scene::Node& parent, const std::vector<SliderDataElement>& table, SliderMaterialMode mode) {
        for (const SliderDataElement& row : table) InstantiateSliderElement(parent, row, mode);
    };
    const auto colour = [&](scene::Node& parent, const char* property, const char* label, const char* category,
                            const Ref<ColorPickerUiElement>& picker, PickerMode mode) {
        InstantiateColorElement(parent, property, label, category, picker, mode, true);
    };
    const auto swatches = [&](scene::Node& parent, const char* label, Swatches mode,
                              const Ref<ColorPickerUiElement>& picker) {
        InstantiateSwatchArray(parent, label, int(mode), picker, true);
    };
    if (scene::Node* skin = in("scol")) {
        colour(*skin, "_ColorSkin", "Color Skin", "skin", cpSkin, PickerMode::Avatar);
        InstantiateSwitchElement(*skin, "Frackles Toggle", "_Frackles", SwitchElementMode::Face);
        InstantiateSliderElement(*skin, {"_IntensityFracklesNose", "Intensity Frackles Nose", 0, 1}, skinShader);
        InstantiateSliderElement(*skin, {"_IntensityFracklesFace", "Intensity Frackles Face", 0, 1}, skinShader);
    }
    if (scene::Node* eyes = in("ecol")) colour(*eyes, "_ColorEyes", "Color Eyes", "skin", cpEye, PickerMode::Avatar);
    if (scene::Node* lips = in("lcol")) colour(*lips, "_ColorLips", "Color Lips", "skin", cpLip, PickerMode::Avatar);
    if (scene::Node* key = in("keycol"))
        colour(*key, "_KeyColor", "Key Color", "keyColor", cpKeyColor, PickerMode::KeyColor);
    if (scene::Node* makeup = in("Makeup")) {
        InstantiateSwitchElement(*makeup, "Make Up Toggle", "_MakeUp", SwitchElementMode::Face);
        // Cheeks and eyes share one picker but use different swatch modes, and each set of
        // swatches is followed directly by its own intensity sliders.
        swatches(*makeup, "Color MakeUp Cheeks", Swatches::Cheeks, cpMakeUp);
        rows(*makeup, _skinMakeUpCheekData, skinShader);
        swatches(*makeup, "Color MakeUp Eyes", Swatches::Eye, cpMakeUp);
        rows(*makeup, _skinMakeUpEyesData, skinShader);
    }
    if (scene::Node* lipstick = in("Lipstick")) {
        colour(*lipstick, "_ColorLipstick", "Color Lipstick", "skin", cpLipstick, PickerMode::Avatar);
        InstantiateSliderElement(*lipstick, {"_IntensityMakeUpLipstick", "Intensity MakeUp Lipstick", 0, 1},
                                 skinShader);
    }
    if (scene::Node* nails = in("Nails")) {
        InstantiateSwitchElement(*nails, "Nails Toggle", "_NailLack", SwitchElementMode::Face);
        colour(*nails, "_ColorNails", "Color Nails", "skin", cpNail, PickerMode::Avatar);
    }
    if (scene::Node* beard = in("Beard")) {
        InstantiateSwitchElement(*beard, "Facial Toggle", "_FacialHair", SwitchElementMode::Beard);
        InstantiateSwitchElement(*beard, "Top Hair", "_TopHair", SwitchElementMode::Face);
        for (const BeardData& row : _beardElementData)
            AddSwitchBeardElement(*beard).Init(row.name, row.elementName, row.layer);
    }
    if (scene::Node* beardColour = in("BeardCol")) {
        swatches(*beardColour, "Color Beard", Swatches::Beard, cpHair);
        rows(*beardColour, _beardShaderData, beardShader);
    }
    if (scene::Node* hair = in("hcol")) {
        swatches(*hair, "Color Hair", Swatches::Hair, cpHair);
        colour(*hair, "_ColorHairRoot", "Color Hair Root", "skin", cpHair, PickerMode::Avatar);
        // The same container takes rows for two shaders, so each table is passed with its own
        // mode.
        rows(*hair, _hairShaderData, hairShader);
        rows(*hair, _hairSkinShaderData, skinShader);
    }
    if (scene::Node* cloth = in("Cloth")) {
        colour(*cloth, "_ColorCloth", "Color Cloth", "cloth", cpCloth, PickerMode::Cloth);
        InstantiateSwitchElement(*cloth, "Secondary Color Toggle", "_SecondaryColorOn", SwitchElementMode::Cloth);
        colour(*cloth, "_SecondaryColor", "Secondary Color", "cloth", cpCloth, PickerMode::Cloth);
        // Only the two texture dropdowns need the style handler; the colours, switches and sliders
        // around them are made without it.
        if (styles) {
            InstantiateDropdownElement(*cloth, "_MapNormals", "NormalMap", TextureModeCategory::normal,
                                       styles->NormalList);
            InstantiateDropdownElement(*cloth, "_MapMaske", "MaskMap", TextureModeCategory::mask, styles->MaskList);
        }
        rows(*cloth, _clothShaderSliderData, bodyShader);
        InstantiateTitleElement(*cloth, "Motive", false, false);
        // The motive grid is made even without the style handler, and then stays empty under its
        // title.
        VariantSelectionContainer& motives = AddVariantGrid(*cloth, "ClothMotive");
        if (styles) {
            for (const TextureObject& motive : styles->MotiveList)
                AddMotiveElement(motives.GetNode(), motive.uid).Init(motive);
        }
    }
    // Returns to the skin container that was filled at the top, so these rows follow the freckle
    // sliders.
    if (scene::Node* skin = in("scol")) {
        colour(*skin, "_ColorSSS", "Color SSS", "skin", cpSSS, PickerMode::Avatar);
        rows(*skin, _skinDevData, skinShader);
    }
}

void UiHandler::GenerateConfigPanel(const std::string& category) {
    // Everything is hidden first, so switching categories never leaves a group of the previous one
    // on screen, and an unknown category shows an empty panel.
    for (const Ref<scene::Node>& container : elementContainerList) {
        if (container) container->SetActive(false);
    }
    static constexpr std::string_view kBodyParts[] = {"Skin", "Hair", "Head", "Face", "Body"};
    // A category outside these five is taken as the name of a single container, such as "Makeup"
    // or "ClothPreset", which is shown and opened. The five body parts have no container of their
    // own and are resolved through the declaration instead.
    if (std::ranges::find(kBodyParts, category) == std::end(kBodyParts)) {
        if (const Ref<scene::Node> container = FindContainer(category)) {
            container->SetActive(true);
            container->Get<ContainerUiElement>()->AnimOpen();
        }
        return;
    }
    const Ref<JsonHandler> json = JsonHandler::Instance();
    if (!json) return;
    for (const BodyPart& part : json->declarationObject.bodyParts) {
        if (part.NameLabel != category) continue;
        bool first = true;
        for (const Category& group : part.category) {
            for (const Short& control : group.shorts) {
                const Ref<scene::Node> container = FindContainer(control.srt);
                if (!container) continue;
                container->SetActive(true);
                const Ref<ContainerUiElement> group = container->Get<ContainerUiElement>();
                // All groups of a body part are visible, but only the first is opened; the others
                // are closed at once, without an animation. The flag changes only after a
                // container was found, so if the first control has none, the second is opened in
                // its place.
                first ? group->AnimOpen() : group->AnimCloseInstant();
                first = false;
            }
        }
        // The first part with a matching label ends the search; a second part with the same label
        // is not shown.
        return;
    }
}

// The node is added to the row first and then handed to the `avatarPresetButton` callback, which
// has to fill it. Without a callback the row gets a bare node with that name; without a row
// nothing is made.
void UiHandler::_addPresetButton(const Ref<scene::Node>& row, AvatarPresetButtonMode mode, const std::string& name,
                                 std::shared_ptr<graphics::Texture> image, const model::AvatarPreset& look) {
    if (!row) return;
    scene::Node& button = row->AddChild(name);
    if (avatarPresetButton) avatarPresetButton(button, mode, name, std::move(image), look);
}

void UiHandler::GenerateAvatarPrefabPanel(const std::string& valueStr, std::shared_ptr<graphics::Texture> valueImg,
                                          const model::AvatarPreset& look) {
    _addPresetButton(avatarPresetContainer, AvatarPresetButtonMode::Preset, valueStr, std::move(valueImg), look);
}

// Serves two events, the listing of identities and the upload of a picture. Each call adds one
// button, named after the look's uid and without an image, and does not check whether that look
// already has one.
void UiHandler::GenerateIdentityPrefabPanel(const model::AvatarPreset& look) {
    if (!IsUpdateOnly())
        _addPresetButton(avatarIdentityContainer, AvatarPresetButtonMode::Identity, look.uid, nullptr, look);
}

void UiHandler::GenerateStylePrefabPanel(const model::AvatarPreset& look) {
    if (!IsUpdateOnly()) _addPresetButton(avatarStyleContainer, AvatarPresetButtonMode::Style, look.uid, nullptr, look);
}

// Half a second passes before the jump, so buttons added in the meantime already belong to the
// content when the position is set.
Task<> UiHandler::ScrollToEnd() {
    co_await RealSeconds(0.5f);
    ScrollToOneOne();
}

void UiHandler::ScrollToOneOne() {
    // The position is a share of the scrollable range, so {1, 1} is one corner and {0, 0} the
    // opposite one, whatever the number of buttons.
    if (scrollRectIdentity) scrollRectIdentity->SetNormalizedPosition({1, 1});
}

void UiHandler::ScrollToZeroZero() {
    if (scrollRectIdentity) scrollRectIdentity->SetNormalizedPosition({0, 0});
}

// Empties the row but keeps the row itself, so later buttons can be added to the same node. The
// two methods below do the same for identities and styles.
void UiHandler::ResetAvatarPrefabPanel() {
    DestroyChildren(avatarPresetContainer);
}

void UiHandler::ResetIdentityPrefabPanel() {
    DestroyChildren(avatarIdentityContainer);
}

void UiHandler::ResetStylePrefabPanel() {
    DestroyChildren(avatarStyleContainer);
}

void UiHandler::ListFields(Fields& fields) {
    // `elementContainerList` is not among these fields; each run of `GeneratePanelContainers`
    // fills it anew.
    ATRIUM_FIELDS(configPanelContent, avatarPresetContainer, avatarIdentityContainer, avatarStyleContainer,
                  scrollRectIdentity, scrollRectStyle, cpEye, cpHair, cpLip, cpLipstick, cpMakeUp, cpSkin, cpSSS,
                  cpKeyColor, cpCloth, cpNail);
}

}  // namespace atrium::editor
