#pragma once

#include <memory>

#include "platform/base/Bytes.h"
#include "platform/scene/Component.h"

namespace atrium::graphics {
class RenderTexture;
class Texture;
}  // namespace atrium::graphics

namespace atrium::media {

class IWebViewPanel;

/// Copies a browser panel's page into a texture of its own at every frame, for the renderer on its node: the page
/// seen elsewhere without a second browser.
class CloneWebViewTexture : public scene::Component {
public:
    static constexpr std::string_view kTextureName = "WebviewCloneRenderTexture";

    bool EnableMipmap = false;
    /// The panel whose page is copied.
    Ref<IWebViewPanel> webView;
    /// On the copy's size, against the page's.
    float superSample = 1;
    /// Made once the page is there, unless one is given.
    std::shared_ptr<graphics::RenderTexture> renderTexture;

    /// Both there, of one length and with the same bytes.
    static bool Equality(const Bytes* first, const Bytes* second);

    void ListFields(Fields& fields) override;

private:
    void OnStart() override { _waiting = _waitForPage(); }
    void OnUpdate() override;

    Task<> _waitForPage();
    /// The page's picture when the panel, its surface and its page are all there.
    std::shared_ptr<graphics::Texture> _picture() const;

    Task<> _waiting;
    bool _copies = true;
};

}  // namespace atrium::media
