#pragma once

namespace atrium::scene {
class Node;
}

namespace atrium::scenes {

/// The four time displays, driven by one countdown.
void BuildTimeDisplaysExhibit(scene::Node& stand);
/// The stand-alone stopwatch, which stops by itself at ten seconds.
void BuildBasicStopwatchExhibit(scene::Node& stand);

}  // namespace atrium::scenes
