#pragma once

#include "platform/base/Math.h"

namespace atrium::scene {
class Node;
}

namespace atrium::media {

class WebClone;
class WebDisplay;
class WebStream;

/// A screen's web face, facing -z: the page's face of that size, with the screen's detector and touch input in front
/// of it, the keyboard's binding and the stream's host. Its browser comes with its first `Init`.
WebDisplay& AddWebDisplayFace(scene::Node& parent, Vec2 size = {1.6f, 0.9f});
/// The face that shows another user's stream, or mirrors a panel: a picture, hidden until it has one.
WebStream& AddWebStreamFace(scene::Node& parent, Vec2 size = {1.6f, 0.9f});
/// The face that copies a browser panel's page.
WebClone& AddWebCloneFace(scene::Node& parent, Vec2 size = {1.6f, 0.9f});

/// The web faces' components and templates: "Media/WebDisplay", "Media/WebStream" and "Media/WebClone".
void RegisterWebDisplays();

}  // namespace atrium::media
