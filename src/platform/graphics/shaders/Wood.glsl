// A grain along the mesh's x. With a board width, it is cut into floorboards of different tones.
void Shade(inout Surface s) {
    vec2 p = vec2(vLocalPosition.x, vLocalPosition.y + vLocalPosition.z);
    float pixel = fwidth(p.y);
    float tone = 1.0;
    if (_BoardWidth > 0.0) {
        const float kBoardLength = 2.2;
        float row = floor(p.y / _BoardWidth);
        vec2 board = vec2(p.x / kBoardLength + Hash(vec2(row, 3.0)), p.y / _BoardWidth);
        float shade = Hash(floor(board));
        vec2 fromJoint = (0.5 - abs(fract(board) - 0.5)) * vec2(kBoardLength, _BoardWidth);
        vec2 reach = 0.0012 + fwidth(p);
        vec2 joint = (1.0 - smoothstep(vec2(0), reach, fromJoint)) * 0.0022 / reach;
        tone = (1.0 + 0.26 * (shade - 0.6) * (1.0 - smoothstep(0.3, 1.0, pixel / _BoardWidth))) *
               (1.0 - 0.4 * min(max(joint.x, joint.y), 1.0));
        p += shade * 17.0;
    }
    float figure = Noise(p * vec2(1.1, 16.0));
    float fibre = Noise(vec2(p.x * 3.0, p.y * 130.0 + figure * 7.0));
    float grain = 0.12 * (figure - 0.5) * (1.0 - smoothstep(0.02, 0.08, pixel)) +
                  0.13 * (fibre - 0.5) * (1.0 - smoothstep(0.003, 0.012, pixel));
    s.albedo *= tone * (1.0 + grain * vec3(0.85, 1.0, 1.25));
}
