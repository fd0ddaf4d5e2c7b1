// Each group writes its share of the ambient light's 27 coefficients, nine for each colour.
layout(local_size_x = 64) in;
layout(std430, binding = 0) buffer _SHCoefficients { float coefficients[]; };
uniform samplerCube _SourceCube;
uniform int _SampleCount, _ThreadGroupCount;
uniform float _SampleMipLevel, _MaxSampleValue;

// Each basis function's squared norm, times what a matte surface keeps of its band.
const float kFactors[9] = float[](1.0, 2.0, 2.0, 2.0, 3.75, 3.75, 0.3125, 3.75, 0.9375);

shared vec3 directions[64], colors[64];

void main() {
    int own = int(gl_LocalInvocationID.x), group = int(gl_WorkGroupID.x), index = own * _ThreadGroupCount + group;
    directions[own] = SpiralDirection(min(index, _SampleCount - 1), _SampleCount, -1.0);
    colors[own] = min(textureLod(_SourceCube, directions[own], _SampleMipLevel).rgb, _MaxSampleValue) * float(index < _SampleCount);
    memoryBarrierShared();
    barrier();
    if (own >= 27) return;

    float sum = 0.0;
    for (int i = 0; i < 64; ++i) {
        vec3 d = directions[i];
        float basis[9] = float[](1.0, d.y, d.z, d.x, d.x * d.y, d.y * d.z, 3.0 * d.z * d.z - 1.0, d.x * d.z, d.x * d.x - d.y * d.y);
        sum += colors[i][own / 9] * basis[own % 9];
    }
    coefficients[27 * group + own] = sum * kFactors[own % 9] / float(_SampleCount);
}
