// A weave that shows from close by, and the pale sheen of cloth seen at a slant.
void Shade(inout Surface s) {
    vec2 p = (vLocalPosition.xy + vLocalPosition.z * vec2(0.83, 0.61)) * 260.0;
    float weave = (Noise(p) - 0.5) * (1.0 - smoothstep(0.5, 1.6, length(fwidth(p))));
    float slant = 1.0 - max(dot(s.normal, s.toEye), 0.0);
    s.albedo = s.albedo * (1.0 + 0.2 * weave) + (0.25 * s.albedo + 0.015) * slant * slant * slant;
}
