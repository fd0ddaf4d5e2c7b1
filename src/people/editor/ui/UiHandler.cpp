#include "people/editor/ui/UiHandler.h"

#include "people/avatar_api/api/AvatarApiFacade.h"
#include "people/editor/api/AvatarApiHandler.h"
#include "people/editor/app/AppHandler.h"
#include "people/editor/capture/ScreenshotHandler.h"
#include "people/editor/look/JsonHandler.h"
#include "people/editor/shaders/ShaderHandler.h"
#include "people/editor/shapes/BlendshapeHandler.h"
#include "people/editor/styles/StyleObjectHandler.h"
#include "people/editor/styles/StyleObjectListHandler.h"
#include "people/editor/widgets/WidgetTemplates.h"
#include "platform/canvas/Build.h"
#include "platform/canvas/Controls.h"
#include "platform/canvas/Layout.h"
#include "platform/scene/Scenes.h"

namespace atrium::editor {

namespace {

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

std::vector<std::shared_ptr<graphics::Material>> MaterialsOf(SliderMaterialMode mode) {
    const Ref<ShaderHandler> shaders = ShaderHandler::Instance();
    if (!shaders) return {};
    switch (mode) {
        case SliderMaterialMode::skinShader: return {shaders->avatarMaterial};
        case SliderMaterialMode::hairShader:
            return {shaders->hairMaterial, shaders->beardMaterial, shaders->beardMaterialOpaque};
        case SliderMaterialMode::beardShader: return {shaders->beardMaterial, shaders->beardMaterialOpaque};
        case SliderMaterialMode::bodyShader: return {shaders->clothMaterial};
        default: return {};
    }
}

void SetFloat(SliderMaterialMode mode, const std::string& property, float value) {
    for (const auto& material : MaterialsOf(mode)) {
        if (material && std::isfinite(value)) material->SetFloat(property, value);
    }
}

float GetFloat(SliderMaterialMode mode, const std::string& property) {
    const auto materials = MaterialsOf(mode);
    return materials.empty() || !materials.front() ? 0 : materials.front()->GetFloat(property);
}

}  // namespace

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
const std::vector<SliderDataElement> UiHandler::_skinDevData = {
    {"_IntensitySSS", "Intensity SSS", 0, 1},
    {"_IntensityFresnel", "Intensity Fresnel", 0, 1},
    {"_IntensityReflection", "Intensity Reflection", 0, 1},
    {"_IntensitySmoothness", "Intensity Smoothness", 0, 10}};
const std::vector<SliderDataElement> UiHandler::_clothShaderSliderData = {
    {"_IntensitySmoothness", "Intensity Smoothness", 0, 10},
    {"_IntensityReflection", "Intensity Reflection", 0, 1},
    {"_IntensityNormal", "Intensity Normal", 0, 1}};

// Containers.

void PanelContainer::Init() {
    int rows = 1;
    if (content) rows += int(content->Children().size());
    openHeight = float(rows) * kRowHeight;
    if (const Ref<canvas::RectTransform> rect = Get<canvas::RectTransform>())
        rect->SetSize({rect->Size().x, kRowHeight});
}

void PanelContainer::Open(bool animated) {
    if (animated) {
        for (const Ref<PanelContainer>& sibling : GetNode().Parent()->GetAllInChildren<PanelContainer>()) {
            if (sibling.Get() != this) sibling->Close();
        }
    }
    isOpen = true;
    if (content) content->SetActive(true);
    if (const Ref<canvas::RectTransform> rect = Get<canvas::RectTransform>())
        rect->SetSize({rect->Size().x, openHeight});
}

void PanelContainer::Close() {
    isOpen = false;
    if (content) content->SetActive(false);
    if (const Ref<canvas::RectTransform> rect = Get<canvas::RectTransform>())
        rect->SetSize({rect->Size().x, kRowHeight});
}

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
    co_await Until([] { return bool(AppHandler::Instance()) && AppHandler::Instance()->HasStarted(); });
    // The desktop viewer turns VR mode off in the frame after the editor's start.
    co_await NextFrame();
    co_await NextFrame();
    const bool desktop = scene::FindScene("AvatarEditor 2D Viewer") && !AppHandler::Instance()->isVrMode;
    const Ref<AvatarApiHandler> api = AvatarApiHandler::Instance();
    if (desktop && api) {
        api->OnCurrentLoaded.Add(this, &UiHandler::_onCurrentLoaded);
        _subscribed = true;
    } else {
        SetEnabled(false);
    }
    while (!avatar_api::AvatarApiFacade::IsInitialized()) co_await Seconds(0.2f);
    const Ref<JsonHandler> json = JsonHandler::Instance();
    if (json && json->currentAvatarObj.name.empty()) {
        if (api) co_await api->GetCurrent();
    } else if (desktop) {
        // The look came before the panel: build it for that look.
        GeneratePanelContainers();
    }
}

