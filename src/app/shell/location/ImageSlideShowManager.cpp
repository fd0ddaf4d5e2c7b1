/*
 * Steps through a list of pictures and sets the chosen one on the screen's property block.
 */
#include "app/shell/location/ImageSlideShowManager.h"

namespace atrium::shell {

void ImageSlideShowManager::Next() {
    _goTo(looped && CurrentScreenIndex == LastIndex() ? 0 : CurrentScreenIndex + 1);
}

void ImageSlideShowManager::Previous() {
    _goTo(looped && CurrentScreenIndex == 0 ? LastIndex() : CurrentScreenIndex - 1);
}

void ImageSlideShowManager::_goTo(int index) {
    // Without looping, a step past either end does nothing. An empty list has a last index of -1,
    // so even index 0 is turned away here and never reaches `SetScreen`, whose `at` would throw.
    if (index < 0 || index > LastIndex()) return;
    CurrentScreenIndex = index;
    SetScreen(index);
}

void ImageSlideShowManager::SetScreen(int index) {
    const auto& picture = tutorialScreens.at(index);
    const auto& shown = picture ? picture : graphics::Texture::Grey();
    graphics::PropertyBlock& block = screenRenderer->EditPropertyBlock();
    block.Set(MainTexKey, shown);
    block.Set(BaseMapKey, shown);
}

}  // namespace atrium::shell
