#pragma once

#include "world/widgets/carousel/FlowListUiHandControl.h"

namespace atrium::widgets {

struct CarouselLook {
    /// The elements' height. The controls lie below them.
    float height = 0.24f;
    /// What the hands' colliders are tagged with.
    std::string handTag = "Player";
};

/// Adds what every carousel has to a node that carries a `FlowList` and its view:
///
///     Container               for the elements; set as the view's `container`
///     TouchBar, Scrollbar     for hands
///     Scaler                  with a handle at either end
void AddCarouselControls(scene::Node& list, const CarouselLook& look = {});

void RegisterCarousel();

}  // namespace atrium::widgets
