layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
layout(location = 4) in vec2 aUv2;
layout(location = 5) in vec2 aUv3;
layout(location = 6) in vec4 aBones;
layout(location = 7) in vec4 aWeights;
layout(location = 8) in mat3x4 aToWorld;  // its rows
layout(location = 11) in vec4 aTint;
layout(location = 12) in vec4 aClipRect;

#ifdef SKINNED
layout(std140, binding = 1) uniform Skeleton { mat3x4 uBones[256]; };
#endif

#ifdef LOOKS
// Where this vertex's part has its values: a packed mesh carries its part in the high byte of the first bone.
int gLook;
#endif

// The rows that take the mesh to the world.
mat3x4 ToWorld() {
#ifdef SKINNED
#ifdef LOOKS
    ivec4 bones = ivec4(aBones) & 255;
#else
    ivec4 bones = min(ivec4(aBones), 255);
#endif
    return uBones[bones.x] * aWeights.x + uBones[bones.y] * aWeights.y + uBones[bones.z] * aWeights.z +
           uBones[bones.w] * aWeights.w;
#else
    return aToWorld;
#endif
}

void Displace(inout Vertex v);

void main() {
    vTint = aTint;
#ifdef LOOKS
    gLook = (int(aBones.x) >> 8) * LOOK_SIZE;
    vLook = gLook;
    vTint = uLooks[gLook];
#endif
    vClipRect = aClipRect;
    Vertex v = Vertex(aPosition, aNormal, vec4(ToLinear(aColor.rgb), aColor.a), aUv, aUv2, aUv3, vec4(0));
#ifdef FULL_SCREEN
    gl_Position = vec4(aPosition.xy, 1, 1);
    vec4 ahead = uClipToWorld * vec4(aPosition.xy, 0.99, 1);
    vWorldPosition = ahead.xyz / ahead.w;
    vNormal = aNormal;
#else
    Displace(v);
    mat3x4 toWorld = ToWorld();
    vWorldPosition = vec4(v.position, 1) * toWorld;
    vec3 x = toWorld[0].xyz, y = toWorld[1].xyz, z = toWorld[2].xyz;
    mat3 cofactors = mat3(cross(y, z), cross(z, x), cross(x, y));
    vNormal = normalize(v.normal * cofactors) * (dot(x, cofactors[0]) < 0.0 ? -1.0 : 1.0);
    gl_Position = uWorldToClip * vec4(vWorldPosition, 1);
#endif
    vLocalPosition = v.position;
    vLocalNormal = v.normal;
    vColor = v.color;
    vUv = v.uv;
    vUv2 = v.uv2;
    vUv3 = v.uv3;
    vCustom = v.custom;
}
