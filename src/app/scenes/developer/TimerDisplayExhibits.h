#pragma once

namespace atrium::scene {
class Node;
}

namespace atrium::scenes {

/// The four time displays, driven by one countdown.
void BuildTimeDisplaysExhibit(scene::Node& stand);
/// The stand-alone stopwatch, which stops by itself at ten seconds.
void BuildBasicStopwatchExhibit(scene::Node& stand);

/// The older three-mode screens, the one with its own timer driven by the timer test scene.
void BuildOlderTimerScreensExhibit(scene::Node& stand);
/// The stopwatch, players and countdown panels standing alone, with the timer tester and the mock provider.
void BuildTimerPanelsExhibit(scene::Node& stand);

}  // namespace atrium::scenes
