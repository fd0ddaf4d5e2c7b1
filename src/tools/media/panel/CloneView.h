#pragma once

#include "platform/scene/Component.h"

namespace atrium::browser {
class PointerDetector;
class WebSurface;
struct SurfacePointer;
}  // namespace atrium::browser

namespace atrium::media {

class Copy;

/// Shows a browser surface's live page on another screen, and works the page from there: while a pointer moves on
/// this screen, the source takes its pointers from this screen's detector. It shows while it is enabled.
class CloneView : public scene::Component {
public:
    /// The source is driven from this screen now.
    bool cloneActive = false;
    /// Shows the page.
    Ref<Copy> target;
    /// The source surface.
    Ref<browser::WebSurface> Prefab;

    /// Takes a source, shows it and hands input over.
    void Init(Ref<browser::WebSurface> surface);
    void Show();
    void Hide();

    void ListFields(Fields& fields) override;

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    Task<> _show();
    void _showTexture();
    void _toggleInput(bool on);
    void _onMoved(const browser::SurfacePointer& pointer);
    void _onExited(const browser::SurfacePointer& pointer);

    Ref<browser::PointerDetector> _inputDetector, _originalDetector;
    Task<> _showing;
};

}  // namespace atrium::media
