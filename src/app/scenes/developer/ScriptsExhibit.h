#pragma once

#include "platform/scene/Node.h"

namespace atrium::scenes {

/// The test scripts: a buffer of points written fifty times a second, a camera on a gyroscope with its calibration,
/// a spawner that fills a grid with figures once an avatar driver is there, and the connection to the test rooms,
/// which stays switched off in the hall, whose own connection it would take.
void BuildScriptsExhibit(scene::Node& stand);

}  // namespace atrium::scenes
