/*
 * Takes a preview through the desktop or VR camera, keeps it as the latest picture and passes it
 * to the avatar API by type. The request's ids and update flag are mirrored in fields, but the
 * upload works from the call's own arguments, because another capture may overwrite those fields
 * while this one waits. Other code reaches the component through one shared slot.
 */
#include "people/editor/capture/ScreenshotHandler.h"

#include "people/editor/api/AvatarApiHandler.h"
#include "people/editor/app/AppHandler.h"
#include "platform/graphics/Rendering.h"
#include "platform/graphics/Texture.h"

namespace atrium::editor {

Ref<ScreenshotHandler>& ScreenshotHandler::Instance() {
    return Slot<Ref<ScreenshotHandler>>();
}

void ScreenshotHandler::OnCreate() {
    // The first component created keeps the slot; a later one leaves it alone.
    if (!Instance()) Instance() = this;
}

void ScreenshotHandler::OnDestroy() {
    // Only the holder empties the slot, so destroying a second handler doesn't take away the
    // registered one.
    if (Instance() == this) Instance() = {};
}

ScreenshotHandler::Texture ScreenshotHandler::_render() {
    // With no AppHandler present this is false, so the VR camera is used.
    const bool desktop = AppHandler::Instance() && AppHandler::Instance()->isEditor;
    const Ref<graphics::Camera> camera = desktop ? screenshotCamera : vrScreenshotCamera;
    if (!camera) return nullptr;
    try {
        graphics::RenderTexture target(kSide, kSide);
        graphics::Render(*camera, target);
        return std::make_shared<graphics::Texture>(graphics::ReadBack(target), false);
    } catch (const graphics::GraphicsError& error) {
        // Only graphics errors end here as a null picture; any other exception goes on to the
        // caller.
        Log::Error("The preview could not be drawn: {}", error.what());
        return nullptr;
    }
}

Task<ScreenshotHandler::Texture> ScreenshotHandler::CaptureScreenshot(ScreenshotType type, std::string uIdIdentity,
                                                                      std::string uIdStyle, bool isUpdate) {
    tempUidIdentity = uIdIdentity;
    tempUidStyle = uIdStyle;
    isUpdateOnly = isUpdate;
    // Kept for this capture: a later one replaces `screenshotTexture`, never what this one hands back.
    const Texture picture = _render();
    // A failed render stores null here too, which replaces the previous picture.
    screenshotTexture = picture;
    const Ref<AvatarApiHandler> api = AvatarApiHandler::Instance();
    // Without a picture or an API component the upload is skipped, and the caller still gets the
    // render result, which may be null.
    if (picture && api) {
        switch (type) {
            case ScreenshotType::Current: co_await api->UploadImgCurrent(picture); break;
            case ScreenshotType::Identity: co_await api->UploadImgIdentity(picture, uIdIdentity, true); break;
            case ScreenshotType::Style: co_await api->UploadImgStyle(picture, uIdIdentity, uIdStyle); break;
            // These two types are rendered and returned but not uploaded.
            case ScreenshotType::Prefab:
            case ScreenshotType::IdentityLatest: break;
        }
    }
    co_return picture;
}

void ScreenshotHandler::ListFields(Fields& fields) {
    ATRIUM_FIELDS(tempUidIdentity, tempUidStyle, isUpdateOnly);
}

}  // namespace atrium::editor
