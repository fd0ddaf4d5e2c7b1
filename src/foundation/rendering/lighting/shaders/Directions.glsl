// What all kernels of the light estimation share.

const float kPi = 3.14159265;
const vec3 kLuminance = vec3(0.2126, 0.7152, 0.0722);

// The atlas runs once around in x, with +z in its middle, and from straight down to straight up in y.
vec3 AtlasDirection(vec2 uv) {
    vec2 angles = (uv - 0.5) * vec2(2.0 * kPi, kPi);
    return vec3(cos(angles.y) * sin(angles.x), sin(angles.y), cos(angles.y) * cos(angles.x));
}

vec2 AtlasPlace(vec3 d) {
    return vec2(atan(d.x, d.z) / (2.0 * kPi), asin(clamp(d.y, -1.0, 1.0)) / kPi) + 0.5;
}

vec3 CubeDirection(int face, ivec2 texel, ivec2 size) {
    vec2 p = (vec2(texel) + 0.5) / vec2(size) * 2.0 - 1.0;
    vec3 faces[6] = vec3[](vec3(1.0, -p.y, -p.x), vec3(-1.0, -p.y, p.x), vec3(p.x, 1.0, p.y), vec3(p.x, -1.0, -p.y),
                           vec3(p.x, -p.y, 1.0), vec3(-p.x, -p.y, -1.0));
    return normalize(faces[face]);
}

// Evenly spread along a spiral, from straight up down to a height of `lowest`.
vec3 SpiralDirection(int index, int count, float lowest) {
    float y = mix(1.0, lowest, (float(index) + 0.5) / float(count));
    float turn = float(index) * 2.39996323;
    return vec3(sin(turn), 0.0, cos(turn)) * sqrt(1.0 - y * y) + vec3(0.0, y, 0.0);
}
