/*
 * Scalar, vector and rotation arithmetic, written as free functions that build on each other and
 * share no state. Wrapping of angles rests on `Repeat`, and directions on `Normalized`, which
 * turns a vector too short to have one into exact zero; rotation builders test for that zero and
 * fall back to a default. Public angles are in degrees and become radians only around the
 * trigonometric calls. Smoothing keeps its state in the caller's `velocity`, which must be handed
 * back on the next step.
 */
#include "platform/base/Math.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace atrium::inline base {
namespace {

constexpr float kTiny = 1e-5f;

Vec3 AnyPerpendicular(Vec3 v) {
    // Up serves unless `v` lies within about 26 degrees of the vertical, where the cross product
    // would shrink towards zero; right takes over there.
    return Normalized(Cross(v, std::abs(v.y) < 0.9f * Length(v) ? kUp : kRight));
}

/// A critically damped spring that never overshoots its goal.
template <class T>
T Damp(T from, T to, T& velocity, float smoothTime, float deltaTime) {
    float omega = 2 / std::max(1e-4f, smoothTime);
    float x = omega * deltaTime;
    float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    T push = (velocity + omega * (from - to)) * deltaTime;
    velocity = (velocity - omega * push) * decay;
    T next = to + (from - to + push) * decay;
    // A positive product means the step went past the goal: from 0 to 10 with `next` at 11 gives
    // 10 * 1. The goal is then returned and the velocity dropped, so that the next step does not
    // carry on beyond it.
    if (glm::dot(to - from, next - to) <= 0) return next;
    velocity = T(0);
    return to;
}

}  // namespace

float Clamp(float value, float min, float max) {
    return value < min ? min : value > max ? max : value;
}
float Clamp01(float value) {
    return Clamp(value, 0, 1);
}
float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
float InverseLerp(float a, float b, float value) {
    // Equal ends would divide by zero, so they give 0.
    return a == b ? 0 : Clamp01((value - a) / (b - a));
}
float LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}

float DeltaAngle(float from, float to) {
    // From 350 to 10 the difference of -340 repeats to 20; from 10 to 350 it is 340, which becomes
    // -20 below.
    float turn = Repeat(to - from, 360);
    return turn > 180 ? turn - 360 : turn;
}

float Repeat(float value, float length) {
    // Rounding down, not towards zero, carries negatives into the range: -30 with length 360 gives
    // 330. The clamp catches rounding errors at the ends, so `length` itself can come out.
    return Clamp(value - std::floor(value / length) * length, 0, length);
}
float PingPong(float value, float length) {
    // With length 3, a value of 4 lies 1 past the turning point and gives 2.
    return length - std::abs(Repeat(value, length * 2) - length);
}

float MoveTowards(float from, float to, float maxStep) {
    return std::abs(to - from) <= maxStep ? to : from + (to > from ? maxStep : -maxStep);
}

float SmoothStep(float from, float to, float t) {
    return Lerp(from, to, glm::smoothstep(0.f, 1.f, t));
}

float SmoothDamp(float from, float to, float& velocity, float smoothTime, float deltaTime) {
    return Damp(from, to, velocity, smoothTime, deltaTime);
}

bool Near(float a, float b) {
    // The tolerance scales with the larger value, so nothing but 0 is near 0.
    return std::abs(a - b) <= 1e-6f * std::max(std::abs(a), std::abs(b));
}

float Round(float value) {
    return std::nearbyint(value);
}
int RoundToInt(float value) {
    return TruncateToInt(Round(value));
}
int FloorToInt(float value) {
    return TruncateToInt(std::floor(value));
}
int CeilToInt(float value) {
    return TruncateToInt(std::ceil(value));
}

int TruncateToInt(double value) {
    using Limits = std::numeric_limits<int>;
    // NaN goes first, as a clamp lets it through and its conversion is undefined. In double both
    // limits are exact; as a float the upper one would round up out of range.
    return std::isnan(value) ? 0 : int(std::clamp<double>(value, Limits::min(), Limits::max()));
}

int32_t WrappingDifference(int32_t later, int32_t earlier) {
    // Unsigned subtraction may wrap where signed overflow is undefined: from 2147483647 to
    // -2147483648 is 1.
    return int32_t(uint32_t(later) - uint32_t(earlier));
}

