/*
 * Runs the tiles of a selection grid and the grid itself, for style packages, cloth texture sets,
 * motives and shop products. A tile's init method fills in its picture and search tag, then
 * registers it with the container found among its parents. A click first moves the selection frame
 * through that container, then passes the choice to StyleObjectHandler, or writes it to the cloth
 * material. Pictures come from bundled resources, storage downloads or files in the data folder.
 * The handlers are singletons that may be absent, so they are tested before use.
 */
#include "people/editor/widgets/VariantWidgets.h"

#include <filesystem>

#include "foundation/api/ApiV2.h"
#include "people/avatar_api/assets/AssetCache.h"
#include "people/editor/app/AppHandler.h"
#include "people/editor/look/PathNames.h"
#include "people/editor/shaders/ShaderHandler.h"
#include "people/editor/styles/StyleObjectHandler.h"
#include "people/editor/styles/StyleObjectListHandler.h"
#include "people/editor/ui/UiHandler.h"
#include "people/editor/widgets/ColorWidgets.h"
#include "platform/base/App.h"
#include "platform/base/Files.h"
#include "platform/canvas/Controls.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/Layout.h"
#include "platform/canvas/Text.h"
#include "platform/canvas/TextInput.h"
#include "platform/graphics/Texture.h"
#include "platform/scene/Scenes.h"

