// The face keeps its colour in any light. Its bevel catches light from above, and its sides fall into shade.
void Shade(inout Surface s) {
    vec3 n = normalize(vLocalNormal);
    float edge = length(n.xy);
    float light = max(n.y * 0.9 - n.x * 0.25, 0.0);
    s.albedo *= 1.0 + 0.14 * (clamp(vUv.y, 0.0, 1.0) - 0.5);
    s.albedo = s.albedo * (1.0 - 0.5 * edge * (1.0 - light)) + (0.5 * s.albedo + 0.035) * light;
}