double DoublingDelay(double first, int failures, double longest) {
    // The clamp keeps the shift valid and the factor at most 65536. With `first` 0.5 and `longest`
    // 30, three failures give 4.
    return std::min(first * double(1 << std::clamp(failures, 0, 16)), longest);
}

float Length(Vec3 v) {
    return std::sqrt(SquaredLength(v));
}
float SquaredLength(Vec3 v) {
    return Dot(v, v);
}
float Distance(Vec3 a, Vec3 b) {
    return Length(a - b);
}
float Dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Vec3 Cross(Vec3 a, Vec3 b) {
    return glm::cross(a, b);
}

Vec3 Normalized(Vec3 v) {
    float length = Length(v);
    return length > kTiny ? v / length : Vec3(0);
}

Vec2 Normalized(Vec2 v) {
    return Vec2(Normalized(Vec3(v, 0)));
}
Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * Clamp01(t);
}
Vec2 Lerp(Vec2 a, Vec2 b, float t) {
    return a + (b - a) * Clamp01(t);
}

Vec3 Slerp(Vec3 a, Vec3 b, float t) {
    if (Length(a) <= kTiny || Length(b) <= kTiny) return Lerp(a, b, t);
    // Direction and length are blended apart: halfway from (2, 0, 0) to (0, 4, 0) is 3 long at 45
    // degrees.
    return Slerp(Quat(), FromToRotation(a, b), t) * Normalized(a) * Lerp(Length(a), Length(b), t);
}

Vec3 MoveTowards(Vec3 from, Vec3 to, float maxStep) {
    float distance = Distance(from, to);
    // The test for zero matters when `maxStep` is negative, which moves away from the goal and
    // would otherwise divide by zero.
    return distance == 0 || distance <= maxStep ? to : from + (to - from) / distance * maxStep;
}

Vec3 SmoothDamp(Vec3 from, Vec3 to, Vec3& velocity, float smoothTime, float deltaTime) {
    return Damp(from, to, velocity, smoothTime, deltaTime);
}

Vec3 ClampLength(Vec3 v, float maxLength) {
    float length = Length(v);
    return length > maxLength && length > 0 ? v * (maxLength / length) : v;
}

Vec3 Project(Vec3 v, Vec3 onto) {
    float squared = SquaredLength(onto);
    // `onto` need not be of unit length, as its squared length is divided out; one too short to
    // divide by gives zero.
    return squared < std::numeric_limits<float>::min() ? Vec3(0) : onto * (Dot(v, onto) / squared);
}

Vec3 ProjectOnPlane(Vec3 v, Vec3 normal) {
    return v - Project(v, normal);
}

float Angle(Vec3 a, Vec3 b) {
    if (Length(a) * Length(b) < 1e-15f) return 0;
    // The arctangent needs no unit vectors and stays exact near 0 and 180, where an arccosine
    // loses digits.
    return std::atan2(Length(Cross(a, b)), Dot(a, b)) * kRadToDeg;
}

float SignedAngle(Vec3 from, Vec3 to, Vec3 axis) {
    // Seen along `kUp`, forward to right is +90; an axis square to the turn's own counts as
    // positive.
    return Angle(from, to) * (Dot(axis, Cross(from, to)) < 0 ? -1 : 1);
}
bool Near(Vec3 a, Vec3 b) {
    return SquaredLength(a - b) < 1e-10f;
}
bool IsFinite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

Quat Euler(float x, float y, float z) {
    return AngleAxis(y, kUp) * AngleAxis(x, kRight) * AngleAxis(z, kForward);
}
Quat Euler(Vec3 degrees) {
    return Euler(degrees.x, degrees.y, degrees.z);
}

Vec3 ToEuler(Quat q) {
    glm::dmat3 m = glm::mat3_cast(glm::normalize(glm::dquat(q)));
    double level = std::hypot(m[2].x, m[2].z);
    // The third column is where forward ends up: its height gives the pitch, its level part the
    // yaw. The y parts of the other two are sin(z)cos(x) and cos(z)cos(x), which give the roll.
    glm::dvec3 angles(std::atan2(-m[2].y, level), std::atan2(m[2].x, m[2].z), std::atan2(m[0].y, m[1].y));
    // Looking straight up or down, yaw and roll are one turn: it is read as yaw.
    if (level < 1e-4) angles = {angles.x, std::atan2(-m[0].z, m[0].x), 0};

    auto wrap = [](double radians) {
        double degrees = glm::degrees(radians);
        // -30 becomes 330, but a rounding error just below zero becomes 0 rather than almost 360.
        return degrees < -1e-4 ? float(degrees + 360) : float(std::max(0.0, degrees));
    };
    return {wrap(angles.x), wrap(angles.y), wrap(angles.z)};
}

