#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>

// Axes are left-handed: x right, y up, z forward. Lengths are metres and angles degrees.
// `==` on vectors is exact; `Near` is what "equal" means for positions and rotations.
namespace atrium::inline base {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Mat4 = glm::mat4;
/// Identity by default. Mind that the constructor takes w first.
using Quat = glm::quat;

inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kDegToRad = kPi / 180;
inline constexpr float kRadToDeg = 180 / kPi;
inline constexpr Vec3 kRight{1, 0, 0};
inline constexpr Vec3 kUp{0, 1, 0};
inline constexpr Vec3 kForward{0, 0, 1};

// Numbers.
float Clamp(float value, float min, float max);
float Clamp01(float value);
/// Like all `Lerp`s and `Slerp`s, it clamps `t` to 0..1; `glm::mix` does not.
float Lerp(float a, float b, float t);
float InverseLerp(float a, float b, float value);
float LerpAngle(float a, float b, float t);
/// The shortest turn from one angle to another, in (-180, 180].
float DeltaAngle(float from, float to);
float Repeat(float value, float length);
float PingPong(float value, float length);
float MoveTowards(float from, float to, float maxStep);
float SmoothStep(float from, float to, float t);
float SmoothDamp(float from, float to, float& velocity, float smoothTime, float deltaTime);
bool Near(float a, float b);
/// Halves go to the even neighbour.
float Round(float value);
/// These saturate, and turn NaN into 0.
int RoundToInt(float value);
int FloorToInt(float value);
int CeilToInt(float value);
int TruncateToInt(double value);
/// The difference of two wrapping millisecond counts.
int32_t WrappingDifference(int32_t later, int32_t earlier);
/// A back-off's wait before the try after `failures` failed ones: `first`, doubled with each failure, at most
/// `longest`.
double DoublingDelay(double first, int failures, double longest);

// Vectors.
float Length(Vec3 v);
float SquaredLength(Vec3 v);
float Distance(Vec3 a, Vec3 b);
float Dot(Vec3 a, Vec3 b);
Vec3 Cross(Vec3 a, Vec3 b);
/// A tiny vector gives zero.
Vec3 Normalized(Vec3 v);
Vec2 Normalized(Vec2 v);
Vec3 Lerp(Vec3 a, Vec3 b, float t);
Vec2 Lerp(Vec2 a, Vec2 b, float t);
Vec3 Slerp(Vec3 a, Vec3 b, float t);
Vec3 MoveTowards(Vec3 from, Vec3 to, float maxStep);
Vec3 SmoothDamp(Vec3 from, Vec3 to, Vec3& velocity, float smoothTime, float deltaTime);
Vec3 ClampLength(Vec3 v, float maxLength);
Vec3 Project(Vec3 v, Vec3 onto);
Vec3 ProjectOnPlane(Vec3 v, Vec3 normal);
float Angle(Vec3 a, Vec3 b);
float SignedAngle(Vec3 from, Vec3 to, Vec3 axis);
/// Under a squared distance of 1e-10.
bool Near(Vec3 a, Vec3 b);
bool IsFinite(Vec3 v);

// Rotations.
/// Turns about z, then x, then y. A yaw of +90 turns +z to +x.
Quat Euler(float x, float y, float z);
Quat Euler(Vec3 degrees);
/// Each angle in [0, 360).
Vec3 ToEuler(Quat q);
Quat AngleAxis(float degrees, Vec3 axis);
void ToAngleAxis(Quat q, float& degrees, Vec3& axis);
/// Identity for a zero `forward`.
Quat LookRotation(Vec3 forward, Vec3 up = kUp);
Quat FromToRotation(Vec3 from, Vec3 to);
Quat Inverse(Quat q);
Quat Normalized(Quat q);
Quat Lerp(Quat a, Quat b, float t);
Quat Slerp(Quat a, Quat b, float t);
Quat RotateTowards(Quat from, Quat to, float maxDegrees);
float Angle(Quat a, Quat b);
bool Near(Quat a, Quat b);
bool IsFinite(Quat q);

/// Scales, then rotates, then moves.
Mat4 Compose(Vec3 position, Quat rotation, Vec3 scale);

struct Pose {
    Vec3 position;
    Quat rotation;

    Vec3 Forward() const { return rotation * kForward; }
    Vec3 operator*(Vec3 point) const { return position + rotation * point; }
    Pose operator*(const Pose& local) const { return {*this * local.position, rotation * local.rotation}; }
    Pose Inverted() const;
};

}  // namespace atrium::inline base
