#pragma once

#include "platform/canvas/Canvas.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/Texture.h"
#include "platform/xr/Key.h"

namespace atrium::widgets {

/// A flip-book: a spinner.
class LoadingIndicator : public scene::Component {
public:
    std::vector<std::shared_ptr<graphics::Texture>> loadingTextures;
    /// Seconds for each picture.
    float delay = 0.1f;
    /// Without one, its renderer's own.
    std::shared_ptr<graphics::Material> material;

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(loadingTextures, delay, material); }

    size_t Frame() const { return _index; }

protected:
    void OnEnable() override;
    void OnUpdate() override;
    /// Shows a picture of the book.
    virtual void _show(const std::shared_ptr<graphics::Texture>& frame);

private:
    size_t _index = 0;
    double _lastChange = 0;
};

/// The same flip-book, also on a picture of a 2D panel beside it.
class ImageSequence : public LoadingIndicator {
protected:
    void _show(const std::shared_ptr<graphics::Texture>& frame) override;
};

/// The bar that grows while the workspace's location is downloaded.
class DownloadIndicator : public scene::Component {
public:
    /// The bar is as wide as its parent's unit.
    Ref<scene::Node> backdrop, text, bar;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void _onLocationLoadProgress(float progress);
    void _onLocationLoadFinished() { _toggle(false); }
    void _toggle(bool shown);

    Vec3 _originalScale{1}, _newScale{1};
};

/// A panel that a chord of keys shows and hides.
class HelpScreen : public scene::Component {
public:
    std::vector<xr::Key> Toggle;
    Ref<canvas::Canvas> helpCanvas;

private:
    void OnCreate() override;
    void OnUpdate() override;

    bool _isPressed = false, _isOpen = false;
};

// These face -z.
/// "LoadingIndicator": a ring of dots, that wide.
LoadingIndicator& AddLoadingIndicator(scene::Node& parent, Vec3 position, float size);
/// "DownloadIndicator", a metre wide.
DownloadIndicator& AddDownloadIndicator(scene::Node& parent, Vec3 position);
/// "HelpScreen", over the window; Ctrl+H toggles it. The parent must be neither moved nor scaled.
HelpScreen& AddHelpScreen(scene::Node& parent);

}  // namespace atrium::widgets
