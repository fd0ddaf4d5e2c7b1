// What every stage and every snippet can use. Colours are linear, and directions are in the world unless they say not.

layout(std140, binding = 0) uniform Frame {
    mat4 uWorldToClip;
    mat4 uClipToWorld;
    mat4 uWorldToShadow;
    vec3 uEye;
    float uTime;
    vec4 uSunDirection;  // towards the sun
    vec4 uSunColor;
    vec4 uShadow;           // strength, a texel in the map, a texel in metres
    vec4 uReflectionLevels;  // intensity, the last mip
    vec4 uPointPlaces[4];    // w is 1 / range
    vec4 uPointColors[4];
};

// For `Displace`, in the mesh's space. `custom` reaches `Shade` as `vCustom`.
struct Vertex {
    vec3 position;
    vec3 normal;
    vec4 color;
    vec2 uv;
    vec2 uv2;
    vec2 uv3;
    vec4 custom;
};

// For `Shade`. An unlit shader shows `albedo` plus `emission`.
struct Surface {
    vec3 albedo;
    float alpha;
    vec3 normal;
    float metallic;
    float smoothness;
    float occlusion;
    vec3 emission;
    vec3 toEye;
};

VARYING vec3 vWorldPosition;
VARYING vec3 vNormal;
VARYING vec3 vLocalPosition;
VARYING vec3 vLocalNormal;
VARYING vec4 vColor;
// Texture coordinates, without scale and offset.
VARYING vec2 vUv;
VARYING vec2 vUv2;
VARYING vec2 vUv3;
VARYING vec4 vCustom;
flat VARYING vec4 vTint;
flat VARYING vec4 vClipRect;

#ifdef LOOKS
// A packed draw's values for each of its parts, LOOK_SIZE apiece: the main colour, then the shader's own numbers,
// which read from here by their names.
layout(std140, binding = 2) uniform Looks { vec4 uLooks[1024]; };
flat VARYING int vLook;
#endif

// The main colour travels with each instance, so that objects which differ only in it are drawn together.
#define _Color vTint
#define _BaseColor vTint

vec3 ToLinear(vec3 c) {
    return mix(c / 12.92, pow((max(c, 0.0) + 0.055) / 1.055, vec3(2.4)), step(0.04045, c));
}

vec3 ToSrgb(vec3 c) {
    return mix(c * 12.92, 1.055 * pow(max(c, 0.0), vec3(1.0 / 2.4)) - 0.055, step(0.0031308, c));
}

// These two run from 0 to 1.
float Hash(vec2 p) {
    vec3 q = fract(p.xyx * 0.1031);
    q += dot(q, q.yzx + 33.33);
    return fract((q.x + q.y) * q.z);
}

float Noise(vec2 p) {
    vec2 cell = floor(p), t = smoothstep(0.0, 1.0, p - cell);
    return mix(mix(Hash(cell), Hash(cell + vec2(1, 0)), t.x), mix(Hash(cell + vec2(0, 1)), Hash(cell + 1.0), t.x), t.y);
}
