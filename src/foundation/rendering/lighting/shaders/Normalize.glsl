// Turns sums into colours, with the confidence as alpha, and lets old sights fade.
layout(local_size_x = 8, local_size_y = 8) in;
layout(rgba16f, binding = 0) writeonly uniform image2D _AtlasSum;
layout(r32f, binding = 1) uniform image2D _AtlasWeight;
layout(rgba16f, binding = 2) writeonly uniform image2D _AtlasOut;
uniform sampler2D _AtlasSumBefore, _AtlasBlurredBase;
uniform float _Decay, _ConfidenceThreshold;
uniform int _UseBlurredBase;

void main() {
    ivec2 texel = ivec2(gl_GlobalInvocationID.xy), size = imageSize(_AtlasOut);
    if (any(greaterThanEqual(texel, size))) return;
    vec3 sum = texelFetch(_AtlasSumBefore, texel, 0).rgb;
    float weight = imageLoad(_AtlasWeight, texel).r;
    float confidence = min(weight / max(_ConfidenceThreshold, 1e-3), 1.0);
    vec3 color = sum / max(weight, 1e-3);
    if (_UseBlurredBase == 1) {
        color = mix(textureLod(_AtlasBlurredBase, (vec2(texel) + 0.5) / vec2(size), 0.0).rgb, color, confidence);
    }
    imageStore(_AtlasOut, texel, vec4(color, confidence));
    imageStore(_AtlasSum, texel, vec4(sum * _Decay, 1.0));
    imageStore(_AtlasWeight, texel, vec4(weight * _Decay));
}
