/*
 * Takes pictures of avatar items, either of a whole category list or of a single product.
 * DoAllScreenshots runs CaptureLoop, which places each package's model, captures it and, unless
 * screenshotOnly is set, exports the product and adds a CSV row. DoScreenshot runs CaptureItem,
 * which dresses a model or material for the category and names the picture after the product. Both
 * fill the shared ScreenShotManager state with path and file name before _capture, and remove the
 * temporary model with _endCapture afterwards.
 */
#include "people/editor/products/ItemsScreenshotMakerTwoDManager.h"

#include <filesystem>

#include "foundation/core/util/StringUtil.h"
#include "people/avatar_api/styles/StyleObjects.h"
#include "people/avatar_api/tools/CsvTool.h"
#include "people/editor/capture/ScreenShotManager.h"
#include "people/editor/look/JsonHandler.h"
#include "people/editor/look/PathNames.h"
#include "people/editor/products/ProductImportObject.h"
#include "people/editor/shaders/ShaderHandler.h"
#include "people/editor/styles/StyleObjectHandler.h"
#include "people/editor/styles/StyleObjectListHandler.h"
#include "platform/base/App.h"
#include "platform/base/Text.h"
#include "platform/base/Wait.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/SkinnedMeshRenderer.h"
#include "platform/scene/Template.h"

