void Shade(inout Surface s) {
    vec3 ray = -s.toEye;
    float height = max(ray.y, 0.0);
    vec3 color = mix(_ZenithColor.rgb, _HorizonColor.rgb, exp(-height * 5.0));

    vec2 p = ray.xz / (height + 0.16) * 1.3;
    float cloud = 0.55 * Noise(p + 7.0) + 0.27 * Noise(p * 2.3) + 0.12 * Noise(p * 5.1) + 0.06 * Noise(p * 11.0);
    cloud = smoothstep(0.78 - 0.5 * _Clouds, 1.05 - 0.5 * _Clouds, cloud) * smoothstep(0.0, 0.15, height);
    color = mix(color, vec3(0.97, 0.96, 0.95), 0.9 * cloud * step(0.001, _Clouds));

    float toSun = max(dot(ray, uSunDirection.xyz), 0.0);
    color += uSunColor.rgb * (0.3 * pow(toSun, 48.0) + 4.0 * smoothstep(0.9993, 0.9998, toSun));
    s.albedo *= mix(color, _GroundColor.rgb, smoothstep(0.0, 0.12, -ray.y));
}
