void Shade(inout Surface s) {
    s.alpha *= 1.0 - smoothstep(0.0, 1.0, length(vUv));
}
