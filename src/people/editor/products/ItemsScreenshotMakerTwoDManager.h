#pragma once

#include "foundation/model/avatar/StyleObject.h"
#include "foundation/model/user/AvatarLook.h"
#include "platform/scene/Component.h"

namespace atrium::graphics {
class Camera;
class Material;
class SkinnedMeshRenderer;
}  // namespace atrium::graphics

namespace atrium::editor {

/// The content tool that makes the store's thumbnails: every model of a category photographed to a PNG, with a row
/// of the product import file for each, or one product as the editor avatar wears it.
class ItemsScreenshotMakerTwoDManager : public scene::Component {
public:
    static Ref<ItemsScreenshotMakerTwoDManager>& Instance();

    Ref<scene::Node> hairModel, clothModel;
    std::shared_ptr<graphics::Material> skinMaterial, hairMaterial, clothMaterial;
    Ref<graphics::Camera> screenshotCameraPortrait, screenshotCameraNailPaint, screenshotCameraHairColor,
        screenshotCameraCloth;
    std::shared_ptr<model::StyleObjectList> styleObjectList;
    /// Pictures only: no rows, and an existing file of rows stays as it is.
    bool screenshotOnly = false;
    std::string pathAssets;
    bool screenshotSaved = false;
    Ref<scene::Node> tempObj;

    /// Starts a run over the category's models, which goes on over frames.
    void DoAllScreenshots(model::StyleObjectCategory selectedCategory);
    void DoScreenshot(model::StyleObjectCategory category, std::shared_ptr<model::VirtualGood> virtualGood,
                      std::shared_ptr<model::ModelPackage> packageObject,
                      std::shared_ptr<model::StyleObject> styleObject, std::string relativePath);
    static void ApplyBlendshapes(graphics::SkinnedMeshRenderer& skin, const std::vector<model::Shape>& shapes);
    void OnCaptureEndDelegate();
    /// The run behind `DoAllScreenshots`: a picture, and unless pictures only a row, for each model of the list.
    Task<> CaptureLoop(std::shared_ptr<model::StyleObjectList> list);
    /// The capture behind `DoScreenshot`.
    Task<> CaptureItem(model::StyleObjectCategory category, std::string relativePath);
    /// The run or capture under way.
    const Task<>& Running() const { return _running; }

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
    void OnDestroy() override;
    /// Waits for the capture's notice; false when the picture was not written.
    Task<bool> _capture();
    void _endCapture();

    std::shared_ptr<model::VirtualGood> _currentVirtualGood;
    std::shared_ptr<model::ModelPackage> _currentPackage;
    std::shared_ptr<model::StyleObject> _currentVariant;
    Task<> _running;
};

}  // namespace atrium::editor
