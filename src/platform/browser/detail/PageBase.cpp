/*
 * Hands a page's picture to readers without copying it, and takes in new frames without writing
 * over pixels that are still being read. ShareFrame remembers the latest share in the weak
 * `_shared`, and `_takeFrame` looks there: while a share of the current picture lives, the frame
 * goes into a new texture, otherwise its pixels are swapped into the old one. Load checks an
 * address before `_load` sees it.
 */
#include "platform/browser/detail/PageBase.h"

#include <algorithm>
#include <atomic>

#include "platform/base/Log.h"
#include "platform/graphics/Texture.h"

namespace atrium::browser {

namespace {

/// A frame's picture, kept alive with its pixels while they are shared.
struct Held {
    std::shared_ptr<graphics::Texture> picture;
    std::span<const uint8_t> pixels;
};

}  // namespace

std::shared_ptr<const std::span<const uint8_t>> IWebPage::ShareFrame() {
    auto held = std::make_shared<Held>(Picture(), Picture()->Pixels());
    // The pointer leads to the span but owns the whole Held, so the picture lives as long as
    // someone keeps the span.
    return {held, &held->pixels};
}

}  // namespace atrium::browser

namespace atrium::browser::detail {

struct PageBase::SharedFrame : Held {};

PageBase::PageBase(int width, int height)
    : _width(std::max(width, 1)), _height(std::max(height, 1)), _picture(graphics::Texture::Black()) {}

void PageBase::Load(std::string address) {
    if (!CanLoad(address)) {
        Log::Warning("A page was refused: only http, https and about:blank are opened");
        OnLoadFailed(address, "refused");
        return;
    }
    _load(std::move(address));
}

std::shared_ptr<const std::span<const uint8_t>> PageBase::ShareFrame() {
    std::shared_ptr<SharedFrame> shared = _shared.lock();
    // A share of an earlier picture is left to its holders; the current picture gets one of its
    // own.
    if (!shared || shared->picture != _picture) {
        shared = std::make_shared<SharedFrame>();
        shared->picture = _picture;
        shared->pixels = _picture->Pixels();
        _shared = shared;
    }
    return {shared, &shared->pixels};
}

void PageBase::_takeFrame(graphics::Image& image) {
    const std::shared_ptr<SharedFrame> shared = _shared.lock();
    const bool isShared = shared && shared->picture == _picture;
    // What a worker read of the shared pixels before it let go comes before what is written into them now.
    if (!isShared) std::atomic_thread_fence(std::memory_order_acquire);
    // The black picture a page starts with is not its own, so it is replaced and not swapped into.
    if (isShared || _picture == graphics::Texture::Black() || _picture->Width() != image.width ||
        _picture->Height() != image.height) {
        _picture = std::make_shared<graphics::Texture>(std::move(image), false);
        _picture->filter = graphics::Filter::Bilinear;
        _picture->wrap = graphics::Wrap::Clamp;
        image.pixels = {};
    } else {
        _picture->SwapPixels(image.pixels);
    }
}

}  // namespace atrium::browser::detail
