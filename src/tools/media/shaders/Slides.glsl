// The current slide where its offset puts it, and the next one coming in behind it, wrapped into the frame. While the
// blend is below 1 the next one also fades in over the current one, so that a fade without movement crosses from one
// to the other. The previous slide waits outside the frame. The offsets come from "_SlideOffsetBuffer" (previous,
// current and next, then the blend) or, without SLIDE_OFFSET_BUFFER, from the offset vectors, without a blend.

float Inside(vec2 uv) {
    vec2 within = step(vec2(0.0), uv) * step(uv, vec2(1.0));
    return within.x * within.y;
}

void Shade(inout Surface s) {
#ifdef SLIDE_OFFSET_BUFFER
    vec2 currentOffset = vec2(_SlideOffsetBuffer[2], _SlideOffsetBuffer[3]);
    vec2 nextOffset = vec2(_SlideOffsetBuffer[4], _SlideOffsetBuffer[5]);
    float blend = _SlideOffsetBuffer[6];
#else
    vec2 currentOffset = _screen_current_offset.xy;
    vec2 nextOffset = _screen_next_offset.xy;
    float blend = 1.0;
#endif
    vec2 current = vUv + currentOffset, next = vUv + nextOffset;
    vec3 shown = texture(_screen_current_image, current).rgb;
    vec3 coming = textureGrad(_screen_next_image, fract(next), dFdx(next), dFdy(next)).rgb;
    float covered = Inside(current);
    float weight = mix(1.0, blend < 1.0 ? blend : 0.0, covered);
    s.albedo = _Color.rgb * mix(shown, coming, weight);
    s.alpha = 1.0;
}
