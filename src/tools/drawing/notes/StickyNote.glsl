// A note's paper in its colour. Its icon is inked into the upper right corner where "_DetailMask" says (a distance
// field or a coverage in red), and a picture in "_DetailAlbedoMap" covers the face, placed by "_MainTex_ST".

void Shade(inout Surface s) {
    vec2 placed = vUv * _MainTex_ST.xy + _MainTex_ST.zw;
    s.albedo = _Color.rgb * vColor.rgb * texture(_MainTex, placed).rgb;
#ifdef _DETAIL_MULX2
    vec2 corner = (vUv - vec2(0.68, 0.68)) / 0.28;
    float inside = step(0.0, corner.x) * step(0.0, corner.y) * step(corner.x, 1.0) * step(corner.y, 1.0);
    float field = texture(_DetailMask, clamp(corner, 0.0, 1.0)).r;
    float edge = max(fwidth(field), 1e-3);
    float ink = inside * smoothstep(0.5 - edge, 0.5 + edge, field);
    s.albedo = mix(s.albedo, s.albedo * 0.28, ink);
    vec3 picture = texture(_DetailAlbedoMap, placed).rgb;
    s.albedo = mix(s.albedo, picture, _DetailPicture);
#endif
    s.smoothness = 0.15;
}
