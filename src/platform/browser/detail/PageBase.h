#pragma once

#include <memory>
#include <string>

#include "platform/base/Object.h"
#include "platform/browser/Browser.h"

namespace atrium::graphics {
struct Image;
}

namespace atrium::browser::detail {

/// What the pages of both browsers do alike: they keep their size, address and picture, go through their history by
/// steps, and open only the addresses that `CanLoad` accepts.
class PageBase : public IWebPage, public Object {
public:
    /// A refused address fails at once, as "refused".
    void Load(std::string address) final;
    void GoBack() final { _goInHistory(-1); }
    void GoForward() final { _goInHistory(1); }
    Task<bool> CanGoBack() final { return _canGo(-1); }
    Task<bool> CanGoForward() final { return _canGo(1); }
    const std::string& Address() const final { return _address; }
    int Width() const final { return _width; }
    int Height() const final { return _height; }
    const std::shared_ptr<graphics::Texture>& Picture() const final { return _picture; }
    std::shared_ptr<const std::span<const uint8_t>> ShareFrame() final;

protected:
    /// At least one pixel each way; black until the first frame.
    PageBase(int width, int height);

    /// An address that may be opened.
    virtual void _load(std::string address) = 0;
    virtual Task<> _goInHistory(int step) = 0;
    virtual Task<bool> _canGo(int step) = 0;

    /// Shows a frame of four bytes a pixel: in the picture it has, whose pixels then come back in `image`, or, at
    /// another size or while its pixels are shared, in a new one.
    void _takeFrame(graphics::Image& image);

    int _width;
    int _height;
    std::string _address = "about:blank";
    std::shared_ptr<graphics::Texture> _picture;

private:
    struct SharedFrame;
    std::weak_ptr<SharedFrame> _shared;
};

}  // namespace atrium::browser::detail
