#pragma once

#include "platform/scene/Node.h"

namespace atrium::media {

class WebView;
class WebviewStreamHandler;

/// A free-standing browser panel on a networked object of the scene, facing -z: a page of `pageSize` metres whose
/// middle is at the position, with its control bar and keyboard below it, on a stand that reaches the floor below.
/// It has home, stream and slideshow buttons, and streams itself to the room.
WebView& AddBrowserPanel(scene::Node& parent, std::string name, int sceneViewId, Vec3 position, float yaw = 0,
                         Vec2 pageSize = {1.6f, 1});

/// A screen beside a panel, below it in the tree, that shows the panel's page live and takes input for it; or, while
/// the room's remote viewers are started, the pictures that the presenter's encoder sends.
WebviewStreamHandler& AddLiveView(WebView& panel, Vec3 position, Vec2 size);

}  // namespace atrium::media
