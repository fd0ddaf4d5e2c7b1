// Halves a level. Each texel counts by the confidence in its alpha, so what was never seen darkens nothing.
layout(local_size_x = 8, local_size_y = 8) in;
layout(rgba16f, binding = 0) writeonly uniform image2D _DstAtlasOut;
uniform sampler2D _SrcAtlasOut;

void main() {
    ivec2 texel = ivec2(gl_GlobalInvocationID.xy);
    if (any(greaterThanEqual(texel, imageSize(_DstAtlasOut)))) return;
    vec4 sum = vec4(0.0);
    for (int i = 0; i < 4; ++i) {
        vec4 each = texelFetch(_SrcAtlasOut, min(2 * texel + ivec2(i & 1, i >> 1), textureSize(_SrcAtlasOut, 0) - 1), 0);
        sum += vec4(each.rgb, 1.0) * each.a;
    }
    imageStore(_DstAtlasOut, texel, vec4(sum.rgb / max(sum.a, 1e-4), sum.a / 4.0));
}
