// A picture as it is, in any light. "MainTex_ST" picks the part of it that fills the face: its scale, then its offset.
uniform vec4 MainTex_ST;

void Shade(inout Surface s) {
    vec4 picture = texture(_MainTex, vUv * MainTex_ST.xy + MainTex_ST.zw);
    s.albedo = _Color.rgb * vColor.rgb * picture.rgb;
    s.alpha = _Color.a * vColor.a * picture.a;
}
