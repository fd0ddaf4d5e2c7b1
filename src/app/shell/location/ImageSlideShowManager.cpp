#include "app/shell/location/ImageSlideShowManager.h"

namespace atrium::shell {

void ImageSlideShowManager::Next() {
    _goTo(looped && CurrentScreenIndex == LastIndex() ? 0 : CurrentScreenIndex + 1);
}

void ImageSlideShowManager::Previous() {
    _goTo(looped && CurrentScreenIndex == 0 ? LastIndex() : CurrentScreenIndex - 1);
}

void ImageSlideShowManager::_goTo(int index) {
    if (index < 0 || index > LastIndex()) return;
    CurrentScreenIndex = index;
    SetScreen(index);
}

void ImageSlideShowManager::SetScreen(int index) {
    const auto& picture = tutorialScreens.at(index);
    screenRenderer->EditPropertyBlock().Set(graphics::kMainTexture, picture ? picture : graphics::Texture::Grey());
}

}  // namespace atrium::shell
