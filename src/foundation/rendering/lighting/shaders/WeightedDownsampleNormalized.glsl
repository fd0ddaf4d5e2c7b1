// Halves a level. Each texel counts by how much of the room was seen in it: the sum of the accumulated weights under
// it in the full atlas, so that what was never seen darkens nothing. The confidence in alpha is carried down as the
// mean of the four.
layout(local_size_x = 8, local_size_y = 8) in;
layout(rgba16f, binding = 0) writeonly uniform image2D _DstAtlasOut;
uniform sampler2D _SrcAtlasOut, _SrcAtlasWeight;

void main() {
    ivec2 texel = ivec2(gl_GlobalInvocationID.xy);
    if (any(greaterThanEqual(texel, imageSize(_DstAtlasOut)))) return;
    ivec2 size = textureSize(_SrcAtlasOut, 0), weights = textureSize(_SrcAtlasWeight, 0);
    ivec2 span = max(weights / size, ivec2(1));
    vec4 sum = vec4(0.0);
    float confidence = 0.0;
    for (int i = 0; i < 4; ++i) {
        ivec2 source = min(2 * texel + ivec2(i & 1, i >> 1), size - 1);
        float weight = 0.0;
        for (int y = 0; y < span.y; ++y) {
            for (int x = 0; x < span.x; ++x)
                weight += texelFetch(_SrcAtlasWeight, min(source * span + ivec2(x, y), weights - 1), 0).r;
        }
        vec4 each = texelFetch(_SrcAtlasOut, source, 0);
        sum += vec4(each.rgb, 1.0) * weight;
        confidence += each.a;
    }
    imageStore(_DstAtlasOut, texel, vec4(sum.rgb / max(sum.a, 1e-6), confidence / 4.0));
}