namespace atrium::editor {

using avatar_api::CsvTool;
using model::StyleObjectCategory;

namespace {

constexpr int kModelLayer = 10;
constexpr const char* kTempData = "tempData";

std::string WithoutFbx(std::string text) {
    return core::StringExtensionMethods::ReplaceFirst(std::move(text), ".fbx", "");
}

// Keeps the folder, unlike the file name in CaptureLoop: "Hair/A.fbx" becomes "Hair/A.png".
std::string Thumb(const std::string& file) {
    return core::StringExtensionMethods::ReplaceFirst(file, ".fbx", ".png");
}

std::string DataFolder() {
    return App::Current().DataFolder().string();
}

// Without a camera of its own, a category is taken with whichever camera was set last.
void PointCamera(const Ref<graphics::Camera>& camera) {
    if (camera) ScreenShotManager::Current().CurrentCamera = camera;
}

}  // namespace

Ref<ItemsScreenshotMakerTwoDManager>& ItemsScreenshotMakerTwoDManager::Instance() {
    return Slot<Ref<ItemsScreenshotMakerTwoDManager>>();
}

void ItemsScreenshotMakerTwoDManager::OnCreate() {
    // The first one created keeps the slot, and OnDestroy empties it only if it is that one.
    if (!Instance()) Instance() = this;
    if (hairModel) hairModel->SetActive(false);
    if (clothModel) clothModel->SetActive(false);
}

void ItemsScreenshotMakerTwoDManager::OnDestroy() {
    if (Instance() == this) Instance() = {};
    // The manager is shared and may outlive this component, so it must not keep a handler that
    // points here.
    ScreenShotManager::Current().onCaptureEnd.Remove(this, &ItemsScreenshotMakerTwoDManager::OnCaptureEndDelegate);
}

void ItemsScreenshotMakerTwoDManager::OnCaptureEndDelegate() {
    // _capture looks at this flag once a frame. The handler then takes itself off, so it serves
    // one picture.
    screenshotSaved = true;
    ScreenShotManager::Current().onCaptureEnd.Remove(this, &ItemsScreenshotMakerTwoDManager::OnCaptureEndDelegate);
}

// Shapes are matched by name on the mesh; a renderer without a mesh is left alone.
void ItemsScreenshotMakerTwoDManager::ApplyBlendshapes(graphics::SkinnedMeshRenderer& skin,
                                                       const std::vector<model::Shape>& shapes) {
    if (!skin.mesh) return;
    for (const model::Shape& shape : shapes) skin.SetBlendShapeWeight(skin.mesh->FindBlendShape(shape.n), shape.v);
}

void ItemsScreenshotMakerTwoDManager::DoAllScreenshots(StyleObjectCategory selectedCategory) {
    const Ref<StyleObjectListHandler> lists = StyleObjectListHandler::Instance();
    styleObjectList = lists ? lists->GetListFromCategory(selectedCategory) : nullptr;
    if (!styleObjectList) {
        Log::Error("No list for {}", EnumName(selectedCategory));
        return;
    }
    // The loop shares ownership of the list, so the list lives through the waits between pictures.
    _running = CaptureLoop(styleObjectList);
}

// Returns true once the end notice has come, and false if the capture could not start. The caller
// must have set path and file name.
Task<bool> ItemsScreenshotMakerTwoDManager::_capture() {
    ScreenShotManager::State& manager = ScreenShotManager::Current();
    // Removing before adding keeps the handler registered once, even if an earlier run left it
    // there. It has to be in place before Capture, or a notice that comes early would be missed.
    manager.onCaptureEnd.Remove(this, &ItemsScreenshotMakerTwoDManager::OnCaptureEndDelegate);
    manager.onCaptureEnd.Add(this, &ItemsScreenshotMakerTwoDManager::OnCaptureEndDelegate);
    if (!ScreenShotManager::Capture()) {
        // No notice will come: the run must not wait for one.
        Log::Error("The picture {} was not written", manager.FileName);
        manager.onCaptureEnd.Remove(this, &ItemsScreenshotMakerTwoDManager::OnCaptureEndDelegate);
        co_return false;
    }
    while (!screenshotSaved) co_await NextFrame();
    // Lowered for the next picture, which would otherwise not wait at all.
    screenshotSaved = false;
    co_return true;
}

// Has to run before the next model is placed, or both would stand in the same picture. With no
// temporary model it does nothing.
void ItemsScreenshotMakerTwoDManager::_endCapture() {
    if (tempObj) tempObj->DestroyNow();
    tempObj = {};
}

// Handles the packages strictly one by one, since the manager's state, the temporary model and the
// end flag are shared by all pictures.
Task<> ItemsScreenshotMakerTwoDManager::CaptureLoop(std::shared_ptr<model::StyleObjectList> list) {
    Log::Info("Start Capture Loop");
    // The default variant decides the category if there is one; it names the CSV file and goes
    // with each export.
    const StyleObjectCategory category = list->defaultVariant ? list->defaultVariant->category : list->defaultCategory;
    const std::string csv = fmt::format("{}/StoreData/{}_list.csv", DataFolder(), EnumName(category));
    // CreateFile and AppendText take no path, so it is set before either is called.
    CsvTool::SetPath(csv);
    // The folder is made first, because the file is written into it.
    std::filesystem::create_directories(std::filesystem::path(csv).parent_path());
    // Pictures alone leave the rows of an earlier run where they are.
    if (!screenshotOnly || !std::filesystem::exists(csv))
        CsvTool::CreateFile(ProductImportObjectUtil::ExportProductImportObjectAllVariablesAsString());
    for (const std::shared_ptr<model::ModelPackage>& package : list->packageList) {
        Log::Info("{}", package->name);
        // "Bald" gets no model and keeps its thumb, but it still goes through the capture and the
        // row below.
        if (package->name != "Bald") {
            if (const std::shared_ptr<scene::Template> source = avatar_api::GetModel(*package)) {
                scene::Node& model = scene::Instantiate(*source, {.parent = GetNode()});
                model.SetLayer(kModelLayer);
                // The layer is set on each renderer's node as well, because SetLayer on the root
                // is not relied on to reach its children.
                for (const Ref<graphics::Renderer>& renderer :
                     model.GetAllInChildren<graphics::Renderer>(scene::Search::All))
                    renderer->GetNode().SetLayer(kModelLayer);
                tempObj = model;
            }
            package->thumb = Thumb(package->file);
        }
        ScreenShotManager::State& manager = ScreenShotManager::Current();
        manager.Path = DataFolder();
        // The data folder is already the base, so the leading part is dropped: "Assets/Icons/Hair"
        // becomes "Icons/Hair".
        manager.RelativePath = core::StringExtensionMethods::ReplaceFirst(list->outputDirectory, "Assets/", "");
        // Only the last part of the path counts: "Hair/A.fbx" becomes "A.png".
        manager.FileName = WithoutFbx(std::filesystem::path(package->file).filename().string()) + ".png";
        const bool written = co_await _capture();
        // Runs before the result is looked at, so a failed capture leaves no model behind either.
        _endCapture();
        // One failed picture ends the whole run; the rows written before it stay in the file.
        if (!written) co_return;
        if (screenshotOnly) continue;
        if (const Ref<JsonHandler> json = JsonHandler::Instance())
            json->ExportProduct(category, package->file, "", false, true);
        // The row needs a product, so a passing one is made up here with a fresh uid and the
        // package's name; tempData fills the remaining texts.
        model::VirtualGood good;
        good.uid = core::UuidUtil::GetUuid();
        good.name = package->name;
        good.description = kTempData;
        good.tags = {kTempData};
        good.vendorUid = good.authorUid = kTempData;
        good.category = EnumName(package->category);
        // A package without a default variant is written with an empty one, so it still gets its
        // row.
        const model::StyleObject variant = package->defaultVariant ? *package->defaultVariant : model::StyleObject{};
        CsvTool::AppendText(ProductImportObjectUtil::ExportProductImportObjectAsString(
            ProductImportObjectUtil::ExportProductImportObject(good, variant, *package, kTempData)));
    }
    Log::Info("Done");
}

void ItemsScreenshotMakerTwoDManager::DoScreenshot(StyleObjectCategory category,
                                                   std::shared_ptr<model::VirtualGood> virtualGood,
                                                   std::shared_ptr<model::ModelPackage> packageObject,
                                                   std::shared_ptr<model::StyleObject> styleObject,
                                                   std::string relativePath) {
    // CaptureItem reads the item from these members, so they are set before it is called.
    _currentVirtualGood = std::move(virtualGood);
    _currentPackage = std::move(packageObject);
    _currentVariant = std::move(styleObject);
    _running = CaptureItem(category, std::move(relativePath));
}

Task<> ItemsScreenshotMakerTwoDManager::CaptureItem(StyleObjectCategory category, std::string relativePath) {
    Log::Info("Start Capture");
    if (hairModel) hairModel->SetActive(false);
    if (clothModel) clothModel->SetActive(false);
    const Ref<StyleObjectHandler> styles = StyleObjectHandler::Instance();
    switch (category) {
        case StyleObjectCategory::Haircut:
        case StyleObjectCategory::EyeWear:
        case StyleObjectCategory::HeadWear: {
            if (styles) {
                // The model comes from the package worn now in this category, not from the package
                // passed to DoScreenshot. If none is worn, the picture is still taken, without a
                // model.
                const auto worn = styles->currentModelPackages.find(category);
                if (worn != styles->currentModelPackages.end() && worn->second) {
                    if (const auto source = avatar_api::GetModel(*worn->second)) {
                        scene::Node& model = scene::Instantiate(*source, {.parent = GetNode()});
                        // The whole tree gets the layer, not just the root.
                        model.SetLayerOfTree(scene::layer::kThirdParty);
                        tempObj = model;
                    }
                }
            }
            PointCamera(screenshotCameraPortrait);
            break;
        }
        case StyleObjectCategory::Cloth: {
            if (clothModel) {
                clothModel->SetActive(true);
                const Ref<ShaderHandler> shaders = ShaderHandler::Instance();
                // Copies the values of the worn cloth's material into this component's own, so the
                // model here looks like the avatar without sharing its material.
                if (shaders && shaders->clothMaterial && clothMaterial) *clothMaterial = *shaders->clothMaterial;
                if (const auto mesh = clothModel->GetInChildren<graphics::SkinnedMeshRenderer>(scene::Search::All)) {
                    if (clothMaterial) mesh->SetMaterial(clothMaterial);
                    // Brings the model to the shape of the cloth worn now.
                    if (styles && styles->currentCloth) ApplyBlendshapes(*mesh, styles->currentCloth->shapeElements);
                }
            }
            PointCamera(screenshotCameraCloth);
            break;
        }
        case StyleObjectCategory::HairColor: {
            if (hairModel) {
                hairModel->SetActive(true);
                const auto renderer = hairModel->GetInChildren<graphics::MeshRenderer>(scene::Search::All);
                if (renderer && _currentVariant && _currentVariant->shaderElements) {
                    graphics::Material& material = renderer->OwnMaterial(0);
                    // A colour that cannot be parsed is skipped, and the material keeps its
                    // earlier value under that name.
                    for (const model::ShaderColorElement& color : _currentVariant->shaderElements->shaderColorElements)
                        if (const auto parsed = Color::Parse(color.c)) material.Set(color.n, *parsed);
                    for (const model::ShaderFloatElement& value : _currentVariant->shaderElements->shaderFloatElements)
                        material.Set(value.n, value.f);
                }
            }
            PointCamera(screenshotCameraHairColor);
            break;
        }
        case StyleObjectCategory::Nailpaint: {
            if (skinMaterial && _currentVariant && _currentVariant->shaderElements &&
                !_currentVariant->shaderElements->shaderColorElements.empty()) {
                // Only the first colour is used, and it is written straight into skinMaterial.
                const model::ShaderColorElement& first = _currentVariant->shaderElements->shaderColorElements.front();
                if (const auto parsed = Color::Parse(first.c)) skinMaterial->Set(first.n, *parsed);
            }
            PointCamera(screenshotCameraNailPaint);
            break;
        }
        // These set up neither model nor camera; the picture is taken with the camera set last.
        case StyleObjectCategory::Lipstick:
        case StyleObjectCategory::MakeUp: break;
    }
    if (_currentPackage && !_currentPackage->file.empty()) {
        const std::string thumb = Thumb(_currentPackage->file);
        // The package and the variant are shared with the caller, who therefore sees the new thumb
        // too.
        if (_currentPackage->defaultVariant) _currentPackage->defaultVariant->thumb = thumb;
        if (_currentVariant) _currentVariant->thumb = thumb;
    }
    // Copied out here, since the product is let go below, before the wait.
    const std::string uid = _currentVirtualGood ? _currentVirtualGood->uid : "";
    ScreenShotManager::State& manager = ScreenShotManager::Current();
    manager.FileName = uid + ".png";
    manager.Path = DataFolder();
    manager.RelativePath = relativePath;
    // Nothing after this reads the three, so the objects are not held while the picture is taken.
    _currentVirtualGood = nullptr;
    _currentPackage = nullptr;
    _currentVariant = nullptr;
    // The good's id names the file: one that would name another place writes nothing.
    if (IsSinglePathComponent(uid)) {
        co_await _capture();
    } else {
        Log::Error("The product id \"{}\" cannot name a picture", uid);
    }
    // Reached on both branches, so the temporary model also goes when no picture was taken.
    _endCapture();
    Log::Info("Done");
    co_await NextFrame();
}

void ItemsScreenshotMakerTwoDManager::ListFields(Fields& fields) {
    ATRIUM_FIELDS(screenshotOnly, pathAssets);
}

}  // namespace atrium::editor
