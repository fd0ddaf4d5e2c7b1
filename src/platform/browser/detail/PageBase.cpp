#include "platform/browser/detail/PageBase.h"

#include <algorithm>

#include "platform/base/Log.h"
#include "platform/graphics/Texture.h"

namespace atrium::browser::detail {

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

}  // namespace atrium::browser::detail
