/*
 * Builds the node trees of the three web faces and registers their components and templates. Each
 * builder makes the detector, touch volume and touch input through `AddScreenInput`, then adds the
 * face component with an initializer that hands it references to them. The stream and clone faces
 * also get a picture as their target, while the page's face gets the keyboard, the stream host and
 * the slideshow loader as neighbours on its own node. Detectors, touch inputs and pictures start
 * disabled.
 */
#include "tools/media/webdisplay/WebFaces.h"

#include "platform/browser/PointerDetector.h"
#include "platform/graphics/Texture.h"
#include "platform/graphics/theme/Theme.h"
#include "platform/physics/Colliders.h"
#include "platform/scene/Resources.h"
#include "tools/media/MediaShaders.h"
#include "tools/media/mirrors/CloneWebViewTexture.h"
#include "tools/media/mirrors/Copy.h"
#include "tools/media/mirrors/WebClone.h"
#include "tools/media/mirrors/WebStream.h"
#include "tools/media/webdisplay/WebDisplay.h"
#include "tools/media/webdisplay/WebDisplayKeyboard.h"
#include "tools/media/webdisplay/WebDisplayStream.h"
#include "tools/media/webview/TempSlideShowLoader.h"
#include "tools/media/webview/WebViewTouchInput.h"

namespace atrium::media {

using namespace graphics;

namespace {

/// The depth of the volume that fingers touch, before and behind the face.
constexpr float kTouchDepth = 0.02f;

/// What a face's pointers and fingers land on, a little before it, off until the face is shown.
browser::PointerDetector& AddScreenInput(scene::Node& parent, Vec2 size) {
    // The faces look along -z, so a negative offset puts the detector on the viewer's side.
    browser::PointerDetector& detector = browser::AddPointerDetector(parent, "Input", size, {0, 0, -theme::kLift});
    detector.SetEnabled(false);
    // Fingers touch the volume; rays pass through it to the face.
    detector.GetNode().SetLayer(scene::layer::kIgnoreRaycast);
    // As wide and high as the face and 0.02 deep. As a trigger it reports fingers without pushing
    // them back.
    physics::AddBoxCollider(detector.GetNode(), {size, kTouchDepth}).SetTrigger();
    detector.GetNode().Add<WebViewTouchInput>().SetEnabled(false);
    return detector;
}

}  // namespace

WebDisplay& AddWebDisplayFace(scene::Node& parent, Vec2 size) {
    // Added to the parent, not to the scaled node below: there a width of 1.6 would be scaled by
    // 1.6 again and become 2.56. The loader at the end is disabled in its initializer because
    // enabling it loads the slideshow.
    browser::PointerDetector& detector = AddScreenInput(parent, size);
    // Its scale is the face's size: the surface below it keeps its own.
    scene::Node& node = parent.AddChild("WebDisplay");
    node.SetLocalScale({size, 1});
    node.Add<WebDisplayKeyboard>();
    node.Add<WebDisplayStream>();
    WebDisplay& face = node.Add<WebDisplay>([&](WebDisplay& face) {
        face.inputDetector = detector;
        face.touchInput = detector.Get<WebViewTouchInput>();
    });
    // Off until the screen's slideshow button loads it.
    node.Add<TempSlideShowLoader>([](TempSlideShowLoader& loader) { loader.SetEnabled(false); });
    return face;
}

WebStream& AddWebStreamFace(scene::Node& parent, Vec2 size) {
    scene::Node& node = parent.AddChild("WebStream");
    MeshRenderer& screen = theme::AddPicture(node, "Screen", size, Texture::Black());
    screen.SetMaterial(scene::LoadResource<Material>(kDefaultWebMaterial));
    screen.castsShadows = false;
    screen.SetEnabled(false);
    // This node is not scaled, so the detector can sit below it and take the size as it is.
    browser::PointerDetector& detector = AddScreenInput(node, size);
    return node.Add<WebStream>([&](WebStream& face) {
        face.target = screen;
        face.inputDetector = detector;
        face.touchInput = detector.Get<WebViewTouchInput>();
    });
}

WebClone& AddWebCloneFace(scene::Node& parent, Vec2 size) {
    scene::Node& node = parent.AddChild("WebClone");
    MeshRenderer& screen = theme::AddPicture(node, "Copy", size, Texture::Black());
    screen.castsShadows = false;
    screen.SetEnabled(false);
    // `Copy` goes on the picture's node, beside the renderer, and not on the face's node.
    screen.GetNode().Add<Copy>();
    browser::PointerDetector& detector = AddScreenInput(node, size);
    return node.Add<WebClone>([&](WebClone& face) {
        face.target = screen;
        face.inputDetector = detector;
        face.touchInput = detector.Get<WebViewTouchInput>();
    });
}

void RegisterWebDisplays() {
    // The slideshow loader and the touch input, which these trees also contain, are registered by
    // `RegisterWebViewParts`, so both functions are needed to have all the parts known by name.
    RegisterMediaShaders();
    scene::RegisterComponent<WebDisplay>("WebDisplay");
    scene::RegisterComponent<WebDisplayKeyboard>("WebDisplayKeyboard");
    scene::RegisterComponent<WebDisplayStream>("WebDisplayStream");
    scene::RegisterComponent<WebStream>("WebStream");
    scene::RegisterComponent<WebClone>("WebClone");
    scene::RegisterComponent<CloneWebViewTexture>("CloneWebViewTexture");
    scene::RegisterComponent<Copy>("Copy");
    scene::RegisterComponent<browser::PointerDetector>("PointerDetector");
    // The templates pass no size, so they build faces of the default 1.6 by 0.9.
    scene::RegisterTemplate("Media/WebDisplay", [](scene::Node& root) { AddWebDisplayFace(root); });
    scene::RegisterTemplate("Media/WebStream", [](scene::Node& root) { AddWebStreamFace(root); });
    scene::RegisterTemplate("Media/WebClone", [](scene::Node& root) { AddWebCloneFace(root); });
}

}  // namespace atrium::media
