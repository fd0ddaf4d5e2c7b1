#pragma once

#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/base/Bytes.h"
#include "platform/base/Math.h"
#include "platform/base/Value.h"

// Little-endian numbers, vectors and rotations, whole or scaled into small integers.
namespace atrium::avatar {

static_assert(std::endian::native == std::endian::little);

struct BinaryWriterExtensions {
    template <class T>
    static void Put(Bytes& out, T value) {
        const auto bytes = std::bit_cast<std::array<uint8_t, sizeof(T)>>(value);
        out.insert(out.end(), bytes.begin(), bytes.end());
    }

    /// Truncated toward zero and held to the field's range; NaN and infinities outside a float are 0.
    template <class T>
    static void PutScaled(Bytes& out, float value) {
        using Limits = std::numeric_limits<T>;
        if constexpr (std::is_floating_point_v<T>) {
            Put(out, T(value));
        } else {
            Put(out,
                T(std::isnan(value) ? 0
                                    : std::clamp(std::trunc(value), float(Limits::lowest()), float(Limits::max()))));
        }
    }

    static void Write(Bytes& out, Vec3 v) {
        for (float part : {v.x, v.y, v.z}) Put(out, part);
    }
    static void Write(Bytes& out, Vec3 v, float factor) {
        for (float part : {v.x, v.y, v.z}) PutScaled<int8_t>(out, part * factor);
    }
    static void Write(Bytes& out, Vec2 v) {
        for (float part : {v.x, v.y}) Put(out, part);
    }
    static void Write(Bytes& out, Quat q) {
        for (float part : {q.x, q.y, q.z, q.w}) Put(out, part);
    }
    /// `T` is the element type, int8_t (× 127) or int16_t (× 32767).
    template <class T>
    static void Write(Bytes& out, Quat q) {
        constexpr float scale = float(std::numeric_limits<T>::max());
        for (float part : {q.x, q.y, q.z, q.w}) PutScaled<T>(out, part * scale);
    }
};

/// Reads off the front of a view. Throws `ValueError` past the end and, for floats, on a number that is not finite
/// or lies beyond any room.
struct BinaryReaderExtensions {
    template <class T>
    static T Take(ByteView& in) {
        if (in.size() < sizeof(T)) throw ValueError("The pose data ends early");
        T value;
        std::memcpy(&value, in.data(), sizeof(T));
        in = in.subspan(sizeof(T));
        if constexpr (std::is_floating_point_v<T>) {
            if (!std::isfinite(value)) throw ValueError("The pose data holds a number that is not finite");
        }
        // Far beyond any room: a pose out there would overflow the scene's sums.
        if constexpr (std::is_same_v<T, float>) {
            if (std::abs(value) > 1e5f) throw ValueError("The pose data holds a number out of range");
        }
        return value;
    }

    static Vec3 ReadVector3(ByteView& in) { return {Take<float>(in), Take<float>(in), Take<float>(in)}; }
    static Vec3 ReadVector3(ByteView& in, float factor) {
        const float x = Take<int8_t>(in), y = Take<int8_t>(in), z = Take<int8_t>(in);
        return Vec3{x, y, z} / factor;
    }
    static Quat ReadQuaternion(ByteView& in) {
        const float x = Take<float>(in), y = Take<float>(in), z = Take<float>(in), w = Take<float>(in);
        return Quat(w, x, y, z);
    }
    template <class T>
    static Quat ReadQuaternion(ByteView& in) {
        constexpr float scale = float(std::numeric_limits<T>::max());
        const float x = Take<T>(in), y = Take<T>(in), z = Take<T>(in), w = Take<T>(in);
        return Quat(w / scale, x / scale, y / scale, z / scale);
    }
};

}  // namespace atrium::avatar
