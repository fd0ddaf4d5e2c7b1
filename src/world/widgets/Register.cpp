/*
 * Registers the carousel and the menus through their own functions, and then three more components
 * directly, each under its type's name as a string.
 */
#include "world/widgets/Register.h"

#include "platform/scene/Resources.h"
#include "world/widgets/carousel/Carousel.h"
#include "world/widgets/menu/FlyoutMenu.h"
#include "world/widgets/menu/MenuBuilder.h"
#include "world/widgets/status/Indicators.h"

namespace atrium::widgets {

void Register() {
    RegisterCarousel();
    RegisterMenus();
    scene::RegisterComponent<LoadingIndicator>("LoadingIndicator");
    scene::RegisterComponent<ImageSequence>("ImageSequence");
    scene::RegisterComponent<FlyoutMenu>("FlyoutMenu");
}

}  // namespace atrium::widgets
