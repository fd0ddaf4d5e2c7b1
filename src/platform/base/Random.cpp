#include "platform/base/Random.h"

#include <fmt/core.h>

#include "platform/base/App.h"

namespace atrium::inline base {

Random& Random::Current() {
    struct AppRandom : Random {
        AppRandom() : Random(App::Current().Options().seed) {}
    };
    return Slot<AppRandom>();
}

// SplitMix64: any seed is a good one, and the numbers are the same with every standard library.
uint64_t Random::Next() {
    uint64_t z = _state += 0x9E3779B97F4A7C15;
    z = (z ^ z >> 30) * 0xBF58476D1CE4E5B9;
    z = (z ^ z >> 27) * 0x94D049BB133111EB;
    return z ^ z >> 31;
}

int Random::Range(int min, int max) {
    return max <= min ? min : int(min + int64_t(Next() % uint64_t(int64_t(max) - min)));
}

float Random::Range(float min, float max) {
    return min + (max - min) * Unit();
}

float Random::Unit() {
    return float(Next() >> 40) / float(1 << 24);
}

Vec3 Random::InsideUnitSphere() {
    while (true) {
        Vec3 point{Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f)};
        if (SquaredLength(point) <= 1) return point;
    }
}

std::string Random::Uuid() {
    uint64_t high = Next(), low = Next();
    return fmt::format("{:08x}-{:04x}-4{:03x}-{:04x}-{:012x}", high >> 32, high >> 16 & 0xFFFF, high & 0xFFF,
                       0x8000 | low >> 50, low & 0xFFFFFFFFFFFF);
}

}  // namespace atrium::inline base
