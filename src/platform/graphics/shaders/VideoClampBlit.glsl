// Copies the picture out of a decoded video frame, which may be larger: the rectangle that starts at "_Offset" and
// has the size "_Scale", in texture coordinates. Nothing outside it is sampled.
void Shade(inout Surface s) {
    s.albedo = texture(_MainTex, vUv * _Scale.xy + _Offset.xy).rgb;
    s.alpha = 1.0;
}