Quat AngleAxis(float degrees, Vec3 axis) {
    axis = Normalized(axis);
    return axis == Vec3(0) ? Quat() : glm::angleAxis(degrees * kDegToRad, axis);
}

void ToAngleAxis(Quat q, float& degrees, Vec3& axis) {
    Vec3 part(q.x, q.y, q.z);
    float sine = Length(part);
    degrees = 2 * std::atan2(sine, q.w) * kRadToDeg;
    axis = sine > 0 ? part / sine : kRight;
}

Quat LookRotation(Vec3 forward, Vec3 up) {
    forward = Normalized(forward);
    if (forward == Vec3(0)) return {};
    Vec3 right = Normalized(Cross(up, forward));
    // `up` is zero or parallel to `forward`, so no right can be derived; the shortest turn is used
    // instead.
    if (right == Vec3(0)) return FromToRotation(kForward, forward);
    return Normalized(glm::quat_cast(glm::mat3(right, Cross(forward, right), forward)));
}

Quat FromToRotation(Vec3 from, Vec3 to) {
    from = Normalized(from);
    to = Normalized(to);
    float cosine = Dot(from, to);
    // For opposite directions both parts of the quaternion below vanish, so a half turn about some
    // perpendicular is taken.
    if (cosine < -0.999999f) return AngleAxis(180, AnyPerpendicular(from));
    // 1 + cos and sin of the full angle stand in the ratio of cos and sin of its half, so
    // normalizing is enough. A zero input gives identity.
    return Normalized(Quat(1 + cosine, Cross(from, to)));
}

Quat Inverse(Quat q) {
    // The conjugate is the inverse only for unit quaternions.
    return glm::conjugate(q);
}

Quat Normalized(Quat q) {
    float length = glm::length(q);
    return length > 1e-12f && std::isfinite(length) ? q / length : Quat();
}

Quat Lerp(Quat a, Quat b, float t) {
    t = Clamp01(t);
    // `q` and `-q` are the same rotation; flipping the sign on a negative dot takes the shorter
    // way round.
    return Normalized(a * (1 - t) + b * (glm::dot(a, b) < 0 ? -t : t));
}

Quat Slerp(Quat a, Quat b, float t) {
    return Normalized(glm::slerp(a, b, Clamp01(t)));
}

Quat RotateTowards(Quat from, Quat to, float maxDegrees) {
    float angle = Angle(from, to);
    // 90 degrees apart with `maxDegrees` 30 goes a third of the way.
    return angle == 0 || angle <= maxDegrees ? to : Slerp(from, to, maxDegrees / angle);
}

float Angle(Quat a, Quat b) {
    if (a == b) return 0;
    Quat turn = Inverse(a) * b;
    // Dropping the sign of w keeps the result within 0 to 180.
    return 2 * std::atan2(Length({turn.x, turn.y, turn.z}), std::abs(turn.w)) * kRadToDeg;
}

bool Near(Quat a, Quat b) {
    // Compares half angles, so rotations up to about 0.16 degrees apart pass.
    return std::abs(glm::dot(a, b)) > 1 - 1e-6f;
}
bool IsFinite(Quat q) {
    return IsFinite(Vec3(q.x, q.y, q.z)) && std::isfinite(q.w);
}

Mat4 Compose(Vec3 position, Quat rotation, Vec3 scale) {
    glm::mat3 axes = glm::mat3_cast(rotation);
    return {Vec4(axes[0] * scale.x, 0), Vec4(axes[1] * scale.y, 0), Vec4(axes[2] * scale.z, 0), Vec4(position, 1)};
}

Pose Pose::Inverted() const {
    // Undoes the move before the turn, so the offset itself has to be turned back.
    return {Inverse(rotation) * -position, Inverse(rotation)};
}

}  // namespace atrium::inline base
