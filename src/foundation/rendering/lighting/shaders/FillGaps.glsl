// Gives what was never seen the colour of its nearest surroundings that were.
layout(local_size_x = 8, local_size_y = 8) in;
layout(rgba16f, binding = 0) writeonly uniform image2D _GapFillDst;
uniform sampler2D _GapFillSrc;
uniform int _SearchRadius;

void main() {
    ivec2 texel = ivec2(gl_GlobalInvocationID.xy), size = imageSize(_GapFillDst);
    if (any(greaterThanEqual(texel, size))) return;
    vec4 own = texelFetch(_GapFillSrc, texel, 0), sum = vec4(0.0);
    for (int y = max(texel.y - _SearchRadius, 0); own.a < 0.5 && y <= min(texel.y + _SearchRadius, size.y - 1); ++y) {
        for (int dx = -_SearchRadius; dx <= _SearchRadius; ++dx) {
            vec4 each = texelFetch(_GapFillSrc, ivec2((texel.x + dx + 2 * size.x) % size.x, y), 0);
            sum += vec4(each.rgb, 1.0) * each.a / float(1 + dx * dx + (y - texel.y) * (y - texel.y));
        }
    }
    imageStore(_GapFillDst, texel, sum.a > 0.0 ? vec4(sum.rgb / sum.a, 0.5) : own);
}
