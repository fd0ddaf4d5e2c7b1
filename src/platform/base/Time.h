#pragma once

#include <cstdint>

#include "platform/base/DateTime.h"

namespace atrium::inline base {

/// The current app's time, in seconds. Game time stands still during a frame and follows the time scale.
class Time {
public:
    /// Game time since the app started. In a physics step, the time of that step.
    static double Now();
    /// Game time since the last frame, at most a third of a second. In a physics step, the step's length.
    static float Delta();
    static float SmoothDelta();
    static double UnscaledNow();
    static float UnscaledDelta();
    /// Real time since the app started, read from the clock now.
    static double Real();
    static int64_t Frame();

    static float Scale();
    static void SetScale(float scale);

    static float FixedDelta();
    static void SetFixedDelta(float seconds);
    /// A late frame runs at most this many physics steps; the rest of its time is dropped.
    static void SetMaxFixedSteps(int steps);
    static bool InFixedStep();
    /// How far the frame is past the last physics step, from 0 to 1.
    static float FixedFraction();

    static DateTime UtcNow();
    static DateTime LocalNow();
};

/// Measures real time on the current app's clock.
class Stopwatch {
public:
    void Start();
    void Stop();
    void Reset() { *this = {}; }
    void Restart();
    bool IsRunning() const { return _running; }
    double Seconds() const;
    int64_t Milliseconds() const { return int64_t(Seconds() * 1000); }

private:
    double _kept = 0;
    double _since = 0;
    bool _running = false;
};

}  // namespace atrium::inline base
