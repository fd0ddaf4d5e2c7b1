#pragma once

#include "platform/scene/Node.h"

namespace atrium::display {

class DisplayFacade;
class DisplayUIController;

/// The screens' volume steps, from silent to full; the second, a quarter, is the volume a screen starts with.
inline constexpr float kVolumeSteps[] = {0, 0.25f, 0.5f, 0.75f, 1};

/// A screen's panel as its template has it: a menu at `position` below the screen's root with the five media lists,
/// loop, previous, next, play and pause, stop, the web functions, the volume steps and the screen's shape, driven by
/// a `DisplayUIController`, a `DisplayWebController` and the media list's `DisplayCoverflowController`.
DisplayUIController& AddDisplayPanel(scene::Node& root, DisplayFacade& facade, Vec3 position);

}  // namespace atrium::display