void UiHandler::OnDestroy() {
    if (Instance() == this) Instance() = {};
    if (_subscribed && AvatarApiHandler::Instance())
        AvatarApiHandler::Instance()->OnCurrentLoaded.Remove(this, &UiHandler::_onCurrentLoaded);
}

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

scene::Node& UiHandler::InstantiateElementContainer(scene::Node& parent, const std::string& name) {
    canvas::StackLayout& column = canvas::AddColumn(parent, name, canvas::Place::TopLeft(0, 0, {360, 34}), 2);
    auto& container = column.GetNode().Add<PanelContainer>();
    container.content =
        canvas::AddColumn(column.GetNode(), "Content", canvas::Place::TopLeft(0, 34, {360, 34}), 2).GetNode();
    return column.GetNode();
}

void UiHandler::InstantiateTitleElement(scene::Node& parent, const std::string& text, bool random, bool reset) {
    scene::Node& row = canvas::AddRow(parent, "Title", canvas::Place::TopLeft(0, 0, {360, 30})).GetNode();
    row.SetSiblingIndex(0);
    canvas::Button& title = canvas::AddButton(row, "Open", text, canvas::Place::TopLeft(0, 0, {186, 30}));
    const Ref<PanelContainer> container = parent.Get<PanelContainer>();
    title.OnClick.Add(container, [container] { container->isOpen ? container->Close() : container->Open(true); });
    if (random) canvas::AddButton(row, "Random", "Random", canvas::Place::TopLeft(0, 0, {86, 30}));
    if (reset) canvas::AddButton(row, "Reset", "Reset", canvas::Place::TopLeft(0, 0, {72, 30}));
}

void UiHandler::InstantiateSliderElement(scene::Node& parent, int id, const std::string& label, SliderMaterialMode mode,
                                         int from, int to) {
    AddSliderElement(parent, label).Init(id, label, mode, float(from), float(to));
}

void UiHandler::InstantiateSliderElement(scene::Node& parent, const SliderDataElement& data, SliderMaterialMode mode) {
    AddSliderElement(parent, data.nameValue)
        .Init(data.shaderValue, data.nameValue, mode, float(data.sliderFrom), float(data.sliderTo));
}

void UiHandler::InstantiateSwitchElement(scene::Node& parent, const std::string& label, const std::string& property,
                                         SliderMaterialMode mode) {
    canvas::Toggle& toggle = canvas::AddToggle(parent, label, label, canvas::Place::TopLeft(0, 0, {360, 30}));
    toggle.SetOn(GetFloat(mode, property) > 0.5f, canvas::Notify::No);
    toggle.OnValueChanged.Add(this, [mode, property](bool on) { SetFloat(mode, property, on ? 1.f : 0.f); });
}

// The build.

void UiHandler::GeneratePanelContainers() {
    if (!configPanelContent) return;
    DestroyChildren(configPanelContent);
    elementContainerList.clear();
    if (const Ref<BlendshapeHandler> shapes = BlendshapeHandler::Instance()) shapes->LoadBlendShapes();
    _createBlendshapeUiElements();
    _createSelectionContainers();
    _createFixedWidgets();
    for (const Ref<scene::Node>& container : elementContainerList) {
        if (!container) continue;
        container->Get<PanelContainer>()->Init();
        container->SetActive(false);
    }
}

