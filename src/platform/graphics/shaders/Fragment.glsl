layout(location = 0) out vec4 oColor;

uniform vec3 uAmbient[9];
uniform vec4 uLightmapTiling;
layout(binding = 0) uniform sampler2DShadow uShadowMap;
layout(binding = 2) uniform sampler2D uLightmap;
layout(binding = 3) uniform samplerCube uReflection;

vec3 Ambient(vec3 n) {
    return max(uAmbient[0] + uAmbient[1] * n.y + uAmbient[2] * n.z + uAmbient[3] * n.x + uAmbient[4] * (n.x * n.y) +
               uAmbient[5] * (n.y * n.z) + uAmbient[6] * (3.0 * n.z * n.z - 1.0) + uAmbient[7] * (n.x * n.z) +
               uAmbient[8] * (n.x * n.x - n.y * n.y), 0.0);
}

vec3 BakedLight() {
    return texture(uLightmap, vUv2 * uLightmapTiling.xy + uLightmapTiling.zw).rgb;
}

// Bends a normal by a normal map's sample. The tangents come from the derivatives, so meshes need none.
vec3 BendNormal(vec3 normal, vec3 mapSample, vec2 uv, float strength) {
    vec3 across = cross(dFdy(vWorldPosition), normal), along = cross(normal, dFdx(vWorldPosition));
    vec3 tangent = across * dFdx(uv.x) + along * dFdy(uv.x), bitangent = across * dFdx(uv.y) + along * dFdy(uv.y);
    float scale = inversesqrt(max(max(dot(tangent, tangent), dot(bitangent, bitangent)), 1e-30)) *
                  sign(dot(dFdx(vWorldPosition), across));
    vec3 bend = mapSample * 2.0 - 1.0;
    return normalize((tangent * bend.x + bitangent * bend.y) * scale * strength + normal * max(bend.z, 0.01));
}

#ifdef LIT
float Sunlight(vec3 normal) {
#ifdef SHADOWED
    vec3 place = (uWorldToShadow * vec4(vWorldPosition + normal * uShadow.z * 2.2, 1)).xyz * 0.5 + 0.5;
    float lit = 0.0;
    for (int y = -1; y <= 1; ++y) {
        for (int x = -1; x <= 1; ++x) {
            float weight = float((2 - abs(x)) * (2 - abs(y)) + 2) / 34.0;
            lit += weight * textureLod(uShadowMap, vec3(place.xy + vec2(x, y) * uShadow.y * 1.1, place.z), 0.0);
        }
    }
    vec3 fromMiddle = abs(place - 0.5);
    float fade = smoothstep(0.42, 0.5, max(max(fromMiddle.x, fromMiddle.y), fromMiddle.z));
    return mix(1.0, lit, uShadow.x * (1.0 - fade));
#else
    return 1.0;
#endif
}

// What a light of strength 1 from that direction sends to the eye: Lambert, and GGX with a cheap visibility term.
vec3 Reflected(Surface s, vec3 diffuse, vec3 specular, float roughness, vec3 toLight) {
    vec3 halfway = normalize(toLight + s.toEye);
    float facing = max(dot(s.normal, halfway), 0.0), grazing = max(dot(toLight, halfway), 0.0);
    float squared = roughness * roughness, d = facing * facing * (squared - 1.0) + 1.00001;
    float highlight = squared / (d * d * max(grazing * grazing, 0.1) * (roughness * 4.0 + 2.0));
    return (diffuse + specular * highlight) * max(dot(s.normal, toLight), 0.0);
}

vec3 Mirrored(vec3 ray, float rough) {
#ifdef REFLECTION_CUBE
    return textureLod(uReflection, ray, rough * (1.7 - 0.7 * rough) * uReflectionLevels.y).rgb * uReflectionLevels.x;
#else
    // A horizon, without which metal would look like plastic.
    float horizon = smoothstep(-0.1 - rough, 0.05 + rough, ray.y);
    return Ambient(ray) * mix(0.55, 1.5, horizon) * uReflectionLevels.x;
#endif
}

