// Seven floats for each sample: its direction, its colour and its luminance.
layout(local_size_x = 32) in;
layout(std430, binding = 0) buffer _Results { float results[]; };
uniform samplerCube _SourceCube;
uniform int _SampleCount, _UpperHemisphereOnly;
uniform float _SampleMipLevel;

void main() {
    int index = int(gl_GlobalInvocationID.x);
    if (index >= _SampleCount) return;
    vec3 direction = SpiralDirection(index, _SampleCount, _UpperHemisphereOnly == 1 ? 0.0 : -1.0);
    vec3 color = textureLod(_SourceCube, direction, _SampleMipLevel).rgb;
    for (int i = 0; i < 3; ++i) {
        results[7 * index + i] = direction[i];
        results[7 * index + 3 + i] = color[i];
    }
    results[7 * index + 6] = dot(color, kLuminance);
}