void UiHandler::_createBlendshapeUiElements() {
    const Ref<JsonHandler> json = JsonHandler::Instance();
    const Ref<BlendshapeHandler> shapes = BlendshapeHandler::Instance();
    if (!json || !shapes) return;
    for (const BodyPart& part : json->declarationObject.bodyParts) {
        for (const Category& category : part.category) {
            for (const Short& control : category.shorts) {
                scene::Node& container = InstantiateElementContainer(*configPanelContent, control.srt);
                InstantiateTitleElement(container, control.name, control.random, control.reset);
                elementContainerList.push_back(container);
                scene::Node& content = *container.Get<PanelContainer>()->content;
                if (control.name == "Body") {
                    for (size_t i = 0; i < shapes->clothBlendShapeList.size(); ++i)
                        InstantiateSliderElement(content, int(i) + shapes->animSkinClothCounter,
                                                 shapes->clothBlendShapeList[i], SliderMaterialMode::bodyBlendshape, 0,
                                                 100);
                } else if (control.name == "Haircut") {
                } else if (control.name == "Eye Brows") {
                    // One group in the "hb" container, which may be all off.
                    const Ref<scene::Node> brows = FindContainer("hb");
                    scene::Node& owner = brows ? *brows : container;
                    Ref<canvas::ToggleGroup> group = owner.Get<canvas::ToggleGroup>();
                    if (!group) group = owner.Add<canvas::ToggleGroup>();
                    group->allowSwitchOff = true;
                    for (size_t i = 0; i < shapes->avatarBlendShapeList.size(); ++i) {
                        const std::string& name = shapes->avatarBlendShapeList[i];
                        if (name.find("hb_") == std::string::npos) continue;
                        const int id = int(i) + shapes->animSkinAvatarCounter;
                        canvas::Toggle& toggle =
                            canvas::AddToggle(content, name, name, canvas::Place::TopLeft(0, 0, {360, 30}));
                        toggle.SetOn(shapes->GetSliderValueFace(id) > 50, canvas::Notify::No);
                        toggle.SetGroup(group);
                        toggle.OnValueChanged.Add(
                            shapes, [shapes, id](bool on) { shapes->ChangeSliderValueFace(id, on ? 100.f : 0.f); });
                    }
                } else {
                    const std::string prefix = control.srt + "_";
                    for (size_t i = 0; i < shapes->avatarBlendShapeList.size(); ++i) {
                        const std::string& name = shapes->avatarBlendShapeList[i];
                        if (name.find(prefix) == std::string::npos) continue;
                        InstantiateSliderElement(content, int(i) + shapes->animSkinAvatarCounter, name,
                                                 SliderMaterialMode::avatarBlendshape, 0, 100);
                    }
                }
            }
        }
    }
}

void UiHandler::_createSelectionContainers() {
    const Ref<StyleObjectListHandler> lists = StyleObjectListHandler::Instance();
    const auto grid = [&](scene::Node& parent, const std::string& name,
                          const std::shared_ptr<model::StyleObjectList>& list) {
        scene::Node& cells =
            canvas::AddGrid(parent, name, {110, 30}, canvas::Place::TopLeft(0, 0, {360, 34})).GetNode();
        if (!list) return;
        for (const std::shared_ptr<model::ModelPackage>& package : list->packageList) {
            canvas::Button& cell = canvas::AddButton(cells, package->name, package->name);
            cell.OnClick.Add(this, [package] {
                if (const Ref<StyleObjectHandler> styles = StyleObjectHandler::Instance())
                    styles->ApplyStyle(package, package->defaultVariant);
            });
        }
    };
    const auto listOf = [&](std::string_view name) -> std::shared_ptr<model::StyleObjectList> {
        if (!lists) return nullptr;
        if (name == "Haircut") return lists->haircutList;
        if (name == "Headwear") return lists->headWearList;
        if (name == "Eyewear") return lists->eyeWearList;
        return nullptr;
    };
    for (const std::string& name : styleMenuList) {
        scene::Node& container = InstantiateElementContainer(*configPanelContent, name);
        InstantiateTitleElement(container, name, false, false);
        elementContainerList.push_back(container);
        grid(*container.Get<PanelContainer>()->content, name, listOf(name));
    }
    if (const Ref<scene::Node> haircut = FindContainer("hcut"))
        grid(*haircut->Get<PanelContainer>()->content, "Haircut", listOf("Haircut"));
    for (const std::string& name : presetMenuList) {
        scene::Node& container = InstantiateElementContainer(*configPanelContent, name);
        InstantiateTitleElement(container, name, false, false);
        elementContainerList.push_back(container);
        grid(*container.Get<PanelContainer>()->content, name, nullptr);
    }
}

