// A web page as it is, in any light. Pages, like all textures here, have their bottom row first: "_FlipY" is kept for
// materials that name it, and changes nothing.
void Shade(inout Surface s) {
    vec4 page = texture(_MainTex, vUv);
    s.albedo = _Color.rgb * vColor.rgb * page.rgb;
    s.alpha = _Color.a * vColor.a * page.a;
}
