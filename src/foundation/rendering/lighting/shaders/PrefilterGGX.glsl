// Blurs one face of one level as a surface of that roughness would.
layout(local_size_x = 8, local_size_y = 8) in;
layout(rgba16f, binding = 0) writeonly uniform image2DArray _DstArray;
uniform samplerCube _SrcCube;
uniform int _SampleCount, _FaceIndex;
uniform ivec2 _DstSize;
uniform float _MaxLOD, _Roughness;

void main() {
    ivec2 texel = ivec2(gl_GlobalInvocationID.xy);
    if (any(greaterThanEqual(texel, _DstSize))) return;
    vec3 n = CubeDirection(_FaceIndex, texel, _DstSize);
    vec3 side = normalize(cross(abs(n.y) < 0.99 ? vec3(0.0, 1.0, 0.0) : vec3(1.0, 0.0, 0.0), n));
    float a2 = pow(_Roughness, 4.0), texelAngle = 4.0 * kPi / (6.0 * exp2(2.0 * _MaxLOD));
    vec4 sum = vec4(0.0);
    for (int i = 0; i < _SampleCount; ++i) {
        float u = (float(i) + 0.5) / float(_SampleCount), turn = float(i) * 2.39996323;
        float cos2 = (1.0 - u) / (1.0 + (a2 - 1.0) * u);
        vec3 h = sqrt(1.0 - cos2) * (side * cos(turn) + cross(n, side) * sin(turn)) + n * sqrt(cos2);
        vec3 light = reflect(-n, h);
        // A sample stands for a patch of the sky, and reads the level whose texels are that large.
        float density = a2 / (4.0 * kPi * pow(cos2 * (a2 - 1.0) + 1.0, 2.0));
        float lod = clamp(0.5 * log2(1.0 / (float(_SampleCount) * density * texelAngle)) + 1.0, 0.0, _MaxLOD);
        sum += vec4(textureLod(_SrcCube, light, lod).rgb, 1.0) * max(dot(n, light), 0.0);
    }
    imageStore(_DstArray, ivec3(texel, _FaceIndex), vec4(sum.rgb / max(sum.a, 1e-4), 1.0));
}