void UiHandler::_createFixedWidgets() {
    using enum SliderMaterialMode;
    const auto in = [&](std::string_view name) -> scene::Node* {
        const Ref<scene::Node> container = FindContainer(name);
        return container ? container->Get<PanelContainer>()->content.Get() : nullptr;
    };
    const auto rows = [&](scene::Node* parent, const std::vector<SliderDataElement>& table, SliderMaterialMode mode) {
        for (const SliderDataElement& row : table) InstantiateSliderElement(*parent, row, mode);
    };
    if (scene::Node* skin = in("scol")) {
        InstantiateSwitchElement(*skin, "Frackles Toggle", "_Frackles", skinShader);
        InstantiateSliderElement(*skin, {"_IntensityFracklesNose", "Intensity Frackles Nose", 0, 1}, skinShader);
        InstantiateSliderElement(*skin, {"_IntensityFracklesFace", "Intensity Frackles Face", 0, 1}, skinShader);
    }
    if (scene::Node* makeup = in("Makeup")) {
        InstantiateSwitchElement(*makeup, "Make Up Toggle", "_MakeUp", skinShader);
        rows(makeup, _skinMakeUpCheekData, skinShader);
        rows(makeup, _skinMakeUpEyesData, skinShader);
    }
    if (scene::Node* lipstick = in("Lipstick"))
        InstantiateSliderElement(*lipstick, {"_IntensityMakeUpLipstick", "Intensity MakeUp Lipstick", 0, 1},
                                 skinShader);
    if (scene::Node* nails = in("Nails")) InstantiateSwitchElement(*nails, "Nails Toggle", "_NailLack", skinShader);
    if (scene::Node* beard = in("Beard")) {
        InstantiateSwitchElement(*beard, "Facial Toggle", "_FacialHair", beardShader);
        InstantiateSwitchElement(*beard, "Top Hair", "_TopHair", skinShader);
        for (const BeardData& row : _beardElementData) {
            // An empty row has no property and changes nothing.
            if (!row.elementName.empty()) InstantiateSwitchElement(*beard, row.name, row.elementName, beardShader);
        }
    }
    if (scene::Node* beardColour = in("BeardCol")) rows(beardColour, _beardShaderData, beardShader);
    if (scene::Node* hair = in("hcol")) {
        rows(hair, _hairShaderData, hairShader);
        rows(hair, _hairSkinShaderData, skinShader);
    }
    if (scene::Node* cloth = in("Cloth")) {
        InstantiateSwitchElement(*cloth, "Secondary Color Toggle", "_SecondaryColorOn", bodyShader);
        rows(cloth, _clothShaderSliderData, bodyShader);
    }
    if (scene::Node* skin = in("scol")) rows(skin, _skinDevData, skinShader);
}

void UiHandler::GenerateConfigPanel(const std::string& category) {
    for (const Ref<scene::Node>& container : elementContainerList) {
        if (container) container->SetActive(false);
    }
    static constexpr std::string_view kBodyParts[] = {"Skin", "Hair", "Head", "Face", "Body"};
    if (std::ranges::find(kBodyParts, category) == std::end(kBodyParts)) {
        if (const Ref<scene::Node> container = FindContainer(category)) {
            container->SetActive(true);
            container->Get<PanelContainer>()->Open(true);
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
                first ? container->Get<PanelContainer>()->Open(true) : container->Get<PanelContainer>()->Close();
                first = false;
            }
        }
        return;
    }
}

void UiHandler::GenerateAvatarPrefabPanel(const std::string& valueStr, std::shared_ptr<graphics::Texture> valueImg,
                                          const model::AvatarPreset& look) {
    if (!avatarPresetContainer) return;
    scene::Node& button = avatarPresetContainer->AddChild(valueStr);
    if (avatarPresetButton) avatarPresetButton(button, valueStr, std::move(valueImg), look);
}

void UiHandler::GenerateIdentityPrefabPanel(const model::AvatarPreset& look) {
    if (IsUpdateOnly() || !avatarIdentityContainer) return;
    scene::Node& button = avatarIdentityContainer->AddChild(look.uid);
    if (avatarPresetButton) avatarPresetButton(button, look.uid, nullptr, look);
}

void UiHandler::GenerateStylePrefabPanel(const model::AvatarPreset& look) {
    if (IsUpdateOnly() || !avatarStyleContainer) return;
    scene::Node& button = avatarStyleContainer->AddChild(look.uid);
    if (avatarPresetButton) avatarPresetButton(button, look.uid, nullptr, look);
}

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
    ATRIUM_FIELDS(configPanelContent, avatarPresetContainer, avatarIdentityContainer, avatarStyleContainer);
}

}  // namespace atrium::editor
