// Glyphs from the distance-field atlas, whose edge is at 0.5 and which spans 16 texels from 0 to 1.
layout(binding = 1) uniform sampler2D uGlyphAtlas;

void Shade(inout Surface s) {
    vec2 texel = 1.0 / vec2(textureSize(uGlyphAtlas, 0));
    vec2 dx = dFdx(vUv), dy = dFdy(vUv);
    float softness = max(sqrt(0.5 * (dot(dx, dx) + dot(dy, dy))) / 16.0 * 0.7, 1e-4);

    // Four samples to the pixel keep small text from shimmering.
    vec2 a = (0.125 * dx + 0.375 * dy) * texel * 0.8, b = (0.375 * dx - 0.125 * dy) * texel * 0.8, uv = vUv * texel;
    vec4 depth = vec4(textureLod(uGlyphAtlas, uv + a, 0.0).r, textureLod(uGlyphAtlas, uv - a, 0.0).r,
                      textureLod(uGlyphAtlas, uv + b, 0.0).r, textureLod(uGlyphAtlas, uv - b, 0.0).r) - 0.5;
    softness = min(softness, 0.95);
    float fill = dot(clamp(depth / softness + 0.5, 0.0, 1.0), vec4(0.25));
    float outlined = dot(clamp((depth + 0.4 * _OutlineWidth) / softness + 0.5, 0.0, 1.0), vec4(0.25));
    if (_OutlineWidth > 0.0) {
        s.albedo = mix(_OutlineColor.rgb, s.albedo, fill);
        fill = mix(outlined * _OutlineColor.a, 1.0, fill);
    }

    // Blending in linear light would thicken light letters and thin dark ones.
    float lightness = sqrt(dot(s.albedo, vec3(0.3, 0.6, 0.1)));
    s.alpha *= mix(fill * (2.0 - fill), fill * (0.4 + 0.6 * fill), min(lightness, 1.0));
}
