#pragma once

namespace atrium::inline base {

/// The steps of a frame, in order. In each, the subscribers run first and then the tasks that wait for it.
enum class Phase {
    Input,        ///< window, headset and microphone are read
    Network,      ///< answers, messages and the results of jobs arrive
    Start,        ///< new components start
    FixedUpdate,  ///< components' physics hook; this and the next run once per physics step
    Physics,      ///< the simulation moves
    Update,       ///< components' update hook; then timed waits end
    Animation,    ///< timed calls, tweens and animators
    LateUpdate,
    BeforeRender,  ///< constraints, layout, sound, outgoing messages
    Render,
    EndOfFrame,
    CleanUp,  ///< what was destroyed goes away
};

inline constexpr int kPhaseCount = int(Phase::CleanUp) + 1;

}  // namespace atrium::inline base
