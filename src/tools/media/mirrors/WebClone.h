#pragma once

#include "tools/media/mirrors/BaseWebMirror.h"

namespace atrium::graphics {
class Material;
class RenderTexture;
}  // namespace atrium::graphics

namespace atrium::media {

class Copy;

/// A mirror that copies the panel's page into a texture of its own, with mipmaps, at each new frame while shown.
class WebClone : public BaseWebMirror {
public:
    bool textureMipMapped = true;

    void Show() override;
    /// The source shows its own page again, and the copy goes.
    void Hide() override;

    const std::shared_ptr<graphics::RenderTexture>& MirrorTexture() const { return _renderTexture; }

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
    void OnUpdate() override;
    void _blit();

    Ref<Copy> _copy;
    std::shared_ptr<graphics::RenderTexture> _renderTexture;
    std::shared_ptr<graphics::Material> _overrideMaterial;
    bool _hasNewFrame = false;
};

}  // namespace atrium::media
