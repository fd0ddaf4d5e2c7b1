// Adds what the camera sees to the atlas. An image of four halves cannot be read and written at once, so the old sum
// comes in through a sampler.
layout(local_size_x = 8, local_size_y = 8) in;
layout(rgba16f, binding = 0) writeonly uniform image2D _AtlasSum;
layout(r32f, binding = 1) uniform image2D _AtlasWeight;
uniform sampler2D _AtlasSumBefore, _CamTex;
uniform vec4 _Intrinsics;
uniform vec3 _R0, _R1, _R2;
uniform ivec2 _CamSize, _AtlasSize;
uniform float _Blend, _MaxConeCos, _HDRExpansionStrength, _HDRExpansionThreshold, _MaxHDRValue, _MaxAtlasWeight;

void main() {
    ivec2 texel = ivec2(gl_GlobalInvocationID.xy);
    if (any(greaterThanEqual(texel, _AtlasSize))) return;
    vec3 d = AtlasDirection((vec2(texel) + 0.5) / vec2(_AtlasSize));
    vec3 seen = _R0 * d.x + _R1 * d.y + _R2 * d.z;
    if (seen.z <= max(_MaxConeCos, 0.0)) return;
    vec2 uv = (_Intrinsics.xy * seen.xy / seen.z + _Intrinsics.zw) / vec2(_CamSize);
    float trust = smoothstep(0.0, 0.1, 0.5 - max(abs(uv.x - 0.5), abs(uv.y - 0.5)));
    if (trust == 0.0) return;

    // The camera clips lamps and windows to white; this guesses how bright they really are.
    vec3 color = textureLod(_CamTex, uv, 0.0).rgb;
    color *= mix(1.0, _HDRExpansionStrength, smoothstep(_HDRExpansionThreshold, 1.0, dot(color, kLuminance)));
    vec4 before = vec4(texelFetch(_AtlasSumBefore, texel, 0).rgb, imageLoad(_AtlasWeight, texel).r);
    vec4 after = mix(before, vec4(min(color, _MaxHDRValue), 1.0) * _MaxAtlasWeight, _Blend * trust);
    imageStore(_AtlasSum, texel, vec4(after.rgb, 1.0));
    imageStore(_AtlasWeight, texel, vec4(after.a));
}
