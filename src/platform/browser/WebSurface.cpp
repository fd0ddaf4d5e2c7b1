/*
 * Shows a browser page on a canvas image and turns what a pointer detector hears into the page's
 * mouse input. The page is made at the start, and from then on its frames refresh the image while
 * the detector's events arrive as points on a face, are turned into page pixels and go out through
 * one method. A press, its drags and its release share the state of the pointer, which an exit or
 * a change of detector resets.
 */
#include "platform/browser/WebSurface.h"

#include "platform/browser/PointerDetector.h"
#include "platform/canvas/Build.h"
#include "platform/graphics/Texture.h"

namespace atrium::browser {

using canvas::Image;

Task<> WebSurface::Initialized() {
    co_await Until([this] { return IsInitialized(); });
}

Vec2 WebSurface::PagePixels(Vec2 metres) const {
    // With the default 2 by 1.5 metres at 600 pixels a metre this gives 1200 by 900. A tiny size
    // still gives one pixel each way.
    const float pixelsPerMetre = std::clamp(resolution, kMinResolution, kMaxResolution);
    return glm::max(glm::floor(metres * pixelsPerMetre), Vec2(1));
}

Vec2 WebSurface::PixelOf(Vec2 facePoint) const {
    if (!_page) return {};
    // The right edge of a page 1200 wide is pixel 1199, not 1200, and its middle is 599.5, rounded
    // to 600. Points beside the face land on its border.
    return glm::round(glm::clamp(facePoint, Vec2(0), Vec2(1)) *
                      Vec2(float(_page->Width() - 1), float(_page->Height() - 1)));
}

void WebSurface::Resize(Vec2 metres) {
    size = metres;
    // The canvas below the node counts a thousand units to the metre, as in AddWebSurface.
    if (Ref<scene::Node> face = GetNode().Find("Face")) face->Get<canvas::RectTransform>()->SetSizeDelta(size * 1000.f);
    if (!_page) return;
    const Vec2 pixels = PagePixels(size);
    if (int(pixels.x) != _page->Width() || int(pixels.y) != _page->Height())
        _page->Resize(int(pixels.x), int(pixels.y));
}

void WebSurface::SetResolution(float pixelsPerMetre) {
    resolution = pixelsPerMetre;
    Resize(size);
}

void WebSurface::SetPointerDetector(Ref<PointerDetector> detector) {
    if (!detector) detector = _ownDetector;
    if (detector == _detector) return;
    // Both calls act on the current detector, so the old one must be left before the reference
    // changes. Its release will not be heard any more, which is why the press is forgotten.
    _subscribe(false);
    _pressedAt.reset();
    _isDragging = _isPressedInPage = false;
    _detector = detector;
    _subscribe(true);
}

void WebSurface::SetShownTexture(std::shared_ptr<graphics::Texture> texture) {
    _shownTexture = std::move(texture);
    _showPicture();
}

void WebSurface::OnStart() {
    const Vec2 pixels = PagePixels(size);
    _page = Current().CreatePage(int(pixels.x), int(pixels.y));
    _page->OnFrame.Add(this, &WebSurface::_showPicture);
    _showPicture();
    _subscribe(true);
}

void WebSurface::OnDestroy() {
    _subscribe(false);
    _page.reset();
}

void WebSurface::_showPicture() {
    if (!_screen) return;
    if (_shownTexture) {
        _screen->texture = _shownTexture;
    } else {
        _screen->texture = _page ? _page->Picture() : graphics::Texture::Black();
    }
}

void WebSurface::_subscribe(bool subscribe) {
    if (!_detector || !_page) return;
    PointerDetector& detector = *_detector;
    // Removing first keeps a repeated subscription from handling each event twice.
    for (auto* event : {&detector.OnEntered, &detector.OnMoved, &detector.OnExited, &detector.OnDown, &detector.OnUp,
                        &detector.OnDragBegun, &detector.OnDragged, &detector.OnDragEnded, &detector.OnScrolled}) {
        event->RemoveAll(this);
    }
    if (!subscribe) return;
    detector.OnEntered.Add(this, &WebSurface::_onMoved);
    detector.OnMoved.Add(this, &WebSurface::_onMoved);
    detector.OnExited.Add(this, &WebSurface::_onExited);
    detector.OnDown.Add(this, &WebSurface::_onDown);
    detector.OnUp.Add(this, &WebSurface::_onUp);
    detector.OnDragged.Add(this, &WebSurface::_onDrag);
    detector.OnScrolled.Add(this, &WebSurface::_onScrolled);
}

void WebSurface::_onMoved(const SurfacePointer& pointer) {
    // During a drag the moves come from _onDrag, if the mode wants them.
    if (hoveringEnabled && !_isDragging) _pointer(PointerEvent::Kind::Move, PixelOf(pointer.point));
}

void WebSurface::_onDown(const SurfacePointer& pointer) {
    const Vec2 pixel = PixelOf(pointer.point);
    _pressedAt = _lastDragAt = pixel;
    _isDragging = false;
    // In the other modes the press is held back, since it may yet become a scroll; _onUp sends it
    // if it was a tap.
    if (dragMode == DragMode::DragWithinPage) {
        _isPressedInPage = true;
        _pointer(PointerEvent::Kind::Down, pixel);
    }
}

void WebSurface::_onDrag(const SurfacePointer& pointer) {
    if (!_pressedAt || dragMode == DragMode::Disabled) return;
    const Vec2 pixel = PixelOf(pointer.point);
    _isDragging = true;
    if (_isPressedInPage) {
        _pointer(PointerEvent::Kind::Move, pixel);
    } else {
        // The page follows the finger: drawn upwards, it shows what lies below.
        _pointer(PointerEvent::Kind::Wheel, pixel, _lastDragAt - pixel);
    }
    _lastDragAt = pixel;
}

void WebSurface::_onUp(const SurfacePointer& pointer) {
    if (!_pressedAt) return;
    const Vec2 pixel = PixelOf(pointer.point);
    const bool wasTap = !_isDragging;
    // The page has had its press already in this case and needs only the release.
    if (std::exchange(_isPressedInPage, false)) {
        _pointer(PointerEvent::Kind::Up, pixel);
    } else if (wasTap && clickingEnabled) {
        _pointer(PointerEvent::Kind::Down, pixel);
        _pointer(PointerEvent::Kind::Up, pixel);
    }
    _pressedAt.reset();
    _isDragging = false;
    // Raised last, when the press is already cleared, so that a listener finds the surface at
    // rest.
    if (wasTap) OnClicked(pixel);
}

void WebSurface::_onExited(const SurfacePointer& pointer) {
    // The page must not be left with its button down. Drags and a release that come later are
    // ignored until the next press, and no click is raised.
    if (std::exchange(_isPressedInPage, false)) _pointer(PointerEvent::Kind::Up, PixelOf(pointer.point));
    _pressedAt.reset();
    _isDragging = false;
}

void WebSurface::_onScrolled(const SurfacePointer& pointer) {
    // A notch up is positive here but negative for the page: at a sensitivity of 100 it becomes a
    // vertical delta of -100.
    _pointer(PointerEvent::Kind::Wheel, PixelOf(pointer.point), -pointer.scrollDelta * scrollSensitivity);
}

void WebSurface::_pointer(PointerEvent::Kind kind, Vec2 pixel, Vec2 delta) {
    if (!_page) return;
    _page->Pointer({.kind = kind,
                    .x = int(pixel.x),
                    .y = int(pixel.y),
                    .deltaX = int(std::lround(delta.x)),
                    .deltaY = int(std::lround(delta.y))});
}

void WebSurface::ListFields(Fields& fields) {
    ATRIUM_FIELDS(size, resolution, dragMode, clickingEnabled, hoveringEnabled, scrollSensitivity, _screen,
                  _ownDetector, _detector);
}

WebSurface& AddWebSurface(scene::Node& parent, std::string name, Vec2 size, Vec3 position) {
    scene::Node& node = parent.AddChild(std::move(name), position);
    canvas::Canvas& face = canvas::AddCanvas(node, "Face", size * 1000.f);
    Image& screen = canvas::AddPicture(face.GetNode(), "Screen", canvas::Place::Fill(), graphics::Texture::Black());
    auto& detector = screen.GetNode().Add<PointerDetector>();
    return node.Add<WebSurface>([&](WebSurface& surface) {
        // The size must be set before OnStart, which makes the page from it.
        surface.size = size;
        surface._screen = screen;
        surface._ownDetector = surface._detector = detector;
    });
}

}  // namespace atrium::browser