vec3 Lit(Surface s, vec3 geometricNormal) {
    float rough = 1.0 - clamp(s.smoothness, 0.0, 1.0), roughness = max(rough * rough, 0.008);
    vec3 diffuse = s.albedo * (1.0 - s.metallic), specular = mix(vec3(0.04), s.albedo, s.metallic);
#ifdef LIGHTMAP
    vec3 light = diffuse * BakedLight();
#else
    vec3 light = diffuse * Ambient(s.normal);
#endif
    float slant = 1.0 - max(dot(s.normal, s.toEye), 0.0);
    vec3 fresnel = mix(specular, max(vec3(1.0 - rough), specular), slant * slant * slant * slant);
    light += Mirrored(reflect(-s.toEye, s.normal), rough) * fresnel * mix(1.0 - rough, 1.0, s.metallic);
    light *= s.occlusion;
    light += Reflected(s, diffuse, specular, roughness, uSunDirection.xyz) * uSunColor.rgb * Sunlight(geometricNormal);
#ifdef POINT_LIGHTS
    for (int i = 0; i < 4; ++i) {
        if (uPointPlaces[i].w == 0.0) break;
        vec3 toLight = uPointPlaces[i].xyz - vWorldPosition;
        float metres = max(length(toLight), 1e-4), reach = metres * uPointPlaces[i].w;
        float falloff = max(1.0 - reach * reach, 0.0) / (1.0 + 8.0 * reach * reach);
        light += Reflected(s, diffuse, specular, roughness, toLight / metres) * uPointColors[i].rgb * falloff;
    }
#endif
    return light;
}

// Leaves colours as they are up to a knee, and rolls what is brighter off towards white.
vec3 SoftenHighlights(vec3 c) {
    const float kKnee = 0.72;
    float peak = max(max(c.r, c.g), max(c.b, kKnee)), over = (peak - kKnee) / (1.0 - kKnee);
    float softened = kKnee + (1.0 - kKnee) * over / (1.0 + over);
    return mix(vec3(softened), c * softened / peak, 1.0 / (1.0 + 0.5 * (peak - softened)));
}
#endif

void Shade(inout Surface s);

void main() {
    vec2 uv = vUv * _MainTex_ST.xy + _MainTex_ST.zw;
    vec4 base = vTint * vColor;
#ifdef MAIN_MAP
    base *= texture(_MainTex, uv);
#endif
    vec3 normal = normalize(gl_FrontFacing ? vNormal : -vNormal);
    Surface s = Surface(base.rgb, base.a, normal, 0.0, 0.0, 1.0, vec3(0), normalize(uEye - vWorldPosition));
#ifdef LIT
    s.metallic = _Metallic;
    s.smoothness = _Smoothness;
    s.emission = _EmissionColor.rgb;
#ifdef DETAIL_MAPS
    vec4 finish = texture(_MetallicRoughnessMap, uv);
    s.metallic *= finish.b;
    s.smoothness = 1.0 - (1.0 - s.smoothness) * finish.g;
    s.emission *= texture(_EmissionMap, uv).rgb;
#endif
#ifdef NORMAL_MAP
    s.normal = BendNormal(normal, texture(_BumpMap, uv).xyz, uv, _BumpScale);
#endif
#endif
    Shade(s);

#ifdef CUTOUT
    if (s.alpha < _Cutoff) discard;
#endif
#ifdef CLIPPED
    if (any(lessThan(vLocalPosition.xy, vClipRect.xy)) || any(greaterThan(vLocalPosition.xy, vClipRect.zw))) discard;
#endif

#if defined(DEPTH_ONLY)
    oColor = vec4(0);
#elif defined(LIT)
    oColor = vec4(SoftenHighlights(Lit(s, normal) + s.emission), s.alpha);
#elif defined(LIGHTMAP)
    oColor = vec4(s.albedo * BakedLight() + s.emission, s.alpha);
#else
    oColor = vec4(s.albedo + s.emission, s.alpha);
#endif
#ifdef OPAQUE
    oColor.a = 1.0;
#endif
}
