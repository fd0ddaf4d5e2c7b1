/*
 * Gives each of these types its shared instance by handing out the slot for that type, so that a
 * change made through one reference shows everywhere.
 */
#include "platform/graphics/Screen.h"

#include "platform/base/Slot.h"

namespace atrium::graphics {

Screen& Screen::Current() {
    return Slot<Screen>();
}

RenderQuality& RenderQuality::Current() {
    return Slot<RenderQuality>();
}

CameraTextures& CameraTextures::Current() {
    return Slot<CameraTextures>();
}

RendererFeatures& RendererFeatures::Current() {
    return Slot<RendererFeatures>();
}

RenderStatistics& RenderStatistics::Current() {
    return Slot<RenderStatistics>();
}

}  // namespace atrium::graphics
