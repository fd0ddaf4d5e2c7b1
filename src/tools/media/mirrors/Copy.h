#pragma once

#include <memory>

#include "platform/scene/Component.h"

namespace atrium::graphics {
class Renderer;
class Texture;
}  // namespace atrium::graphics

namespace atrium::media {

/// Shows a texture that another surface draws, such as a page's, on its own renderer; black without one.
class Copy : public scene::Component {
public:
    static constexpr std::string_view MainTex = "_MainTex", MainTexUV = "_MainTex_ST", FlipY = "_FlipY";

    bool flipVertical = false, flipHorizontal = false;
    /// When empty, the one on its node.
    Ref<graphics::Renderer> renderer;

    /// Null shows black and keeps what it showed before on record. The flags are kept, and draw nothing different.
    void SetNewTexture(std::shared_ptr<graphics::Texture> texture, bool linear = true, bool flipVertical = false,
                       bool flipHorizontal = false);
    void Clear();
    const std::shared_ptr<graphics::Texture>& CurrentTexture() const { return _currentTexture; }
    /// What it shows now.
    std::shared_ptr<graphics::Texture> ShownTexture() const;

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(flipVertical, flipHorizontal, renderer); }

private:
    void OnStart() override;
    void _show(const std::shared_ptr<graphics::Texture>& texture);

    std::shared_ptr<graphics::Texture> _currentTexture;
};

}  // namespace atrium::media
