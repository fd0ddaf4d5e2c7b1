#include "world/widgets/Register.h"

#include "world/widgets/carousel/Carousel.h"

namespace atrium::widgets {

void Register() {
    RegisterCarousel();
}

}  // namespace atrium::widgets
