/*
 * Gives the current app its frame, game and physics times, held in one `TimeState` and fed by the
 * clock from the app's options. `BeginFrame` moves frame and game time; `NextFixedStep` is then
 * called until it returns false, so that physics time catches up with game time. While a step
 * runs, `Time::Now` and `Time::Delta` answer with the step's values.
 */
#include "platform/base/Time.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

#include "platform/base/App.h"
#include "platform/base/detail/TimeState.h"

namespace atrium::inline base {
namespace {

constexpr double kLongestFrame = 1.0 / 3;
constexpr double kSmoothing = 0.2;

const IClock& Clock() {
    return *App::Current().Options().clock;
}

detail::TimeState& State() {
    return Slot<detail::TimeState>();
}

}  // namespace

detail::TimeState::TimeState() : origin(Clock().Seconds()) {}

void detail::TimeState::BeginFrame() {
    unscaledDelta = Time::Real() - unscaledNow;
    unscaledNow += unscaledDelta;
    // The cap comes before the scale: a 0.5 s frame at scale 0.5 gives about 0.167 s.
    delta = std::min(unscaledDelta, kLongestFrame) * scale;
    smoothDelta = frame == 0 ? delta : std::lerp(smoothDelta, delta, kSmoothing);
    now += delta;
    fixedSteps = 0;
    ++frame;
}

bool detail::TimeState::NextFixedStep() {
    // Slack aside, with steps of 0.02 s and game time at 0.05, steps run at 0.02 and 0.04; 0.06
    // lies ahead, so the loop ends.
    inFixedStep = fixedNow + fixedDelta <= now + kTimeSlack;
    if (inFixedStep && ++fixedSteps > maxFixedSteps) {
        // Past the limit, physics time jumps to game time, so the backlog is not carried into the
        // next frame.
        inFixedStep = false;
        fixedNow = now;
    }
    if (inFixedStep) fixedNow += fixedDelta;
    return inFixedStep;
}

double Time::Now() {
    const auto& time = State();
    return time.inFixedStep ? time.fixedNow : time.now;
}
float Time::Delta() {
    const auto& time = State();
    return float(time.inFixedStep ? time.fixedDelta : time.delta);
}
float Time::SmoothDelta() {
    return float(State().smoothDelta);
}
double Time::UnscaledNow() {
    return State().unscaledNow;
}
float Time::UnscaledDelta() {
    return float(State().unscaledDelta);
}
double Time::Real() {
    return Clock().Seconds() - State().origin;
}
int64_t Time::Frame() {
    return State().frame;
}
float Time::Scale() {
    return State().scale;
}
void Time::SetScale(float scale) {
    State().scale = std::max(0.f, scale);
}
float Time::FixedDelta() {
    return float(State().fixedDelta);
}

void Time::SetFixedDelta(float seconds) {
    // Rounding to 1e-7 s removes the float's error, which would add up over many steps: 0.02f
    // becomes the double 0.02.
    State().fixedDelta = std::max(1e-4, std::round(seconds * 1e7) / 1e7);
}

void Time::SetMaxFixedSteps(int steps) {
    State().maxFixedSteps = std::max(1, steps);
}
bool Time::InFixedStep() {
    return State().inFixedStep;
}

float Time::FixedFraction() {
    const auto& time = State();
    return float(std::clamp((time.now - time.fixedNow) / time.fixedDelta, 0.0, 1.0));
}

DateTime Time::UtcNow() {
    return Clock().UtcNow();
}
DateTime Time::LocalNow() {
    return UtcNow().AddSeconds(Clock().ZoneOffset());
}

void Stopwatch::Start() {
    if (!std::exchange(_running, true)) _since = Time::Real();
}

void Stopwatch::Stop() {
    // The sum must be taken while `_running` is still true, or the current run would be lost.
    _kept = Seconds();
    _running = false;
}

void Stopwatch::Restart() {
    Reset();
    Start();
}

double Stopwatch::Seconds() const {
    return _kept + (_running ? Time::Real() - _since : 0);
}

double SystemClock::Seconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

DateTime SystemClock::UtcNow() const {
    auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return DateTime::FromUnixSeconds(std::chrono::duration<double>(sinceEpoch).count());
}

int SystemClock::ZoneOffset() const {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Seconds east of UTC at this moment, daylight saving included.
    return int(local.tm_gmtoff);
}

}  // namespace atrium::inline base