namespace atrium::editor {

using avatar_api::AssetCache;
using Category = model::StyleObjectCategory;

// Tiles and grids.

void VariantSelectionUiBase::OnEnable() {
    // The pointer names the base method, but the call is virtual, so a click reaches the override
    // of the actual tile type. OnDisable must pass the same pair to take it off again.
    if (itemButton) itemButton->OnClick.Add(this, &VariantSelectionUiBase::OnItemButtonClick);
}

void VariantSelectionUiBase::OnDisable() {
    if (itemButton) itemButton->OnClick.Remove(this, &VariantSelectionUiBase::OnItemButtonClick);
}

// Call once per tile and after the tile is in the hierarchy: the container is searched among the
// parents, and each call appends another entry to its list. Without a container the tile still
// works, but no frame is moved.
void VariantSelectionUiBase::InitToContainer() {
    _container = GetNode().GetInParents<VariantSelectionContainer>(scene::Search::All);
    if (_container) _container->variantSelectionList.push_back(this);
}

void VariantSelectionUiBase::OnItemButtonClick() {
    if (_container) _container->ToggleAllButtons(this);
}

void VariantSelectionUiBase::ToggleBorder(bool isOn) {
    if (selectionBorderImg) selectionBorderImg->SetActive(isOn);
}

void VariantSelectionUiBase::_clearSelection() {
    if (_container) _container->ToggleAllButtons({});
}

void VariantSelectionUiBase::_show(const Ref<canvas::Image>& image, std::shared_ptr<graphics::Texture> texture) {
    if (image) image->texture = std::move(texture);
}

void VariantSelectionContainer::OnEnable() {
    // The grid listens to reset-all only while it is enabled; a reset sent while it is disabled
    // leaves its choice as it was.
    AppHandler::ResetAllAction().Add(this, &VariantSelectionContainer::ResetValues);
    if (textInputElement)
        textInputElement->OnValueChanged.Add(this, &VariantSelectionContainer::_InputFieldOnValueChanged);
}

void VariantSelectionContainer::OnDisable() {
    AppHandler::ResetAllAction().Remove(this, &VariantSelectionContainer::ResetValues);
    if (textInputElement)
        textInputElement->OnValueChanged.Remove(this, &VariantSelectionContainer::_InputFieldOnValueChanged);
}

// An empty selection clears the choice. All frames go off before the chosen one goes on, so at
// most one tile stays framed whichever was chosen before.
void VariantSelectionContainer::ToggleAllButtons(Ref<VariantSelectionUiBase> selection) {
    currentActiveSelection = selection;
    for (const Ref<VariantSelectionUiBase>& tile : variantSelectionList) {
        if (tile) tile->ToggleBorder(false);
    }
    if (selection) selection->ToggleBorder(true);
}

void VariantSelectionContainer::_InputFieldOnValueChanged(const std::string& value) {
    for (const Ref<VariantSelectionUiBase>& tile : variantSelectionList) {
        // The match is a case-sensitive substring search: "hat" keeps a tile tagged "hat_01" and
        // hides one tagged "Hat_01".
        if (tile) tile->GetNode().SetActive(tile->tag.find(value) != std::string::npos);
    }
    // The grids are laid out only after the loop, when the visibility of all tiles is settled.
    for (const Ref<canvas::GridLayout>& grid : GetNode().GetAll<canvas::GridLayout>()) grid->Arrange();
}

// Packages.

std::shared_ptr<graphics::Texture> VariantSelectionUiElement::GetThumbnail(const model::ModelPackage& package) {
    // The default variant's category wins over the package's own. A package whose default variant
    // is EyeWear and whose thumb is "a" loads "Shades/a".
    const Category category = package.defaultVariant ? package.defaultVariant->category : package.category;
    const char* folder = category == Category::EyeWear    ? "Shades/"
                         : category == Category::HeadWear ? "Hats/"
                         : category == Category::Haircut  ? "Haircuts/"
                                                          : nullptr;
    return AssetCache::LoadResource<graphics::Texture>(folder ? folder + package.thumb : "");
}

void VariantSelectionUiElement::Init(const std::string& text, std::shared_ptr<model::ModelPackage> package,
                                     Ref<ColorPickerUiElement> colorPicker, bool resetEnabled) {
    // The argument is moved from here, so everything below has to read the member instead.
    modelPackage = std::move(package);
    productVariantDefault = modelPackage ? modelPackage->defaultVariant : nullptr;
    targetColorPicker = std::move(colorPicker);
    tag = text;
    if (nameText) nameText->text = text;
    if (modelPackage && !modelPackage->thumb.empty()) _show(styleImg, GetThumbnail(*modelPackage));
    // The colour button starts hidden, yet its handler is attached below, so it responds as soon
    // as something shows it.
    if (colorButton) colorButton->GetNode().SetActive(false);
    if (styleNameText && modelPackage) styleNameText->text = modelPackage->uid;
    if (resetButton) {
        resetButton->GetNode().SetActive(resetEnabled);
        resetButton->OnClick.Add(this, &VariantSelectionUiElement::_onReset);
    }
    if (colorButton) colorButton->OnClick.Add(this, &VariantSelectionUiElement::_onColor);
    InitToContainer();
}

void VariantSelectionUiElement::_onColor() {
    const Ref<UiHandler>& ui = UiHandler::Instance();
    if (ui) ColorPickerUiElement::Open(ui->cpHair, "_ColorBase", colorButtonImg, PickerMode::KeyColor);
}

void VariantSelectionUiElement::OnItemButtonClick() {
    VariantSelectionUiBase::OnItemButtonClick();
    const Ref<StyleObjectHandler>& styles = StyleObjectHandler::Instance();
    if (!styles || !modelPackage) return;
    // A package with a file of its own is applied as a package; one without falls back to its
    // default variant. With neither, only the frame moves.
    if (!modelPackage->file.empty())
        styles->PackageButtonClicked(modelPackage);
    else if (productVariantDefault)
        styles->StyleButtonClicked(productVariantDefault);
}

void VariantSelectionUiElement::_onReset() {
    // The reset goes by category, not by this tile's package. The frame is cleared even when there
    // is no default variant to take a category from.
    if (const Ref<StyleObjectHandler>& styles = StyleObjectHandler::Instance(); styles && productVariantDefault)
        styles->StyleButtonResetClicked(productVariantDefault->category);
    _clearSelection();
}

// Cloth texture sets and motives.

void VariantSelectionClothUiElement::Init(const TextureObject& textureObject) {
    clothTextureSet = textureObject;
    tag = textureObject.uid;
    if (nameText) nameText->text = textureObject.uid;
    // The task is kept in a member so that its handle outlives this call, while the tile joins the
    // grid without waiting for the picture.
    _picture = _load(textureObject);
    InitToContainer();
}

// The parameter is taken by value because a coroutine keeps its own copy across the suspension; a
// reference could outlive the caller's object.
Task<> VariantSelectionClothUiElement::_load(TextureObject textureObject) {
    _show(itemImage, co_await textureObject.GetTexture());
}

void VariantSelectionClothUiElement::OnItemButtonClick() {
    VariantSelectionUiBase::OnItemButtonClick();
    if (const Ref<StyleObjectHandler>& styles = StyleObjectHandler::Instance())
        _apply = styles->ClothButtonClicked(clothTextureSet);
}

void VariantSelectionMotiveUiElement::Init(const TextureObject& textureObject) {
    motiveObject = textureObject;
    tag = textureObject.uid;
    _picture = _load(textureObject);
    InitToContainer();
}

Task<> VariantSelectionMotiveUiElement::_load(TextureObject textureObject) {
    std::shared_ptr<graphics::Texture> picture;
    if (textureObject.isLocal) {
        picture = AssetCache::LoadResource<graphics::Texture>("Cloth/Motive/" + textureObject.uid);
    } else if (!textureObject.url.empty()) {
        picture = co_await api::ApiV2::GetStorageImage(textureObject.url, -1, api::ImageCompressionEnum::none, "0");
        if (!picture) Log::Error("Failed to load texture: {}", textureObject.url);
    }
    // A failed download, or a motive that is neither local nor has a URL, arrives here as null and
    // empties the tile's picture.
    _show(itemImage, std::move(picture));
}

void VariantSelectionMotiveUiElement::OnItemButtonClick() {
    VariantSelectionUiBase::OnItemButtonClick();
    const Ref<ShaderHandler>& shaders = ShaderHandler::Instance();
    const Ref<StyleObjectHandler>& styles = StyleObjectHandler::Instance();
    // The material gets the very texture the tile is showing at the time of the click, so nothing
    // is loaded a second time.
    if (shaders && shaders->clothMaterial)
        shaders->clothMaterial->SetTexture("_MapMotive", itemImage ? itemImage->texture : nullptr);
    if (styles) styles->currentMotive = motiveObject;
}

// Undoes a click in all three places that hold it: the material's texture, the remembered motive
// and the frame.
void VariantSelectionMotiveUiElement::ResetMotive() {
    const Ref<ShaderHandler>& shaders = ShaderHandler::Instance();
    if (shaders && shaders->clothMaterial) shaders->clothMaterial->SetTexture("_MapMotive", nullptr);
    if (const Ref<StyleObjectHandler>& styles = StyleObjectHandler::Instance()) styles->currentMotive.reset();
    _clearSelection();
}

// Shop products.

std::optional<std::string> ShopVariantSelectionUiElement::VariantFolder(const model::VirtualGood& good) {
    // Both names come from the back end: only single path components may name a folder below the data folder.
    if (!IsSinglePathComponent(good.category) || !IsSinglePathComponent(good.variantUid)) return std::nullopt;
    // Category "Haircut" and variant "v1" give "/StoreData/Haircut/Variants/v1" below the data
    // folder.
    return App::Current().DataFolder().string() + "/StoreData/" + good.category + "/Variants/" + good.variantUid;
}

// The order matters: the list lookups fill _variant and _modelPackage, which _thumbnail then
// reads. A product without a virtual good returns early and never joins the grid.
void ShopVariantSelectionUiElement::InitProductPreset(std::shared_ptr<model::ShopProduct> product) {
    shopObject = std::move(product);
    if (!shopObject || !shopObject->virtualGood) return;
    const model::VirtualGood& good = *shopObject->virtualGood;
    tag = shopObject->name;
    if (nameText) nameText->text = shopObject->name;
    // The flag keeps a repeated call from adding a second listener and tells OnDestroy whether
    // there is one to remove.
    if (!_subscribed) {
        AppHandler::onLoadAvatarPrefabDone().Add(this, &ShopVariantSelectionUiElement::_refresh);
        _subscribed = true;
    }
    if (const Ref<StyleObjectListHandler>& lists = StyleObjectListHandler::Instance())
        _objectList = lists->GetListFromCategory(std::string_view(good.category));
    if (_objectList) {
        // The projection lets the search pass over null entries without dereferencing them. When
        // nothing matches, the member is left unchanged.
        const auto variant = std::ranges::find(_objectList->objectList, good.variantUid,
                                               [](const auto& style) { return style ? style->uid : ""; });
        if (variant != _objectList->objectList.end()) _variant = *variant;
        const auto package = std::ranges::find(_objectList->packageList, good.packageUid,
                                               [](const auto& made) { return made ? made->uid : ""; });
        if (package != _objectList->packageList.end()) _modelPackage = *package;
    }
    _thumbnail();
    InitToContainer();
}

void ShopVariantSelectionUiElement::_thumbnail() {
    if (!itemImage) return;
    const model::VirtualGood& good = *shopObject->virtualGood;
    // This white square with a white colour is what remains whenever no branch below finds
    // something better.
    itemImage->texture = std::make_shared<graphics::Texture>(graphics::Image::Filled(512, 512, kWhite), false);
    itemImage->color = kWhite;
    namespace fs = std::filesystem;
    // Sources are tried in order: a picture in the variant's folder, then the package thumb for
    // haircuts and eyewear, then a plain colour.
    if (const std::optional<std::string> folder = VariantFolder(good); folder && fs::is_directory(*folder)) {
        // The first picture by name: a folder's listing has no order of its own.
        std::vector<fs::path> files;
        for (const fs::directory_entry& entry : fs::directory_iterator(*folder)) files.push_back(entry.path());
        std::ranges::sort(files);
        for (const fs::path& path : files) {
            // The comparison is exact, so "a.PNG" is skipped. From "b.png", "a.txt" and "a.png"
            // the sorted loop picks "a.png".
            if (path.extension() != ".png") continue;
            const std::optional<Bytes> file = ReadFile(path);
            try {
                if (file)
                    itemImage->texture = std::make_shared<graphics::Texture>(graphics::Image::Decode(*file), false);
            } catch (const std::exception& error) {
                Log::Error("The picture {} does not read: {}", path.string(), error.what());
            }
            // The first PNG ends the search even if it could not be read or decoded; the tile then
            // stays white.
            return;
        }
        Log::Error("No file found: {}", *folder);
        return;
    }
    if (good.category == "Haircut" || good.category == "EyeWear") {
        // Without its package the tile keeps its blank picture.
        if (_modelPackage)
            itemImage->texture = AssetCache::LoadResource<graphics::Texture>(
                (good.category == "Haircut" ? "Haircuts/" : "Shades/") + _modelPackage->thumb);
        return;
    }
    // Opaque black stands when there is no variant or its colour text does not parse.
    Color tint{0, 0, 0, 1};
    if (!good.variantUid.empty() && _variant) tint = Color::Parse(_variant->variantColor).value_or(tint);
    itemImage->color = tint;
}

void ShopVariantSelectionUiElement::OnItemButtonClick() {
    VariantSelectionUiBase::OnItemButtonClick();
    if (const Ref<StyleObjectHandler>& styles = StyleObjectHandler::Instance())
        styles->ApplyStyle(_modelPackage, _variant);
}

bool ShopVariantSelectionUiElement::CheckIfActive() const {
    const Ref<StyleObjectHandler>& styles = StyleObjectHandler::Instance();
    if (!styles || !_objectList || !shopObject || !shopObject->virtualGood) return false;
    // A pointer to the handler's slot lets null mean a category without one, for which the answer
    // is false. The worn node's name is compared with the package uid, so any variant of the same
    // package counts.
    const Ref<scene::Node>* worn = _objectList->defaultCategory == Category::Haircut    ? &styles->currentHaircut
                                   : _objectList->defaultCategory == Category::HeadWear ? &styles->currentHeadWear
                                   : _objectList->defaultCategory == Category::EyeWear  ? &styles->currentEyeWear
                                                                                        : nullptr;
    return worn && *worn && (*worn)->name == shopObject->virtualGood->packageUid;
}

// Runs when an avatar has finished loading and frames this tile if its package is worn. It goes
// straight to the container instead of through the click handler, which would apply the style
// again.
void ShopVariantSelectionUiElement::_refresh() {
    if (CheckIfActive() && _container) _container->ToggleAllButtons(this);
}

// Removed on destruction rather than on disable, so a hidden tile still follows avatar loads.
void ShopVariantSelectionUiElement::OnDestroy() {
    if (_subscribed) AppHandler::onLoadAvatarPrefabDone().Remove(this, &ShopVariantSelectionUiElement::_refresh);
}

}  // namespace atrium::editor
