layout(local_size_x = 8, local_size_y = 8) in;
layout(rgba16f, binding = 0) writeonly uniform image2DArray _CubeOut;
uniform sampler2D _AtlasOut;
uniform ivec2 _CubeSize, _AtlasSize;
uniform vec4 _RotationRow0, _RotationRow1, _RotationRow2;

void main() {
    ivec3 texel = ivec3(gl_GlobalInvocationID);
    if (any(greaterThanEqual(texel.xy, _CubeSize))) return;
    vec3 d = CubeDirection(texel.z, texel.xy, _CubeSize);
    vec2 uv = AtlasPlace(normalize(vec3(dot(_RotationRow0.xyz, d), dot(_RotationRow1.xyz, d), dot(_RotationRow2.xyz, d))));
    float margin = 0.5 / float(_AtlasSize.y);  // the atlas repeats around, but not over the poles
    imageStore(_CubeOut, texel, vec4(textureLod(_AtlasOut, vec2(uv.x, clamp(uv.y, margin, 1.0 - margin)), 0.0).rgb, 1.0));
}
