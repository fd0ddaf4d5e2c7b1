#pragma once

#include <memory>

#include "platform/base/EnumNames.h"
#include "platform/browser/Browser.h"
#include "platform/scene/Component.h"

namespace atrium::canvas {
class Image;
}

namespace atrium::browser {

class PointerDetector;
struct SurfacePointer;

/// What a pointer's drag does on a page.
enum class DragMode { DragToScroll, DragWithinPage, Disabled };
ATRIUM_ENUM_NAMES(DragMode, DragToScroll, DragWithinPage, Disabled)

/// A web page in the world, facing -z: a page of the browser, drawn on a face of `size` metres at `resolution` pixels
/// a metre, and worked by pointers through a detector of its own or one that is lent to it. Build it with
/// `AddWebSurface`; its page is made with it, and goes with it.
class WebSurface : public scene::Component {
public:
    static constexpr float kMinResolution = 10, kMaxResolution = 1600;

    /// In metres.
    Vec2 size{2, 1.5f};
    /// Pixels a metre, within the two limits.
    float resolution = 600;
    DragMode dragMode = DragMode::DragToScroll;
    /// A tap clicks the page. Off, a tap only raises `OnClicked`, and whoever owns the surface clicks.
    bool clickingEnabled = true;
    /// A pointer that moves over the page moves the page's mouse.
    bool hoveringEnabled = true;
    /// Pixels a notch of a wheel scrolls.
    float scrollSensitivity = 100;

    /// A tap, whether the surface clicks or not; with the page's pixel.
    Event<Vec2> OnClicked;

    /// Null before it starts.
    IWebPage* Page() const { return _page.get(); }
    bool IsInitialized() const { return _page != nullptr; }
    /// Until it has its page.
    Task<> Initialized();

    /// The page's size in pixels for a size in metres, at the resolution.
    Vec2 PagePixels(Vec2 metres) const;
    /// The page's pixel of a point on a detector's face.
    Vec2 PixelOf(Vec2 facePoint) const;
    void Resize(Vec2 metres);
    void SetResolution(float pixelsPerMetre);

    /// The detector that works the page now.
    Ref<PointerDetector> GetPointerDetector() const { return _detector; }
    /// Its own, which goes when another is lent to it, and comes back with an empty reference.
    void SetPointerDetector(Ref<PointerDetector> detector);
    Ref<PointerDetector> OwnPointerDetector() const { return _ownDetector; }

    /// What draws the page, for whoever needs its bounds or a material of its own.
    Ref<canvas::Image> Screen() const { return _screen; }
    /// Shown in place of the page's own picture, such as a copy with mipmaps; null shows the page's again.
    void SetShownTexture(std::shared_ptr<graphics::Texture> texture);

    void ListFields(Fields& fields) override;

private:
    friend WebSurface& AddWebSurface(scene::Node& parent, std::string name, Vec2 size, Vec3 position);

    void OnStart() override;
    void OnDestroy() override;

    void _showPicture();
    void _subscribe(bool subscribe);
    void _onMoved(const SurfacePointer& pointer);
    void _onDown(const SurfacePointer& pointer);
    void _onDrag(const SurfacePointer& pointer);
    void _onUp(const SurfacePointer& pointer);
    void _onExited(const SurfacePointer& pointer);
    void _onScrolled(const SurfacePointer& pointer);
    void _pointer(PointerEvent::Kind kind, Vec2 pixel, Vec2 delta = {});

    std::unique_ptr<IWebPage> _page;
    Ref<canvas::Image> _screen;
    Ref<PointerDetector> _ownDetector, _detector;
    std::shared_ptr<graphics::Texture> _shownTexture;
    /// In the page's pixels, while a pointer is down.
    std::optional<Vec2> _pressedAt;
    Vec2 _lastDragAt;
    bool _isDragging = false;
    bool _isPressedInPage = false;
};

/// A surface of that size, with its screen and its own detector below it.
WebSurface& AddWebSurface(scene::Node& parent, std::string name, Vec2 size, Vec3 position = {});

}  // namespace atrium::browser
